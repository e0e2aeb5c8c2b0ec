#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"

namespace bb::test {
namespace {

class Clock : public Behaviour {
public:
    using Behaviour::Behaviour;
    std::vector<std::string> calls;
    std::vector<double> at;
    /// A copy of the calls kept outside the object, readable after it was freed.
    std::vector<std::string>* outside = nullptr;
    void Ping() { Record("Ping"); }
    void Pong() { Record("Pong"); }
    void Again() {
        Record("Again");
        // Due at once, but scheduled while the scheduler is already running calls; it must wait
        // for the next frame, or a method that reschedules itself with no delay could loop within
        // one frame.
        Invoke(BB_METHOD(Ping), 0.0f);
    }
    void ScheduleBoth(float ping, float pong) {
        Invoke(BB_METHOD(Ping), ping);
        Invoke(BB_METHOD(Pong), pong);
    }
    void CancelPing() { CancelInvoke(BB_METHOD(Ping)); }
    bool PingPending() const { return IsInvoking(BB_METHOD_OF(Clock, Ping)); }

private:
    void Record(const char* name) {
        calls.push_back(name);
        if (outside) outside->push_back(name);
        at.push_back(engine().time().time);
    }
};

// Destroys another object from a delayed call.
class Reaper : public Behaviour {
public:
    using Behaviour::Behaviour;
    Clock* victim = nullptr;
    bool askAfter = false; // the victim is asked for a call after it was destroyed
    void Reap() {
        engine().Destroy(&victim->gameObject());
        if (askAfter) victim->Invoke(BB_METHOD_OF(Clock, Ping), 0.0f);
    }
};

// Cancels its own second call from its first, both due in the same frame.
class SelfCanceller : public Behaviour {
public:
    using Behaviour::Behaviour;
    std::vector<std::string> calls;
    void First() {
        calls.push_back("First");
        CancelInvoke(BB_METHOD_OF(SelfCanceller, Second));
    }
    void Second() { calls.push_back("Second"); }
    void Later() { calls.push_back("Later"); }
};

class SchedulerTest : public ::testing::Test, public EngineFixture {
protected:
    Clock* clock = engine.CreateObject("clock")->AddComponent<Clock>();
};

TEST_F(SchedulerTest, CallsRunOnTheFrameTheirTimeIsReachedInDueOrder) {
    clock->ScheduleBoth(0.5f, 0.25f);
    // Frame 29 stands at about 0.483 s: past Pong's 0.25 but short of Ping's 0.5. Ping was
    // scheduled first, so the order follows due time.
    Frames(29);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Pong"}));
    Frames(1); // frame 30 reaches 0.5 s: a frame of 1/60 s as a float is a hair longer, no slack needed
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Pong", "Ping"}));
    EXPECT_NEAR(clock->at[1], 0.5, 1e-6);
}

TEST_F(SchedulerTest, CancelByNameDropsOnlyThatMethod) {
    // Equal delays, so only the method tells the two calls apart.
    clock->ScheduleBoth(0.1f, 0.1f);
    EXPECT_TRUE(clock->PingPending());
    clock->CancelPing();
    EXPECT_FALSE(clock->PingPending());
    Frames(10);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Pong"}));
}

// Cancelling and asking answer from the behaviour's own count of queued calls, so that count must
// follow every way a call leaves the queue: run, cancelled before its frame, cancelled in the frame
// it was due, dropped with its object. A count that went wrong would let a later cancel miss.
TEST_F(SchedulerTest, CancelStillReachesACallAfterEarlierCallsRanOrWereCancelled) {
    auto* c = engine.CreateObject("canceller")->AddComponent<SelfCanceller>();
    c->Invoke(BB_METHOD_OF(SelfCanceller, First), 0.1f);
    c->Invoke(BB_METHOD_OF(SelfCanceller, Second), 0.1f);
    c->Invoke(BB_METHOD_OF(SelfCanceller, Later), 0.5f);
    Frames(7);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"First"})) << "Second was cancelled in its own frame";
    EXPECT_TRUE(c->IsInvoking(BB_METHOD_OF(SelfCanceller, Later)));
    c->CancelInvoke(BB_METHOD_OF(SelfCanceller, Later));

    clock->ScheduleBoth(0.1f, 0.1f);
    clock->Invoke(BB_METHOD_OF(Clock, Ping), 0.5f);
    clock->CancelPing(); // both Pings
    clock->Invoke(BB_METHOD_OF(Clock, Ping), 0.2f);
    Frames(7);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Pong"}));
    EXPECT_TRUE(clock->PingPending());
    clock->CancelPing();
    EXPECT_FALSE(clock->PingPending());

    Frames(30);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Pong"}));
    EXPECT_EQ(c->calls, (std::vector<std::string>{"First"}));
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, ACallScheduledFromACallWaitsForALaterFrame) {
    clock->Invoke(BB_METHOD_OF(Clock, Again), 0.0f);
    Frames(1);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Again"}));
    Frames(1);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Again", "Ping"}));
}

TEST_F(SchedulerTest, CallsKeepTheirScheduleWhileInactiveAndDieWithTheObject) {
    clock->ScheduleBoth(0.1f, 0.2f);
    clock->gameObject().SetActive(false);
    // Seven frames are about 0.117 s, so Ping is due and runs although the object is inactive,
    // while Pong at 0.2 s is still pending.
    Frames(7);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Ping"}));
    engine.Destroy(&clock->gameObject());
    Frames(10); // Pong must not run into the destroyed object (the sanitizer build would see it)
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

// A call due in the same frame as the one that destroys its object never runs: the object is dead at
// once, though it is freed only at the end of the frame.
TEST_F(SchedulerTest, ACallOfAnObjectDestroyedEarlierInTheSameFrameDoesNotRun) {
    Reaper* reaper = engine.CreateObject("reaper")->AddComponent<Reaper>();
    std::vector<std::string> calls;
    clock->outside = &calls; // the clock itself is freed at the end of the frame
    reaper->victim = clock;
    reaper->Invoke(BB_METHOD_OF(Reaper, Reap), 0.1f);
    clock->Invoke(BB_METHOD_OF(Clock, Ping), 0.1f); // due with the reaper's, scheduled after it
    Frames(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

// An object destroyed in this frame may still be asked for a delayed call before it is freed; the call
// is never made.
TEST_F(SchedulerTest, ACallScheduledOnADestroyedObjectNeverRuns) {
    Reaper* reaper = engine.CreateObject("reaper")->AddComponent<Reaper>();
    reaper->victim = clock;
    reaper->askAfter = true;
    reaper->Invoke(BB_METHOD_OF(Reaper, Reap), 0.0f);
    Frames(1);
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
    Frames(3); // the clock is freed by now: a call kept for it would run into freed memory
}

TEST_F(SchedulerTest, TimeScaleSlowsDelayedCalls) {
    engine.time().timeScale = 0.5f;
    // At half speed each frame adds 1/120 s: 59 frames give about 0.492 s and the 60th reaches
    // 0.5. Pong at 10 s stays out of reach.
    clock->ScheduleBoth(0.5f, 10.0f);
    Frames(59);
    EXPECT_TRUE(clock->calls.empty());
    Frames(1);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"Ping"}));
}

} // namespace
} // namespace bb::test
