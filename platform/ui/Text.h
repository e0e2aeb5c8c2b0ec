// A text label on the canvas. The renderer makes the label's texture again only when the text,
// size or style changes (see revision()); setting the same text costs a comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace bb {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
public:
    explicit Text(GameObject& owner) : Graphic(owner) { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool bold() const { return bold_; }
    void SetBold(bool bold);
    TextAlign align = TextAlign::Center;

    /// Grows by one whenever what the texture shows changes.
    uint64_t revision() const { return revision_; }

private:
    std::string text_;
    float fontSize_ = 48.0f;
    bool bold_ = true;
    uint64_t revision_ = 0;
};

} // namespace bb
