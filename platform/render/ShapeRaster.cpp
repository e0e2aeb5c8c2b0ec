#include "platform/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>

namespace bb {

namespace {

// The per-pixel helpers are inlined in every build: a build for size (the page's) otherwise calls
// them for each pixel, which made the first screen's background cost a phone tens of milliseconds.
[[gnu::always_inline]] inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Rounds half away from zero, as std::lround does, for the 0..255 a byte takes: the same result for
// every float in [0, 1] (checked exhaustively), without a call into the C library per channel.
[[gnu::always_inline]] inline uint32_t Byte(float v) {
    return static_cast<uint32_t>(static_cast<double>(Clamp01(v) * 255.0f) + 0.5);
}

[[gnu::always_inline]] inline uint32_t Pack(float r, float g, float b, float a) {
    return (Byte(a) << 24) | (Byte(r) << 16) | (Byte(g) << 8) | Byte(b);
}

[[gnu::always_inline]] inline float Channel(uint32_t p, int shift) {
    return static_cast<float>((p >> shift) & 0xFFu) / 255.0f;
}

// "Over" compositing of `color` at `coverage` onto one pixel. The pixels are reached through
// pointers, not the vector's operator[], which the page's build calls instead of inlining.
[[gnu::always_inline]] inline void OverPixel(uint32_t& dst, Color color, float coverage) {
    float a = color.a * coverage;
    if (a <= 0.0f) return;
    float da = Channel(dst, 24);
    float outA = a + da * (1.0f - a);
    if (outA <= 0.0f) return;
    dst = Pack((color.r * a + Channel(dst, 16) * da * (1.0f - a)) / outA,
               (color.g * a + Channel(dst, 8) * da * (1.0f - a)) / outA,
               (color.b * a + Channel(dst, 0) * da * (1.0f - a)) / outA, outA);
}

// A glow's coverage at a pixel `dx` across from its centre, on a row `dy2` (squared) from it.
[[gnu::always_inline]] inline float GlowCoverage(float dx, float dy2, float radius, float r2) {
    const float d2 = dx * dx + dy2;
    // Well past the rim the coverage is 0 whatever the rounding: no root to take.
    if (d2 > r2 * 1.001f) return 0.0f;
    float t = 1.0f - Clamp01(std::sqrt(d2) / radius);
    return t * t;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.LengthSquared();
    // A segment of no length counts as the point a, which avoids dividing by zero.
    float t = len2 > 0.0f ? Clamp01(Dot(p - a, ab) / len2) : 0.0f;
    return (p - (a + ab * t)).Length();
}

} // namespace

ShapeRaster::ShapeRaster(RgbaImage& image, int top, int bottom)
    : image_(image), rowTop_(std::clamp(top, 0, image.height)),
      rowBottom_(std::clamp(bottom, rowTop_, image.height)) {}

[[gnu::always_inline]] inline void ShapeRaster::Over(int x, int y, Color color, float coverage) {
    OverPixel(image_.pixels.data()[static_cast<size_t>(y) * static_cast<size_t>(image_.width) +
                                   static_cast<size_t>(x)],
              color, coverage);
}

template <typename Distance>
void ShapeRaster::Paint(float x0, float y0, float x1, float y1, Color color, Distance d) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    int iy0 = std::max(rowTop_, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(image_.width, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(rowBottom_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Distance < 0 inside; one pixel of ramp across the edge.
            Over(x, y, color, Clamp01(0.5f - d(p)));
        }
    }
}

void ShapeRaster::RoundedRect(float x, float y, float w, float h, float radius, Color color) {
    // The radius stops at half the shorter side: a 40 x 10 box with radius 8 gets 5, a pill whose
    // inner half extents are 15 and 0.
    float r = std::min(radius, std::min(w, h) * 0.5f);
    Vec2 c{x + w * 0.5f, y + h * 0.5f};
    Vec2 half{w * 0.5f - r, h * 0.5f - r};
    Paint(x, y, x + w, y + h, color, [=](Vec2 p) {
        float qx = std::fabs(p.x - c.x) - half.x;
        float qy = std::fabs(p.y - c.y) - half.y;
        float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

void ShapeRaster::Circle(Vec2 centre, float radius, Color color) {
    Paint(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, color,
          [=](Vec2 p) { return (p - centre).Length() - radius; });
}

void ShapeRaster::Ring(Vec2 centre, float radius, float thickness, Color color) {
    // The radius is the outer edge: radius 10 and thickness 4 put the middle line at 8 and fill
    // from 6 to 10.
    float mid = radius - thickness * 0.5f;
    Paint(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, color,
          [=](Vec2 p) { return std::fabs((p - centre).Length() - mid) - thickness * 0.5f; });
}

void ShapeRaster::Glow(Vec2 centre, float radius, Color color) {
    int ix0 = std::max(0, static_cast<int>(centre.x - radius));
    int iy0 = std::max(rowTop_, static_cast<int>(centre.y - radius));
    int ix1 = std::min(image_.width, static_cast<int>(centre.x + radius) + 1);
    int iy1 = std::min(rowBottom_, static_cast<int>(centre.y + radius) + 1);
    // A glow centred on a pixel's edge or middle (twice its x a whole number) is symmetric about
    // that column to the bit: a pixel and its mirror have distances of opposite sign, rounded alike.
    // Over the same colour the mirror then comes out the same, so it is copied instead of mixed
    // again, which halves the work of the big glows (the background's).
    const float twice = centre.x * 2.0f;
    const bool symmetric = std::fabs(twice) < 8388608.0f && twice == std::floor(twice);
    const int mirrorSum = symmetric ? static_cast<int>(twice) - 1 : 0; // x + its mirror
    const float r2 = radius * radius;
    for (int y = iy0; y < iy1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - centre.y;
        const float dy2 = dy * dy;
        uint32_t* row = image_.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image_.width);
        for (int x = ix0; x < ix1; ++x) {
            const int mirror = symmetric ? mirrorSum - x : -1;
            if (mirror >= ix0 && mirror < x) continue; // done with its mirror
            const float c = GlowCoverage(static_cast<float>(x) + 0.5f - centre.x, dy2, radius, r2);
            const bool hasMirror = mirror > x && mirror < ix1;
            const bool sameUnder = hasMirror && row[mirror] == row[x];
            OverPixel(row[x], color, c);
            if (sameUnder)
                row[mirror] = row[x];
            else if (hasMirror)
                OverPixel(row[mirror], color,
                          GlowCoverage(static_cast<float>(mirror) + 0.5f - centre.x, dy2, radius, r2));
        }
    }
}

void ShapeRaster::Capsule(Vec2 a, Vec2 b, float radius, Color color) {
    Paint(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
          std::max(a.y, b.y) + radius, color, [=](Vec2 p) { return SegmentDistance(p, a, b) - radius; });
}

void ShapeRaster::Triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    // Edges wound either way: the sign of the area fixes which side is inside.
    float sign = Cross(b - a, c - a) < 0.0f ? -1.0f : 1.0f;
    Paint(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
          std::max({a.y, b.y, c.y}), color, [=](Vec2 p) {
              // The nearest edge gives the size of the distance; being on the inner side of all
              // three edges makes it negative.
              float d = SegmentDistance(p, a, b);
              d = std::min(d, SegmentDistance(p, b, c));
              d = std::min(d, SegmentDistance(p, c, a));
              bool inside = sign * Cross(b - a, p - a) >= 0.0f && sign * Cross(c - b, p - b) >= 0.0f &&
                            sign * Cross(a - c, p - c) >= 0.0f;
              return inside ? -d : d;
          });
}

void ShapeRaster::VerticalGradient(Color top, Color bottom) {
    for (int y = rowTop_; y < rowBottom_; ++y) {
        float t = image_.height > 1 ? static_cast<float>(y) / static_cast<float>(image_.height - 1) : 0.0f;
        uint32_t p = Pack(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                          top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t);
        uint32_t* row = image_.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image_.width);
        for (int x = 0; x < image_.width; ++x)
            row[x] = p;
    }
}

} // namespace bb
