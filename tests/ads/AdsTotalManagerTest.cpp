// Rewarded requests, reward routing and the banner, through the real scene with a scripted ad
// service and a recording analytics logger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsTotalManager.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

using Events = std::vector<std::string>;

// A booted game with shortcuts to its recording services. The game member comes first because
// members are initialised in declaration order and the two references bind into it.
struct AdsGame {
    GameHarness game;
    RecordingAdService& ads = game.services().recordingAds;
    RecordingAnalyticsLogger& analytics = game.services().recordingAnalytics;

    AdsGame() { game.Boot(); }

    AdsTotalManager& total() { return *AdsTotalManager::Instance; }
    // A popup that is not set counts as closed, and one that is active itself but sits under an
    // inactive parent does too.
    bool AdFailPopupOpen() {
        RectTransform* popup = InGameUIManager::Instance->rt_popupAdFail;
        return popup && popup->gameObject().activeInHierarchy();
    }
    /// The service reports an earned reward for the ad on screen.
    void EarnReward() { ads.Raise(AdFormat::Rewarded, AdEventKind::ReceivedReward); }
    /// A visible grant for purpose 0: the ending pays score × multiplier.
    void ArmEnding(int32_t score, int32_t multiple) {
        EndingUIManager* ending = InGameUIManager::Instance->endingUIManager;
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // nothing armed.
        ASSERT_NE(ending, nullptr);
        ending->TextSetting(score); // arms the run's ending reward
        ending->iMultipleValue = multiple;
    }
};

// The checks at 2.9 s and 3.1 s bracket the three-second delay. The further ten seconds show that
// the request is made once, not repeated, and that the banner is not hidden again.
TEST(AdsTotalManager, BannerIsRequestedThreeSecondsAfterActivationNotAtOnce) {
    GameHarness game;
    game.session().Start();
    RecordingAdService& ads = game.services().recordingAds;
    game.RunSeconds(2.9);
    EXPECT_EQ(ads.CountCalls("ShowBanner"), 0u);
    game.RunSeconds(0.2);
    ASSERT_EQ(ads.CountCalls("ShowBanner"), 1u);
    EXPECT_EQ(ads.calls().back(), "ShowBanner " + game.services().settings.bannerAdUnitId);
    game.RunSeconds(10.0);
    EXPECT_EQ(ads.CountCalls("ShowBanner"), 1u);
    EXPECT_EQ(ads.CountCalls("HideBanner"), 0u);
}

// Each case runs in a fresh game, so events and calls cannot leak from one row into the next. The
// expected events are compared as a whole list, which checks their order and also that nothing
// extra was sent.
TEST(AdsTotalManager, RewardCallSendsTheTryEventAndShowsOrFails) {
    struct Case {
        int type;
        bool ready;
        Events events;
    };
    const std::vector<Case> cases = {
        {0, true, {"Reward_Try_EndingCoinGet"}},
        {1, true, {"Reward_Try_OneMore"}},
        {2, true, {"Reward_Try_GetBall"}},
        {0, false, {"Reward_Try_EndingCoinGet", "RewardAdsCall_NOT_LOADED"}},
        {1, false, {"Reward_Try_OneMore", "RewardAdsCall_NOT_LOADED"}},
        {2, false, {"Reward_Try_GetBall", "RewardAdsCall_NOT_LOADED"}},
        // An unknown purpose sends no try event, but a missing ad is still reported.
        {7, false, {"RewardAdsCall_NOT_LOADED"}},
        {-1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.ready ? ", ready" : ", not ready"));
        AdsGame g;
        g.ads.rewardedReady = c.ready;
        // Drops the calls made during start-up, so the counts below belong to RewardCall alone.
        g.ads.ClearCalls();
        EXPECT_EQ(g.total().RewardCall(c.type), c.ready);
        EXPECT_EQ(g.analytics.events, c.events);
        // The purpose is stored even when it is unknown or no ad is ready.
        EXPECT_EQ(g.total().iRewardType, c.type);
        EXPECT_EQ(g.ads.CountCalls("ShowRewardedAd"), c.ready ? 1u : 0u);
        // No ad: a load for the next try, and the failure popup.
        EXPECT_EQ(g.ads.CountCalls("LoadRewardedAd"), c.ready ? 0u : 1u);
        g.game.RunFrames(1);
        EXPECT_EQ(g.AdFailPopupOpen(), !c.ready);
    }
}

// Checks at 0.45 s and 0.55 s bracket the half-second wait. With a score of 10 and a multiplier of
// 3 the grant is 30 coins, and the success event must come with the coins, not with the service's
// report.
TEST(AdsTotalManager, RewardIsGrantedHalfASecondAfterTheServiceReportsIt) {
    AdsGame g;
    g.ArmEnding(10, 3);
    int32_t coins = GameManager::Instance->i_coin;
    g.ads.rewardedReady = true;
    ASSERT_TRUE(g.total().RewardCall(0));
    g.EarnReward();
    g.game.RunSeconds(0.45);
    EXPECT_EQ(GameManager::Instance->i_coin, coins);
    EXPECT_EQ(g.analytics.events, (Events{"Reward_Try_EndingCoinGet"}));
    g.game.RunSeconds(0.1);
    EXPECT_EQ(GameManager::Instance->i_coin, coins + 30);
    EXPECT_EQ(g.analytics.events, (Events{"Reward_Try_EndingCoinGet", "Reward_Success_EndingCoinGet"}));
    // Closing the ad afterwards changes nothing here; the adapter reloads.
    g.ads.Raise(AdFormat::Rewarded, AdEventKind::Hidden);
    g.game.RunSeconds(1.0);
    EXPECT_EQ(GameManager::Instance->i_coin, coins + 30);
    EXPECT_EQ(g.analytics.events.size(), 2u);
}

// The purpose is read when the wait ends, not when the reward is reported. The reward arrives at 0
// s for purpose 0, the request at 0.2 s changes the purpose to 1, and by 0.6 s the wait is over,
// so the revive is granted and the 30 ending coins are not.
TEST(AdsTotalManager, ANewerRequestBeforeTheWaitEndsTakesTheReward) {
    AdsGame g;
    g.ArmEnding(10, 3);
    int32_t coins = GameManager::Instance->i_coin;
    // Set by hand so that the revive has something to clear; the last check reads this flag.
    InGameUIManager::Instance->isGameOver = true;
    g.ads.rewardedReady = true;
    ASSERT_TRUE(g.total().RewardCall(0));
    g.EarnReward();
    g.game.RunSeconds(0.2);
    g.ads.rewardedReady = true;
    ASSERT_TRUE(g.total().RewardCall(1));
    g.game.RunSeconds(0.4);
    EXPECT_EQ(g.analytics.events,
              (Events{"Reward_Try_EndingCoinGet", "Reward_Try_OneMore", "Reward_Success_OneMore"}));
    EXPECT_EQ(GameManager::Instance->i_coin, coins) << "the ending coins went out for a revive ad";
    EXPECT_FALSE(InGameUIManager::Instance->isGameOver) << "the revive was not granted";
}

// The second reward arrives 0.1 s after the first, while the first is still waiting, and must
// neither replace nor cancel it. Both waits are over by 0.7 s: two success events, but 5 × 2 = 10
// coins only once, since the first payment uses up the armed ending.
TEST(AdsTotalManager, TwoRewardsCloseTogetherAreBothRoutedAndTheEndingPaysOnce) {
    AdsGame g;
    g.ArmEnding(5, 2);
    int32_t coins = GameManager::Instance->i_coin;
    g.ads.rewardedReady = true;
    ASSERT_TRUE(g.total().RewardCall(0));
    g.EarnReward();
    g.game.RunSeconds(0.1);
    g.EarnReward();
    g.game.RunSeconds(0.6);
    EXPECT_EQ(g.analytics.events, (Events{"Reward_Try_EndingCoinGet", "Reward_Success_EndingCoinGet",
                                          "Reward_Success_EndingCoinGet"}));
    EXPECT_EQ(GameManager::Instance->i_coin, coins + 10) << "a run pays its ending coins once";
}

// The ending is armed before its manager is taken away, so the missing target is what stops the 30
// coins. The success event does not depend on the grant.
TEST(AdsTotalManager, MissingTargetStillSendsTheSuccessEventAndGrantsNothing) {
    AdsGame g;
    g.ArmEnding(10, 3);
    int32_t coins = GameManager::Instance->i_coin;
    InGameUIManager::Instance->endingUIManager = nullptr;
    g.ads.rewardedReady = true;
    ASSERT_TRUE(g.total().RewardCall(0));
    g.EarnReward();
    g.game.RunSeconds(0.6);
    EXPECT_EQ(g.analytics.events, (Events{"Reward_Try_EndingCoinGet", "Reward_Success_EndingCoinGet"}));
    EXPECT_EQ(GameManager::Instance->i_coin, coins);
}

// A valid purpose and an armed ending are in place, so the false argument is the only thing left
// that can hold back the event and the coins.
TEST(AdsTotalManager, ResultRoutineWithoutSuccessDoesNothing) {
    AdsGame g;
    g.ArmEnding(10, 3);
    int32_t coins = GameManager::Instance->i_coin;
    g.total().iRewardType = 0;
    g.total().RewardAdsResultCallBack(false);
    g.game.RunSeconds(1.0);
    EXPECT_TRUE(g.analytics.events.empty());
    EXPECT_EQ(GameManager::Instance->i_coin, coins);
}

// The first call finds no ad ready and only loads one; it does not show it later by itself. The
// second, with an ad ready, shows it.
TEST(AdsTotalManager, InterstitialShowsWhenReadyOtherwiseLoadsAndSendsNoEvent) {
    AdsGame g;
    const std::string unit = g.game.services().settings.interstitialAdUnitId;
    g.ads.ClearCalls();
    g.total().InterstitialAdShow();
    EXPECT_EQ(g.ads.calls(), (Events{"LoadInterstitial " + unit}));
    g.ads.interstitialReady = true;
    g.total().InterstitialAdShow();
    EXPECT_EQ(g.ads.calls().back(), "ShowInterstitial " + unit);
    g.total().ShowOpenAD();
    // Still the two interstitial calls: ShowOpenAD asks nothing of the service.
    EXPECT_EQ(g.ads.log.size(), 2u);
    EXPECT_TRUE(g.analytics.events.empty());
}

// The recording logger keeps the check's callback instead of answering, so the test can deliver
// each status itself and see that nothing is logged as ready before that.
TEST(AnalyticsManager, StartUpCheckWritesOneLineEitherWay) {
    for (AnalyticsStatus status : {AnalyticsStatus::Available, AnalyticsStatus::UnavailableMissing}) {
        AdsGame g;
        ASSERT_EQ(g.analytics.checks.size(), 1u) << "one check, at start-up";
        EXPECT_FALSE(g.game.log().Contains("Analytics ready"));
        g.analytics.checks[0](status);
        bool ok = status == AnalyticsStatus::Available;
        EXPECT_EQ(g.game.log().Count("Analytics ready"), ok ? 1u : 0u);
        EXPECT_EQ(g.game.log().Count("Analytics unavailable"), ok ? 0u : 1u);
        // Events go out whatever the check said.
        g.total().RewardCall(1);
        EXPECT_EQ(g.analytics.events.front(), "Reward_Try_OneMore");
    }
}

// The callback is copied out first, so the test still holds it once the scene that started the
// check has been replaced. Calling it then must not touch the old scene's objects, yet its line is
// still written.
TEST(AnalyticsManager, ACheckThatFinishesAfterTheSceneIsGoneIsHarmless) {
    AdsGame g;
    ASSERT_EQ(g.analytics.checks.size(), 1u);
    auto late = g.analytics.checks[0];
    g.game.engine().LoadScene("Game");
    g.game.RunFrames(12);
    late(AnalyticsStatus::Available);
    EXPECT_EQ(g.game.log().Count("Analytics ready"), 1u);
}

} // namespace
} // namespace bb::test
