// Labels painted with the browser's canvas text in the page's DejaVu subset: the canvas measures
// and draws the line, and its pixels become the label's picture, which the WebGL renderer turns
// into a texture like any other. The LabelCache asks for a label only when its text, size or
// style changes.
#pragma once

#include "platform/render/LabelPainter.h"

namespace bb {

class CanvasLabelPainter : public LabelPainter {
public:
    bool Paint(const std::string& text, int pixels, bool bold, Picture& out) override;
};

} // namespace bb
