// The one class that talks to the ad service: starts it, creates the banner, keeps one
// interstitial and one rewarded ad loaded, retries failed loads with a capped exponential back-off,
// and shows an ad when AdsTotalManager asks. Decides nothing about when ads appear or what a reward
// grants.
//
// Every service event is handled on the main thread (the service promises it). The subscriptions
// are dropped when this object goes away, so a reloaded scene's adapter is the only listener.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/services/AdService.h"

namespace bb {

class MaxAdManager : public Behaviour {
public:
    explicit MaxAdManager(GameObject& owner) : Behaviour(owner) {}

    static constexpr float kRecheckSeconds = 30.0f;
    static constexpr int32_t kMaxBackoffExponent = 6; // 64 s

    // Unit identifiers are scene settings, filled from the service settings.
    std::string bannerAdUnitId;
    std::string adUnitIdInitial;
    int32_t retryAttemptInitial = 0;
    std::string adUnitId;
    int32_t retryAttempt = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    void ShowIsInterstitial();
    /// True when a rewarded ad was ready and has been asked to show; otherwise starts a load.
    bool ShowRewardAd();
    void ShowRewardAdsDebugTest();

    // Targets of delayed calls by name.
    void LoadInterstitial();
    void LoadRewardedAd();

    /// Seconds before the retry after the n-th consecutive load failure: 2^min(6, n).
    static float BackoffSeconds(int32_t n);

private:
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    Routine InitAndLoadInterstitialCor();
    Routine InitAndLoadRewardCor();

    void OnInterstitialLoadedEvent(const AdEventArgs& args);
    void OnInterstitialLoadFailedEvent(const AdEventArgs& args);
    void OnInterstitialDisplayedEvent(const AdEventArgs&) {}
    void OnInterstitialClickedEvent(const AdEventArgs&) {}
    void OnInterstitialHiddenEvent(const AdEventArgs& args);
    void OnInterstitialAdFailedToDisplayEvent(const AdEventArgs& args);

    void OnRewardedAdLoadedEvent(const AdEventArgs& args);
    void OnRewardedAdLoadFailedEvent(const AdEventArgs& args);
    void OnRewardedAdDisplayedEvent(const AdEventArgs&) {}
    void OnRewardedAdClickedEvent(const AdEventArgs&) {}
    void OnRewardedAdRevenuePaidEvent(const AdEventArgs&) {}
    void OnRewardedAdHiddenEvent(const AdEventArgs& args);
    void OnRewardedAdFailedToDisplayEvent(const AdEventArgs& args);
    void OnRewardedAdReceivedRewardEvent(const AdEventArgs& args);

    void OnBannerAdLoadedEvent(const AdEventArgs&) {}
    void OnBannerAdLoadFailedEvent(const AdEventArgs&) {}
    void OnBannerAdClickedEvent(const AdEventArgs&) {}
    void OnBannerAdRevenuePaidEvent(const AdEventArgs&) {}
    void OnBannerAdExpandedEvent(const AdEventArgs&) {}
    void OnBannerAdCollapsedEvent(const AdEventArgs&) {}

    AdService& Ads() const;
    void Listen(AdFormat format, AdEventKind kind, void (MaxAdManager::*handler)(const AdEventArgs&));

    // 1 initialised + 6 banner + 6 interstitial + 8 rewarded.
    std::array<AdSubscription, 21> subscriptions_{};
    size_t subscriptionCount_ = 0;
};

} // namespace bb
