// Paints the picture of one line of text: white glyphs with their coverage as alpha, tinted when
// drawn, so a colour change never needs a new picture. The native backends paint with the font
// library (TtfLabelPainter); the page with the browser's canvas text.
#pragma once

#include <string>

namespace bb {

struct Picture;

class LabelPainter {
public:
    virtual ~LabelPainter() = default;
    /// Paints `text` at `pixels` into `out` and seals it. False when there is no font to paint with;
    /// `out` is then left as it was. `out` may hold an earlier label: its buffer is reused.
    virtual bool Paint(const std::string& text, int pixels, bool bold, Picture& out) = 0;
};

} // namespace bb
