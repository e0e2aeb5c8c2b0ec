// The pause through the real scene: the pause screen over whatever is on screen, a game that stands
// still behind it and goes on exactly as if it had never stopped, and a restart that asks first.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scene/StateDump.h"
#include "shell/PauseManager.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "support/RecordingServices.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/BallSelectProbe.h"
#include "ui/EndingUIManager.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

/// The dump without what only the interface shows (the pause screen's own buttons and marks).
nlohmann::ordered_json GamePart(GameHarness& game) {
    nlohmann::ordered_json state = DumpState(game.engine());
    // Erasing by key does nothing when the key is absent, so a key renamed in the dump would slip
    // back into the comparison without an error here.
    state.erase("buttons");
    state.erase("paused");
    return state;
}

/// A run with its first volley in the air.
void FireVolley(GameHarness& game, int fastForwardPresses) {
    // Boots the game itself, so the harness has to come in fresh. A failed ASSERT in here only
    // leaves this helper and the test carries on, which is why the caller checks again that balls
    // are in flight.
    game.Boot();
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 10.0));
    game.Press(540.0f, 1000.0f);
    // The finger goes 300 down and 20 to the right. The shot leaves opposite to the drag, so this
    // one climbs almost straight up, leaning slightly left.
    game.Drag(560.0f, 1300.0f);
    game.Release(560.0f, 1300.0f);
    for (int i = 0; i < fastForwardPresses; ++i)
        game.Click("btn_fastForward");
    // Two presses bring the game to 4x, so 8 frames there cover about as much play as 32 at normal
    // speed. Both variants are caught early in the volley.
    game.RunFrames(fastForwardPresses == 0 ? 40 : 8);
}

/// The topmost thing under the centre of `name` is `name` (or one of its children).
bool OnTop(GameHarness& game, const std::string& name) {
    GameObject* target = game.engine().Find(name);
    if (!target) return false;
    const Vec2 centre = target->GetComponent<RectTransform>()->CanvasRect().Center();
    // The raycast gives the topmost object at that point, often a label or icon inside the button,
    // so the walk goes up through the parents. Hitting nothing gives null, which skips the loop
    // and answers false.
    for (GameObject* o = game.engine().eventSystem().Raycast(centre); o; o = o->parent()) {
        if (o == target) return true;
    }
    return false;
}

// Plays the same game twice, once with a pause in the middle and once without, and compares the
// whole game state at the end. Both harnesses get the same constructor argument and the same
// input, so a difference can only come from the pause.
TEST(PauseManager, AVolleyPausedForFiveSecondsGoesOnExactlyAsOneThatNeverStopped) {
    for (int presses : {0, 2}) {
        SCOPED_TRACE(presses == 0 ? "at 1x" : "at 4x");
        GameHarness paused(3);
        FireVolley(paused, presses);
        ASSERT_GT(BallShootingManager::Instance->BallsInFlight(), 0) << "the volley is out";
        paused.session().Background();
        EXPECT_TRUE(paused.engine().paused());
        // Taken before any paused frame has run, so even a single step of movement after the pause
        // shows up. The 300 frames below are the five seconds of the test's name, at 60 frames a
        // second.
        const nlohmann::ordered_json still = GamePart(paused);
        for (int frame = 0; frame < 300; ++frame) {
            paused.RunFrames(1);
            // An ASSERT, so the first frame that moves ends the test instead of printing hundreds
            // of large dumps.
            ASSERT_EQ(GamePart(paused), still) << "moved in paused frame " << frame;
        }
        // GamePart drops this key, so it is checked on the full dump.
        EXPECT_TRUE(DumpState(paused.engine())["paused"].get<bool>());
        paused.session().Foreground();
        paused.RunFrames(30);
        EXPECT_TRUE(paused.engine().paused()) << "coming back leaves the pause screen up";
        ASSERT_TRUE(OnTop(paused, "btn_resume"));
        paused.Click("btn_resume");
        EXPECT_FALSE(paused.engine().paused());
        EXPECT_EQ(paused.engine().time().timeScale, presses == 0 ? 1.0f : 4.0f) << "fast forward kept";
        paused.RunFrames(240);
        // Dumped before the second game is built, because the managers are reached through static
        // Instance pointers that both games share.
        const nlohmann::ordered_json resumed = GamePart(paused);

        GameHarness never(3);
        FireVolley(never, presses);
        // The same 240 frames the paused game ran after its resume. Its 330 frames behind the
        // pause screen are left out, as they must not count as play.
        never.RunFrames(240);
        EXPECT_EQ(resumed, GamePart(never));
    }
}

TEST(PauseManager, ThePauseButtonShowsThroughTheRunAndTheScreenIsOnTopOfEverything) {
    GameHarness game;
    game.Boot();
    EXPECT_FALSE(Visible(game, "btn_pause")) << "no run on the home screen";
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 10.0));
    ASSERT_TRUE(OnTop(game, "btn_pause"));
    game.Click("btn_pause");
    EXPECT_TRUE(PauseManager::Instance->IsPaused());
    // Harness time runs on while the game is paused, which gives the pause screen time to open.
    game.RunSeconds(0.3);
    for (const char* name : {"btn_resume", "btn_pauseSound", "btn_pauseHaptic", "btn_restart"})
        EXPECT_TRUE(OnTop(game, name)) << name;

    // The switches are the settings popup's: saved at once, read by the settings popup.
    const bool effects = SoundManager::Instance->isEffectOn;
    // The starting values are read, not assumed, and every check below expects the opposite of
    // what was found.
    const bool haptics = GameManager::Instance->isHapticOn;
    game.Click("btn_pauseSound");
    game.Click("btn_pauseHaptic");
    EXPECT_EQ(SoundManager::Instance->isEffectOn, !effects);
    // The old value is passed as the default, so a press that saved nothing would read back as the
    // old value and fail here.
    EXPECT_EQ(game.engine().prefs().GetBool("EffectOn", effects), !effects);
    EXPECT_EQ(GameManager::Instance->isHapticOn, !haptics);
    EXPECT_EQ(Visible(game, "go_pauseSfxOn"), !effects);
    EXPECT_EQ(Visible(game, "goPauseHapticOn"), !haptics);

    game.Click("btn_resume");
    // Aiming may take a moment to return after the resume, so this waits up to a second instead of
    // expecting it at once.
    EXPECT_TRUE(game.RunUntil([] { return TouchPanelOn(); }, 1.0)) << "aiming again";
    game.RunSeconds(0.3);
    EXPECT_FALSE(Visible(game, "rt_pausePopup"));
}

TEST(PauseManager, RestartAsksOnceThenAbandonsTheRunAsTheSettingsRestartDoes) {
    GameHarness game;
    game.Boot();
    // Read before the run starts, to show at the end that an abandoned run neither pays nor costs
    // coins.
    const int32_t coins = GameManager::Instance->i_coin;
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 10.0));
    game.Click("btn_pause");
    game.RunSeconds(0.3);
    game.Click("btn_restart");
    game.RunSeconds(0.3);
    EXPECT_TRUE(OnTop(game, "btn_restartYes"));
    // Saying no must close only the question: the pause stays and the run is still in play.
    game.Click("btn_restartNo");
    game.RunSeconds(0.3);
    EXPECT_TRUE(game.engine().paused()) << "taking the question back leaves the pause screen";
    EXPECT_TRUE(InGameUIManager::Instance->IsRunInPlay());
    EXPECT_TRUE(OnTop(game, "btn_resume"));

    game.Click("btn_restart");
    game.RunSeconds(0.3);
    game.Click("btn_restartYes");
    game.RunSeconds(0.5);
    EXPECT_FALSE(game.engine().paused());
    // The restart builds the scene again, so the manager is looked up afresh. A pointer or
    // reference kept from before the restart must not be used here.
    ASSERT_TRUE(PauseManager::Instance);
    EXPECT_FALSE(PauseManager::Instance->IsPaused()) << "the scene built again starts unpaused";
    EXPECT_TRUE(Visible(game, "btn_playFirst")) << "home, as after the settings popup's restart";
    EXPECT_FALSE(Visible(game, "rt_pausePopup"));
    EXPECT_EQ(GameManager::Instance->i_coin, coins);
}

TEST(PauseManager, PressesDuringTheClosingAnimationDoNothing) {
    GameHarness game;
    game.Boot();
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 10.0));
    game.Click("btn_pause");
    game.RunSeconds(0.3);
    const bool effects = SoundManager::Instance->isEffectOn;
    game.Click("btn_resume");
    // These presses land while the screen is on its way out. Had they acted, the restart question
    // would be open or the sound switch flipped, and the checks below look for both.
    game.Click("btn_restart");
    game.Click("btn_pauseSound");
    game.Click("btn_resume");
    game.RunSeconds(0.5);
    EXPECT_FALSE(game.engine().paused());
    EXPECT_FALSE(Visible(game, "rt_restartAsk"));
    EXPECT_EQ(SoundManager::Instance->isEffectOn, effects);
    EXPECT_TRUE(InGameUIManager::Instance->IsRunInPlay());
    EXPECT_TRUE(TouchPanelOn());

    // And a pause straight after a resume opens the screen again over its closing.
    game.Click("btn_pause");
    game.Click("btn_resume");
    game.RunFrames(2);
    // The app goes to the background two frames into the closing. The half second that follows
    // outlasts the closing, so a leftover hide at its end would be caught.
    game.session().Background();
    game.RunSeconds(0.5);
    EXPECT_TRUE(Visible(game, "rt_pausePopup"));
    EXPECT_TRUE(OnTop(game, "btn_resume"));
}

TEST(PauseManager, AMidDragPauseLetsTheDragGoWithoutAShot) {
    GameHarness game;
    game.Boot();
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 10.0));
    game.Press(540.0f, 1000.0f);
    game.Drag(540.0f, 1300.0f);
    game.session().Background();
    // A drag of 300 straight down is long and steep enough to fire, so only the pause can be what
    // stops this release.
    game.Release(540.0f, 1300.0f);
    game.RunSeconds(0.3);
    game.Click("btn_resume");
    game.RunSeconds(1.0);
    EXPECT_EQ(BallShootingManager::Instance->BallsInFlight(), 0) << "no shot from a release while paused";
    EXPECT_TRUE(TouchPanelOn());
    // The same gesture again, now unpaused: it could not fire if the pad were still held by the
    // interrupted one.
    game.Press(540.0f, 1000.0f);
    game.Drag(540.0f, 1300.0f);
    game.Release(540.0f, 1300.0f);
    game.RunFrames(5);
    EXPECT_GT(BallShootingManager::Instance->BallsInFlight(), 0) << "the next drag aims and fires";
}

TEST(PauseManager, BackgroundOverAPopupOrTheEndingHoldsItAndItIsStillThereOnResume) {
    struct Case {
        const char* moment;
        void (*reach)(GameHarness&);
        const char* stillOpen; // a button of what was on screen, usable after the resume
        // Tells whether the press on stillOpen took effect, by what it changed in the game.
        bool (*answered)(GameHarness&);
    };
    // Each reach function gets a harness that has not been booted, so its helpers have to bring
    // the game up themselves.
    const Case cases[] = {
        {"the reward selection",
         [](GameHarness& g) {
             StartRun(g);
             EarnRewards();
             RequestRowAndWaitForOffers(g);
         },
         "btn_ballSelect0", [](GameHarness&) { return !BallSelectPopupManaber::Instance->isOpened; }},
        {"the game-over popup", [](GameHarness& g) { PlayToGameOver(g); }, "btn_noThanks",
         [](GameHarness& g) { return Visible(g, "btn_getCoin"); }},
        {"the ending screen",
         [](GameHarness& g) {
             // The ending screen comes after the game-over popup, so this case plays on from the
             // one above by declining its offer.
             PlayToGameOver(g);
             g.Click("btn_noThanks");
             g.RunSeconds(1.0);
         },
         "btn_getCoin",
         [](GameHarness&) {
             // Once the coins are taken the button stops being interactable, which is the sign
             // that the press was accepted.
             return !InGameUIManager::Instance->endingUIManager->btn_getCoin->IsInteractable();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        GameHarness game;
        c.reach(game);
        ASSERT_TRUE(OnTop(game, c.stillOpen));
        game.session().Background();
        const nlohmann::ordered_json still = GamePart(game);
        game.RunSeconds(3.0);
        EXPECT_EQ(GamePart(game), still);
        EXPECT_TRUE(OnTop(game, "btn_resume"));
        // What was on screen is still there but covered: the raycast at its centre now meets the
        // pause screen first.
        EXPECT_FALSE(OnTop(game, c.stillOpen));
        game.session().Foreground();
        game.Click("btn_resume");
        game.RunSeconds(0.3);
        EXPECT_TRUE(OnTop(game, c.stillOpen));
        game.Click(c.stillOpen);
        game.RunSeconds(1.0);
        EXPECT_TRUE(c.answered(game)) << "the press after the resume acted";
    }
}

TEST(PauseManager, APayoutDelayWaitsOutThePauseAndPaysOnce) {
    GameHarness game;
    PlayToGameOver(game);
    game.Click("btn_noThanks");
    game.RunSeconds(1.0);
    RecordingAdService& ads = game.services().recordingAds;
    // Set before the press, so that the ad button finds a rewarded ad to show.
    ads.rewardedReady = true;
    const int32_t coins = GameManager::Instance->i_coin;
    game.Click("btn_getCoinAd");
    ads.Raise(AdFormat::Rewarded, AdEventKind::ReceivedReward);
    // The reward and the ad's closing both arrive before the pause. Three frames later the payout
    // is pending but not yet made, and that is the moment the pause has to hold.
    ads.Raise(AdFormat::Rewarded, AdEventKind::Hidden);
    game.RunFrames(3);
    game.session().Background();
    game.RunSeconds(5.0);
    EXPECT_EQ(GameManager::Instance->i_coin, coins) << "the payout's delay stands still";
    game.Click("btn_resume");
    game.RunSeconds(1.0);
    EXPECT_GT(GameManager::Instance->i_coin, coins);
    // Reads the balance after the payout and compares it two seconds later, so a second payment
    // set off by the resume would show.
    const int32_t paid = GameManager::Instance->i_coin;
    game.RunSeconds(2.0);
    EXPECT_EQ(GameManager::Instance->i_coin, paid) << "paid once";
}

} // namespace
} // namespace bb::test
