#include "field/CircleBoxObj.h"

#include "core/NumberFormat.h"
#include "platform/ui/Text.h"

namespace bb {

void CircleBoxObj::BoxSettingStart(int32_t _hp) {
    i_hp = _hp;
    if (textP_hp) textP_hp->SetText(FormatN0(static_cast<long long>(i_hp)));
}

} // namespace bb
