// The frame-rate cap on screens that call once per refresh: frames a second on common screens,
// the lengths handed to the game, and a stall.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/RefreshPacer.h"

namespace bb::test {
namespace {

struct Played {
    int frames = 0;
    double seconds = 0.0;
};

/// `refreshes` refreshes of a `hz` screen, each a little off its ideal time (as browsers are).
Played Play(double hz, int refreshes, int fps) {
    RefreshPacer pacer;
    Played run;
    for (int i = 0; i < refreshes; ++i) {
        const double jitter = (i % 3 == 0 ? 0.4 : (i % 3 == 1 ? -0.3 : 0.0));
        const double ms = 1000.0 + i * 1000.0 / hz + jitter;
        float seconds = 0.0f;
        if (pacer.Due(ms, fps, seconds)) {
            ++run.frames;
            run.seconds += seconds;
        }
    }
    return run;
}

TEST(RefreshPacer, HoldsTheCapOnScreensAtLeastAsFastAndRunsEveryRefreshOfASlowerOne) {
    struct Case {
        double hz;
        int fps;
        double framesPerSecond;
    } cases[] = {
        {60.0, 60, 60.0},  {59.94, 60, 59.94}, {75.0, 60, 60.0},  {90.0, 60, 60.0},  {120.0, 60, 60.0},
        {144.0, 60, 60.0}, {30.0, 60, 30.0},   {120.0, 30, 30.0}, {120.0, 0, 120.0}, // no cap: every refresh
    };
    for (const Case& c : cases) {
        const int refreshes = static_cast<int>(c.hz * 10.0); // ten seconds
        const Played run = Play(c.hz, refreshes, c.fps);
        EXPECT_NEAR(run.frames / 10.0, c.framesPerSecond, 0.3) << c.hz << " Hz, cap " << c.fps;
        // The game is handed the real time that passed, frame by frame.
        EXPECT_NEAR(run.seconds, 10.0, 0.05) << c.hz << " Hz, cap " << c.fps;
    }
}

TEST(RefreshPacer, AStallIsOneLongFrameNotABurstAndAPauseStartsAfresh) {
    RefreshPacer pacer;
    float seconds = 0.0f;
    ASSERT_TRUE(pacer.Due(0.0, 60, seconds));
    EXPECT_NEAR(seconds, 1.0f / 60.0f, 1e-6f) << "the first frame is one period long";
    ASSERT_TRUE(pacer.Due(16.7, 60, seconds));
    // A hidden tab: the next refresh comes five seconds later.
    ASSERT_TRUE(pacer.Due(5016.7, 60, seconds));
    EXPECT_NEAR(seconds, 5.0f, 1e-3f) << "the engine clamps it, the pacer reports it";
    // Then refreshes at 60 Hz again: one frame each, no catching up.
    int frames = 0;
    for (int i = 1; i <= 60; ++i)
        frames += pacer.Due(5016.7 + i * 1000.0 / 60.0, 60, seconds) ? 1 : 0;
    EXPECT_EQ(frames, 60);
    pacer.Restart();
    ASSERT_TRUE(pacer.Due(9000.0, 60, seconds));
    EXPECT_NEAR(seconds, 1.0f / 60.0f, 1e-6f) << "after a pause, one period again";
}

} // namespace
} // namespace bb::test
