/*
 * Paints a label in two script calls: the first measures it, the second fills a buffer of the
 * measured size, so both must get the same text, clamped pixel size and weight.
 */
#include "platform/web/CanvasLabelPainter.h"

#include <algorithm>

#include "platform/render/Picture.h"

// labels.js
extern "C" {
int bb_label_measure(const char* text, int pixels, int bold);
void bb_label_paint(const char* text, int pixels, int bold, void* argb, int width, int height);
}

namespace bb {

bool CanvasLabelPainter::Paint(const std::string& text, int pixels, bool bold, Picture& out) {
    // As the native fonts: 4..512 pixels.
    pixels = std::clamp(pixels, 4, 512);
    const int packed = bb_label_measure(text.c_str(), pixels, bold ? 1 : 0);
    if (packed <= 0) return false;
    // Width sits above the low 16 bits, height in them: 0x00C80030 is 200 by 48.
    const int width = packed >> 16, height = packed & 0xFFFF;
    RgbaImage& img = out.image;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    bb_label_paint(text.c_str(), pixels, bold ? 1 : 0, img.pixels.data(), width, height);
    out.Seal();
    return true;
}

} // namespace bb
