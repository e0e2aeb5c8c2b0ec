// Broken contracts stop a checking build where they happen, with file, line and message; an unknown
// sprite name is logged in every build as well.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/Assert.h"
#include "platform/Behaviour.h"
#include "platform/Coroutine.h"
#include "platform/EngineFixture.h"
#include "platform/TweenManager.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/Checking.h"

namespace bb::test {
namespace {

class Lonely : public Behaviour, public HasInstance<Lonely> {
public:
    using Behaviour::Behaviour;
    void Awake() override { Instance = this; }
};

class ContractChecks : public ::testing::Test {
protected:
    // Each death runs in a fresh process, so the engine and renderer below are made there anew.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ContractChecks, ABrokenContractReportsFileLineConditionAndMessageThenAborts) {
    BB_SKIP_UNLESS_CHECKING();
    int two = 2;
    EXPECT_DEATH(BB_ASSERT(two + 1 == 4, "the sum is off"),
                 "ContractCheckTest\\.cpp:[0-9]+: broken contract: the sum is off \\(two \\+ 1 == 4\\)");
    BB_ASSERT(two + 2 == 4, "a check that holds costs nothing else");
}

TEST_F(ContractChecks, ASingletonReachedBeforeItsObjectStartedStopsAtTheCaller) {
    BB_SKIP_UNLESS_CHECKING();
    EngineFixture f;
    GameObject* go = f.engine.CreateObject("lonely", nullptr, false);
    go->AddComponent<Lonely>();
    // The report names the class and the line that asked, not the template.
    EXPECT_DEATH(Lonely::Expected(), "ContractCheckTest\\.cpp:[0-9]+: broken contract: a scene singleton was "
                                     "used before its object started .*Lonely");
    go->SetActive(true);
    EXPECT_EQ(Lonely::Expected(), go->GetComponent<Lonely>());
    f.engine.Destroy(go);
    EXPECT_EQ(Lonely::Instance, nullptr);
}

TEST_F(ContractChecks, ARoutineFrameMadeOrFreedOffTheRoutinesThreadStops) {
    BB_SKIP_UNLESS_CHECKING();
    // The free lists have no lock: the thread that makes the first frame is the only one allowed.
    FreeRoutineFrame(AllocateRoutineFrame(64), 64);
    EXPECT_DEATH(std::thread([] { static_cast<void>(AllocateRoutineFrame(64)); }).join(),
                 "broken contract: a routine was started off the routines' thread");
    void* frame = AllocateRoutineFrame(64);
    EXPECT_DEATH(std::thread([frame] { FreeRoutineFrame(frame, 64); }).join(),
                 "broken contract: a routine was freed off the routines' thread");
    FreeRoutineFrame(frame, 64);
}

TEST_F(ContractChecks, ASingletonReadWithNoEngineRunningStops) {
    BB_SKIP_UNLESS_CHECKING();
    EXPECT_DEATH(static_cast<void>(Lonely::Instance.Get()),
                 "broken contract: a scene singleton was reached with no engine running .*Lonely");
    // An engine that has run and gone leaves no engine current behind it.
    EXPECT_DEATH(
        {
            {
                EngineFixture f;
                f.engine.CreateObject("lonely")->AddComponent<Lonely>();
                f.Frames(1);
            }
            static_cast<void>(Lonely::Instance == nullptr);
        },
        "a scene singleton was reached with no engine running");
    EXPECT_DEATH(Lonely::Instance = nullptr, "a scene singleton was reached with no engine running");
}

TEST_F(ContractChecks, AnEngineDestroyedWhileAScopeStillNamesItStops) {
    BB_SKIP_UNLESS_CHECKING();
    EXPECT_DEATH(
        {
            auto f = std::make_unique<EngineFixture>();
            EngineScope reading(f->engine);
            f.reset();
        },
        "an engine was destroyed while an EngineScope still names it");
}

TEST_F(ContractChecks, ATweenHandleKeptPastItsTweensEndStops) {
    BB_SKIP_UNLESS_CHECKING();
    EngineFixture f;
    GameObject* go = f.engine.CreateObject("box");
    TweenManager::Tween tween = f.engine.tweens().Scale(go->transform(), 2.0f, 0.05f);
    tween.SetEase(Ease::OutBack).SetDelay(0.0f); // the frame it was made in: fine
    f.Frames(10);
    EXPECT_DEATH(tween.SetEase(Ease::OutQuad),
                 "a tween's options were set through a handle whose tween has ended");
}

TEST_F(ContractChecks, ASpriteWithNoArtIsLoggedOnceAndStopsACheckingBuild) {
    EngineFixture f;
    static const Sprite known{"known", {1.0f, 1.0f}};
    static const Sprite misspelt{"knwon", {1.0f, 1.0f}};
    ArtLibrary art;
    art.Add(known, ArtSpace::World, [](RgbaImage&) {});
    SoftwareRenderer renderer{art, f.engine.stage(), f.services.resourceRoot, f.engine.log()};
    ASSERT_TRUE(renderer.Resize(90, 160));
    f.engine.SetDrawer(&renderer);
    auto* good = f.engine.CreateObject("good")->AddComponent<SpriteRenderer>();
    good->sprite = &known;
    auto* blank = f.engine.CreateObject("blank")->AddComponent<SpriteRenderer>();
    blank->sprite = nullptr; // no sprite at all is a plain block, not a fault
    f.Frames(2);
    EXPECT_TRUE(f.engine.log().Lines().empty());

    auto* bad = f.engine.CreateObject("bad")->AddComponent<SpriteRenderer>();
    bad->sprite = &misspelt;
    if (kAssertionsOn) {
        // The echoed log line comes before the stop.
        f.engine.log().SetEcho(true);
        EXPECT_DEATH(f.Frames(1),
                     "No art for sprite : knwon(.|\n)*a sprite names art the library does not have");
    } else {
        f.Frames(3);
        EXPECT_EQ(f.engine.log().Count("No art for sprite : knwon"), 1u);
    }
}

} // namespace
} // namespace bb::test
