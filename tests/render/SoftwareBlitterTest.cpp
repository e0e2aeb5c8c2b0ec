// Our blitter against the straight-alpha formula, pixel by pixel: the four-pixel lanes and the
// one-pixel tail of a row must agree, tints multiply in, and nothing lands outside the clip.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/render/SoftwareBlitter.h"

namespace bb::test {
namespace {

uint32_t Channel(uint32_t p, int shift) {
    return (p >> shift) & 0xFFu;
}

/// out = src * a + dst * (1 - a) in real numbers, the tint multiplied into the source.
uint32_t Expected(uint32_t src, uint32_t dst, DrawTint t) {
    const double a = Channel(src, 24) / 255.0 * t.a / 255.0;
    const uint8_t tint[3] = {t.b, t.g, t.r};
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        double s = Channel(src, 8 * c) * tint[c] / 255.0;
        out |= static_cast<uint32_t>(std::lround(s * a + Channel(dst, 8 * c) * (1.0 - a))) << (8 * c);
    }
    return out;
}

struct Target {
    int w, h;
    std::vector<uint32_t> pixels;
    Target(int width, int height, uint32_t fill)
        : w(width), h(height), pixels(static_cast<size_t>(width) * height, fill) {}
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    void Draw(const DrawList& list) {
        SoftwareBlitter blitter;
        blitter.Draw(list, 0, list.items().size(), pixels.data(), w, w, h);
    }
};

void ExpectNear(uint32_t got, uint32_t want, const char* what, int x) {
    for (int shift = 0; shift < 24; shift += 8) {
        EXPECT_NEAR(static_cast<int>(Channel(got, shift)), static_cast<int>(Channel(want, shift)), 1)
            << what << " at pixel " << x << std::hex << ": got " << got << ", want " << want;
    }
}

TEST(SoftwareBlitter, CopiesBlendEveryPixelByTheFormulaInLanesAndTail) {
    // Eleven pixels: two groups of four and a tail of three; clear, solid and half-covered pixels in
    // every group, so each shortcut of the lanes is crossed.
    const uint32_t row[11] = {0x00FFFFFFu, 0xFF102030u, 0x80FF0000u, 0x4000FF00u, 0xFFFFFFFFu, 0xFF000000u,
                              0xFF336699u, 0xC0123456u, 0x00000000u, 0x7F7F7F7Fu, 0xFFABCDEFu};
    Picture p;
    p.image = RgbaImage(11, 1);
    for (int i = 0; i < 11; ++i)
        p.image.pixels[static_cast<size_t>(i)] = row[i];
    p.Seal();
    const uint32_t under = 0xFF405060u;
    struct Case {
        const char* what;
        DrawTint tint;
    } cases[] = {{"untinted", DrawTint{}},
                 {"faded", DrawTint{255, 255, 255, 100}},
                 {"tinted", DrawTint{200, 100, 50, 255}},
                 {"tinted and faded", DrawTint{30, 220, 140, 60}}};
    for (const Case& c : cases) {
        Target t(11, 1, under);
        DrawList list;
        list.Sprite(p, {0, 0, 11, 1}, c.tint);
        t.Draw(list);
        for (int x = 0; x < 11; ++x)
            ExpectNear(t.At(x, 0), Expected(row[x], under, c.tint), c.what, x);
    }
}

TEST(SoftwareBlitter, FillsAndStretchedBarsStayInsideTheClip) {
    Picture bar; // a lying bar: every row one colour, as the laser beams are
    bar.image = RgbaImage(3, 2);
    for (int x = 0; x < 3; ++x) {
        bar.image.pixels[static_cast<size_t>(x)] = 0xFFFF0000u;
        bar.image.pixels[static_cast<size_t>(3 + x)] = 0xFFFF0000u;
    }
    bar.Seal();
    ASSERT_TRUE(bar.rowsUniform);
    Target t(20, 10, 0xFF000000u);
    DrawList list;
    list.Clip({5, 2, 10, 6});
    list.Fill({0, 0, 20, 10}, DrawTint{0, 0, 255, 128});
    list.Sprite(bar, {-500, 4, 1000, 2}, DrawTint{}); // stretched far past the screen
    list.ClipNone();
    list.Fill({0, 9, 1, 1}, DrawTint{0, 255, 0, 255});
    t.Draw(list);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 2 && y < 8;
            uint32_t want = 0xFF000000u;
            if (inside)
                want = (y == 4 || y == 5) ? 0xFFFF0000u : Expected(0x800000FFu, 0xFF000000u, DrawTint{});
            if (x == 0 && y == 9) want = 0xFF00FF00u; // after the clip is lifted
            ExpectNear(t.At(x, y), want, "clip", y * 20 + x);
        }
    }
}

TEST(SoftwareBlitter, AQuarterTurnLaysAPictureOnItsSide) {
    // A 2 x 4 picture, its top half red and bottom half blue, turned 90 degrees clockwise on the
    // screen: the red half ends up on the right.
    Picture p;
    p.image = RgbaImage(2, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            p.image.pixels[static_cast<size_t>(y * 2 + x)] = y < 2 ? 0xFFFF0000u : 0xFF0000FFu;
    p.Seal();
    Target t(8, 8, 0xFF000000u);
    DrawList list;
    list.Sprite(p, {3, 2, 2, 4}, DrawTint{}, 90.0f);
    t.Draw(list);
    EXPECT_EQ(t.At(5, 4) & 0xFFFFFFu, 0xFF0000u) << "right of the centre: the top (red) half";
    EXPECT_EQ(t.At(2, 4) & 0xFFFFFFu, 0x0000FFu) << "left of the centre: the bottom (blue) half";
    EXPECT_EQ(t.At(4, 1) & 0xFFFFFFu, 0u) << "above the turned picture: untouched";
}

} // namespace
} // namespace bb::test
