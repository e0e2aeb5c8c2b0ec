// An ad service that works on a desktop without any network: loads take a short while and fill or
// not (a setting), a full-screen "ad" runs a countdown before it can be closed, a rewarded one pays
// out when its countdown ends, and the banner is a white strip at the top centre. It raises the
// events a mediation client raises, from Advance, which the scene's view calls on the main thread.
//
// A load asked for while one is running or an ad is ready is folded into it. Showing with nothing
// ready raises display-failed.
#pragma once

#include <string>
#include <vector>

#include "platform/services/AdEventHub.h"
#include "platform/services/AdScreen.h"
#include "platform/services/AdService.h"

namespace bb {

struct LocalAdSettings {
    bool fill = true;
    float loadSeconds = 1.0f;
    float countdownSeconds = 5.0f;
};

class LocalAdService : public AdService, public AdScreen {
public:
    static constexpr int32_t kNoFillCode = 204;

    explicit LocalAdService(LocalAdSettings settings);

    void SetSdkKey(const std::string& key) override { hasKey_ = !key.empty(); }
    void Initialize() override;
    AdSubscription Subscribe(AdFormat format, AdEventKind kind, AdEventHandler handler) override {
        return hub_.Subscribe(format, kind, std::move(handler));
    }
    void Unsubscribe(AdSubscription subscription) override { hub_.Unsubscribe(subscription); }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string&, Color color) override { bannerColor_ = color; }
    void ShowBanner(const std::string&) override { bannerShown_ = true; }
    void HideBanner(const std::string&) override { bannerShown_ = false; }

    void LoadInterstitial(const std::string& adUnitId) override { Load(interstitial_, adUnitId); }
    bool IsInterstitialReady(const std::string&) override { return interstitial_.ready; }
    void ShowInterstitial(const std::string& adUnitId) override { Show(interstitial_, adUnitId); }

    void LoadRewardedAd(const std::string& adUnitId) override { Load(rewarded_, adUnitId); }
    bool IsRewardedAdReady(const std::string&) override { return rewarded_.ready; }
    void ShowRewardedAd(const std::string& adUnitId) override { Show(rewarded_, adUnitId); }

    AdScreen* screen() override { return this; }

    void Advance(float seconds) override;
    /// Only a loaded banner shows: without fill the strip stays away.
    bool bannerVisible() const override { return bannerCreated_ && bannerShown_ && banner_.ready; }
    bool showing() const override { return showing_ != nullptr; }
    AdFormat showingFormat() const override { return showing_ ? showing_->format : AdFormat::Service; }
    float secondsLeft() const override { return showing_ ? countdown_ : 0.0f; }
    void Close() override;
    void Dismiss() override;

    Color bannerColor() const { return bannerColor_; }
    bool hasKey() const { return hasKey_; }
    const LocalAdSettings& settings() const { return settings_; }

private:
    struct Unit {
        explicit Unit(AdFormat f) : format(f) {}
        AdFormat format;
        std::string adUnitId;
        bool loading = false;
        float loadLeft = 0.0f;
        bool ready = false;
    };

    void Load(Unit& unit, const std::string& adUnitId);
    void Show(Unit& unit, const std::string& adUnitId);
    void AdvanceLoad(Unit& unit, float seconds);
    void Queue(AdFormat format, AdEventKind kind, const std::string& adUnitId);
    void Deliver();

    LocalAdSettings settings_;
    AdEventHub hub_;
    Unit banner_{AdFormat::Banner};
    Unit interstitial_{AdFormat::Interstitial};
    Unit rewarded_{AdFormat::Rewarded};
    Unit* showing_ = nullptr;
    float countdown_ = 0.0f;
    bool rewardPaid_ = false;
    bool bannerCreated_ = false;
    bool bannerShown_ = false;
    bool hasKey_ = false;
    Color bannerColor_ = Color::White();
    // Raised on the next Advance, never inside the call that caused them.
    std::vector<AdEventArgs> pending_;
    std::vector<AdEventArgs> delivering_;
};

} // namespace bb
