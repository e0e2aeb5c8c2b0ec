// The game's one entry point for ads: the banner shortly after start, the interstitial after the
// plain ending reward, and rewarded ads asked for by purpose (RewardType). An earned reward reaches
// the screen that asked for it 0.5 s after the ad service reports it. Sends the analytics events
// around rewarded requests.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class MaxAdManager;

class AdsTotalManager : public Behaviour, public HasInstance<AdsTotalManager> {
public:
    explicit AdsTotalManager(GameObject& owner) : Behaviour(owner) {}

    static constexpr float kBannerDelay = 3.0f;
    static constexpr float kRewardDelay = 0.5f;

    /// The ad adapter; a scene setting. Without one no ad is ever ready.
    MaxAdManager* maxAdManager = nullptr;
    /// Purpose of the latest rewarded request; routed when the reward arrives, not when asked.
    int32_t iRewardType = 0;

    void OnEnable() override;

    void ShowBannerAD();
    void HideBannerAD();
    /// No app-open ad in this game.
    void ShowOpenAD() {}
    void InterstitialAdShow();
    /// Asks for a rewarded ad for purpose _type. True when one was ready and is being shown; false
    /// opens the ad-failure popup.
    bool RewardCall(int _type);
    void RewardAdsResultCallBack(bool _isSuccess);
    /// Waits 0.5 s, then routes a success by the purpose current at that moment.
    Routine RewardAdsResultCallBackCor(bool _isSuccess);

private:
    void AnalyticsLogSend();
    void RewardAdsResult(bool _isSuccess);
    void EndingCoinGetReward(bool _isSuccess);
    void OnemoreReward(bool _isSuccess);
    void GetBallAdsReward(bool _isSuccess);
    void LogEvent(const char* name);
};

} // namespace bb
