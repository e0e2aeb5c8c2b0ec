/*
 * Defines the game's sprites and the code that draws each one, and gathers both into one
 * ArtLibrary. The functions in namespace art give a name and a natural size; the Paint functions
 * fill an RgbaImage through a ShapeRaster, measuring in fractions of the image so they work at any
 * pixel size. MakeArt pairs sprite with painter, wrapping some painters in Tinted to fix a colour
 * into white or grey art. The offer pictures share DrawBall, DrawBeam and DrawBoxRow, so a change
 * there shows on several cards. GameArt builds the library on its first call and hands out that
 * same one afterwards.
 */
#include "scene/Art.h"

#include <cmath>
#include <initializer_list>

#include "platform/render/ArtLibrary.h"
#include "platform/render/ShapeRaster.h"
#include "scene/SceneLayout.h"

namespace bb {

namespace art {

// Each sprite is a static inside its own function, built on the first call, so every call returns
// a reference to the same object and no start-up order between source files matters.
#define BB_SPRITE(fn, name, w, h)                                                                            \
    const Sprite& fn() {                                                                                     \
        static const Sprite s{name, {w, h}};                                                                 \
        return s;                                                                                            \
    }

BB_SPRITE(BoxNormal, "box_normal", layout::kBoxSize, layout::kBoxSize)
BB_SPRITE(BoxDouble, "box_double", layout::kBoxSize, layout::kBoxSize)
BB_SPRITE(BoxSpecial, "box_special", layout::kBoxSize, layout::kBoxSize)
BB_SPRITE(CircleNormal, "circle_normal", layout::kBoxSize, layout::kBoxSize)
BB_SPRITE(CircleDouble, "circle_double", layout::kBoxSize, layout::kBoxSize)
BB_SPRITE(BoxGlow, "box_glow", layout::kBoxGlowSize, layout::kBoxGlowSize)
BB_SPRITE(DeadLine, "dead_line", layout::kDeadLineWidth, layout::kDeadLineThickness)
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
BB_SPRITE(IconFastForward, "iconFastForward", 64.0f, 64.0f)
BB_SPRITE(OfferNormal, "offerNormal", layout::kOfferPictureSize, layout::kOfferPictureSize)
BB_SPRITE(OfferBomb, "offerBomb", layout::kOfferPictureSize, layout::kOfferPictureSize)
BB_SPRITE(OfferLzHorizon, "offerLzHorizon", layout::kOfferPictureSize, layout::kOfferPictureSize)
BB_SPRITE(OfferLzVertical, "offerLzVertical", layout::kOfferPictureSize, layout::kOfferPictureSize)
BB_SPRITE(OfferLzAll, "offerLzAll", layout::kOfferPictureSize, layout::kOfferPictureSize)
BB_SPRITE(OfferNormalBomb, "offerNormalBomb", layout::kOfferPictureSize, layout::kOfferPictureSize)
BB_SPRITE(OfferRemoveLine, "offerRemoveLine", layout::kOfferPictureSize, layout::kOfferPictureSize)
BB_SPRITE(OfferRemoveLineAndBall, "offerRemoveLineAndBall", layout::kOfferPictureSize,
          layout::kOfferPictureSize)
BB_SPRITE(IconBallNormal, "iconBallNormal", layout::kOfferIconSize, layout::kOfferIconSize)
BB_SPRITE(IconBallBomb, "iconBallBomb", layout::kOfferIconSize, layout::kOfferIconSize)
BB_SPRITE(IconBallLzHorizon, "iconBallLzHorizon", layout::kOfferIconSize, layout::kOfferIconSize)
BB_SPRITE(IconBallLzVertical, "iconBallLzVertical", layout::kOfferIconSize, layout::kOfferIconSize)
BB_SPRITE(IconBallLzAll, "iconBallLzAll", layout::kOfferIconSize, layout::kOfferIconSize)

#undef BB_SPRITE

} // namespace art

namespace {

constexpr Color kWhite = Color::White();

// Pixel measures of the image being painted. Round things take their radius from the shorter side
// `m`, so they stay round and inside the picture when it is not square.
struct Frame {
    // The order of these fields matters: members are initialised in declaration order, and the
    // centre and shorter side are worked out from `w` and `h`.
    float w, h, cx, cy, m; // size, centre, shorter side
    explicit Frame(const RgbaImage& i)
        : w(static_cast<float>(i.width)), h(static_cast<float>(i.height)), cx(w * 0.5f), cy(h * 0.5f),
          m(std::fmin(w, h)) {}
    Vec2 c() const { return {cx, cy}; }
    // Turns fractions of width and height into a pixel position, with y growing downwards:
    // at(0.68, 0.32) in a 100 x 100 image is (68, 32), up and right of the centre.
    Vec2 at(float fx, float fy) const { return {w * fx, h * fy}; }
};

void PaintBox(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    // The half-pixel inset on every side leaves room for the smoothed edge, which would otherwise
    // be cut off at the image border. The shade below ends at the same lower edge, h - 0.5.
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
    // The line is a tenth of the shorter side but at least 1.5 pixels, so a small ring does not
    // fade away: at 10 pixels it is 1.5 thick, at 40 it is 4.
    Frame f(img);
    ShapeRaster(img).Ring(f.c(), f.m * 0.5f - 0.5f, std::fmax(1.5f, f.m * 0.1f), kWhite);
}

void PaintBall(RgbaImage& img) {
    Frame f(img);
    ShapeRaster(img).Circle(f.c(), f.m * 0.5f - 0.5f, kWhite);
}

// Painted in its own colours, so it must not go through Tinted, which keeps only the red channel
// as brightness and would lose them.
void PaintBombBall(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.Circle(f.c(), f.m * 0.5f - 0.5f, Color::Hex(0x2b2d42));
    r.Glow(f.at(0.68f, 0.32f), f.m * 0.32f, Color::Hex(0xff8c1a));
    r.Circle(f.at(0.68f, 0.32f), f.m * 0.1f, Color::Hex(0xffd166));
}

// The two flags choose the marks, and both together make a cross. MakeArt binds them in small
// lambdas, because a painter is handed nothing but the image.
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
    // The shaft starts at 0.14 of the height, just above the base of the head at 0.16, so the two
    // overlap without a seam. Its lower end stops short of the border to leave room for the round
    // cap.
    r.Capsule({f.cx, f.h * 0.14f}, {f.cx, f.h - shaft - 1.0f}, shaft, kWhite);
    r.Triangle({f.cx, 0.5f}, {0.5f, f.h * 0.16f}, {f.w - 0.5f, f.h * 0.16f}, kWhite);
}

// A white bar whose opacity falls off from the middle row to the upper and lower edges, with a
// bright core on top.
void PaintBeam(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    for (int y = 0; y < img.height; ++y) {
        // Distance of the row's centre from the middle line, 0 there and nearly 1 at the edge;
        // squaring the rest makes the fade soft. With 10 rows, row 4 has d = 0.1 and alpha 0.81
        // (207 of 255), row 0 has d = 0.9 and alpha 0.01 (3 of 255).
        float d = std::fabs((static_cast<float>(y) + 0.5f) - f.cy) / f.cy;
        float a = (1.0f - d) * (1.0f - d);
        for (int x = 0; x < img.width; ++x)
            img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)] =
                (static_cast<uint32_t>(std::lround(a * 255.0f)) << 24) | 0xFFFFFFu;
    }
    // The core has to come after the loop, which overwrites pixels instead of blending and would
    // wipe it out.
    r.Capsule({f.h * 0.2f, f.cy}, {f.w - f.h * 0.2f, f.cy}, f.h * 0.12f, kWhite);
}

// PaintBeam with the axes swapped: opacity depends on the column, so the outer loop runs over x. A
// change to the fade or the core belongs in both, or the two beams stop matching.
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

// Unlike the other painters it also takes a range of rows, which is why MakeArt registers it with
// AddInRows. Gradient and glow are placed by the whole image and not by the range, so separately
// painted bands meet without a step.
void PaintBackground(RgbaImage& img, int top, int bottom) {
    Frame f(img);
    ShapeRaster r(img, top, bottom);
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
        // 0.785398 is a quarter of pi, so the eight teeth stand 45 degrees apart and close the
        // circle.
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
    // The walls start at 0.46 of the height, above the roof's base at 0.5, so no gap shows between
    // them.
    r.RoundedRect(f.w * 0.22f, f.h * 0.46f, f.w * 0.56f, f.h * 0.4f, f.m * 0.04f, kWhite);
    // The door is half-transparent black over the white wall, which darkens it rather than cutting
    // a hole. It ends at 0.86 of the height, level with the foot of the walls.
    r.RoundedRect(f.w * 0.43f, f.h * 0.62f, f.w * 0.14f, f.h * 0.24f, 0.0f, Color{0, 0, 0, 0.45f});
}

void PaintSound(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    // The waves first, cut to their right halves, then the speaker over them.
    r.Ring(f.at(0.5f, 0.5f), f.m * 0.22f, f.m * 0.06f, kWhite);
    r.Ring(f.at(0.5f, 0.5f), f.m * 0.36f, f.m * 0.06f, kWhite);
    // Sets everything left of 0.56 of the width to fully transparent: columns 0 to 53 in an image
    // 96 wide. The speaker lies wholly inside that part, so it must be drawn after this loop.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width && static_cast<float>(x) < f.w * 0.56f; ++x)
            img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)] = 0;
    r.RoundedRect(f.w * 0.1f, f.h * 0.38f, f.w * 0.18f, f.h * 0.24f, f.m * 0.03f, kWhite);
    r.Triangle(f.at(0.2f, 0.5f), f.at(0.5f, 0.16f), f.at(0.5f, 0.84f), kWhite);
}

void PaintHaptic(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    r.RoundedRect(f.w * 0.34f, f.h * 0.14f, f.w * 0.32f, f.h * 0.72f, f.m * 0.07f, kWhite);
    // The screen is a darker patch on the white body, centred across it; the bars on either side
    // stand for the shaking.
    r.RoundedRect(f.w * 0.39f, f.h * 0.22f, f.w * 0.22f, f.h * 0.5f, f.m * 0.03f, Color{0, 0, 0, 0.5f});
    r.Capsule(f.at(0.18f, 0.34f), f.at(0.18f, 0.66f), f.m * 0.04f, kWhite);
    r.Capsule(f.at(0.82f, 0.34f), f.at(0.82f, 0.66f), f.m * 0.04f, kWhite);
}

void PaintPlay(RgbaImage& img) {
    Frame f(img);
    // The corners average to x = 0.48, so the triangle looks centred although it reaches further
    // to the right.
    ShapeRaster(img).Triangle(f.at(0.3f, 0.18f), f.at(0.3f, 0.82f), f.at(0.84f, 0.5f), kWhite);
}

void PaintFastForward(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    // The first tip touches the base of the second triangle at the middle of the picture.
    r.Triangle(f.at(0.1f, 0.2f), f.at(0.1f, 0.8f), f.at(0.5f, 0.5f), kWhite);
    r.Triangle(f.at(0.5f, 0.2f), f.at(0.5f, 0.8f), f.at(0.9f, 0.5f), kWhite);
}

// Offer pictures. They are painted in their own colours (the cards draw them untinted), from the
// same balls, beams and boxes as the field, so a card shows what it grants.
constexpr Color kBallShade = Color::Hex(0xc9d3ea);
// These four colours are also written out in PaintBombBall and PaintLazerBall. Change them in both
// places, or the cards no longer match the balls on the field.
constexpr Color kBombBody = Color::Hex(0x2b2d42);
constexpr Color kBombSpark = Color::Hex(0xff8c1a);
constexpr Color kLazerBody = Color::Hex(0x4cc9f0);
constexpr Color kLazerMark = Color::Hex(0x0b3c5d);

// The laser kinds have no cases of their own: DrawBall takes them in its default branch, and the
// marks are chosen by excluding the opposite kind. A new value without its own case would be drawn
// as a laser ball with both marks.
enum class BallLook { Normal, Bomb, LazerH, LazerV, LazerAll };

/// A ball of any kind at `c` with radius `rad` (pixels), with a thin shadow so it reads on any card.
void DrawBall(ShapeRaster& r, Vec2 c, float rad, BallLook look) {
    // The shadow goes first and sits 8% of the radius lower, so only a thin crescent shows below
    // the ball. Callers need to leave room for 1.08 radii under the centre.
    r.Circle(c + Vec2{0.0f, rad * 0.08f}, rad, Color{0, 0, 0, 0.3f});
    switch (look) {
    case BallLook::Normal:
        r.Circle(c, rad, kBallShade);
        // The white disc is smaller and moved up and left, leaving a shaded rim at the lower
        // right. The move is about 0.11 radii, and 0.11 + 0.86 stays below 1, so it never sticks
        // out of the ball.
        r.Circle(c - Vec2{rad * 0.08f, rad * 0.08f}, rad * 0.86f, kWhite);
        break;
    case BallLook::Bomb:
        r.Circle(c, rad, kBombBody);
        // A light rim: the dark body must read on the dark cards too.
        r.Ring(c, rad, std::fmax(1.0f, rad * 0.12f), Color::Hex(0x8d99ae));
        // The same proportions as PaintBombBall, given in radii: there the spark is 0.18 of the
        // side from the centre on each axis, which is 0.36 of a radius of half the side.
        r.Glow(c + Vec2{rad * 0.36f, -rad * 0.36f}, rad * 0.64f, kBombSpark);
        r.Circle(c + Vec2{rad * 0.36f, -rad * 0.36f}, rad * 0.2f, Color::Hex(0xffd166));
        break;
    default: {
        r.Circle(c, rad, kLazerBody);
        const float t = std::fmax(1.0f, rad * 0.18f);
        // Each test leaves out only the opposite kind, so LazerAll passes both and gets the cross.
        if (look != BallLook::LazerV)
            r.Capsule(c - Vec2{rad * 0.56f, 0.0f}, c + Vec2{rad * 0.56f, 0.0f}, t, kLazerMark);
        if (look != BallLook::LazerH)
            r.Capsule(c - Vec2{0.0f, rad * 0.56f}, c + Vec2{0.0f, rad * 0.56f}, t, kLazerMark);
        break;
    }
    }
}

/// A beam across the picture through `c`, horizontal or upright: a soft glow with a bright core.
void DrawBeam(ShapeRaster& r, const Frame& f, Vec2 c, bool horizontal) {
    // The ends stay 4% away from the picture's edges, leaving room for the round caps.
    const Vec2 a = horizontal ? Vec2{f.w * 0.04f, c.y} : Vec2{c.x, f.h * 0.04f};
    const Vec2 b = horizontal ? Vec2{f.w * 0.96f, c.y} : Vec2{c.x, f.h * 0.96f};
    r.Capsule(a, b, f.m * 0.08f, kLazerBody.WithAlpha(0.45f));
    r.Capsule(a, b, f.m * 0.03f, kWhite);
}

void PaintIconBall(RgbaImage& img, BallLook look) {
    Frame f(img);
    ShapeRaster r(img);
    // The shadow reaches about 0.034 of the side below the ball, so the ball is raised by 0.03 to
    // keep the whole icon near the middle.
    DrawBall(r, f.c() - Vec2{0.0f, f.m * 0.03f}, f.m * 0.42f, look);
}

/// A ball of a picture, placed and sized in fractions of the picture's shorter side.
struct BallAt {
    // `x` goes with the width and `y` with the height, through Frame::at; only `radius` is scaled
    // by the shorter side. On a square picture there is no difference.
    float x, y, radius;
    BallLook look;
};

// Balls are painted in list order, so a later one covers an earlier one where they overlap.
void PaintBalls(RgbaImage& img, std::initializer_list<BallAt> balls) {
    Frame f(img);
    ShapeRaster r(img);
    for (const BallAt& b : balls)
        DrawBall(r, f.at(b.x, b.y), f.m * b.radius, b.look);
}

void PaintOfferNormal(RgbaImage& img) {
    PaintBalls(img, {{0.5f, 0.3f, 0.2f, BallLook::Normal},
                     {0.29f, 0.66f, 0.2f, BallLook::Normal},
                     {0.71f, 0.66f, 0.2f, BallLook::Normal}});
}

void PaintOfferBomb(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    // The halo is painted before the ball so that it shows only around the body.
    r.Glow(f.c(), f.m * 0.5f, kBombSpark.WithAlpha(0.35f));
    DrawBall(r, f.at(0.5f, 0.54f), f.m * 0.34f, BallLook::Bomb);
}

void PaintOfferLazer(RgbaImage& img, BallLook look) {
    Frame f(img);
    ShapeRaster r(img);
    // Beams first, so the ball hides the place where they cross.
    if (look != BallLook::LazerV) DrawBeam(r, f, f.c(), true);
    if (look != BallLook::LazerH) DrawBeam(r, f, f.c(), false);
    DrawBall(r, f.c(), f.m * 0.3f, look);
}

void PaintOfferNormalBomb(RgbaImage& img) {
    // The bomb overlaps both white balls and is last in the list, which puts it in front.
    PaintBalls(img, {{0.3f, 0.34f, 0.18f, BallLook::Normal},
                     {0.7f, 0.34f, 0.18f, BallLook::Normal},
                     {0.5f, 0.64f, 0.26f, BallLook::Bomb}});
}

/// Three boxes in a row at height `y` (a fraction), the middle one pink; `alpha` fades a row.
void DrawBoxRow(ShapeRaster& r, const Frame& f, float y, float alpha) {
    const float side = f.m * 0.25f;
    for (int i = 0; i < 3; ++i) {
        // Centres lie at 0.2, 0.5 and 0.8 of the width. In a 100 x 100 picture the boxes are 25
        // wide and start at 7.5, 37.5 and 67.5, with gaps of 5.
        const float x = f.w * (0.2f + 0.3f * static_cast<float>(i)) - side * 0.5f;
        // Only a row at full opacity gets the pink middle box; a faded row is in one colour
        // throughout.
        const Color fill = i == 1 && alpha >= 1.0f ? layout::kPink : layout::kAccent;
        r.RoundedRect(x, f.h * y - side * 0.5f, side, side, side * 0.18f, fill.WithAlpha(alpha));
    }
}

/// The lowest row, cut by a beam: the lines that go.
void DrawClearedRow(ShapeRaster& r, const Frame& f, float y) {
    DrawBoxRow(r, f, y, 1.0f);
    DrawBeam(r, f, f.at(0.5f, y), true);
}

void PaintOfferRemoveLine(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    // A faded row above the cut one: the lowest lines go, the rest stay.
    DrawBoxRow(r, f, 0.3f, 0.45f);
    // With boxes a quarter of the side high, the faded row ends at 0.425 and this one starts at
    // 0.535, so they stay apart.
    DrawClearedRow(r, f, 0.66f);
}

void PaintOfferRemoveLineAndBall(RgbaImage& img) {
    Frame f(img);
    ShapeRaster r(img);
    DrawClearedRow(r, f, 0.66f);
    // The ball with its shadow ends at about 0.46 of the height, clear of the row's top at 0.535.
    DrawBall(r, f.at(0.5f, 0.27f), f.m * 0.18f, BallLook::Normal);
}

// Wraps a painter so that its finished picture is multiplied by `color`, keeping each pixel's
// opacity. White becomes exactly `color`, and a grey of half brightness becomes half of it. The
// function pointer and the colour are captured by value, so the result can outlive this call.
ArtLibrary::Painter Tinted(void (*paint)(RgbaImage&), Color color) {
    return [paint, color](RgbaImage& img) {
        paint(img);
        for (uint32_t& p : img.pixels) {
            float a = static_cast<float>(p >> 24) / 255.0f;
            // Red alone stands for brightness, which holds only while red, green and blue are
            // equal.
            float shade = static_cast<float>((p >> 16) & 0xFFu) / 255.0f; // painters draw in greys
            // Channels of `color` must lie between 0 and 1; a larger one would spill into the
            // neighbouring channel when shifted into place. Its alpha is not used.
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
    // A dash is 6 heights long and a step 9.6, so the gap is 3.6. At height 10 dashes start at 0,
    // 96, 192 and so on, and the last is shortened to fit the width. The step comes from the
    // height, so the image needs at least one row for the loop to advance.
    for (float x = 0.0f; x < f.w; x += dash * 1.6f)
        ShapeRaster(img).RoundedRect(x, 0.0f, std::fmin(dash, f.w - x), f.h, f.h * 0.5f, kWhite);
}

// Pairs each sprite with its painter and the space its size is measured in. A sprite added to
// namespace art needs a line here too, or the library has no picture for it.
ArtLibrary MakeArt() {
    ArtLibrary lib;
    lib.Add(art::BoxNormal(), ArtSpace::World, Tinted(PaintBox, layout::kAccent));
    lib.Add(art::BoxDouble(), ArtSpace::World, Tinted(PaintBox, layout::kPink));
    lib.Add(art::BoxSpecial(), ArtSpace::World, Tinted(PaintBox, layout::kGold));
    lib.Add(art::CircleNormal(), ArtSpace::World, Tinted(PaintCircleBox, layout::kAccent));
    lib.Add(art::CircleDouble(), ArtSpace::World, Tinted(PaintCircleBox, layout::kPink));
    // The same painter as Glow further down, but with gold fixed in the pixels; Glow itself stays
    // white for tinting.
    lib.Add(art::BoxGlow(), ArtSpace::World, Tinted(PaintGlow, layout::kGold));
    // Registered without Tinted, so the dashes are white in the art and a colour has to come from
    // whoever draws them.
    lib.Add(art::DeadLine(), ArtSpace::World, PaintDeadLine);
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
    lib.AddInRows(art::Background(), ArtSpace::Canvas, PaintBackground, true);
    lib.Add(art::Card(), ArtSpace::Canvas, PaintCard);
    lib.Add(art::Coin(), ArtSpace::Canvas, PaintCoin);
    lib.Add(art::IconSettings(), ArtSpace::Canvas, PaintSettings);
    lib.Add(art::IconHome(), ArtSpace::Canvas, PaintHome);
    lib.Add(art::IconSound(), ArtSpace::Canvas, PaintSound);
    lib.Add(art::IconHaptic(), ArtSpace::Canvas, PaintHaptic);
    lib.Add(art::IconPlay(), ArtSpace::Canvas, PaintPlay);
    lib.Add(art::IconFastForward(), ArtSpace::Canvas, PaintFastForward);
    lib.Add(art::OfferNormal(), ArtSpace::Canvas, PaintOfferNormal);
    lib.Add(art::OfferBomb(), ArtSpace::Canvas, PaintOfferBomb);
    lib.Add(art::OfferLzHorizon(), ArtSpace::Canvas,
            [](RgbaImage& i) { PaintOfferLazer(i, BallLook::LazerH); });
    lib.Add(art::OfferLzVertical(), ArtSpace::Canvas,
            [](RgbaImage& i) { PaintOfferLazer(i, BallLook::LazerV); });
    lib.Add(art::OfferLzAll(), ArtSpace::Canvas,
            [](RgbaImage& i) { PaintOfferLazer(i, BallLook::LazerAll); });
    lib.Add(art::OfferNormalBomb(), ArtSpace::Canvas, PaintOfferNormalBomb);
    lib.Add(art::OfferRemoveLine(), ArtSpace::Canvas, PaintOfferRemoveLine);
    lib.Add(art::OfferRemoveLineAndBall(), ArtSpace::Canvas, PaintOfferRemoveLineAndBall);
    lib.Add(art::IconBallNormal(), ArtSpace::Canvas,
            [](RgbaImage& i) { PaintIconBall(i, BallLook::Normal); });
    lib.Add(art::IconBallBomb(), ArtSpace::Canvas, [](RgbaImage& i) { PaintIconBall(i, BallLook::Bomb); });
    lib.Add(art::IconBallLzHorizon(), ArtSpace::Canvas,
            [](RgbaImage& i) { PaintIconBall(i, BallLook::LazerH); });
    lib.Add(art::IconBallLzVertical(), ArtSpace::Canvas,
            [](RgbaImage& i) { PaintIconBall(i, BallLook::LazerV); });
    lib.Add(art::IconBallLzAll(), ArtSpace::Canvas,
            [](RgbaImage& i) { PaintIconBall(i, BallLook::LazerAll); });
    return lib;
}

} // namespace

const ArtLibrary& GameArt() {
    // Built on the first call, and the language makes that safe even when several threads arrive
    // at once. The library is const from then on.
    static const ArtLibrary library = MakeArt();
    return library;
}

} // namespace bb
