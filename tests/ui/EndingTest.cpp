// The ending screen: scores, the multiplier against the old best, and the two rewards, each paid at
// most once per run, back to the home screen.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/FieldProbe.h"
#include "platform/AnimationPlayer.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/EndingUIManager.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

/// A run that ends with `score` against a stored best of `best`, declined at the game-over popup.
void EndRunWith(GameHarness& game, int32_t best, int32_t score) {
    // The run's own score is replaced after the game over but before the decline, because
    // declining is what makes the ending screen compare the score with the stored best. The half
    // second afterwards lets the game-over popup finish closing.
    PlayToGameOver(game);
    GameManager::Instance->i_bestScore = best;
    InGameUIManager::Instance->i_score = score;
    game.Click("btn_noThanks");
    game.RunSeconds(0.5);
}

// The old best picks a target, and the multiplier is 2 when twice the score is above that target,
// 3 when three times is, 4 when four times is, and otherwise 5. With a best of 49 the target is
// 100, and a score of 34 gives 3 because 102 is above it while 68 is not.
TEST(Ending, TheScreenShowsScoresRewardsAndAMultiplierTakenAgainstTheOldBest) {
    struct Case {
        int32_t best, score, multiplier;
        bool record;
        const char *bestShown, *ad;
    };
    // The ad text is the score times the multiplier, so 60 at 4 shows 240, and thousands carry a
    // separator. A score of 0 does not beat a best of 0, and it still gets 5 because no multiple
    // of it passes the target.
    const Case cases[] = {
        {0, 60, 2, true, "60", "120"},     // target 100
        {200, 60, 5, false, "200", "300"}, // target 500 is not below 240
        {60, 60, 4, false, "60", "240"},   // equal is no record; target 200
        {49, 34, 3, false, "49", "102"},   // target 100: 34 to 50 give 3
        {0, 50, 3, true, "50", "150"},     // target 100 equal to twice the score: not yet 2
        {0, 25, 5, true, "25", "125"},     // equal to four times: still 5
        {80, 100, 4, true, "100", "400"},  // best 80 is in the 300 band; 300 equal to three times
        {179, 1200, 2, true, "1,200", "2,400"}, {0, 0, 5, false, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("best " + std::to_string(c.best) + ", score " + std::to_string(c.score));
        // A fresh game per case keeps the saved best, the coins and the recorded submissions of
        // one case out of the next.
        GameHarness game;
        EndRunWith(game, c.best, c.score);
        const EndingUIManager& ending = *InGameUIManager::Instance->endingUIManager;
        EXPECT_EQ(ending.iMultipleValue, c.multiplier);
        EXPECT_EQ(ending.isBestScore, c.record);
        // On a record this label already shows the new best while the multiplier still rests on
        // the old one. With best 0 and score 60 the target is 100, which gives 2; taken against
        // the new best of 60 it would be 200 and give 4.
        EXPECT_EQ(LabelOf(game, "tmp_bestScoreValue").text(), c.bestShown);
        EXPECT_EQ(LabelOf(game, "tmp_coinGetAdValue").text(), c.ad);
        EXPECT_EQ(LabelOf(game, "tmp_adUPValue").text(),
                  std::string("x").append(std::to_string(c.multiplier)));
        EXPECT_EQ(Visible(game, "go_new"), c.record);
        // Only a score strictly above the old best is stored and submitted, so 60 against 60 sends
        // nothing to the leaderboard.
        const int32_t savedBest = c.record ? c.score : c.best;
        EXPECT_EQ(GameManager::Instance->i_bestScore, savedBest);
        const auto& submitted = game.services().recordingLeaderboard.submissions;
        // This check is fatal because the first submission is read below when there is a record.
        ASSERT_EQ(submitted.size(), c.record ? 1u : 0u);
        if (c.record) {
            EXPECT_EQ(submitted[0].second, c.score);
        }
        EXPECT_TRUE(ending.btn_getCoin->IsInteractable());
        EXPECT_TRUE(ending.btn_getCoinAd->IsInteractable());
    }
}

TEST(Ending, ThePlainRewardPaysTheScoreOnceAndGoesHomeThenAsksForAnInterstitial) {
    GameHarness game;
    EndRunWith(game, 0, 60);
    RecordingAdService& ads = game.services().recordingAds;
    // With an interstitial ready, the counts below depend on the delay alone and not on whether an
    // ad was loaded.
    ads.interstitialReady = true;
    EndingUIManager& ending = *InGameUIManager::Instance->endingUIManager;
    EXPECT_EQ(LabelOf(game, "tmp_coinGetValue").text(), "60");
    game.Click("btn_getCoin");
    // A new game starts with 1 coin, so the reward of 60 makes 61.
    EXPECT_EQ(GameManager::Instance->i_coin, 61);
    EXPECT_EQ(game.engine().prefs().GetInt("i_coin", 0), 61);
    EXPECT_EQ(SoundsPlayed(game, "coincollect"), 1u);
    // One press locks both buttons, so taking either reward also withdraws the other.
    EXPECT_FALSE(ending.btn_getCoin->IsInteractable());
    EXPECT_FALSE(ending.btn_getCoinAd->IsInteractable());
    EXPECT_EQ(InGameUIManager::Instance->animator->currentState(), "EndingHomeUI");
    // Waiting 0.45 s and then 0.1 s puts one check on each side of the 0.5 s delay.
    game.RunSeconds(0.45);
    EXPECT_EQ(ads.CountCalls("ShowInterstitial"), 0u);
    game.RunSeconds(0.1);
    EXPECT_EQ(ads.CountCalls("ShowInterstitial"), 1u) << "shown 0.5 s after the reward";
    EXPECT_TRUE(Visible(game, "btn_playFirst"));
    EXPECT_FALSE(Visible(game, "btn_getCoin"));
    EXPECT_EQ(LabelOf(game, "tmp_coinValue").text(), "61");
    EXPECT_EQ(game.services().recordingLeaderboard.submissions.size(), 1u) << "the record went up once";

    // Home again: the next run starts from the play button with a fresh score and offer.
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
    EXPECT_FALSE(InGameUIManager::Instance->isGameOver);
    EXPECT_TRUE(InGameUIManager::Instance->isFirstGameOver);
    EXPECT_EQ(InGameUIManager::Instance->i_score, 1);
    EXPECT_EQ(GameManager::Instance->i_coin, 61);
}

TEST(Ending, TheAdRewardPaysScoreTimesMultiplierWithoutAnInterstitialAndOnlyOnce) {
    GameHarness game;
    EndRunWith(game, 200, 60);
    RecordingAdService& ads = game.services().recordingAds;
    // The interstitial is ready on purpose: the zero count at the end then shows that this path
    // asks for none.
    ads.interstitialReady = true;
    ads.rewardedReady = true;
    EndingUIManager& ending = *InGameUIManager::Instance->endingUIManager;
    game.Click("btn_getCoinAd");
    EXPECT_EQ(ads.CountCalls("ShowRewardedAd"), 1u);
    EXPECT_EQ(GameManager::Instance->i_coin, 1) << "nothing until the ad pays out";
    // Opening the ad commits to nothing, so the plain reward stays available until the payout.
    EXPECT_TRUE(ending.btn_getCoin->IsInteractable());

    ads.Raise(AdFormat::Rewarded, AdEventKind::ReceivedReward);
    ads.Raise(AdFormat::Rewarded, AdEventKind::Hidden);
    // The payout is awaited over frames, not expected inside Raise. It is 60 times 5, which on top
    // of the 1 coin makes 301.
    ASSERT_TRUE(game.RunUntil([] { return GameManager::Instance->i_coin != 1; }, 1.0));
    EXPECT_EQ(GameManager::Instance->i_coin, 301);
    EXPECT_EQ(InGameUIManager::Instance->animator->currentState(), "EndingHomeUI");
    // A full second is twice the delay after which the plain reward brings its interstitial.
    game.RunSeconds(1.0);
    EXPECT_EQ(ads.CountCalls("ShowInterstitial"), 0u);
    EXPECT_FALSE(Visible(game, "btn_getCoin"));
    EXPECT_FALSE(ending.btn_getCoin->IsInteractable());
    EXPECT_EQ(game.engine().prefs().GetInt("i_coin", 0), 301);
}

TEST(Ending, WithoutAnAdReadyTheFailurePopupOpensOverTheScreenAndBothRewardsStayOffered) {
    GameHarness game;
    EndRunWith(game, 0, 12);
    game.Click("btn_getCoinAd");
    game.RunSeconds(0.3);
    EXPECT_TRUE(Visible(game, "rt_popupAdFail"));
    EXPECT_TRUE(Visible(game, "btn_getCoin"));
    game.Click("btn_adFailClose");
    game.RunSeconds(0.3);
    EXPECT_FALSE(Visible(game, "rt_popupAdFail"));
    // The failed ad used nothing up: the plain reward still pays 12 on top of the 1 coin.
    game.Click("btn_getCoin");
    EXPECT_EQ(GameManager::Instance->i_coin, 13);
}

TEST(Ending, PlayAgainFromTheEndingScreenStartsTheNextRun) {
    GameHarness game;
    EndRunWith(game, 0, 5);
    game.Click("btn_playSecond");
    EXPECT_EQ(InGameUIManager::Instance->animator->currentState(), "EndingHomePlay");
    // The label returns to 0 within the press itself; the score reads 1 only once the new run
    // accepts touches.
    EXPECT_EQ(LabelOf(game, "tmp_scoreValue").text(), "0");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
    EXPECT_EQ(InGameUIManager::Instance->i_score, 1);
    EXPECT_TRUE(InGameUIManager::Instance->isFirstGameOver);
    EXPECT_FALSE(Visible(game, "btn_getCoin"));
}

} // namespace
} // namespace bb::test
