#include "ads/AdsTotalManager.h"

namespace bb {

// First cut: the screens can link against the entry points; the adapter and the routing follow.

void AdsTotalManager::OnEnable() {
    Instance = this;
    Invoke(BB_METHOD(ShowBannerAD), kBannerDelay);
}

void AdsTotalManager::ShowBannerAD() {}
void AdsTotalManager::HideBannerAD() {}
void AdsTotalManager::InterstitialAdShow() {}

bool AdsTotalManager::RewardCall(int _type) {
    iRewardType = _type;
    return false;
}

void AdsTotalManager::RewardAdsResultCallBack(bool _isSuccess) {
    StartCoroutine(RewardAdsResultCallBackCor(_isSuccess));
}

Routine AdsTotalManager::RewardAdsResultCallBackCor(bool _isSuccess) {
    co_await WaitForSeconds(kRewardDelay);
    if (!_isSuccess) co_return;
    RewardAdsResult(_isSuccess);
}

void AdsTotalManager::AnalyticsLogSend() {}
void AdsTotalManager::RewardAdsResult(bool) {}
void AdsTotalManager::EndingCoinGetReward(bool) {}
void AdsTotalManager::OnemoreReward(bool) {}
void AdsTotalManager::GetBallAdsReward(bool) {}
void AdsTotalManager::LogEvent(const char*) {}

} // namespace bb
