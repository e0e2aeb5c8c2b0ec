#include "scene/Art.h"

#include <cmath>

#include "platform/render/ArtLibrary.h"
#include "platform/render/ShapeRaster.h"
#include "scene/SceneLayout.h"

namespace bb {

namespace art {

#define BB_SPRITE(fn, name, w, h)                                                                            \
    const Sprite& fn() {                                                                                     \
        static const Sprite s{name, {w, h}};                                                                 \
        return s;                                                                                            \
    }

BB_SPRITE(Glow, "glow", 1.1f, 1.1f)
BB_SPRITE(Ring, "ring", 0.6f, 0.6f)
BB_SPRITE(Ball, "ball", 0.16f, 0.16f)
BB_SPRITE(BombBall, "ballBomb", 0.16f, 0.16f)
BB_SPRITE(LazerBallH, "ballLazerH", 0.16f, 0.16f)
BB_SPRITE(LazerBallV, "ballLazerV", 0.16f, 0.16f)
BB_SPRITE(LazerBallAll, "ballLazerAll", 0.16f, 0.16f)
BB_SPRITE(Arrow, "arrow", 0.3f, 1.6f)
BB_SPRITE(Beam, "beam", 4.6f, 0.3f)
BB_SPRITE(BeamV, "beamV", 0.3f, 4.6f)
BB_SPRITE(Background, "background", 1080.0f, 1920.0f)
BB_SPRITE(Card, "card", 900.0f, 1000.0f)
BB_SPRITE(Coin, "coin", 64.0f, 64.0f)
BB_SPRITE(IconSettings, "iconSettings", 96.0f, 96.0f)
BB_SPRITE(IconHome, "iconHome", 96.0f, 96.0f)
BB_SPRITE(IconSound, "iconSound", 96.0f, 96.0f)
BB_SPRITE(IconHaptic, "iconHaptic", 96.0f, 96.0f)
BB_SPRITE(IconPlay, "iconPlay", 96.0f, 96.0f)

#undef BB_SPRITE

} // namespace art

namespace {

constexpr Color kWhite = Color::White();

struct Frame {
    float w, h, cx, cy, m; // size, centre, shorter side
    explicit Frame(const RgbaImage& i)
        : w(static_cast<float>(i.width)), h(static_cast<float>(i.height)), cx(w * 0.5f), cy(h * 0.5f),
          m(std::fmin(w, h)) {}
    Vec2 c() const { return {cx, cy}; }
    Vec2 at(float fx, float fy) const { return {w * fx, h * fy}; }
};

void PaintBox(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.RoundedRect(0.5f, 0.5f, f.w - 1.0f, f.h - 1.0f, f.m * 0.18f, kWhite);
    // A faint lower edge gives the flat box a little depth without a second colour.
    r.RoundedRect(0.5f, f.h * 0.82f, f.w - 1.0f, f.h * 0.18f - 0.5f, f.m * 0.12f, Color{0, 0, 0, 0.12f});
}

void PaintCircleBox(RgbaImage& img) {
    Frame f(img);
    ShapeRaster(img).Circle(f.c(), f.m * 0.5f - 0.5f, kWhite);
}

void PaintGlow(RgbaImage& img) {
    Frame f(img);
    ShapeRaster(img).Glow(f.c(), f.m * 0.5f, kWhite.WithAlpha(0.8f));
}

void PaintRing(RgbaImage& img) {
    Frame f(img);
    ShapeRaster(img).Ring(f.c(), f.m * 0.5f - 0.5f, std::fmax(1.5f, f.m * 0.1f), kWhite);
}

void PaintBall(RgbaImage& img) {
    Frame f(img);
    ShapeRaster(img).Circle(f.c(), f.m * 0.5f - 0.5f, kWhite);
}

void PaintBombBall(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.Circle(f.c(), f.m * 0.5f - 0.5f, Color::Hex(0x2b2d42));
    r.Glow(f.at(0.68f, 0.32f), f.m * 0.32f, Color::Hex(0xff8c1a));
    r.Circle(f.at(0.68f, 0.32f), f.m * 0.1f, Color::Hex(0xffd166));
}

void PaintLazerBall(RgbaImage& img, bool horizontal, bool vertical) {
    Frame f(img);
    ShapeRaster r(img);
    r.Circle(f.c(), f.m * 0.5f - 0.5f, Color::Hex(0x4cc9f0));
    Color mark = Color::Hex(0x0b3c5d);
    float t = f.m * 0.09f;
    if (horizontal) r.Capsule(f.at(0.22f, 0.5f), f.at(0.78f, 0.5f), t, mark);
    if (vertical) r.Capsule(f.at(0.5f, 0.22f), f.at(0.5f, 0.78f), t, mark);
}

void PaintArrow(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    float shaft = f.w * 0.16f;
    r.Capsule({f.cx, f.h * 0.14f}, {f.cx, f.h - shaft - 1.0f}, shaft, kWhite);
    r.Triangle({f.cx, 0.5f}, {0.5f, f.h * 0.16f}, {f.w - 0.5f, f.h * 0.16f}, kWhite);
}

void PaintBeam(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    for (int y = 0; y < img.height; ++y) {
        float d = std::fabs((static_cast<float>(y) + 0.5f) - f.cy) / f.cy;
        float a = (1.0f - d) * (1.0f - d);
        for (int x = 0; x < img.width; ++x)
            img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)] =
                (static_cast<uint32_t>(std::lround(a * 255.0f)) << 24) | 0xFFFFFFu;
    }
    r.Capsule({f.h * 0.2f, f.cy}, {f.w - f.h * 0.2f, f.cy}, f.h * 0.12f, kWhite);
}

void PaintBeamV(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    for (int x = 0; x < img.width; ++x) {
        float d = std::fabs((static_cast<float>(x) + 0.5f) - f.cx) / f.cx;
        float a = (1.0f - d) * (1.0f - d);
        for (int y = 0; y < img.height; ++y)
            img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)] =
                (static_cast<uint32_t>(std::lround(a * 255.0f)) << 24) | 0xFFFFFFu;
    }
    r.Capsule({f.cx, f.w * 0.2f}, {f.cx, f.h - f.w * 0.2f}, f.w * 0.12f, kWhite);
}

void PaintBackground(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.VerticalGradient(Color::Hex(0x17214d), Color::Hex(0x0a0f26));
    // A faint glow behind the field's top, where new rows come in.
    r.Glow(f.at(0.5f, 0.18f), f.w * 0.9f, Color::Hex(0x2a3a80, 0.25f));
}

void PaintCard(RgbaImage& img) {
    Frame f(img);
    ShapeRaster(img).RoundedRect(0.5f, 0.5f, f.w - 1.0f, f.h - 1.0f, f.m * 0.07f, kWhite);
}

void PaintCoin(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.Circle(f.c(), f.m * 0.5f - 0.5f, Color::Hex(0xffc93c));
    r.Ring(f.c(), f.m * 0.38f, f.m * 0.07f, Color::Hex(0xe09f1f));
    r.Capsule(f.at(0.5f, 0.32f), f.at(0.5f, 0.68f), f.m * 0.06f, Color::Hex(0xe09f1f));
}

void PaintSettings(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785398f;
        Vec2 d{std::cos(a), std::sin(a)};
        r.Capsule(f.c() + d * (f.m * 0.2f), f.c() + d * (f.m * 0.4f), f.m * 0.08f, kWhite);
    }
    r.Ring(f.c(), f.m * 0.32f, f.m * 0.14f, kWhite);
}

void PaintHome(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.Triangle(f.at(0.5f, 0.12f), f.at(0.1f, 0.5f), f.at(0.9f, 0.5f), kWhite);
    r.RoundedRect(f.w * 0.22f, f.h * 0.46f, f.w * 0.56f, f.h * 0.4f, f.m * 0.04f, kWhite);
    r.RoundedRect(f.w * 0.43f, f.h * 0.62f, f.w * 0.14f, f.h * 0.24f, 0.0f, Color{0, 0, 0, 0.45f});
}

void PaintSound(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.RoundedRect(f.w * 0.14f, f.h * 0.38f, f.w * 0.18f, f.h * 0.24f, f.m * 0.03f, kWhite);
    r.Triangle(f.at(0.26f, 0.5f), f.at(0.52f, 0.18f), f.at(0.52f, 0.82f), kWhite);
    r.Ring(f.at(0.52f, 0.5f), f.m * 0.22f, f.m * 0.06f, kWhite);
    r.Ring(f.at(0.52f, 0.5f), f.m * 0.36f, f.m * 0.06f, kWhite);
    // Keep only the right halves of the waves.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width && static_cast<float>(x) < f.w * 0.55f; ++x)
            if (static_cast<float>(x) > f.w * 0.52f || y < static_cast<int>(f.h * 0.18f) ||
                y > static_cast<int>(f.h * 0.82f))
                img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)] =
                    0;
}

void PaintHaptic(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.RoundedRect(f.w * 0.34f, f.h * 0.14f, f.w * 0.32f, f.h * 0.72f, f.m * 0.07f, kWhite);
    r.RoundedRect(f.w * 0.39f, f.h * 0.22f, f.w * 0.22f, f.h * 0.5f, f.m * 0.03f, Color{0, 0, 0, 0.5f});
    r.Capsule(f.at(0.18f, 0.34f), f.at(0.18f, 0.66f), f.m * 0.04f, kWhite);
    r.Capsule(f.at(0.82f, 0.34f), f.at(0.82f, 0.66f), f.m * 0.04f, kWhite);
}

void PaintPlay(RgbaImage& img) {
    Frame f(img);
    ShapeRaster(img).Triangle(f.at(0.3f, 0.18f), f.at(0.3f, 0.82f), f.at(0.84f, 0.5f), kWhite);
}

// The field's own sprites, by the names the field gives them; their colours are part of the art.
namespace field {
const Sprite kBoxNormal{"box_normal", {layout::kBoxSize, layout::kBoxSize}};
const Sprite kBoxDouble{"box_double", {layout::kBoxSize, layout::kBoxSize}};
const Sprite kBoxSpecial{"box_special", {layout::kBoxSize, layout::kBoxSize}};
const Sprite kCircleNormal{"circle_normal", {layout::kBoxSize, layout::kBoxSize}};
const Sprite kCircleDouble{"circle_double", {layout::kBoxSize, layout::kBoxSize}};
const Sprite kBoxGlow{"box_glow", {layout::kBoxGlowSize, layout::kBoxGlowSize}};
const Sprite kDeadLine{"dead_line", {layout::kDeadLineWidth, layout::kDeadLineThickness}};
} // namespace field

ArtLibrary::Painter Tinted(void (*paint)(RgbaImage&), Color color) {
    return [paint, color](RgbaImage& img) {
        paint(img);
        for (uint32_t& p : img.pixels) {
            float a = static_cast<float>(p >> 24) / 255.0f;
            float shade = static_cast<float>((p >> 16) & 0xFFu) / 255.0f; // painters draw in greys
            auto ch = [&](float c) { return static_cast<uint32_t>(std::lround(c * shade * 255.0f)); };
            p = (static_cast<uint32_t>(std::lround(a * 255.0f)) << 24) | (ch(color.r) << 16) |
                (ch(color.g) << 8) | ch(color.b);
        }
    };
}

void PaintDeadLine(RgbaImage& img) {
    Frame f(img);
    // Dashes, so the line reads as a limit and not as a wall.
    float dash = f.h * 6.0f;
    for (float x = 0.0f; x < f.w; x += dash * 1.6f)
        ShapeRaster(img).RoundedRect(x, 0.0f, std::fmin(dash, f.w - x), f.h, f.h * 0.5f, kWhite);
}

ArtLibrary MakeArt() {
    ArtLibrary lib;
    lib.Add(field::kBoxNormal, ArtSpace::World, Tinted(PaintBox, layout::kAccent));
    lib.Add(field::kBoxDouble, ArtSpace::World, Tinted(PaintBox, layout::kPink));
    lib.Add(field::kBoxSpecial, ArtSpace::World, Tinted(PaintBox, layout::kGold));
    lib.Add(field::kCircleNormal, ArtSpace::World, Tinted(PaintCircleBox, layout::kAccent));
    lib.Add(field::kCircleDouble, ArtSpace::World, Tinted(PaintCircleBox, layout::kPink));
    lib.Add(field::kBoxGlow, ArtSpace::World, Tinted(PaintGlow, layout::kGold));
    lib.Add(field::kDeadLine, ArtSpace::World, PaintDeadLine);
    lib.Add(art::Glow(), ArtSpace::World, PaintGlow);
    lib.Add(art::Ring(), ArtSpace::World, PaintRing);
    lib.Add(art::Ball(), ArtSpace::World, PaintBall);
    lib.Add(art::BombBall(), ArtSpace::World, PaintBombBall);
    lib.Add(art::LazerBallH(), ArtSpace::World, [](RgbaImage& i) { PaintLazerBall(i, true, false); });
    lib.Add(art::LazerBallV(), ArtSpace::World, [](RgbaImage& i) { PaintLazerBall(i, false, true); });
    lib.Add(art::LazerBallAll(), ArtSpace::World, [](RgbaImage& i) { PaintLazerBall(i, true, true); });
    lib.Add(art::Arrow(), ArtSpace::World, PaintArrow);
    lib.Add(art::Beam(), ArtSpace::World, PaintBeam);
    lib.Add(art::BeamV(), ArtSpace::World, PaintBeamV);
    lib.Add(art::Background(), ArtSpace::Canvas, PaintBackground);
    lib.Add(art::Card(), ArtSpace::Canvas, PaintCard);
    lib.Add(art::Coin(), ArtSpace::Canvas, PaintCoin);
    lib.Add(art::IconSettings(), ArtSpace::Canvas, PaintSettings);
    lib.Add(art::IconHome(), ArtSpace::Canvas, PaintHome);
    lib.Add(art::IconSound(), ArtSpace::Canvas, PaintSound);
    lib.Add(art::IconHaptic(), ArtSpace::Canvas, PaintHaptic);
    lib.Add(art::IconPlay(), ArtSpace::Canvas, PaintPlay);
    return lib;
}

} // namespace

const ArtLibrary& GameArt() {
    static const ArtLibrary library = MakeArt();
    return library;
}

} // namespace bb
