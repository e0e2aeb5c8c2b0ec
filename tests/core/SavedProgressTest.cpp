/*
 * Checks that coins, ball counts, the best score and settings survive a restart, and that damaged
 * or extreme values are brought back into range. Tests that need a restart or a prepared save
 * write into a temporary folder, let that writer go out of scope, then boot a game on the same
 * folder and compare the manager's fields with the stored keys. The rest change a running game and
 * look at both memory and the store, since a change has to reach both. Limits on owned balls and
 * coins tie together loading, prices, rewards and the upgrade buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/DebugLog.h"
#include "platform/prefs/DataFolderStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "shooting/BallShootingManager.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "ui/BallUpgradeButton.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

TEST(SavedProgress, FirstLaunchDefaultsAndASecondLaunchReadsBackWhatWasSaved) {
    TempDir dir;
    {
        // The inner scope ends the first game before the second opens the same folder, so the
        // values below can only have come through the save.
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

        // Assigning the field changes memory only; CoinDataSave is what stores it. The ball,
        // tutorial and haptic calls below change the field and store it themselves.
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
    // A kind that was never bought has no key at all: loading its default does not write it back.
    EXPECT_FALSE(again.session().prefs().HasKey("i_lazerAllBallCount"));
    EXPECT_TRUE(gm.isTutorialFinish);
    EXPECT_FALSE(gm.isHapticOn);
}

TEST(SavedProgress, InitAllDataWipesEveryKeyAtStart) {
    TempDir dir;
    {
        GameHarness game(1, dir.path());
        game.Boot();
        // Gives the wipe something to erase: a second normal ball and a setting. HasKey is asked
        // afterwards because a plain read would hand back a default and hide whether the key is
        // gone.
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
    // An ASSERT, because the lines below index the second entry. 100 beats the initial 0 and 120
    // beats 100, while the repeated 120 only ties and must not be submitted.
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
    // The fallback is false, the opposite of the expected value, so a missing key fails the test
    // too.
    EXPECT_TRUE(game.session().prefs().GetBool("isHapticOn", false));
}

struct PriceCase {
    int kind;
    int owned;
    int price;
};

// Kind 0 costs 50 for each ball owned; kinds 1, 2 and 3 cost 200, 300 and 300 times one more than
// the number owned. So two bomb balls make the next one 200 * 3 = 600, and 50,000,000 normal balls
// would give 2,500,000,000, which stops at kMaxCoins. Kind 4 has no price and answers -1.
TEST(SavedProgress, UpgradePricesGrowWithOwnedBalls) {
    GameHarness game;
    game.Boot();
    GameManager& gm = *GameManager::Instance;
    // The last rows are counts no load lets in: the price is worked out in 64 bits and stops at
    // the largest balance instead of wrapping round to a small or negative one.
    const PriceCase cases[] = {{0, 1, 50},
                               {0, 3, 150},
                               {1, 0, 200},
                               {1, 2, 600},
                               {2, 1, 600},
                               {3, 0, 300},
                               {4, 0, -1},
                               {3, GameManager::kMaxOwnedBalls, 3000300},
                               {0, 50000000, GameManager::kMaxCoins},
                               {1, 2147483647, GameManager::kMaxCoins}};
    for (const PriceCase& c : cases) {
        // Four kinds get the same count, so the case's kind alone decides which price rule is
        // tested.
        gm.i_normalBallCount = gm.i_bombBallCount = gm.i_lazerHorizonBallCount = gm.i_lazerVerticalBallCount =
            c.owned;
        EXPECT_EQ(gm.PriceCoculator(c.kind), c.price) << "kind " << c.kind << " owning " << c.owned;
    }
}

// A case whose saved and loaded values are equal is in range; a difference means the value was
// refused and replaced by the key's default.
struct RangeCase {
    const char* key;
    int32_t saved;
    int32_t loaded;
};

// A key not named here reads as i_bestScore, so a new key in the table needs its own line or it is
// compared with the wrong field.
int32_t Field(const GameManager& gm, const std::string& key) {
    if (key == "i_coin") return gm.i_coin;
    if (key == "i_normalBallCount") return gm.i_normalBallCount;
    if (key == "i_bombBallCount") return gm.i_bombBallCount;
    if (key == "i_lazerHorizonBallCount") return gm.i_lazerHorizonBallCount;
    if (key == "i_lazerVerticalBallCount") return gm.i_lazerVerticalBallCount;
    if (key == "i_lazerAllBallCount") return gm.i_lazerAllBallCount;
    return gm.i_bestScore;
}

TEST(SavedProgress, ASavedValueOutsideItsRangeFallsBackToItsDefaultAloneWithOneLine) {
    const RangeCase cases[] = {
        {"i_coin", 0, 0},
        {"i_coin", 2147483647, 2147483647},
        {"i_coin", -1, 1},
        {"i_coin", -2147483647 - 1, 1},
        {"i_normalBallCount", 0, 1}, // no normal ball: the first shot would never end
        {"i_normalBallCount", -3, 1},
        {"i_normalBallCount", GameManager::kMaxOwnedBalls, GameManager::kMaxOwnedBalls},
        {"i_normalBallCount", GameManager::kMaxOwnedBalls + 1, 1},
        {"i_normalBallCount", 50000000, 1},
        {"i_bombBallCount", -1, 0}, // a negative count would make buying pay
        {"i_bombBallCount", 2147483647, 0},
        {"i_lazerHorizonBallCount", 20000, 0},
        {"i_lazerVerticalBallCount", GameManager::kMaxOwnedBalls, GameManager::kMaxOwnedBalls},
        {"i_lazerAllBallCount", -7, 0},
        {"i_bestScore", -5, 0},
        {"i_bestScore", 2147483647, 2147483647},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " saved as " + std::to_string(c.saved));
        TempDir dir;
        {
            // The store is closed by the end of this scope, before the game opens the same file.
            // The case's own value is written last so that it wins over the two bystander values.
            DebugLog log;
            DataFolderStore store(dir.File(DataFolderStore::kFileName), log);
            store.SetInt("i_lazerVerticalBallCount", 2); // overwritten by the case when it is this key
            store.SetInt("i_bestScore", 30);
            store.SetInt(c.key, c.saved);
        }
        GameHarness game(1, dir.path());
        game.Boot();
        GameManager& gm = *GameManager::Instance;
        EXPECT_EQ(Field(gm, c.key), c.loaded);
        // This works only while no refused case saves its own default, since such a case would
        // look accepted.
        const bool rejected = c.saved != c.loaded;
        const std::vector<std::string> lines = game.log().Lines();
        // The key is matched together with its quotes and prefix, so a line about another key is
        // not counted.
        size_t mentions = 0;
        for (const std::string& line : lines)
            mentions +=
                line.find("Saved progress: \"" + std::string(c.key) + "\"") != std::string::npos ? 1 : 0;
        EXPECT_EQ(mentions, rejected ? 1u : 0u);
        // The other keys are kept.
        if (std::string(c.key) != "i_lazerVerticalBallCount") {
            EXPECT_EQ(gm.i_lazerVerticalBallCount, 2);
        }
        if (std::string(c.key) != "i_bestScore") {
            EXPECT_EQ(gm.i_bestScore, 30);
        }
        game.RunSeconds(0.5);
        // The loaded counts must also reach the shooter. With kMaxOwnedBalls normal balls and the
        // two seeded vertical ones, the volley holds 10,002 entries; a negative count let through
        // would break this sum.
        const size_t volley = BallShootingManager::Instance->list_i_ballIndex.size();
        EXPECT_EQ(volley,
                  static_cast<size_t>(gm.i_normalBallCount + gm.i_bombBallCount + gm.i_lazerHorizonBallCount +
                                      gm.i_lazerVerticalBallCount + gm.i_lazerAllBallCount));
    }
}

struct CoinSumCase {
    int32_t balance;
    int change;
    int32_t after;
};

// The pair 2147483600 + 47 lands exactly on the limit and + 46 one below it, so a clamp that is
// off by one shows up. At the other end 30 - 50 stops at 0.
TEST(SavedProgress, CoinChangesAreSummedIn64BitsAndStayWithinABalance) {
    TempDir dir;
    GameHarness game(1, dir.path());
    game.Boot();
    GameManager& gm = *GameManager::Instance;
    const CoinSumCase cases[] = {
        {2147483647, 500, 2147483647}, // a reward at the top does not wrap round to a debt
        {2147483600, 47, 2147483647},
        {2147483600, 46, 2147483646},
        {2147483647, 2147483647, 2147483647},
        {30, -50, 0},
        {250, -250, 0},
        {1, 0, 1},
    };
    for (const CoinSumCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.change));
        gm.i_coin = c.balance;
        // Changes the balance and stores it in one call, so memory and the saved key are both
        // compared.
        InGameUIManager::Instance->CoinValueChange(c.change);
        EXPECT_EQ(gm.i_coin, c.after);
        EXPECT_EQ(game.session().prefs().GetInt("i_coin", 1), c.after);
        game.RunSeconds(0.5);
    }
    // The ad reward's product as well: a score times its multiplier beyond a balance stops there.
    gm.i_coin = 10;
    EndingUIManager& ending = *InGameUIManager::Instance->endingUIManager;
    ending.TextSetting(2000000000);
    // The multiplier is pinned because the case depends on it: 2,000,000,000 * 2 exceeds a
    // balance, while times 1 plus the 10 coins would still fit.
    EXPECT_EQ(ending.iMultipleValue, 2);
    ending.CoinGetADSuccess();
    EXPECT_EQ(gm.i_coin, GameManager::kMaxCoins);
}

TEST(SavedProgress, AKindAtItsLimitIsSoldOut) {
    TempDir dir;
    {
        DebugLog log;
        DataFolderStore store(dir.File(DataFolderStore::kFileName), log);
        // With the largest balance the next bomb ball, at 200 * 10,001 = 2,000,200, is affordable,
        // so a locked button can only come from the ball limit. Button 0 below is the control.
        store.SetInt("i_coin", GameManager::kMaxCoins);
        store.SetInt("i_bombBallCount", GameManager::kMaxOwnedBalls);
    }
    GameHarness game(1, dir.path());
    game.Boot();
    GameManager& gm = *GameManager::Instance;
    BallUpgradeButton& bomb = *InGameUIManager::Instance->ballUpBtn[1];
    EXPECT_FALSE(bomb.btn_upgrade->interactable);
    EXPECT_FLOAT_EQ(bomb.cg_btn->alpha, 0.5f);
    EXPECT_TRUE(InGameUIManager::Instance->ballUpBtn[0]->btn_upgrade->interactable);
    // A press that gets through anyway (in the frame of a refresh) takes no coins for no ball.
    bomb.GettBtnThis();
    EXPECT_EQ(gm.i_coin, GameManager::kMaxCoins);
    // Goes around the button to show that the limit is also kept where the ball is added and
    // stored.
    gm.BallGetDataSave(1);
    EXPECT_EQ(gm.i_bombBallCount, GameManager::kMaxOwnedBalls);
    EXPECT_EQ(game.session().prefs().GetInt("i_bombBallCount", 0), GameManager::kMaxOwnedBalls);
}

} // namespace
} // namespace bb::test
