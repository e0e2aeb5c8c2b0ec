/*
 * Checks when coroutines started on a behaviour resume, and what stops them. Each Runner routine
 * logs a step before and after its waits, together with the frame number, and the tests step the
 * engine frame by frame and compare those logs. RunningCount shows whether a routine has really
 * been dropped and is not merely waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"

namespace bb::test {
namespace {

class Runner : public Behaviour {
public:
    using Behaviour::Behaviour;
    // Mark appends to both lists at once, so entry i of one belongs to entry i of the other.
    std::vector<std::string> steps;
    std::vector<uint64_t> frames;

    Routine Seconds(float s) {
        Mark("begin");
        co_await WaitForSeconds(s);
        Mark("after seconds");
    }
    Routine Frames3() {
        for (int i = 0; i < 3; ++i) {
            Mark("frame step");
            co_await WaitOneFrame();
        }
        Mark("done");
    }
    Routine EndOfFrames() {
        Mark("first");
        co_await WaitForEndOfFrame();
        Mark("end of frame");
        co_await WaitForEndOfFrame();
        Mark("next end of frame");
    }
    Routine StopsItself() {
        Mark("before");
        co_await WaitOneFrame();
        // The routine is still executing here, so it must run on to its next wait before it can be
        // dropped; that is why the following step is still recorded.
        gameObject().SetActive(false); // stopping the running routine from inside it
        Mark("after deactivate");
        co_await WaitOneFrame();
        Mark("never");
    }

private:
    void Mark(const char* s) {
        steps.push_back(s);
        frames.push_back(engine().time().frameCount);
    }
};

class RoutineTest : public ::testing::Test, public EngineFixture {
protected:
    // The engine comes from a base class, so it already exists when this initializer runs.
    Runner* runner = engine.CreateObject("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndSecondsResumeOnTime) {
    runner->StartCoroutine(runner->Seconds(0.1f));
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));
    // Five frames of 1/60 s make about 0.083 s, short of 0.1; the sixth reaches it.
    Frames(5);
    EXPECT_EQ(runner->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->steps.back(), "after seconds");
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
    runner->StartCoroutine(runner->Seconds(0.0f));
    EXPECT_EQ(runner->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->steps.size(), 2u);
}

TEST_F(RoutineTest, OneFrameWaitsResumeOncePerFrame) {
    runner->StartCoroutine(runner->Frames3());
    Frames(3);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame step", "frame step", "frame step", "done"}));
    // The first step runs inside StartCoroutine, before any frame, and so carries number 0.
    EXPECT_EQ(runner->frames, (std::vector<uint64_t>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, EndOfFrameResumesThisFrameThenTheNext) {
    runner->StartCoroutine(runner->EndOfFrames());
    Frames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"first", "end of frame"}));
    Frames(1);
    EXPECT_EQ(runner->steps.back(), "next end of frame");
    // A wait begun before frame 1 ends within frame 1; one begun at the end of frame 1 must last
    // until the end of frame 2.
    EXPECT_EQ(runner->frames, (std::vector<uint64_t>{0, 1, 2}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesEvenFromInside) {
    runner->StartCoroutine(runner->StopsItself());
    Frames(3);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"before", "after deactivate"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyedOwnerDropsItsRoutines) {
    runner->StartCoroutine(runner->Seconds(0.1f));
    engine.Destroy(&runner->gameObject());
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
    // Runs past the 0.1 s due time, when a routine left behind would resume on a destroyed owner.
    Frames(10);
}

TEST_F(RoutineTest, InactiveBehaviourCannotStartRoutines) {
    runner->gameObject().SetActive(false);
    runner->StartCoroutine(runner->Seconds(0.1f));
    // Not even the part before the first wait may run.
    EXPECT_TRUE(runner->steps.empty());
}

} // namespace
} // namespace bb::test
