#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

TEST(SavedProgress, FirstLaunchDefaultsAndASecondLaunchReadsBackWhatWasSaved) {
    TempDir dir;
    {
        GameHarness game(1, dir.path());
        game.Boot();
        GameManager& gm = *GameManager::Instance;
        EXPECT_EQ(gm.i_coin, 1);
        EXPECT_EQ(gm.i_normalBallCount, 1);
        EXPECT_EQ(gm.i_bombBallCount + gm.i_lazerHorizonBallCount + gm.i_lazerVerticalBallCount +
                      gm.i_lazerAllBallCount,
                  0);
        EXPECT_EQ(gm.i_bestScore, 0);
        EXPECT_FALSE(gm.isTutorialFinish);
        EXPECT_TRUE(gm.isHapticOn);
        EXPECT_EQ(game.engine().time().targetFrameRate, 60);

        gm.i_coin = 250;
        gm.CoinDataSave();
        gm.BallGetDataSave(1);
        gm.BallGetDataSave(1);
        gm.BallGetDataSave(5); // not a kind: nothing changes
        gm.TutorialFinish();
        gm.HapticONOFF();
    }
    GameHarness again(1, dir.path());
    again.Boot();
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.i_coin, 250);
    EXPECT_EQ(gm.i_bombBallCount, 2) << "each purchase adds exactly one";
    EXPECT_EQ(again.session().prefs().GetInt("i_bombBallCount", 0), 2);
    EXPECT_FALSE(again.session().prefs().HasKey("i_lazerAllBallCount"));
    EXPECT_TRUE(gm.isTutorialFinish);
    EXPECT_FALSE(gm.isHapticOn);
}

TEST(SavedProgress, InitAllDataWipesEveryKeyAtStart) {
    TempDir dir;
    {
        GameHarness game(1, dir.path());
        game.Boot();
        GameManager::Instance->BallGetDataSave(0);
        game.session().prefs().SetBool("EffectOn", false);
    }
    GameHarness wiped(1, dir.path(), /*initAllData=*/true);
    wiped.Boot();
    EXPECT_EQ(GameManager::Instance->i_normalBallCount, 1);
    EXPECT_FALSE(wiped.session().prefs().HasKey("EffectOn"));
}

TEST(SavedProgress, BestScoreIsSubmittedOnlyWhenBeaten) {
    GameHarness game;
    game.Boot();
    GameManager& gm = *GameManager::Instance;
    gm.BestScoreSave(100);
    gm.BestScoreSave(120);
    ASSERT_EQ(game.services().recordingLeaderboard.submissions.size(), 2u);
    EXPECT_EQ(game.services().recordingLeaderboard.submissions[1].second, 120);
    EXPECT_EQ(game.services().recordingLeaderboard.submissions[1].first,
              game.services().settings.leaderboardId);
    gm.BestScoreSave(120);
    EXPECT_EQ(game.services().recordingLeaderboard.submissions.size(), 2u);
    EXPECT_EQ(game.session().prefs().GetInt("i_bestScore", 0), 120);
}

TEST(SavedProgress, TogglingHapticsTwiceRestoresTheStoredValue) {
    GameHarness game;
    game.Boot();
    GameManager::Instance->HapticONOFF();
    GameManager::Instance->HapticONOFF();
    EXPECT_TRUE(game.session().prefs().GetBool("isHapticOn", false));
}

struct PriceCase {
    int kind;
    int owned;
    int price;
};

TEST(SavedProgress, UpgradePricesGrowWithOwnedBalls) {
    GameHarness game;
    game.Boot();
    GameManager& gm = *GameManager::Instance;
    const PriceCase cases[] = {{0, 1, 50},  {0, 3, 150}, {1, 0, 200}, {1, 2, 600},
                               {2, 1, 600}, {3, 0, 300}, {4, 0, -1}};
    for (const PriceCase& c : cases) {
        gm.i_normalBallCount = gm.i_bombBallCount = gm.i_lazerHorizonBallCount = gm.i_lazerVerticalBallCount =
            c.owned;
        EXPECT_EQ(gm.PriceCoculator(c.kind), c.price) << "kind " << c.kind << " owning " << c.owned;
    }
}

} // namespace
} // namespace bb::test
