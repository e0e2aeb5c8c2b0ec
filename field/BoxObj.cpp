#include "field/BoxObj.h"

#include "core/NumberFormat.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace bb {

void BoxObj::BoxSettingStart(int32_t _hp, bool _isSpecial, bool _isDouble) {
    i_hp = _hp;
    isSpecial = _isSpecial;
    isDouble = _isDouble;
    if (textP_hp) textP_hp->SetText(FormatN0(static_cast<long long>(i_hp)));
    SpecialSetting();
}

void BoxObj::SpecialSetting() {
    if (goSpecialBG) goSpecialBG->SetActive(isSpecial);
    if (goPtcl) goPtcl->SetActive(isSpecial);
}

} // namespace bb
