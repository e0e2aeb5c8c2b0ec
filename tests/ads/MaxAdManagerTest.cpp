// The ad adapter against a scripted ad service, in the real scene: start-up, the load routines,
// the capped back-off, reloads after an ad closes or fails, and the reward hand-over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsTotalManager.h"
#include "ads/MaxAdManager.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

using Calls = std::vector<std::string>;

// Member order matters here: ads is a reference into the services that game owns, so game has to
// be constructed first. The constructor returns a booted scene, so the start-up calls are already
// in the ad log when a test begins.
struct AdapterGame {
    GameHarness game;
    RecordingAdService& ads = game.services().recordingAds;

    AdapterGame() {
        // A key of the documented form, as the settings file would give it.
        game.services().settings.adSdkKey = std::string(86, 'K');
        // The key is set before this call because start-up passes it to SetSdkKey during the boot;
        // set later, it would miss the call.
        game.Boot();
    }

    /// Seconds until the next call of `op`, measured frame by frame; -1 when none came.
    double SecondsUntilNext(const std::string& op, double limit) {
        // The count is taken on entry, so calls already logged are not mistaken for the awaited
        // one.
        size_t before = ads.CountCalls(op);
        int frames = 0;
        bool came = game.RunUntil(
            [&] {
                ++frames;
                return ads.CountCalls(op) > before;
            },
            limit);
        // The first check is not counted as a frame waited: a call seen at check 121 gives 120
        // frame lengths.
        return came ? (frames - 1) * static_cast<double>(GameSession::kFrameSeconds) : -1.0;
    }
    /// Lets both load routines find an ad at their first check, so only the handlers load after.
    void EndRoutines() {
        // Both flags are raised before the 30 s check and 31 s are run to pass it. Lowering them
        // afterwards does not restart the routines, and the cleared log lets a test count from
        // zero.
        ads.interstitialReady = ads.rewardedReady = true;
        game.RunSeconds(31.0);
        ads.interstitialReady = ads.rewardedReady = false;
        ads.ClearCalls();
    }
};

TEST(MaxAdManager, StartUpSetsTheKeyInitialisesCreatesTheBannerAndLoadsBothFormats) {
    AdapterGame g;
    const ServiceSettings& s = g.game.services().settings;
    Calls calls = g.ads.calls();
    // Later calls are cut off. With fewer than six calls, resize pads with empty strings, so the
    // comparison fails cleanly instead of reading past the end.
    calls.resize(6);
    EXPECT_EQ(calls,
              (Calls{"SetSdkKey", "Initialize", "CreateBanner " + s.bannerAdUnitId,
                     "SetBannerBackgroundColor " + s.bannerAdUnitId,
                     "LoadInterstitial " + s.interstitialAdUnitId, "LoadRewardedAd " + s.rewardedAdUnitId}));
    EXPECT_EQ(g.ads.sdkKey, s.adSdkKey);
    EXPECT_TRUE(g.ads.bannerPosition == BannerPosition::TopCenter);
    EXPECT_EQ(g.ads.bannerColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(g.ads.CountCalls("ShowBanner"), 0u) << "the banner waits for AdsTotalManager";

    // The events each format listens to, in the order subscribed.
    std::vector<std::pair<AdFormat, AdEventKind>> got;
    for (const AdEventHub::Entry& e : g.ads.hub.entries())
        got.emplace_back(e.format, e.kind);
    using F = AdFormat;
    using K = AdEventKind;
    // The whole list is compared, so a missing, doubled or reordered subscription fails. The
    // formats differ on purpose: the interstitial has no RevenuePaid entry, while the banner and
    // the rewarded ad do. That makes 1 + 6 + 6 + 8 = 21 entries.
    std::vector<std::pair<AdFormat, AdEventKind>> want = {
        {F::Service, K::Initialized},
        {F::Banner, K::Loaded},
        {F::Banner, K::LoadFailed},
        {F::Banner, K::Clicked},
        {F::Banner, K::RevenuePaid},
        {F::Banner, K::Expanded},
        {F::Banner, K::Collapsed},
        {F::Interstitial, K::Loaded},
        {F::Interstitial, K::LoadFailed},
        {F::Interstitial, K::Displayed},
        {F::Interstitial, K::Clicked},
        {F::Interstitial, K::Hidden},
        {F::Interstitial, K::DisplayFailed},
        {F::Rewarded, K::Loaded},
        {F::Rewarded, K::LoadFailed},
        {F::Rewarded, K::Displayed},
        {F::Rewarded, K::Clicked},
        {F::Rewarded, K::RevenuePaid},
        {F::Rewarded, K::Hidden},
        {F::Rewarded, K::DisplayFailed},
        {F::Rewarded, K::ReceivedReward},
    };
    EXPECT_EQ(got, want);
}

TEST(MaxAdManager, LoadRoutinesPollEveryThirtySecondsUntilAnAdIsReady) {
    AdapterGame g;
    g.ads.ClearCalls();
    // 29 s and then 1.5 s bracket the check at 30 s: nothing may load before it, and one load per
    // format must follow it.
    g.game.RunSeconds(29.0);
    EXPECT_EQ(g.ads.CountCalls("LoadInterstitial") + g.ads.CountCalls("LoadRewardedAd"), 0u);
    g.game.RunSeconds(1.5);
    EXPECT_EQ(g.ads.CountCalls("LoadInterstitial"), 1u);
    EXPECT_EQ(g.ads.CountCalls("LoadRewardedAd"), 1u);
    // Found ready at the next check: the routines end for good, even once the ad is gone.
    g.ads.interstitialReady = g.ads.rewardedReady = true;
    // This takes the clock from 30.5 s to 60.5 s, past the check at 60 s that finds the ads ready.
    g.game.RunSeconds(30.0);
    g.ads.interstitialReady = g.ads.rewardedReady = false;
    g.ads.ClearCalls();
    // A routine still alive would check about four more times in this span, find no ad and log a
    // load.
    g.game.RunSeconds(120.0);
    EXPECT_EQ(g.ads.log.size(), 0u);
}

TEST(MaxAdManager, FailedLoadsBackOffTwoToTheAttemptCappedAtSixtyFourSeconds) {
    struct Format {
        AdFormat format;
        const char* load;
    };
    for (Format f :
         {Format{AdFormat::Interstitial, "LoadInterstitial"}, Format{AdFormat::Rewarded, "LoadRewardedAd"}}) {
        SCOPED_TRACE(f.load);
        // A fresh game per format starts the failure count at zero and keeps one format's pending
        // retries out of the other's log.
        AdapterGame g;
        // Without this, the 30 s polling would load in the middle of the 32 s and 64 s waits and
        // be measured as the retry.
        g.EndRoutines();
        const double frame = GameSession::kFrameSeconds;
        // The nth failure waits 2^n seconds: the first 2, the sixth 64, and the seventh and eighth
        // stay at 64 instead of reaching 128 and 256.
        for (double expected : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0, 64.0}) {
            g.ads.Raise(f.format, AdEventKind::LoadFailed);
            // The limit lies above the longest wait of 64 s. A retry that never comes returns -1,
            // which is far enough from any expected value to fail.
            double waited = g.SecondsUntilNext(f.load, 70.0);
            EXPECT_NEAR(waited, expected, 1.5 * frame) << "retry after a failure";
        }
        // A success in between: the next failure waits 2 s again.
        g.ads.Raise(f.format, AdEventKind::Loaded);
        g.ads.Raise(f.format, AdEventKind::LoadFailed);
        EXPECT_NEAR(g.SecondsUntilNext(f.load, 70.0), 2.0, 1.5 * frame);
    }
}

TEST(MaxAdManager, BackoffSecondsForEveryAttempt) {
    // Attempts of zero or below count as 2^0 = 1 s, and INT32_MAX shows that the cap holds without
    // overflow. Powers of two are exact in a float, so the loop can compare with plain equality.
    const std::vector<std::pair<int32_t, float>> table = {
        {1, 2.0f},  {2, 4.0f},    {3, 8.0f}, {4, 16.0f}, {5, 32.0f},        {6, 64.0f},
        {7, 64.0f}, {100, 64.0f}, {0, 1.0f}, {-3, 1.0f}, {INT32_MAX, 64.0f}};
    for (auto [n, seconds] : table)
        EXPECT_EQ(MaxAdManager::BackoffSeconds(n), seconds) << n;
}

TEST(MaxAdManager, ClosedOrFailedAdsReloadAtOnce) {
    struct Case {
        AdFormat format;
        AdEventKind kind;
        const char* load;
    };
    const std::vector<Case> cases = {
        {AdFormat::Interstitial, AdEventKind::Hidden, "LoadInterstitial"},
        {AdFormat::Interstitial, AdEventKind::DisplayFailed, "LoadInterstitial"},
        {AdFormat::Rewarded, AdEventKind::Hidden, "LoadRewardedAd"},
        {AdFormat::Rewarded, AdEventKind::DisplayFailed, "LoadRewardedAd"},
    };
    AdapterGame g;
    g.EndRoutines();
    for (const Case& c : cases) {
        g.ads.ClearCalls();
        // No frame runs between the event and the checks, so the reload has to be made inside the
        // handler itself, not by a timer.
        g.ads.Raise(c.format, c.kind);
        // The total is checked beside the named call, so a close that also loaded the other format
        // would fail.
        EXPECT_EQ(g.ads.calls().size(), 1u) << c.load;
        EXPECT_EQ(g.ads.CountCalls(c.load), 1u);
    }
    // Events that need nothing do nothing.
    g.ads.ClearCalls();
    for (AdEventKind k : {AdEventKind::Displayed, AdEventKind::Clicked, AdEventKind::RevenuePaid}) {
        g.ads.Raise(AdFormat::Rewarded, k);
        g.ads.Raise(AdFormat::Interstitial, k);
        g.ads.Raise(AdFormat::Banner, k);
    }
    g.ads.Raise(AdFormat::Banner, AdEventKind::LoadFailed);
    // 70 s outlasts the longest back-off of 64 s, so a delayed retry would show up in the log as
    // well.
    g.game.RunSeconds(70.0);
    EXPECT_EQ(g.ads.log.size(), 0u) << "the banner has no retry of its own";
}

TEST(MaxAdManager, ARewardWithoutAdsTotalManagerChangesNothing) {
    AdapterGame g;
    // Instance is shared static state. The pointer is kept so that it can be put back before the
    // game is torn down.
    AdsTotalManager* total = AdsTotalManager::Instance;
    ASSERT_NE(total, nullptr);
    total->iRewardType = 1;
    AdsTotalManager::Instance = nullptr;
    g.ads.Raise(AdFormat::Rewarded, AdEventKind::ReceivedReward);
    // The extra second gives any delayed hand-over time to record an event before the check.
    g.game.RunSeconds(1.0);
    AdsTotalManager::Instance = total;
    EXPECT_TRUE(g.game.services().recordingAnalytics.events.empty());
}

TEST(MaxAdManager, AReloadedSceneLeavesOnlyTheNewAdaptersSubscriptions) {
    AdapterGame g;
    // The hub belongs to the ad service, which outlives the scene. An adapter that did not
    // unsubscribe when its scene went would leave its entries here, and the count would double
    // after the reload.
    size_t perScene = g.ads.hub.entries().size();
    g.game.engine().LoadScene("Game");
    g.game.RunFrames(12);
    EXPECT_EQ(g.ads.hub.entries().size(), perScene);
    // The log has not been cleared since the boot, so the two calls are one from each adapter.
    EXPECT_EQ(g.ads.CountCalls("SetSdkKey"), 2u) << "the new adapter starts the service again";
    // One reload per close, not one per adapter that ever lived.
    g.EndRoutines();
    g.ads.Raise(AdFormat::Rewarded, AdEventKind::Hidden);
    EXPECT_EQ(g.ads.CountCalls("LoadRewardedAd"), 1u);
}

} // namespace
} // namespace bb::test
