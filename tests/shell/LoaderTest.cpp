/*
 * Checks that activating a Loader starts its inactive children one after another instead of all in
 * one frame. Loader and children are created inactive, so nothing wakes before SetActive(true).
 * The first child wakes inside that call and the later ones at the end of the following frames,
 * driven by a routine that must be gone once no child is left. Probes on the children keep the
 * frame and phase of their Awake for the tests to compare.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"
#include "shell/Loader.h"

namespace bb::test {
namespace {

/// Notes the frame and phase in which its object woke.
class WakeProbe : public Behaviour {
public:
    using Behaviour::Behaviour;
    void Awake() override {
        frame = engine().time().frameCount;
        inEndOfFrame = engine().inEndOfFrame();
    }
    // 99 means not woken yet; the tests run far fewer frames than that.
    uint64_t frame = 99;
    bool inEndOfFrame = false;
};

class LoaderTest : public ::testing::Test, public EngineFixture {};

TEST_F(LoaderTest, StartsOneChildPerFrameAtTheEndOfEachFrame) {
    GameObject* loader = engine.CreateObject("Loader", nullptr, false);
    loader->AddComponent<Loader>();
    std::vector<WakeProbe*> probes;
    for (int i = 0; i < 3; ++i)
        probes.push_back(engine.CreateObject("child", loader, false)->AddComponent<WakeProbe>());

    Frames(1);
    loader->SetActive(true); // activated between frames 1 and 2
    // One frame has already run and the next has not begun, so the counter still reads 1.
    EXPECT_EQ(probes[0]->frame, 1u) << "the first child wakes inside the loader's own activation";
    EXPECT_EQ(probes[1]->frame, 99u);
    Frames(1);
    EXPECT_EQ(probes[1]->frame, 2u);
    EXPECT_TRUE(probes[1]->inEndOfFrame);
    EXPECT_EQ(probes[2]->frame, 99u);
    Frames(1);
    EXPECT_EQ(probes[2]->frame, 3u);
    // The routine gets two spare frames to find that no child is left and to end.
    Frames(2);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(LoaderTest, WithoutChildrenItEndsAtOnce) {
    GameObject* loader = engine.CreateObject("Loader", nullptr, false);
    loader->AddComponent<Loader>();
    loader->SetActive(true);
    Frames(1);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(LoaderTest, ChildrenAddedWhileLoadingAreStartedToo) {
    GameObject* loader = engine.CreateObject("Loader", nullptr, false);
    loader->AddComponent<Loader>();
    engine.CreateObject("first", loader, false);
    loader->SetActive(true);
    // Added after the activation but before the first frame, so the loader must look at its
    // children again as it goes and not fix their number at the start.
    auto* late = engine.CreateObject("late", loader, false)->AddComponent<WakeProbe>();
    Frames(1);
    EXPECT_EQ(late->frame, 1u);
}

} // namespace
} // namespace bb::test
