// The engine's pause: input, drawing and the unscaled tweens go on; nothing of the game's clock does,
// and the game picks up one ordinary frame after the resume, however long the pause was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bb::test {
namespace {

// Writes down each SetPaused call in order, so a test can tell one pause passed on to the sound
// from two.
struct PausingAudio : AudioOutput {
    std::vector<bool> calls;
    bool Play(int, const AudioClip&, float) override { return true; }
    void Stop(int) override {}
    void SetPaused(bool paused) override { calls.push_back(paused); }
};

/// Something of each kind the game runs on its clock.
class Busy : public Behaviour {
public:
    explicit Busy(GameObject& o) : Behaviour(o) {}
    int updates = 0, invoked = 0, secondsRoutine = 0, frameRoutine = 0, endOfFrame = 0;
    // The waits are measured against the tests' frames of 1/60 s: after 20 of them, about 0.33 s,
    // neither the 0.5 s call nor the first 1 s wait is over, so a clock that ran on through a
    // pause would show in the counters.
    void Start() override {
        Invoke(BB_METHOD(Ring), 0.5f);
        StartCoroutine(EverySecond());
        StartCoroutine(EveryFrame());
        StartCoroutine(EveryEndOfFrame());
    }
    void Update() override { ++updates; }
    void Ring() { ++invoked; }

private:
    Routine EverySecond() {
        for (;;) {
            co_await WaitForSeconds(1.0f);
            ++secondsRoutine;
        }
    }
    Routine EveryFrame() {
        for (;;) {
            co_await WaitOneFrame();
            ++frameRoutine;
        }
    }
    Routine EveryEndOfFrame() {
        for (;;) {
            co_await WaitForEndOfFrame();
            ++endOfFrame;
        }
    }
};

struct PausedWorld : CountingEngineFixture {
    PausingAudio audio;
    Busy* busy = nullptr;
    Transform* gameMover = nullptr;
    Transform* screenMover = nullptr;
    int clicks = 0;
    // When set, the button pauses the engine from inside its own click handler, so the pause falls
    // in the middle of a frame and not between two.
    bool pauseOnClick = false;

    PausedWorld() {
        services.audio = &audio;
        busy = engine.CreateObject("Busy")->AddComponent<Busy>();
        gameMover = &engine.CreateObject("GameMover")->transform();
        screenMover = &engine.CreateObject("ScreenMover")->transform();
        engine.tweens().MoveX(*gameMover, 10.0f, 10.0f);
        // Same distance and length as the tween above; only the clock differs.
        engine.tweens().MoveX(*screenMover, 10.0f, 10.0f).SetUnscaled();
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        GameObject* go = engine.CreateObject("Button", canvas);
        auto* rect = go->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->sizeDelta = {200.0f, 200.0f};
        go->AddComponent<Image>();
        go->AddComponent<Button>()->onClick = [this] {
            ++clicks;
            if (pauseOnClick) engine.SetPaused(true);
        };
    }

    // Only queues the press and the release; the button reacts in the next Frame, so a test must
    // run one before it looks at clicks.
    void Click() {
        engine.eventSystem().Queue(PointerAction::Down, 0, {540.0f, 960.0f});
        engine.eventSystem().Queue(PointerAction::Up, 0, {540.0f, 960.0f});
    }

    /// Everything of the game's clock, as one comparable row.
    std::vector<double> GameClock() const {
        const GameTime& t = engine.time();
        // The tests read this row by index: 0 is game time, 1 the frame count, 6 the every-frame
        // routine and 8 the game mover's x, so a new value belongs at the end. The counts are
        // exact as doubles, which lets two rows be compared with ==.
        return {t.time,
                static_cast<double>(t.frameCount),
                static_cast<double>(steps.steps),
                static_cast<double>(busy->updates),
                static_cast<double>(busy->invoked),
                static_cast<double>(busy->secondsRoutine),
                static_cast<double>(busy->frameRoutine),
                static_cast<double>(busy->endOfFrame),
                gameMover->localPosition().x,
                t.playedUnscaledTime};
    }
};

TEST(Pause, APausedEngineTakesInputDrawsAndRunsTheUnscaledTweensButNothingOfTheGame) {
    PausedWorld w;
    w.Frames(20);
    const std::vector<double> before = w.GameClock();
    const float screenBefore = w.screenMover->localPosition().x;
    const int drawsBefore = w.drawer.draws;

    w.engine.SetPaused(true);
    w.engine.SetPaused(true); // a second pause changes nothing
    EXPECT_TRUE(w.engine.paused());
    EXPECT_EQ(w.audio.calls, std::vector<bool>{true});
    w.Click();
    // Five seconds of shown frames: ten times the delayed call's wait, and half the screen tween's
    // length, hence the more than 4 of its 10 units asked for below.
    w.Frames(300);
    EXPECT_EQ(w.GameClock(), before) << "no fixed step, update, delayed call, routine or game tween";
    EXPECT_EQ(w.engine.time().deltaTime, 0.0f);
    EXPECT_GT(w.screenMover->localPosition().x, screenBefore + 4.0f) << "the pause screen animates";
    EXPECT_EQ(w.drawer.draws, drawsBefore + 300);
    EXPECT_EQ(w.clicks, 1) << "the pause screen's buttons take presses";

    w.engine.SetPaused(false);
    EXPECT_EQ(w.audio.calls, (std::vector<bool>{true, false}));
    w.Frames(60);
    const std::vector<double> after = w.GameClock();
    EXPECT_NEAR(after[0], before[0] + 1.0, 1e-4) << "a second of game time in a second of frames";
    EXPECT_EQ(after[1], before[1] + 60);
    // Game time went from about 0.33 to about 1.33 s: past 0.5 once and past 1.0 once, while the
    // next one-second wait would end near 2.0.
    EXPECT_EQ(w.busy->invoked, 1) << "the delayed call came at its game time, after the pause";
    EXPECT_EQ(w.busy->secondsRoutine, 1);
    EXPECT_EQ(after[6], before[6] + 60);
    EXPECT_GT(after[8], before[8]);
}

TEST(Pause, TheFirstFrameAfterAResumeIsOneFrameHoweverLongThePauseAndTheFrameItArrivesIn) {
    PausedWorld w;
    w.Frames(10);
    w.engine.SetPaused(true);
    w.engine.Frame(5.0f); // a stalled window, a hidden page
    const double at = w.engine.time().time;
    w.engine.SetPaused(false);
    // This 1 s frame counts as 1/60 s, the length of the frames played before the pause; the 1/30
    // s frame after it counts in full, which makes 0.05 s of game time in all.
    w.engine.Frame(1.0f);
    EXPECT_NEAR(w.engine.time().time - at, 1.0 / 60.0, 1e-6) << "no longer than the last frame played";
    w.engine.Frame(1.0f / 30.0f);
    EXPECT_NEAR(w.engine.time().time - at, 1.0 / 60.0 + 1.0 / 30.0, 1e-6) << "then frames as they come";
}

TEST(Pause, FastForwardIsStillOnAfterAResume) {
    PausedWorld w;
    w.Frames(10);
    w.engine.time().timeScale = 4.0f;
    w.Frames(1);
    EXPECT_EQ(w.engine.time().framesPerShow, 4);
    w.engine.SetPaused(true);
    // Four game frames per shown frame before the pause, none for the next 30, then four again in
    // the first one after it.
    const uint64_t frame = w.engine.time().frameCount;
    w.Frames(30);
    EXPECT_EQ(w.engine.time().framesPerShow, 1) << "a paused shown frame runs no game frames";
    EXPECT_EQ(w.engine.time().frameCount, frame);
    EXPECT_EQ(w.engine.time().timeScale, 4.0f);
    w.engine.SetPaused(false);
    w.Frames(1);
    EXPECT_EQ(w.engine.time().frameCount, frame + 4);
}

TEST(Pause, APausePressedAtFourTimesHoldsTheRestOfItsShownFrameAndStillShowsIt) {
    PausedWorld w;
    w.Frames(10);
    w.engine.time().timeScale = 4.0f;
    w.Frames(1);
    const uint64_t frame = w.engine.time().frameCount;
    const int draws = w.drawer.draws;
    w.pauseOnClick = true;
    // The press is taken in the first of the four game frames; its handler pauses and the other
    // three are dropped, so the count is frame + 1 and not frame + 4.
    w.Click();
    w.Frames(1);
    EXPECT_TRUE(w.engine.paused());
    EXPECT_EQ(w.engine.time().frameCount, frame + 1) << "only the game frame that took the press";
    EXPECT_EQ(w.drawer.draws, draws + 1);
}

} // namespace
} // namespace bb::test
