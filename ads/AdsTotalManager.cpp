#include "ads/AdsTotalManager.h"

#include "ads/MaxAdManager.h"
#include "core/RewardType.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

void AdsTotalManager::OnEnable() {
    Instance = this;
    Invoke(BB_METHOD(ShowBannerAD), kBannerDelay);
}

void AdsTotalManager::ShowBannerAD() {
    if (maxAdManager) maxAdManager->ShowBanner();
}

void AdsTotalManager::HideBannerAD() {
    if (maxAdManager) maxAdManager->HideBanner();
}

void AdsTotalManager::InterstitialAdShow() {
    if (maxAdManager) maxAdManager->ShowIsInterstitial();
}

bool AdsTotalManager::RewardCall(int _type) {
    iRewardType = _type;
    AnalyticsLogSend();
    bool ready = maxAdManager && maxAdManager->ShowRewardAd();
    if (!ready) {
        LogEvent(kEventNotLoaded);
        if (InGameUIManager::Expected()) InGameUIManager::Instance->AdFailPopupON();
    }
    return ready;
}

void AdsTotalManager::RewardAdsResultCallBack(bool _isSuccess) {
    StartCoroutine(RewardAdsResultCallBackCor(_isSuccess));
}

Routine AdsTotalManager::RewardAdsResultCallBackCor(bool _isSuccess) {
    if (_isSuccess) {
        pendingPayouts_ += 1;
        RewardChoicesSetting();
    }
    co_await WaitForSeconds(kRewardDelay);
    if (!_isSuccess) co_return;
    pendingPayouts_ -= 1;
    // The purpose is read now: a newer request in the meantime takes the reward.
    RewardAdsResult(_isSuccess);
    RewardChoicesSetting();
}

void AdsTotalManager::RewardChoicesSetting() {
    // Plain: a payout comes on the ad service's time, possibly while a reloaded scene is still starting.
    if (InGameUIManager* hud = InGameUIManager::Instance) {
        hud->GameOverButtonSetting();
        if (hud->endingUIManager) hud->endingUIManager->RewardButtonSetting();
    }
    if (BallSelectPopupManaber::Instance) BallSelectPopupManaber::Instance->RewardButtonSetting();
}

void AdsTotalManager::AnalyticsLogSend() {
    switch (iRewardType) {
    case kRewardEndingCoin:
        LogEvent(kEventTryEndingCoinGet);
        break;
    case kRewardOneMore:
        LogEvent(kEventTryOneMore);
        break;
    case kRewardGetBall:
        LogEvent(kEventTryGetBall);
        break;
    default:
        break;
    }
}

void AdsTotalManager::RewardAdsResult(bool _isSuccess) {
    switch (iRewardType) {
    case kRewardEndingCoin:
        // Logged before the target screen is looked up, so the event is sent even when that screen
        // no longer exists.
        LogEvent(kEventSuccessEndingCoinGet);
        EndingCoinGetReward(_isSuccess);
        break;
    case kRewardOneMore:
        LogEvent(kEventSuccessOneMore);
        OnemoreReward(_isSuccess);
        break;
    case kRewardGetBall:
        LogEvent(kEventSuccessGetBall);
        GetBallAdsReward(_isSuccess);
        break;
    default:
        break;
    }
}

void AdsTotalManager::EndingCoinGetReward(bool) {
    // Plain: a payout comes on the ad service's time, possibly while a reloaded scene is still starting.
    if (!InGameUIManager::Instance || !InGameUIManager::Instance->endingUIManager) return;
    InGameUIManager::Instance->endingUIManager->CoinGetADSuccess();
}

void AdsTotalManager::OnemoreReward(bool) {
    // Plain: a payout comes on the ad service's time, possibly while a reloaded scene is still starting.
    if (!InGameUIManager::Instance) return;
    InGameUIManager::Instance->GameOneMoreAdSuccess();
}

void AdsTotalManager::GetBallAdsReward(bool) {
    // Plain: a payout comes on the ad service's time, possibly while a reloaded scene is still starting.
    if (!BallSelectPopupManaber::Instance) return;
    BallSelectPopupManaber::Instance->GetBallSuccess();
}

void AdsTotalManager::LogEvent(const char* name) {
    // Keeps the pointer, not a copy of the text: name must outlive this object, as the string
    // constants do.
    sentEvents.push_back(name);
    engine().services().analytics->LogEvent(name);
}

} // namespace bb
