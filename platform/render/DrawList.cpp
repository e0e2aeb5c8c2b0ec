/*
 * Turns drawing calls into items appended in call order. Calls that would show nothing are dropped
 * here, so backends don't receive them.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace bb {

namespace {
// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

DrawTint DrawTint::From(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

void DrawList::Clip(DrawRect r) {
    // No size check here, unlike the other calls: a negative width is meaningful and must reach
    // the backend.
    DrawItem item;
    item.op = DrawOp::Clip;
    item.dst = r;
    items_.push_back(item);
}

void DrawList::Fill(DrawRect r, DrawTint tint) {
    if (r.w <= 0.0f || r.h <= 0.0f || tint.a == 0) return;
    DrawItem item;
    item.op = DrawOp::Fill;
    item.dst = r;
    item.tint = tint;
    items_.push_back(item);
}

void DrawList::Sprite(const Picture& picture, DrawRect dst, DrawTint tint, float angle, bool opaque) {
    // An opaque sprite ignores alpha, so a tint alpha of 0 doesn't drop it.
    if (dst.w <= 0.0f || dst.h <= 0.0f || (tint.a == 0 && !opaque)) return;
    DrawItem item;
    item.op = DrawOp::Sprite;
    item.opaque = opaque;
    item.dst = dst;
    item.tint = tint;
    item.angle = angle;
    item.picture = &picture;
    items_.push_back(item);
}

void DrawList::SpritePart(const Picture& picture, int sx, int sy, int sw, int sh, DrawRect dst,
                          DrawTint tint) {
    if (sw <= 0 || sh <= 0) return;
    const size_t before = items_.size();
    Sprite(picture, dst, tint);
    // Sprite may have dropped the item; without this check the part would be written into an
    // earlier item, or into an empty list.
    if (items_.size() == before) return;
    DrawItem& item = items_.back();
    item.sx = sx;
    item.sy = sy;
    item.sw = sw;
    item.sh = sh;
}

void DrawList::Label(const Picture& picture, DrawRect dst, DrawTint tint) {
    if (dst.w <= 0.0f || dst.h <= 0.0f || tint.a == 0) return;
    DrawItem item;
    item.op = DrawOp::Label;
    item.dst = dst;
    item.tint = tint;
    item.picture = &picture;
    items_.push_back(item);
}

} // namespace bb
