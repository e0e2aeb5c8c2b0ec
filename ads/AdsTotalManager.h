// The game's one entry point for ads: the banner shortly after start, the interstitial after the
// plain ending reward, and rewarded ads asked for by purpose (RewardType). An earned reward reaches
// the screen that asked for it 0.5 s after the ad service reports it. Sends the analytics events
// around rewarded requests.
//
// Names on the game side are kept as they stand: the field prefixes (i_, f_, is, tmp_, btn_, ...), the
// handler names (GetBtn..., ...Success, the delayed calls' names) and their spellings, misspellings
// included (BallSelectPopupManaber, RetrunONInvoke, lazerAlllBall). The saved keys, the scene, the
// state dump and the scripts are written against them: do not tidy them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"

namespace bb {

class MaxAdManager;

class AdsTotalManager : public Behaviour, public HasInstance<AdsTotalManager> {
public:
    explicit AdsTotalManager(GameObject& owner) : Behaviour(owner) { sentEvents.reserve(64); }

    static constexpr float kBannerDelay = 3.0f;
    static constexpr float kRewardDelay = 0.5f;

    // The game's analytics events: every one it sends, bare names without parameters.
    static constexpr const char* kEventTryEndingCoinGet = "Reward_Try_EndingCoinGet";
    static constexpr const char* kEventTryOneMore = "Reward_Try_OneMore";
    static constexpr const char* kEventTryGetBall = "Reward_Try_GetBall";
    static constexpr const char* kEventNotLoaded = "RewardAdsCall_NOT_LOADED";
    static constexpr const char* kEventSuccessEndingCoinGet = "Reward_Success_EndingCoinGet";
    static constexpr const char* kEventSuccessOneMore = "Reward_Success_OneMore";
    static constexpr const char* kEventSuccessGetBall = "Reward_Success_GetBall";

    /// The ad adapter; a scene setting. Without one no ad is ever ready.
    MaxAdManager* maxAdManager = nullptr;
    /// Purpose of the latest rewarded request; routed when the reward arrives, not when asked.
    int32_t iRewardType = 0;
    /// The analytics events this scene has sent, in order (for the state dump); the names are the
    /// constants above.
    std::vector<const char*> sentEvents;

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
    /// An earned reward is waiting out its 0.5 s. Meanwhile the screens' reward choices take no press
    /// (drawn dimmed): a choice taken then would drop the payout, or pay for one offer twice.
    bool IsPayoutPending() const { return pendingPayouts_ > 0; }
    /// True when there is a manager and it has a payout pending.
    static bool PayoutPending() { return Instance && Instance->IsPayoutPending(); }

private:
    void AnalyticsLogSend();
    void RewardAdsResult(bool _isSuccess);
    void EndingCoinGetReward(bool _isSuccess);
    void OnemoreReward(bool _isSuccess);
    void GetBallAdsReward(bool _isSuccess);
    void LogEvent(const char* name);
    /// Has the screens that offer rewards hold or free their choices as a payout starts or ends.
    void RewardChoicesSetting();

    int32_t pendingPayouts_ = 0;
};

} // namespace bb
