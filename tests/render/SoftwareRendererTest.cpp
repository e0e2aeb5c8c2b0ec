// Off-screen drawing: where things land on the screen, the label texture cache, and a warmed-up
// frame that touches no heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/EngineFixture.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/ShapeRaster.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

uint32_t Red(uint32_t p) {
    return (p >> 16) & 0xFFu;
}
uint32_t Green(uint32_t p) {
    return (p >> 8) & 0xFFu;
}
uint32_t Blue(uint32_t p) {
    return p & 0xFFu;
}

struct DrawFixture : EngineFixture {
    ArtLibrary art;
    SoftwareRenderer renderer{art, engine.stage(), services.resourceRoot, engine.log()};
    GameObject* canvas = nullptr;

    DrawFixture(int w = 540, int h = 960) {
        EXPECT_TRUE(renderer.Resize(w, h));
        renderer.letterbox = Color::Black();
        engine.SetDrawer(&renderer);
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
    }
    GameObject* Panel(Vec2 anchor, Vec2 size, Color color) {
        GameObject* go = engine.CreateObject("panel", canvas);
        go->AddComponent<RectTransform>()->Place(anchor, size);
        go->AddComponent<Image>()->color = color;
        return go;
    }
    uint32_t Draw(int x, int y) {
        renderer.DrawFrame(engine);
        renderer.Flush();
        return renderer.PixelAt(x, y);
    }
};

TEST(Viewport, GameAreaIsWhole916AndCentred) {
    struct Case {
        int w, h;
        Rect area;
    } cases[] = {{540, 960, {0, 0, 540, 960}},
                 {1080, 960, {270, 0, 540, 960}},   // wide: bars left and right
                 {540, 1200, {0, 120, 540, 960}},   // tall: bars above and below
                 {1080, 1920, {0, 0, 1080, 1920}}}; // high-DPI drawable of the default window
    for (const Case& c : cases) {
        Viewport v = Viewport::Fit(c.w, c.h, layout::kStage);
        EXPECT_EQ(v.area, c.area) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.canvasScale, c.area.width / 1080.0f);
        Vec2 centre = v.WorldToScreen({0, 0});
        EXPECT_FLOAT_EQ(centre.x, c.area.x + c.area.width / 2);
        EXPECT_FLOAT_EQ(centre.y, c.area.y + c.area.height / 2);
        EXPECT_FLOAT_EQ(v.WorldToScreen({0, 4.1f}).y, c.area.y)
            << "the top of the field is the top of the area";
        Vec2 canvas = v.ScreenToCanvas(v.CanvasToScreen(Vec2{100, 1800}));
        EXPECT_NEAR(canvas.x, 100, 1e-3f);
        EXPECT_NEAR(canvas.y, 1800, 1e-3f);
    }
}

TEST(SoftwareRenderer, CanvasImagesLandInTheGameAreaWithGroupOpacity) {
    DrawFixture f(1080, 960); // the game area is 540 wide in the middle
    GameObject* panel = f.Panel({0.5f, 0.5f}, {400, 400}, Color{1, 0, 0, 1});
    uint32_t centre = f.Draw(540, 480);
    EXPECT_EQ(Red(centre), 255u);
    EXPECT_EQ(Green(centre), 0u);
    EXPECT_EQ(f.renderer.PixelAt(100, 480) & 0xFFFFFFu, 0u) << "the bar outside the area stays the letterbox";

    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    uint32_t half = f.Draw(540, 480);
    EXPECT_NEAR(static_cast<int>(Red(half)), 128, 2) << "half opacity over black";
    panel->GetComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(Red(f.Draw(540, 480)), 0u);
}

TEST(SoftwareRenderer, AButtonThatDoesNothingIsDrawnDimmedWithWhatIsOnIt) {
    // A red button with a green block on it, over black: the block stands for its caption.
    struct Case {
        const char* what;
        bool interactable;
        float dimmedAlpha;
        bool groupOff;
        int red;
    } cases[] = {
        {"pressable", true, 0.5f, false, 255},
        {"not pressable", false, 0.5f, false, 128},
        {"not pressable, shown by its own group", false, 1.0f, false, 255},
        {"under a group that is fading in", true, 0.5f, true, 255},
    };
    for (const Case& c : cases) {
        DrawFixture f;
        GameObject* go = f.Panel({0.5f, 0.5f}, {400, 400}, Color{1, 0, 0, 1});
        auto* button = go->AddComponent<Button>();
        button->interactable = c.interactable;
        button->dimmedAlpha = c.dimmedAlpha;
        if (c.groupOff) go->AddComponent<CanvasGroup>()->interactable = false;
        GameObject* caption = f.engine.CreateObject("caption", go);
        caption->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {100, 100});
        caption->AddComponent<Image>()->color = Color{0, 1, 0, 1};
        EXPECT_NEAR(static_cast<int>(Red(f.Draw(270, 380))), c.red, 2) << c.what << ": the button";
        EXPECT_NEAR(static_cast<int>(Green(f.renderer.PixelAt(270, 480))), c.red, 2) << c.what << ": on it";
    }
}

TEST(SoftwareRenderer, AWorldBallShownInTheInterfaceIsPaintedAtTheSizeItIsDrawn) {
    // The upgrade row shows the launcher's ball sprites, painted for the field at 0.16 units, at 90
    // canvas units: scaled up they would be soft.
    GameHarness game;
    SoftwareRenderer renderer(GameArt(), game.engine().stage(), game.services().resourceRoot,
                              game.engine().log());
    ASSERT_TRUE(renderer.Resize(1080, 1920));
    game.engine().SetDrawer(&renderer);
    game.Boot();
    game.RunSeconds(1.0);
    GameObject* ball = game.engine().Find("btn_upgrade1_ball");
    ASSERT_NE(ball, nullptr);
    const Rect r = renderer.viewport().CanvasToScreen(ball->GetComponent<RectTransform>()->CanvasRect());
    auto drawnAt = [&]() -> const DrawItem* {
        for (const DrawItem& item : renderer.drawList().items())
            if (item.op == DrawOp::Sprite &&
                std::fabs(item.dst.x + item.dst.w * 0.5f - r.x - r.width * 0.5f) < 2 &&
                std::fabs(item.dst.y + item.dst.h * 0.5f - r.y - r.height * 0.5f) < 2 && item.dst.w > 40)
                return &item;
        return nullptr;
    };
    const DrawItem* item = drawnAt();
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(r.width, 90.0f, 1.0f);
    EXPECT_EQ(static_cast<int>(item->dst.w), item->picture->image.width) << "copied, not scaled";
    EXPECT_EQ(static_cast<int>(item->dst.h), item->picture->image.height);
    // While an animation scales it, it is drawn scaled from the art: no size painted per frame.
    const uint64_t paints = renderer.pictures().paints();
    ball->transform().SetLocalScale(Vec3{0.7f, 0.7f, 1});
    game.RunFrames(1);
    item = drawnAt();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(static_cast<int>(item->dst.w), item->picture->image.width);
    EXPECT_EQ(renderer.pictures().paints(), paints);
    game.engine().SetDrawer(nullptr);
}

TEST(SoftwareRenderer, LaterSiblingsDrawOverEarlierOnesAndRoundedCornersAreCut) {
    DrawFixture f;
    f.Panel({0.5f, 0.5f}, {400, 400}, Color{1, 0, 0, 1});
    GameObject* top = f.Panel({0.5f, 0.5f}, {400, 400}, Color{0, 0, 1, 1});
    top->GetComponent<Image>()->cornerRadius = 100;
    uint32_t centre = f.Draw(270, 480);
    EXPECT_EQ(Blue(centre), 255u);
    // The panel's corner (canvas 340,760 -> screen 170,380): the blue corner is cut away, red shows.
    uint32_t corner = f.renderer.PixelAt(171, 381);
    EXPECT_EQ(Red(corner), 255u);
    EXPECT_EQ(Blue(corner), 0u);
}

TEST(SoftwareRenderer, ATranslucentPillOfOddHeightHasNoSeamAcrossItsMiddle) {
    DrawFixture f; // half scale: 130 canvas units are 65 pixels, the corners' radius 32.5
    GameObject* pill = f.Panel({0.5f, 0.5f}, {400, 130}, Color{1, 0, 0, 0.5f});
    pill->GetComponent<Image>()->cornerRadius = 65;
    f.Draw(0, 0);
    for (int x : {180, 190, 350, 360}) // in the left and the right corners' columns
        for (int y = 477; y <= 483; ++y)
            EXPECT_NEAR(static_cast<int>(Red(f.renderer.PixelAt(x, y))), 128, 2) << x << "," << y;
}

TEST(SoftwareRenderer, WorldSpritesSitOnTheWorldCameraInSortingOrder) {
    DrawFixture f;
    f.canvas->SetActive(false);
    GameObject* a = f.engine.CreateObject("a");
    auto* ra = a->AddComponent<SpriteRenderer>(); // no art: drawn as a flat block
    ra->color = Color{0, 1, 0, 1};
    ra->size = {1, 1};
    ra->sortingOrder = 2;
    GameObject* b = f.engine.CreateObject("b");
    auto* rb = b->AddComponent<SpriteRenderer>();
    rb->color = Color{1, 0, 0, 1};
    rb->size = {1, 1};
    rb->sortingOrder = 1;
    // 960 / 8.2 pixels per unit: the column x = 0.62 * 6 - 1.86 = 1.86 is at 270 + 1.86 * 117.07.
    b->transform().SetPosition(Vec3{1.86f, 0, 0});
    EXPECT_EQ(Green(f.Draw(270, 480)), 255u) << "a at the origin, at the centre of the area";
    EXPECT_EQ(Red(f.renderer.PixelAt(488, 480)), 255u);
    b->transform().SetPosition(Vec3{0, 0, 0});
    EXPECT_EQ(Green(f.Draw(270, 480)), 255u) << "the higher order draws on top whatever the scene order";
}

TEST(SoftwareRenderer, LabelTextureIsMadeAgainOnlyWhenWhatItShowsChanges) {
    DrawFixture f;
    GameObject* go = f.engine.CreateObject("label", f.canvas);
    go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {600, 120});
    auto* text = go->AddComponent<Text>();
    text->SetText("1,234");
    const LabelCache& cache = f.renderer.labels();
    f.Draw(0, 0);
    ASSERT_EQ(cache.renders(), 1u) << "fonts-dejavu-core must be installed";
    f.Draw(0, 0);
    text->SetText("1,234");
    text->color = Color{1, 0, 0, 1};
    go->transform().SetLocalScale(Vec3{1.2f, 1.2f, 1});
    f.Draw(0, 0);
    EXPECT_EQ(cache.renders(), 1u) << "same text, new colour or scale: the texture is reused";

    struct Change {
        const char* what;
        void (*apply)(Text&);
    } changes[] = {{"text", [](Text& t) { t.SetText("1,235"); }},
                   {"size", [](Text& t) { t.SetFontSize(60); }},
                   {"weight", [](Text& t) { t.SetBold(false); }}};
    uint64_t expected = 1;
    for (const Change& c : changes) {
        c.apply(*text);
        f.Draw(0, 0);
        EXPECT_EQ(cache.renders(), ++expected) << c.what;
        f.Draw(0, 0);
        EXPECT_EQ(cache.renders(), expected) << c.what << ": once only";
    }
    go->SetActive(false);
    f.Draw(0, 0);
    go->SetActive(true);
    f.Draw(0, 0);
    EXPECT_EQ(cache.renders(), expected) << "hiding and showing a label keeps its texture";

    // A resize makes every texture again, at the new pixel size.
    ASSERT_TRUE(f.renderer.Resize(1080, 1920));
    f.Draw(0, 0);
    EXPECT_EQ(cache.renders(), expected + 1);
}

// A window dragged to a size never seen: the new art is painted on a worker while frames go on.
// What the last size had already made must come along, or the first frames at the new size make
// it all again (a glow drawn bigger on a hit is a 500-pixel picture; a label, a font call).
TEST(SoftwareRenderer, AResizeCarriesDrawnSizesAndKeepsLabelsOfUnchangedPixelSize) {
    EngineFixture f;
    SoftwareRenderer renderer{GameArt(), f.engine.stage(), f.services.resourceRoot, f.engine.log()};
    ASSERT_TRUE(renderer.Resize(1080, 1920));
    renderer.SetPaintArtInBackground(true);
    f.engine.SetDrawer(&renderer);
    GameObject* glow = f.engine.CreateObject("glow");
    auto* sprite = glow->AddComponent<SpriteRenderer>();
    sprite->sprite = &art::Glow();
    sprite->size = art::Glow().size;
    glow->transform().SetLocalScale(Vec3{1.5f, 1.5f, 1}); // a pulse: drawn at its own painted size
    GameObject* canvas = f.engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* label = f.engine.CreateObject("label", canvas);
    label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {600, 120});
    label->AddComponent<Text>()->SetText("PLAY");
    auto draw = [&] {
        renderer.DrawFrame(f.engine);
        renderer.Flush();
    };
    draw();
    draw();
    const uint64_t labelsBefore = renderer.labels().renders();
    ASSERT_EQ(labelsBefore, 1u) << "fonts-dejavu-core must be installed";

    // A few pixels shorter: the scale changes, the label's font size does not.
    ASSERT_TRUE(renderer.Resize(1080, 1916));
    draw(); // frames go on with the last size's art
    for (int i = 0; i < 5000 && !renderer.pictures().ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(renderer.pictures().ready());
    const uint64_t paints = renderer.pictures().paints();
    draw(); // takes the new art
    ASSERT_FALSE(renderer.pictures().painting());
    draw();
    EXPECT_EQ(renderer.pictures().paints(), paints) << "the pulsed glow's size came with the new art";
    EXPECT_EQ(renderer.labels().renders(), labelsBefore) << "a label of the same pixel size is kept";
    f.engine.SetDrawer(nullptr);
}

TEST(SoftwareRenderer, WarmedUpFrameOfARunAllocatesNothing) {
    // A window's size, drawn on one thread, and a big phone's, drawn in bands on kept threads.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(h);
        GameHarness game;
        SoftwareRenderer renderer(GameArt(), game.engine().stage(), game.services().resourceRoot,
                                  game.engine().log());
        ASSERT_TRUE(renderer.Resize(w, h));
        game.engine().SetDrawer(&renderer);
        game.Boot();
        game.RunSeconds(1.0);
        game.Click("btn_playFirst");
        game.RunSeconds(2.0);
        renderer.Flush();
        AllocationScope scope;
        for (int i = 0; i < 30; ++i) {
            renderer.DrawFrame(game.engine());
            renderer.Flush(); // the blit, where SDL's scaled and turned copies used to allocate
        }
        EXPECT_EQ(scope.Count(), 0u) << "SDL's allocations included";
        game.engine().SetDrawer(nullptr);
    }
}

TEST(ShapeRaster, EdgesAreAntiAliasedAndInsidesSolid) {
    RgbaImage img(32, 32);
    ShapeRaster(img).Circle({16, 16}, 12, Color::White());
    EXPECT_EQ(img.AlphaAt(16, 16), 255);
    EXPECT_EQ(img.AlphaAt(1, 1), 0);
    int partial = 0;
    for (int x = 0; x < 32; ++x) {
        uint8_t a = img.AlphaAt(x, 16);
        partial += (a > 0 && a < 255) ? 1 : 0;
    }
    EXPECT_EQ(partial, 2) << "one soft pixel on each side of the row through the centre";
}

// A raster limited to a band of rows paints those rows exactly as the whole painting does, so a
// big picture painted in bands side by side is the same picture.
TEST(ShapeRaster, BandsOfRowsPaintTheWholePictureExactly) {
    struct Shape {
        const char* what;
        void (*paint)(ShapeRaster&);
    } shapes[] = {
        {"gradient", [](ShapeRaster& r) { r.VerticalGradient(Color::Hex(0x17214d), Color::Hex(0x0a0f26)); }},
        {"glow",
         [](ShapeRaster& r) {
             r.Glow({20, 9}, 30, Color::Hex(0x2a3a80, 0.25f));
         }},
        {"circle",
         [](ShapeRaster& r) {
             r.Circle({16, 20}, 12.3f, Color::White());
         }},
        {"ring",
         [](ShapeRaster& r) {
             r.Ring({16, 20}, 12, 3, Color::White());
         }},
        {"rounded rect", [](ShapeRaster& r) { r.RoundedRect(2.5f, 4.5f, 27, 30, 6, Color::White()); }},
        {"capsule",
         [](ShapeRaster& r) {
             r.Capsule({3, 3}, {29, 37}, 2.5f, Color::White());
         }},
        {"triangle",
         [](ShapeRaster& r) {
             r.Triangle({16, 1}, {2, 38}, {31, 30}, Color::White());
         }},
    };
    const int bands[][2] = {{0, 5}, {5, 6}, {6, 23}, {23, 40}};
    for (const Shape& shape : shapes) {
        RgbaImage whole(32, 40);
        ShapeRaster all(whole);
        shape.paint(all);
        RgbaImage banded(32, 40);
        for (const auto& band : bands) {
            ShapeRaster rows(banded, band[0], band[1]);
            shape.paint(rows);
        }
        EXPECT_EQ(banded.pixels, whole.pixels) << shape.what;
    }
    const ArtLibrary::Entry* background = GameArt().Find("background");
    ASSERT_NE(background, nullptr);
    ASSERT_TRUE(background->paintRows) << "the biggest picture is painted in bands";
    RgbaImage whole(270, 480), banded(270, 480);
    background->paint(whole);
    for (int top = 0; top < 480; top += 77)
        background->paintRows(banded, top, std::min(top + 77, 480));
    EXPECT_EQ(banded.pixels, whole.pixels);
}

TEST(ShapeRaster, AGlowDependsOnlyOnEachPixelsOwnColourAndPlace) {
    // A checkerboard computes every pixel on its own (no pixel has its mirror's colour); a plain
    // picture lets the glow reuse a pixel's mirror. Both must give each pixel the same colour.
    const uint32_t a = 0xff17214du, b = 0x80a0ff10u;
    const struct {
        Vec2 centre;
        float radius;
    } glows[] = {
        {{16, 9}, 14},     // the middle of the picture: every pixel has a mirror
        {{3.5f, 9}, 30},   // near the left edge: most mirrors fall outside
        {{27, 12.3f}, 9},  // near the right edge
        {{16.25f, 9}, 20}, // between columns: no mirrors
    };
    for (const auto& g : glows) {
        RgbaImage checker(32, 20), plainA(32, 20), plainB(32, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 32; ++x) {
                const size_t i = static_cast<size_t>(y) * 32 + static_cast<size_t>(x);
                checker.pixels[i] = (x + y) % 2 ? b : a;
                plainA.pixels[i] = a;
                plainB.pixels[i] = b;
            }
        for (RgbaImage* img : {&checker, &plainA, &plainB})
            ShapeRaster(*img).Glow(g.centre, g.radius, Color::Hex(0x2a3a80, 0.6f));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 32; ++x) {
                const RgbaImage& plain = (x + y) % 2 ? plainB : plainA;
                ASSERT_EQ(checker.At(x, y), plain.At(x, y))
                    << "at " << x << "," << y << " of the glow at " << g.centre.x << "," << g.centre.y;
            }
        EXPECT_NE(plainA.At(static_cast<int>(g.centre.x), 9), a) << "the glow painted something";
    }
}

TEST(ShapeRaster, APainterSaidToSetEveryPixelDoesSo) {
    // Its pixels are not cleared before it paints: what it leaves must not show through.
    int checked = 0;
    for (const ArtLibrary::Entry& e : GameArt().entries()) {
        if (!e.paintsEveryPixel) continue;
        RgbaImage cleared(90, 160), dirty(90, 160);
        for (uint32_t& p : dirty.pixels)
            p = 0x5a17c3e9u;
        e.paint(cleared);
        e.paint(dirty);
        EXPECT_EQ(dirty.pixels, cleared.pixels) << e.sprite->name;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the background is painted uncleared";
}

} // namespace
} // namespace bb::test
