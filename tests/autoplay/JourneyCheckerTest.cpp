// The journey checker on the real scene: quiet over a game that holds together, and naming the rule
// when a state is broken by hand, one broken state per case.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "ads/AdsTotalManager.h"
#include "autoplay/JourneyChecker.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "core/RewardType.h"
#include "field/BoxSpawnManager.h"
#include "platform/AnimationPlayer.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/ButtonInput.h"
#include "shooting/BallShootingManager.h"
#include "support/GameHarness.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

// Serves directly as a predicate for RunUntil. A missing manager or panel reads as not aiming, so
// it can be polled before the scene is up, and a panel that is on under a hidden parent does not
// count.
bool Aiming() {
    return InGameManager::Instance && InGameManager::Instance->touchPanel &&
           InGameManager::Instance->touchPanel->activeInHierarchy();
}

/// A booted game with the checker watching every frame, at the first aiming of a run.
struct CheckedGame {
    // Declared before the checker, which is built from this game's engine; the reverse order of
    // destruction then ends the checker while the engine is still there.
    GameHarness game{4};
    JourneyChecker checker{game.engine(), 4};
    CheckedGame() {
        // Set before Boot, so the opening frames are checked too. The watcher holds this object's
        // address, so a CheckedGame must stay where it was built.
        game.session().SetFrameWatcher([this] { checker.Check(); });
        game.Boot();
        game.Click("btn_playFirst");
        EXPECT_TRUE(game.RunUntil(Aiming, 5.0)) << "the first row never let the player aim";
    }
    // Runs before the members are destroyed: the checker goes first, and a watcher left in place
    // would point at it while the game shuts down.
    ~CheckedGame() { game.session().SetFrameWatcher(nullptr); }
    /// A volley straight up, played until the player may aim again.
    void Shoot() {
        game.Press(540, 900);
        game.Drag(540, 1300);
        game.Release(540, 1300);
        // The panel is still on from before the shot, so waiting for aiming alone could return at
        // once. First it has to go off, then come back. Neither result is tested here: a volley
        // that outlasts its 60 s shows in the caller's checks.
        game.RunUntil([] { return !Aiming(); }, 1.0);
        game.RunUntil(Aiming, 60.0);
    }
};

TEST(JourneyChecker, AGameThatHoldsTogetherBreaksNoRule) {
    CheckedGame g;
    for (int i = 0; i < 3; ++i)
        g.Shoot();
    // Paused mid-volley, the pause screen opening and closing over a game that stands still.
    g.game.Press(540, 900);
    g.game.Drag(540, 1300);
    g.game.Release(540, 1300);
    // Gives the volley time to leave before the pause. The wait after RESUME counts on the panel
    // being off by then; were it still on, that wait would end at once, mid-volley.
    g.game.RunFrames(20);
    g.game.session().Background();
    g.game.RunFrames(120);
    g.game.Click("btn_resume");
    g.game.RunUntil(Aiming, 60.0);
    EXPECT_TRUE(g.checker.ok()) << g.checker.message();
    EXPECT_EQ(g.checker.runsStarted(), 1);
    // Three calls of Shoot and the paused volley: 3 + 1 = 4. The pause neither adds a turn nor
    // starts a second run.
    EXPECT_EQ(g.checker.turns(), 4);
    EXPECT_TRUE(g.checker.inRun());
}

// One way to break a healthy run. The name labels the failure and also becomes the test's name, so
// two names must still differ once their spaces and punctuation have turned into underscores.
struct BrokenState {
    const char* name;
    std::function<void(GameHarness&)> breakIt;
    const char* rule; // a part of the message that names the broken rule
};

class BrokenStates : public ::testing::TestWithParam<BrokenState> {};

// The run must be clean before it is broken, or an earlier message could pass for the expected
// one. After breakIt a single frame runs, and the watcher has to report within it, with the rule,
// the seed and the frame in the message.
TEST_P(BrokenStates, AreCaughtOnTheFrameWithTheirRule) {
    CheckedGame g;
    ASSERT_TRUE(g.checker.ok()) << g.checker.message();
    GetParam().breakIt(g.game);
    g.game.RunFrames(1);
    ASSERT_FALSE(g.checker.ok()) << "not caught: " << GetParam().name;
    EXPECT_NE(g.checker.message().find(GetParam().rule), std::string::npos) << g.checker.message();
    EXPECT_NE(g.checker.message().find("(seed 4)"), std::string::npos) << g.checker.message();
    EXPECT_NE(g.checker.message().find("at frame "), std::string::npos) << g.checker.message();
}

INSTANTIATE_TEST_SUITE_P(
    JourneyChecker, BrokenStates,
    ::testing::Values(
        BrokenState{"a score that moves while paused",
                    [](GameHarness& game) {
                        // Two paused frames go by first, so the checker has seen the game standing
                        // still before the score jumps by 7.
                        game.session().Background();
                        game.RunFrames(2);
                        InGameUIManager::Instance->i_score += 7;
                    },
                    "the game moved while paused"},
        BrokenState{"aiming over the ending screen",
                    [](GameHarness&) {
                        InGameUIManager::Instance->JustEND();
                        InGameManager::Instance->touchPanel->SetActive(true);
                    },
                    "aiming is on outside a run in play"},
        BrokenState{"a ball counted back twice",
                    [](GameHarness&) { BallShootingManager::Instance->i_arrivedBall = -4; },
                    "counted back more than once"},
        BrokenState{"a volley whose count misses a ball still out",
                    [](GameHarness& game) {
                        game.Press(540, 900);
                        game.Drag(540, 1300);
                        game.Release(540, 1300);
                        // The volley starts from real input and its count is then put one off, so
                        // the balls themselves are as the game left them.
                        BallShootingManager::Instance->i_arrivedBall -= 1;
                    },
                    "the volley is miscounted"},
        BrokenState{"two boxes in one cell",
                    [](GameHarness&) {
                        // Counts on the opening rows holding at least two boxes; the second is put
                        // exactly on the first.
                        auto& boxes = BoxSpawnManager::Instance->list_trBox;
                        boxes[1]->SetPosition(boxes[0]->position());
                    },
                    "two boxes in one cell"},
        BrokenState{"a box left between lines",
                    [](GameHarness&) {
                        Transform* box = BoxSpawnManager::Instance->list_trBox[0];
                        Vec3 p = box->position();
                        // Moves the box 0.3 down and leaves x alone, so it sits off its line but
                        // in its column. While the player aims, the checker reports such a box as
                        // one still moving.
                        box->SetPosition(Vec3{p.x, p.y - 0.3f, p.z});
                    },
                    "still moving"},
        BrokenState{"a balance below zero",
                    [](GameHarness& game) {
                        // Memory and the saved value both get -100, so they agree and the sign is
                        // what is wrong. The next case does the opposite: it adds 5 in memory and
                        // leaves the saved value behind.
                        GameManager::Instance->i_coin = -100;
                        game.engine().prefs().SetInt("i_coin", -100);
                    },
                    "the coin balance is -100"},
        BrokenState{"a balance apart from the saved one",
                    [](GameHarness&) { GameManager::Instance->i_coin += 5; }, "is saved"},
        BrokenState{"a closing popup that still takes presses",
                    [](GameHarness& game) {
                        GameObject* popup = game.engine().Find("rt_popup_gameover");
                        popup->SetActive(true);
                        // Shrinking to zero takes 0.2 s, so the one frame that follows finds the
                        // popup partly closed. The group and the button are then switched on by
                        // hand, so that a press could get through.
                        game.engine().tweens().Scale(popup->transform(), 0.0f, 0.2f);
                        if (auto* group = popup->GetComponent<CanvasGroup>()) group->interactable = true;
                        game.engine().Find("btn_noThanks")->GetComponent<Button>()->interactable = true;
                    },
                    "takes presses while rt_popup_gameover closes"},
        BrokenState{"a free offer that takes presses while an ad reward is on its way",
                    [](GameHarness&) {
                        InGameManager::Instance->i_special = 1;
                        InGameManager::Instance->NewBoxSpawn();
                        AdsTotalManager& ads = *AdsTotalManager::Instance;
                        ads.iRewardType = kRewardGetBall;
                        ads.StartCoroutine(ads.RewardAdsResultCallBackCor(true));
                        // Switched on last, after the spawn and the reward callback have started,
                        // so nothing those calls do to the button can undo the broken state.
                        BallSelectPopupManaber::Instance->ballSelectButton0->btn_this->interactable = true;
                    },
                    "btn_ballSelect0 takes presses while an ad reward is on its way"},
        BrokenState{"the home screen over a run in play",
                    [](GameHarness&) {
                        InGameManager::Instance->touchPanel->SetActive(false);
                        InGameUIManager::Instance->animator->ResetToDefault();
                        InGameUIManager::Instance->animator->Play("EndingHomeUI");
                    },
                    "screen shows over a run in play"}),
    [](const ::testing::TestParamInfo<BrokenState>& param) {
        // GoogleTest does not accept spaces or punctuation in a parameter's name: "two boxes in
        // one cell" becomes two_boxes_in_one_cell. The cast matters because isalnum is undefined
        // for a negative char.
        std::string name;
        for (const char* c = param.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Built by hand instead of with CheckedGame, whose constructor returns at the first aiming, too
// late to change the level the run opens with.
TEST(JourneyChecker, ARunThatOpensWithTheLastRunsLevelIsNotFresh) {
    GameHarness game{4};
    JourneyChecker checker{game.engine(), 4};
    game.session().SetFrameWatcher([&] { checker.Check(); });
    game.Boot();
    game.Click("btn_playFirst");
    // The opening rows are on their way; a level carried over from an earlier run shows at the
    // first aiming.
    InGameManager::Instance->i_hpLevel += 9;
    game.RunUntil(Aiming, 5.0);
    game.RunFrames(1);
    // The level stands at 1 when the 9 is added, hence level 10 in the message, against the single
    // ball owned.
    EXPECT_NE(checker.message().find("the first row of the run has level 10 for the 1 balls owned at PLAY"),
              std::string::npos)
        << checker.message();
    game.session().SetFrameWatcher(nullptr);
}

TEST(JourneyChecker, ARunStartedBeforeThePlainRewardsInterstitialIsCaught) {
    GameHarness game{4};
    JourneyChecker checker{game.engine(), 4};
    game.session().SetFrameWatcher([&] { checker.Check(); });
    game.Boot();
    PlayToGameOver(game);
    game.RunSeconds(0.35);
    game.Click("btn_noThanks");
    game.RunSeconds(0.6);
    // Shows that the game over and the declined offer broke no rule, so the message read at the
    // end comes from the early start.
    ASSERT_TRUE(checker.ok()) << checker.message();
    game.Click("btn_getCoin");
    // The run starts as if PLAY had been taken in the half second before the interstitial.
    InGameManager::Instance->touchPanel->SetActive(false);
    // Calls the PLAY handlers directly, so the run starts whatever state the button on screen is
    // in. One frame follows, well inside the half second before the interstitial.
    game.engine().Find("ButtonInput")->GetComponent<ButtonInput>()->ReleasePlay();
    game.engine().Find("ButtonInput")->GetComponent<ButtonInput>()->GetBtnPlaySecondTime();
    game.RunFrames(1);
    EXPECT_NE(checker.message().find("a run started before the plain reward's interstitial"),
              std::string::npos)
        << checker.message();
    game.session().SetFrameWatcher(nullptr);
}

TEST(JourneyChecker, AShotBelowTheAimLimitIsCaught) {
    CheckedGame g;
    // The volley leaves with whatever direction the pad handed over; a flat one never should.
    BallShootingManager& volley = *BallShootingManager::Instance;
    // The volley is started first and its direction overwritten afterwards, so starting it cannot
    // replace the flat one. The vector is still about one long (0.998 + 0.0016 under the root),
    // and rises only some 2.3 degrees. Check is called directly, before a frame can move the balls
    // or turn them at a wall.
    volley.ShootingBall();
    volley.moveDir = Vec2{0.999f, 0.04f};
    g.checker.Check();
    EXPECT_NE(g.checker.message().find("flatter or lower than the aim pad allows"), std::string::npos)
        << g.checker.message();
}

} // namespace
} // namespace bb::test
