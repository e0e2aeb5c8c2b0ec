// Draws a DrawList into 32-bit pixels in memory with loops of our own: copies one to one, tinted
// blends, bilinear scaling, bars (pictures whose rows or columns are one colour, stretched across
// the screen: one sample per row or column) and turned copies, all without temporary surfaces, so a
// warmed-up frame allocates nothing. Rectangles are cut to the clip before any pixel is touched.
//
// Blending is straight alpha over an opaque target: out = src * a + dst * (1 - a), with the tint
// multiplied into the source's colour and alpha, in 0..255 integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"

namespace bb {

class SoftwareBlitter {
public:
    SoftwareBlitter();

    /// Draws items [begin, end) of `list` in order into `width` x `height` pixels (0xAARRGGBB,
    /// rows `pitch` pixels apart), touching only rows [bandTop, bandBottom). The clip at `begin` is
    /// the list's last Clip before it (the whole target when there is none), so a list can be drawn
    /// in parts with something else between, and in bands side by side: every pixel gets the same
    /// operations in the same order whichever band draws it.
    void Draw(const DrawList& list, size_t begin, size_t end, uint32_t* pixels, int pitch, int width,
              int height, int bandTop = 0, int bandBottom = 1 << 30);

private:
    struct Span {
        int x0, y0, x1, y1;
    };

    void Fill(const DrawItem& item);
    void Sprite(const DrawItem& item);
    void Copy(const DrawItem& item, int sx, int sy, int sw, int sh, int x0, int y0);
    void Scaled(const DrawItem& item, int sx, int sy, int sw, int sh, int x0, int y0, int w, int h);
    void Turned(const DrawItem& item, int sx, int sy, int sw, int sh);
    void SetClip(const DrawItem& clip);
    uint32_t* Row(int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * pitch_; }

    uint32_t* pixels_ = nullptr;
    int pitch_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bandTop_ = 0;
    int bandBottom_ = 0;
    Span clip_{0, 0, 0, 0};
    // Scratch for one row of samples and the per-column source positions of a scaled copy; sized
    // once for the largest screen, so no frame allocates.
    std::vector<uint32_t> row_;
    std::vector<int32_t> columns_;
    std::vector<int32_t> nextColumns_;
    std::vector<uint32_t> weights_;
};

} // namespace bb
