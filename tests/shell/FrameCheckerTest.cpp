// The frame-time overlay: its smoothing, its text, and the label it asks the drawer for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "shell/FrameChecker.h"

namespace bb::test {
namespace {

/// A drawer that only records the overlay labels, on a screen of a chosen size.
struct OverlayRecorder : FrameDrawer {
    struct Label {
        Rect box;
        std::string text;
        int pixels;
        Color color;
    };
    Vec2 screen{1080.0f, 1920.0f};
    std::vector<Label> labels;
    void DrawFrame(Engine&) override {}
    void DrawOverlayLabel(Rect box, const std::string& text, int pixels, Color color) override {
        labels.push_back({box, text, pixels, color});
    }
    Vec2 ScreenSize() const override { return screen; }
};

// The engine keeps a pointer to the drawer member, so a label drawn during Frames() can be read
// from f.drawer right afterwards.
struct FrameCheckerFixture : EngineFixture {
    OverlayRecorder drawer;
    FrameChecker* checker = nullptr;
    FrameCheckerFixture() {
        engine.SetDrawer(&drawer);
        checker = engine.CreateObject("FrameChecker")->AddComponent<FrameChecker>();
        // Three different channel values, so that a label with two channels swapped fails the
        // colour check.
        checker->Red = 0.25f;
        checker->Green = 0.5f;
        checker->Blue = 1.0f;
        checker->isShown = true;
    }
};

TEST(FrameChecker, HiddenDrawsNothingButKeepsItsAverageForWhenItIsShown) {
    FrameCheckerFixture f;
    f.checker->isShown = false;
    // Each frame closes a tenth of the gap to the real frame time, so after 200 frames practically
    // nothing of it is left. If the smoothing paused while hidden, the first visible label would
    // read 1.7 ms.
    f.Frames(200);
    EXPECT_TRUE(f.drawer.labels.empty());
    f.checker->isShown = true;
    f.Frames(1);
    ASSERT_EQ(f.drawer.labels.size(), 1u);
    EXPECT_EQ(f.drawer.labels.back().text, "16.7 ms (60 fps)") << "settled while hidden";
}

TEST(FrameChecker, DefaultFontOnA1920ScreenIs76PixelsInABoxLowerThanTheText) {
    FrameCheckerFixture f;
    f.Frames(1);
    EXPECT_EQ(f.checker->fFont_Size, 50);
    ASSERT_EQ(f.drawer.labels.size(), 1u);
    const OverlayRecorder::Label& l = f.drawer.labels[0];
    // The text takes 1920 * 2 / 50 = 76.8, cut to 76 pixels, while the box is only 1920 * 2 / 100
    // = 38.4 high.
    EXPECT_EQ(l.pixels, 76);
    EXPECT_FLOAT_EQ(l.box.height, 38.4f);
    EXPECT_EQ(l.box.x, 0.0f);
    EXPECT_EQ(l.box.y, 0.0f);
    EXPECT_EQ(l.box.width, 1080.0f);
    EXPECT_EQ(l.color, (Color{0.25f, 0.5f, 1.0f, 1.0f}));
    EXPECT_TRUE(f.checker->gameObject().survivesLoad());
}

TEST(FrameChecker, FontSizeUsesWholePixelDivision) {
    struct Case {
        int divisor;
        int height;
        int pixels;
    } cases[] = {{50, 1920, 76}, {100, 960, 19}, {7, 100, 28}, {0, 960, 38}};
    for (const Case& c : cases) {
        FrameChecker probe(*EngineFixture().engine.CreateObject("x"));
        probe.fFont_Size = c.divisor;
        EXPECT_EQ(probe.FontPixels(c.height), c.pixels) << c.divisor << " on " << c.height;
    }
}

// The average starts at 0, so the first frame adds a tenth of 1/60 s, which is 1.67 ms and reads
// as 600 fps.
TEST(FrameChecker, SettlesAt60FpsAndStartsTooFast) {
    FrameCheckerFixture f;
    f.Frames(1);
    EXPECT_NEAR(f.checker->deltaTime, 0.1f / 60.0f, 1e-7f) << "a tenth of the gap from 0";
    EXPECT_EQ(f.drawer.labels.back().text, "1.7 ms (600 fps)");
    f.Frames(200);
    EXPECT_EQ(f.drawer.labels.back().text, "16.7 ms (60 fps)");
}

TEST(FrameChecker, ReadsRealTimeNotTheScaledClock) {
    FrameCheckerFixture f;
    // A scale of 0 freezes the scaled clock, so an average built from it would stay at 0.
    f.engine.time().timeScale = 0.0f;
    f.Frames(200);
    EXPECT_NEAR(f.checker->deltaTime, 1.0f / 60.0f, 1e-5f);
}

TEST(FrameChecker, LabelRoundsLikeTheGamesFormat) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{1.0f / 60.0f, "16.7 ms (60 fps)"},
                 {0.1f, "100.0 ms (10 fps)"},
                 {0.004f, "4.0 ms (250 fps)"},
                 {1.0f / 30.5f, "32.8 ms (31 fps)"}};
    // One string serves all cases, so FormatLabel has to replace its contents and not append to
    // them. The last case has 30.5 fps, which is shown as 31 and not cut to 30.
    std::string out;
    for (const Case& c : cases) {
        FrameChecker::FormatLabel(c.seconds, out);
        EXPECT_EQ(out, c.text);
    }
}

} // namespace
} // namespace bb::test
