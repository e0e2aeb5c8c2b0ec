// What one frame draws, in order, for any backend: the software blitter (headless, screenshots, the
// window without a GPU) and the GPU renderer draw the same items in the same order, so their
// pictures differ only by rounding.
//
// Items:
// - Clip: later items are cut to a rectangle (or to the whole screen).
// - Fill: a rectangle of one colour, blended when translucent.
// - Sprite: a picture (or a part of it) stretched over a rectangle, tinted (colour times its
//   pixels, alpha times theirs) and turned by an angle about the rectangle's centre.
// - Label: a text picture, drawn as a sprite; kept apart so a backend can treat text its own way.
//
// Items point at pictures owned by the frame's drawer; they stay valid until the next frame is
// collected. The list keeps its capacity, so a warmed-up frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Color.h"

namespace bb {

struct Picture;

enum class DrawOp : uint8_t { Clip, Fill, Sprite, Label };

/// Colour as 0..255 channels, as every backend blends it.
struct DrawTint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static DrawTint From(Color c);
    bool IsWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

struct DrawRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct DrawItem {
    DrawOp op = DrawOp::Fill;
    /// Copied over what is below (alpha ignored) instead of blended: the background.
    bool opaque = false;
    DrawTint tint;
    DrawRect dst;
    /// Part of the picture in its pixels; w = 0 means all of it.
    int sx = 0, sy = 0, sw = 0, sh = 0;
    /// Degrees, clockwise on the screen.
    float angle = 0.0f;
    const Picture* picture = nullptr;
};

class DrawList {
public:
    DrawList() { items_.reserve(4096); }

    void Clear() { items_.clear(); }
    /// Cuts what follows to `r`; a width below zero means the whole screen.
    void Clip(DrawRect r);
    void ClipNone() { Clip({0, 0, -1, -1}); }
    void Fill(DrawRect r, DrawTint tint);
    void Sprite(const Picture& picture, DrawRect dst, DrawTint tint, float angle = 0.0f, bool opaque = false);
    void SpritePart(const Picture& picture, int sx, int sy, int sw, int sh, DrawRect dst, DrawTint tint);
    void Label(const Picture& picture, DrawRect dst, DrawTint tint);

    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

} // namespace bb
