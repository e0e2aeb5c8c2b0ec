/*
 * Each setter returns early on an equal value; otherwise it stores the value and raises the one
 * revision they share.
 */
#include "platform/ui/Text.h"

namespace bb {

void Text::SetText(std::string_view text) {
    if (text_ == text) return;
    text_.assign(text.data(), text.size());
    ++revision_;
}

void Text::SetFontSize(float size) {
    if (fontSize_ == size) return;
    fontSize_ = size;
    ++revision_;
}

void Text::SetBold(bool bold) {
    if (bold_ == bold) return;
    bold_ = bold;
    ++revision_;
}

} // namespace bb
