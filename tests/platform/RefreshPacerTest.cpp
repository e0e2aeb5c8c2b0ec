// The page's frames on screens that call once per refresh: frames a second on common screens, how
// many a refresh runs, a machine too slow to keep up, and a stall.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/RefreshPacer.h"

namespace bb::test {
namespace {

struct Played {
    int frames = 0;
    int mostInARefresh = 0;
};

/// `refreshes` refreshes of a `hz` screen, each a little off its ideal time (as browsers are).
Played Play(double hz, int refreshes, int fps) {
    RefreshPacer pacer;
    Played run;
    for (int i = 0; i < refreshes; ++i) {
        const double jitter = (i % 3 == 0 ? 0.4 : (i % 3 == 1 ? -0.3 : 0.0));
        const int frames = pacer.FramesDue(1000.0 + i * 1000.0 / hz + jitter, fps);
        run.frames += frames;
        run.mostInARefresh = std::max(run.mostInARefresh, frames);
    }
    return run;
}

TEST(RefreshPacer, KeepsTheGameInRealTimeInWholeFramesOnFastAndSlowScreens) {
    struct Case {
        double hz;
        int fps;
        double framesPerSecond;
        int mostInARefresh;
    } cases[] = {
        // At least as fast as the cap: the cap's rate, never two frames at one refresh.
        {60.0, 60, 60.0, 1},
        {59.94, 60, 60.0, 1},
        {75.0, 60, 60.0, 1},
        {90.0, 60, 60.0, 1},
        {120.0, 60, 60.0, 1},
        {144.0, 60, 60.0, 1},
        {120.0, 30, 30.0, 1},
        // Slower: the frames that came due, a few a refresh, so the game still plays in real time.
        {30.0, 60, 60.0, 2},
        {20.0, 60, 60.0, 3},
        {10.0, 60, 60.0, 6},
        // Too slow for the most a refresh runs: the game slows instead of falling behind.
        {5.0, 60, 30.0, 6},
        {120.0, 0, 120.0, 1}, // no cap: every refresh
    };
    for (const Case& c : cases) {
        const int refreshes = static_cast<int>(c.hz * 10.0); // ten seconds
        const Played run = Play(c.hz, refreshes, c.fps);
        // Within a few frames in ten seconds: the first refresh runs one frame whatever came before.
        EXPECT_NEAR(run.frames / 10.0, c.framesPerSecond, 0.6) << c.hz << " Hz, cap " << c.fps;
        EXPECT_EQ(run.mostInARefresh, c.mostInARefresh) << c.hz << " Hz, cap " << c.fps;
    }
}

TEST(RefreshPacer, AStallRunsAFewFramesNotABurstAndAPauseStartsAfresh) {
    RefreshPacer pacer;
    EXPECT_EQ(pacer.FramesDue(0.0, 60), 1) << "the first refresh runs one frame";
    EXPECT_EQ(pacer.FramesDue(16.7, 60), 1);
    // The browser sent no refresh for five seconds (a long collection, a busy machine).
    EXPECT_EQ(pacer.FramesDue(5016.7, 60), RefreshPacer::kMaxFramesPerRefresh);
    // Then refreshes at 60 Hz again: one frame each, no catching up.
    int frames = 0;
    for (int i = 1; i <= 60; ++i)
        frames += pacer.FramesDue(5016.7 + i * 1000.0 / 60.0, 60) == 1 ? 1 : 0;
    EXPECT_EQ(frames, 60);
    pacer.Restart();
    EXPECT_EQ(pacer.FramesDue(9000.0, 60), 1) << "after a pause, one frame again";
    EXPECT_EQ(pacer.FramesDue(9005.0, 60), 0) << "and the next only when it is due";
}

} // namespace
} // namespace bb::test
