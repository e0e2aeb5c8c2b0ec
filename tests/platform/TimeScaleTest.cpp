// The engine's time scale: above 1 a shown frame runs whole game frames back to back, so the game
// logic and the physics meet exactly as at 1x.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"
#include "platform/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bb::test {
namespace {

/// Records, per game frame, the frame number and the scaled time at which the fixed steps so far
/// stood: the interleaving of logic and physics that a trajectory depends on.
class Recorder : public Behaviour {
public:
    // Keeps a reference to the counter, so the counter has to live for as long as Update may run.
    Recorder(GameObject& o, StepCounter& steps) : Behaviour(o), steps_(steps) {}
    void Update() override {
        seen.push_back({Time().frameCount, Time().deltaTime, steps_.steps});
        // Changes the scale from inside a running game frame, the moment at which it must not yet
        // take effect. Zero means off for both triggers.
        if (doubleOnFrame != 0 && Time().frameCount == doubleOnFrame) engine().time().timeScale = 2.0f;
        if (loadOnFrame != 0 && Time().frameCount == loadOnFrame) engine().LoadScene("Next");
    }
    struct Sample {
        uint64_t frame;
        float deltaTime;
        int fixedSteps;
        // Compares the float exactly on purpose: a fast run must repeat the normal run's frame
        // lengths bit for bit, not roughly.
        bool operator==(const Sample& o) const {
            return frame == o.frame && deltaTime == o.deltaTime && fixedSteps == o.fixedSteps;
        }
    };
    std::vector<Sample> seen;
    uint64_t doubleOnFrame = 0;
    uint64_t loadOnFrame = 0;

private:
    StepCounter& steps_;
};

struct World : CountingEngineFixture {
    Recorder* recorder = nullptr;
    World() { recorder = engine.CreateObject("recorder")->AddComponent<Recorder>(steps); }
};

TEST(TimeScale, FastForwardRunsTheSameGameFramesAsNormalSpeedInFewerShownFrames) {
    struct Case {
        float scale;
        int gameFramesPerShow;
    };
    // Each scale divides 120 evenly, so 60, 30 or 40 shown frames cover exactly the same 120 game
    // frames.
    for (Case c : {Case{2.0f, 2}, Case{4.0f, 4}, Case{3.0f, 3}}) {
        SCOPED_TRACE(c.scale);
        World normal;
        normal.Frames(120);
        World fast;
        fast.engine.time().timeScale = c.scale;
        fast.Frames(120 / c.gameFramesPerShow);

        EXPECT_EQ(fast.recorder->seen, normal.recorder->seen) << "every game frame as long as at 1x";
        EXPECT_EQ(fast.steps.steps, normal.steps.steps);
        // Exact equality can hold because both runs add up the same frame lengths in the same
        // order.
        EXPECT_EQ(fast.engine.time().time, normal.engine.time().time);
        EXPECT_EQ(fast.drawer.draws, 120 / c.gameFramesPerShow) << "drawn once per shown frame";
        // At scale 4, 30 shown frames take 0.5 s of real time while the game clock advances 2 s.
        EXPECT_NEAR(fast.engine.time().unscaledTime, 120.0 / c.gameFramesPerShow / 60.0, 1e-5)
            << "real time is the shown frames' time";
    }
}

TEST(TimeScale, BelowOneAFrameIsShorterNotSplit) {
    World slow;
    slow.engine.time().timeScale = 0.5f;
    slow.Frames(60);
    EXPECT_EQ(slow.recorder->seen.size(), 60u);
    EXPECT_FLOAT_EQ(slow.recorder->seen.back().deltaTime, EngineFixture::kFrame * 0.5f);
    // Sixty frames of 1/120 s make 0.5 s, and 25 steps in that time means one step per 0.02 s.
    EXPECT_EQ(slow.steps.steps, 25) << "half a second of physics";
}

TEST(TimeScale, AChangeDuringAShownFrameCountsFromTheNextOne) {
    World run;
    // Frame 3 is the last one shown before the check, so a scale applied at once would push the
    // count past 3.
    run.recorder->doubleOnFrame = 3;
    run.Frames(3);
    EXPECT_EQ(run.engine.time().frameCount, 3u) << "the frame that doubled the scale ran as one";
    // The first shown frame at the new scale runs game frames 4 and 5.
    run.Frames(1);
    EXPECT_EQ(run.engine.time().frameCount, 5u);
    EXPECT_EQ(run.engine.time().framesPerShow, 2);
}

TEST(TimeScale, APressIsDeliveredOnceAndASceneLoadEndsTheShownFrame) {
    World run;
    GameObject* canvas = run.engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* go = run.engine.CreateObject("button", canvas);
    go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {200.0f, 200.0f}, {});
    go->AddComponent<Image>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick = [&] { ++clicks; };
    int loads = 0;
    // The scene builds nothing and only counts, so a load carried out twice would show.
    run.engine.RegisterScene("Next", [&](Engine&) { ++loads; });

    run.engine.time().timeScale = 4.0f;
    const Vec2 centre = go->GetComponent<RectTransform>()->CanvasRect().Center();
    // Both events are queued before a shown frame that runs four game frames. Only the first of
    // those may receive them; delivery in each would give four clicks.
    run.engine.eventSystem().Queue(PointerAction::Down, 0, centre);
    run.engine.eventSystem().Queue(PointerAction::Up, 0, centre);
    run.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(run.engine.time().frameCount, 4u);

    // A load asked for in the first game frame of a shown frame: drawn once, then nothing more of
    // the old frame runs on the new scene.
    run.recorder->loadOnFrame = 5;
    const int drawsBefore = run.drawer.draws;
    run.Frames(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(run.drawer.draws, drawsBefore + 1);
    // At scale 4 this shown frame would have reached game frame 8. The load asked for in frame 5
    // cancels frames 6 to 8, though the frame is still drawn once.
    EXPECT_EQ(run.engine.time().frameCount, 5u);
}

} // namespace
} // namespace bb::test
