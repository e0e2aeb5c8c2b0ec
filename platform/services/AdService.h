// The ad mediation service as the game uses it: a key, initialisation, a banner, and one
// interstitial and one rewarded ad unit that load, report readiness and show.
//
// Events come through subscriptions, per format and kind, and must be delivered on the main thread:
// handlers schedule delayed calls and start routines. A handler may unsubscribe (itself or others)
// while events are being delivered. Subscribers unsubscribe before they go away; the service keeps
// nothing of theirs after that.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Color.h"

namespace bb {

class AdScreen;

enum class AdFormat { Service, Banner, Interstitial, Rewarded };

enum class AdEventKind {
    Initialized, // AdFormat::Service only
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    Hidden,
    RevenuePaid,
    Expanded,
    Collapsed,
    ReceivedReward,
};

enum class BannerPosition { TopCenter, BottomCenter };

/// What an event hands over. Which parts are filled depends on the kind: load failures carry an
/// error instead of the ad information, display failures both, a received reward adds the reward.
struct AdEventArgs {
    AdFormat format = AdFormat::Service;
    AdEventKind kind = AdEventKind::Initialized;
    std::string adUnitId;
    std::string networkName;
    int32_t errorCode = 0;
    std::string errorMessage;
    std::string rewardLabel;
    int32_t rewardAmount = 0;
};

using AdEventHandler = std::function<void(const AdEventArgs&)>;
using AdSubscription = uint32_t;

class AdService {
public:
    virtual ~AdService() = default;

    /// The key is a secret: implementations keep it to themselves and never log it.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize() = 0;

    /// Never 0, so 0 can mean "no subscription".
    virtual AdSubscription Subscribe(AdFormat format, AdEventKind kind, AdEventHandler handler) = 0;
    virtual void Unsubscribe(AdSubscription subscription) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    /// What the scene draws for this service, if it draws anything itself (the local service);
    /// null for services that bring their own screens.
    virtual AdScreen* screen() { return nullptr; }
};

/// No ads: nothing loads, nothing is ever ready, no event comes.
class NullAdService : public AdService {
public:
    void SetSdkKey(const std::string&) override {}
    void Initialize() override {}
    AdSubscription Subscribe(AdFormat, AdEventKind, AdEventHandler) override { return ++last_; }
    void Unsubscribe(AdSubscription) override {}
    void CreateBanner(const std::string&, BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) override { return false; }
    void ShowRewardedAd(const std::string&) override {}

private:
    AdSubscription last_ = 0;
};

} // namespace bb
