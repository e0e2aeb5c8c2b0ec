/*
 * Checks how a run starts and how each row request moves it on, by driving a simulated game frame
 * by frame and reading the managers' public state. The first test steps through the start-up
 * itself; the later ones call Boot and then either press the play button or call GameInit
 * directly. From there they request rows with NewBoxSpawn and let simulated time pass, because
 * fades, rows and the tutorial take effect only as frames run. The managers are reached through
 * their static Instance pointers, so a harness must be started before these are used.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/ui/Button.h"
#include "shooting/BallShootingManager.h"
#include "support/GameHarness.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

TEST(RunFlow, LoaderStartsTheManagersOnePerFrameInOrder) {
    GameHarness game;
    game.session().Start();
    // Child 0 wakes inside the loader's own activation, the next at the end of that frame.
    EXPECT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(InGameManager::Instance, nullptr);
    game.RunFrames(1);
    EXPECT_EQ(InGameManager::Instance, nullptr);
    game.RunFrames(10);
    ASSERT_NE(InGameManager::Instance, nullptr);
    EXPECT_EQ(InGameManager::Instance->i_hpLevel, 1) << "the run was built from the saved ball counts";
    EXPECT_FALSE(TouchPanelOn());
}

TEST(RunFlow, PlayButtonOpensARunWithThreeRowsAndHandsOverToThePlayer) {
    GameHarness game;
    game.Boot();
    game.Click("btn_playFirst");
    InGameManager& run = *InGameManager::Instance;
    EXPECT_EQ(run.i_hpLevel, 2) << "the first request passed 1 and advanced the level";
    // One step of 0.01 on the starting 0.4. The sum is a rounded float, hence the tolerant
    // comparison.
    EXPECT_FLOAT_EQ(run.f_boxCountBalance, 0.41f);
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
    // Three rows are counted but the level rose only once, from 1 to 2, so row count and
    // difficulty must be kept apart.
    EXPECT_EQ(run.i_count, 3);
    EXPECT_EQ(run.i_hpLevel, 2) << "the opening rows do not advance the difficulty";
    EXPECT_EQ(InGameUIManager::Instance->i_score, 1);
}

TEST(RunFlow, SecondClickWithinHalfASecondStartsNothingMore) {
    GameHarness game;
    game.Boot();
    game.Click("btn_playFirst");
    EXPECT_FALSE(game.engine().Find("btn_playFirst")->GetComponent<Button>()->interactable);
    // Read after the first click, so a second accepted request would show as a higher level.
    int levelAfterFirst = InGameManager::Instance->i_hpLevel;
    // The home screen fades out over 0.3 s; until then a second press lands on the locked button.
    game.Click("btn_playFirst");
    EXPECT_EQ(InGameManager::Instance->i_hpLevel, levelAfterFirst);
    game.RunSeconds(0.5);
    EXPECT_TRUE(game.engine().Find("btn_playFirst")->GetComponent<Button>()->interactable);
}

TEST(RunFlow, EveryRequestAdvancesTheDifficultyByOneStep) {
    GameHarness game;
    game.Boot();
    InGameManager& run = *InGameManager::Instance;
    BoxSpawnManager& field = *BoxSpawnManager::Instance;
    // Sets up the run without pressing play, so that request 1 in the loop is the first one and
    // still sees the starting density.
    run.GameInit();
    for (int request = 1; request <= 40; ++request) {
        // These values are read before the call because the request uses them and then advances
        // them: the field must receive the old level while the run already holds the next.
        const int32_t count = run.i_count;
        const int32_t level = run.i_hpLevel;
        const float rate = run.f_boxCountBalance;
        const bool special = count == 0 || run.isSpecial;
        run.NewBoxSpawn();
        EXPECT_EQ(field.i_hp, level);
        EXPECT_EQ(run.i_hpLevel, level + 1);
        // A row at i_count 5 or 10 must find isSpecial already set, and one at 6 must not. Count 0
        // is taken as special whatever the flag says.
        EXPECT_EQ(special, count % 5 == 0) << "at i_count " << count;
        if (request == 1) {
            EXPECT_EQ(rate, 0.4f);
        } else if (request == 2) {
            EXPECT_FLOAT_EQ(rate, 0.41f);
        } else if (request == 31) {
            // Thirty steps of 0.01 on 0.4 would give exactly 0.7 on paper, but the float sum stays
            // slightly under it. One more step reaches the cap, which is why exact equality is
            // expected only from request 32.
            EXPECT_LT(rate, 0.7f) << "just below the cap after 30 steps";
        } else if (request >= 32) {
            EXPECT_EQ(rate, 0.7f) << "request " << request;
        }
        game.RunSeconds(1.5);    // the row fills before the next request, as in play
        run.i_count = count + 1; // opening rows aside, one row per request
    }
}

TEST(RunFlow, OwnedBallsSetTheFirstLevel) {
    GameHarness game;
    game.Boot();
    GameManager& gm = *GameManager::Instance;
    gm.i_normalBallCount = 3;
    gm.i_bombBallCount = 2;
    InGameManager::Instance->GameInit();
    EXPECT_EQ(InGameManager::Instance->i_hpLevel, 5);
    // One entry per owned ball, grouped by kind: three 0s for the normal balls, then two 1s for
    // the bombs. Their total, 5, is also the starting level.
    EXPECT_EQ(BallShootingManager::Instance->list_i_ballIndex, (std::vector<int32_t>{0, 0, 0, 1, 1}));
}

TEST(RunFlow, TutorialIsScheduledAfterEachRequestWhileUnfinished) {
    GameHarness game;
    game.Boot();
    GameObject* overlay = game.engine().Find("TutorialOverlay");
    game.Click("btn_playFirst");
    // The two waits, 0.9 s and then 0.2 s more, bracket the one-second delay from both sides.
    game.RunSeconds(0.9);
    EXPECT_FALSE(overlay->activeSelf());
    game.RunSeconds(0.2);
    EXPECT_TRUE(overlay->activeSelf()) << "shown 1.0 s after the request";

    InGameManager::Instance->TutorialEndByFirstShooting();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(GameManager::Instance->isTutorialFinish);
    EXPECT_TRUE(game.session().prefs().GetBool("isTutorialFinish", false));

    InGameManager::Instance->NewBoxSpawn();
    // Longer than the one-second delay, so a tutorial scheduled by this request would be visible
    // by now.
    game.RunSeconds(1.5);
    EXPECT_FALSE(overlay->activeSelf()) << "no tutorial once finished";
}

TEST(RunFlow, AShotBeforeTheScheduledTutorialKeepsTheOverlayHidden) {
    GameHarness game;
    game.Boot();
    GameObject* overlay = game.engine().Find("TutorialOverlay");
    game.Click("btn_playFirst");
    game.RunSeconds(0.5);
    InGameManager::Instance->TutorialEndByFirstShooting(); // the first volley, fired quickly
    game.RunSeconds(1.0);                                  // past the tutorial the request scheduled
    EXPECT_FALSE(overlay->activeSelf());
}

TEST(RunFlow, PendingRewardTurnsTheTouchPanelOffAtTheNextRequest) {
    GameHarness game;
    game.Boot();
    game.Click("btn_playFirst");
    // The panel must be on first, or finding it off at the end would prove nothing.
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
    InGameManager::Instance->i_special = 1;
    InGameManager::Instance->NewBoxSpawn();
    EXPECT_FALSE(TouchPanelOn());
}

} // namespace
} // namespace bb::test
