/*
 * Turns the ad service's events into a steady supply of ads. Awake starts the service, and two
 * coroutines make the first interstitial and rewarded loads, then ask again every 30 s until an ad
 * is ready. From then on the event handlers keep the supply going: an ad that closes or fails to
 * display asks for the next, and a failed load schedules a retry whose delay grows with that
 * format's own failure counter. An earned reward leaves this class as a coroutine started on
 * AdsTotalManager. All subscriptions share one fixed array, which OnDestroy releases.
 */
#include "ads/MaxAdManager.h"

#include <algorithm>
#include <limits>

#include "ads/AdsTotalManager.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"

namespace bb {

AdService& MaxAdManager::Ads() const {
    return *engine().services().ads;
}

void MaxAdManager::Listen(AdFormat format, AdEventKind kind,
                          void (MaxAdManager::*handler)(const AdEventArgs&)) {
    // A full array ignores the request, so its size must match the subscriptions made: the one
    // Awake stores directly plus the 20 made here. Another event needs a larger array, or its
    // handler is never called.
    if (subscriptionCount_ == subscriptions_.size()) return;
    // Safe to capture this: OnDestroy drops every subscription before the object is freed. The
    // service may call from outside a frame: the handler runs as part of this game.
    subscriptions_[subscriptionCount_++] =
        Ads().Subscribe(format, kind, [this, handler](const AdEventArgs& args) {
            EngineScope running(engine());
            (this->*handler)(args);
        });
}

void MaxAdManager::Awake() {
    AdService& ads = Ads();
    // The outcome of initialisation is not examined, and nothing waits for it.
    subscriptions_[subscriptionCount_++] =
        ads.Subscribe(AdFormat::Service, AdEventKind::Initialized, [](const AdEventArgs&) {});
    // The key goes in before Initialize, so the service has it when it starts.
    ads.SetSdkKey(engine().services().settings.adSdkKey);
    ads.Initialize();
    InitializeBannerAds();
    StartCoroutine(InitAndLoadInterstitialCor());
    StartCoroutine(InitAndLoadRewardCor());
}

void MaxAdManager::OnDestroy() {
    AdService& ads = Ads();
    // Only the first subscriptionCount_ entries were filled. Zeroing the count afterwards leaves
    // nothing for a second call to drop.
    for (size_t i = 0; i < subscriptionCount_; ++i)
        ads.Unsubscribe(subscriptions_[i]);
    subscriptionCount_ = 0;
}

// Prepares the banner but does not ask for it to be shown: AdsTotalManager does that 3 s after it
// is enabled.
void MaxAdManager::InitializeBannerAds() {
    AdService& ads = Ads();
    ads.CreateBanner(bannerAdUnitId, BannerPosition::TopCenter);
    ads.SetBannerBackgroundColor(bannerAdUnitId, Color{1.0f, 1.0f, 1.0f, 1.0f});
    Listen(AdFormat::Banner, AdEventKind::Loaded, &MaxAdManager::OnBannerAdLoadedEvent);
    Listen(AdFormat::Banner, AdEventKind::LoadFailed, &MaxAdManager::OnBannerAdLoadFailedEvent);
    Listen(AdFormat::Banner, AdEventKind::Clicked, &MaxAdManager::OnBannerAdClickedEvent);
    Listen(AdFormat::Banner, AdEventKind::RevenuePaid, &MaxAdManager::OnBannerAdRevenuePaidEvent);
    Listen(AdFormat::Banner, AdEventKind::Expanded, &MaxAdManager::OnBannerAdExpandedEvent);
    Listen(AdFormat::Banner, AdEventKind::Collapsed, &MaxAdManager::OnBannerAdCollapsedEvent);
}

void MaxAdManager::InitializeInterstitialAds() {
    Listen(AdFormat::Interstitial, AdEventKind::Loaded, &MaxAdManager::OnInterstitialLoadedEvent);
    Listen(AdFormat::Interstitial, AdEventKind::LoadFailed, &MaxAdManager::OnInterstitialLoadFailedEvent);
    Listen(AdFormat::Interstitial, AdEventKind::Displayed, &MaxAdManager::OnInterstitialDisplayedEvent);
    Listen(AdFormat::Interstitial, AdEventKind::Clicked, &MaxAdManager::OnInterstitialClickedEvent);
    Listen(AdFormat::Interstitial, AdEventKind::Hidden, &MaxAdManager::OnInterstitialHiddenEvent);
    Listen(AdFormat::Interstitial, AdEventKind::DisplayFailed,
           &MaxAdManager::OnInterstitialAdFailedToDisplayEvent);
    // Comes after the subscriptions, so the outcome of this first load finds its handlers
    // listening.
    LoadInterstitial();
}

void MaxAdManager::InitializeRewardedAds() {
    Listen(AdFormat::Rewarded, AdEventKind::Loaded, &MaxAdManager::OnRewardedAdLoadedEvent);
    Listen(AdFormat::Rewarded, AdEventKind::LoadFailed, &MaxAdManager::OnRewardedAdLoadFailedEvent);
    Listen(AdFormat::Rewarded, AdEventKind::Displayed, &MaxAdManager::OnRewardedAdDisplayedEvent);
    Listen(AdFormat::Rewarded, AdEventKind::Clicked, &MaxAdManager::OnRewardedAdClickedEvent);
    Listen(AdFormat::Rewarded, AdEventKind::RevenuePaid, &MaxAdManager::OnRewardedAdRevenuePaidEvent);
    Listen(AdFormat::Rewarded, AdEventKind::Hidden, &MaxAdManager::OnRewardedAdHiddenEvent);
    Listen(AdFormat::Rewarded, AdEventKind::DisplayFailed, &MaxAdManager::OnRewardedAdFailedToDisplayEvent);
    Listen(AdFormat::Rewarded, AdEventKind::ReceivedReward, &MaxAdManager::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

// Counting from its start, checks fall at 30 s, 60 s and so on. An ad ready from 20 s on ends it
// at the first check; one ready only from 40 s gets a second load request at 30 s and ends it at
// 60 s.
Routine MaxAdManager::InitAndLoadInterstitialCor() {
    InitializeInterstitialAds();
    co_await WaitForSeconds(kRecheckSeconds);
    // Ends at the first check that finds an ad; later loads come from the handlers and back-off.
    while (!Ads().IsInterstitialReady(adUnitIdInitial)) {
        LoadInterstitial();
        co_await WaitForSeconds(kRecheckSeconds);
    }
}

// The same pattern in a coroutine of its own, so a wait for one format does not hold up the other.
Routine MaxAdManager::InitAndLoadRewardCor() {
    InitializeRewardedAds();
    co_await WaitForSeconds(kRecheckSeconds);
    while (!Ads().IsRewardedAdReady(adUnitId)) {
        LoadRewardedAd();
        co_await WaitForSeconds(kRecheckSeconds);
    }
}

void MaxAdManager::ShowBanner() {
    Ads().ShowBanner(bannerAdUnitId);
}

void MaxAdManager::HideBanner() {
    Ads().HideBanner(bannerAdUnitId);
}

// An ad that is not ready is not shown late: the call only starts a load for a later request.
void MaxAdManager::ShowIsInterstitial() {
    if (Ads().IsInterstitialReady(adUnitIdInitial))
        Ads().ShowInterstitial(adUnitIdInitial);
    else
        LoadInterstitial();
}

// The result tells only whether a show was requested; the reward itself comes later, through
// OnRewardedAdReceivedRewardEvent. On false, AdsTotalManager::RewardCall logs the miss and the
// load started here serves a later press.
bool MaxAdManager::ShowRewardAd() {
    if (Ads().IsRewardedAdReady(adUnitId)) {
        Ads().ShowRewardedAd(adUnitId);
        return true;
    }
    LoadRewardedAd();
    return false;
}

void MaxAdManager::ShowRewardAdsDebugTest() {
    ShowRewardAd();
}

void MaxAdManager::LoadInterstitial() {
    Ads().LoadInterstitial(adUnitIdInitial);
}

void MaxAdManager::LoadRewardedAd() {
    Ads().LoadRewardedAd(adUnitId);
}

// For example, n = 1 gives 2 s, 3 gives 8 s, and 6 or more gives 64 s. The clamp also keeps the
// shift in range: zero or a negative n gives 1 s.
float MaxAdManager::BackoffSeconds(int32_t n) {
    int32_t exponent = std::clamp(n, 0, kMaxBackoffExponent);
    return static_cast<float>(1 << exponent);
}

namespace {
// Consecutive failures have no limit; the count stops at the top instead of wrapping.
void CountFailure(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}
} // namespace

void MaxAdManager::OnInterstitialLoadedEvent(const AdEventArgs&) {
    retryAttemptInitial = 0;
}

void MaxAdManager::OnInterstitialLoadFailedEvent(const AdEventArgs&) {
    // Counted before the delay is worked out, so the first failure after a success waits 2 s, not
    // 1 s.
    CountFailure(retryAttemptInitial);
    Invoke(BB_METHOD(LoadInterstitial), BackoffSeconds(retryAttemptInitial));
}

void MaxAdManager::OnInterstitialHiddenEvent(const AdEventArgs&) {
    LoadInterstitial();
}

// The failure counter stays as it is: it counts failed loads, and this request goes out without a
// delay.
void MaxAdManager::OnInterstitialAdFailedToDisplayEvent(const AdEventArgs&) {
    LoadInterstitial();
}

void MaxAdManager::OnRewardedAdLoadedEvent(const AdEventArgs&) {
    retryAttempt = 0;
}

void MaxAdManager::OnRewardedAdLoadFailedEvent(const AdEventArgs&) {
    CountFailure(retryAttempt);
    Invoke(BB_METHOD(LoadRewardedAd), BackoffSeconds(retryAttempt));
}

// Closing the ad only asks for the next one. The payout hangs on the received-reward event alone.
void MaxAdManager::OnRewardedAdHiddenEvent(const AdEventArgs&) {
    LoadRewardedAd();
}

void MaxAdManager::OnRewardedAdFailedToDisplayEvent(const AdEventArgs&) {
    LoadRewardedAd();
}

void MaxAdManager::OnRewardedAdReceivedRewardEvent(const AdEventArgs&) {
    // The reward's label and amount are not used: the purpose is AdsTotalManager's to know.
    // Plain: the service raises its events on its own time, the scene's managers may be coming or going.
    AdsTotalManager* total = AdsTotalManager::Instance;
    // Started on total, so the routine is AdsTotalManager's and not this adapter's. Passing true
    // marks a payout as pending until its delay has passed.
    if (total) total->StartCoroutine(total->RewardAdsResultCallBackCor(true));
}

} // namespace bb
