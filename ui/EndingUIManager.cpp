#include "ui/EndingUIManager.h"

#include <string>

#include "ads/AdsTotalManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/RewardType.h"
#include "platform/AnimationPlayer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/ButtonInput.h"
#include "shell/RunKeeper.h"
#include "shell/SoundManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {

int32_t StoredBest() {
    return GameManager::Expected() ? GameManager::Instance->i_bestScore : 0;
}

void SetLabel(Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetPressable(Button* button, bool on) {
    if (button) button->interactable = on;
}

} // namespace

int32_t EndingUIManager::TargetValueSetting() const {
    const int32_t best = StoredBest();
    if (best < 50) return 100;
    if (best < 80) return 200;
    if (best < 120) return 300;
    if (best < 180) return 400;
    return 500;
}

int32_t EndingUIManager::AdsValue() const {
    // In 64 bits: a score near the top of its range must not wrap round to a small product.
    const int64_t target = TargetValueSetting();
    const int64_t score = i_score;
    if (target < 2 * score) return 2;
    if (target < 3 * score) return 3;
    if (target < 4 * score) return 4;
    return 5;
}

bool EndingUIManager::IsNewRecord() {
    const int32_t best = StoredBest();
    const bool record = i_score > best;
    SetLabel(tmp_bestScoreValue, FormatN0(static_cast<long long>(record ? i_score : best)));
    SetLabel(tmp_adUPValue, FormatTimesPlain(iMultipleValue));
    if (go_new) go_new->SetActive(record);
    if (record && GameManager::Expected()) GameManager::Instance->BestScoreSave(i_score);
    return record;
}

void EndingUIManager::TextSetting(int32_t score) {
    i_score = score;
    SetLabel(tmp_scoreValue, FormatN0(static_cast<long long>(i_score)));
    // Against the best as it was before this run: the new best is saved just after.
    iMultipleValue = AdsValue();
    isBestScore = IsNewRecord();
    SetLabel(tmp_coinGetValue, FormatN0(static_cast<long long>(i_score)));
    SetLabel(tmp_coinGetAdValue, FormatN0(static_cast<long long>(i_score) * iMultipleValue));
    rewardTaken_ = false;
    RewardButtonSetting();
}

void EndingUIManager::RewardButtonSetting() {
    const bool on = !rewardTaken_ && !AdsTotalManager::PayoutPending();
    SetPressable(btn_getCoin, on);
    SetPressable(btn_getCoinAd, on);
}

void EndingUIManager::TakeCoins(int32_t coins) {
    if (rewardTaken_) return;
    rewardTaken_ = true;
    if (SoundManager::Expected()) SoundManager::Instance->PlayEffect("coincollect");
    SetPressable(btn_getCoin, false);
    SetPressable(btn_getCoinAd, false);
    InGameUIManager* hud = InGameUIManager::Expected();
    if (!hud) return;
    // An ad payout comes half a second after the ad; the player may have started the next run
    // from this screen meanwhile. The coins are still theirs, but that run keeps its screen.
    if (hud->animator && !hud->IsRunInPlay()) {
        hud->animator->ResetToDefault();
        hud->animator->Play("EndingHomeUI");
    }
    // The coins and the end of the kept run go together: a kill never pays this ending twice.
    PreferenceBatch batch(engine().prefs());
    hud->CoinValueChange(coins);
    hud->UpgradeButtonSetting();
    if (!hud->IsRunInPlay() && RunKeeper::Instance) RunKeeper::Instance->RunOver();
}

void EndingUIManager::GetBtnCoinGet() {
    // An earned ad reward on its way is this run's reward; the plain one would take its place.
    if (rewardTaken_ || AdsTotalManager::PayoutPending()) return;
    TakeCoins(i_score);
    // The home screen is pressable before the interstitial comes: a run started meanwhile would play
    // under the ad.
    if (buttonInput) buttonInput->HoldPlay();
    Invoke(BB_METHOD(InterstitialCall), 0.5f);
}

void EndingUIManager::CoinGetADSuccess() {
    TakeCoins(GameManager::ClampCoins(static_cast<int64_t>(i_score) * iMultipleValue));
}

void EndingUIManager::GetBtnCoinGetAD() {
    // A second ad while the first one's reward is on its way would pay nothing more.
    if (rewardTaken_ || AdsTotalManager::PayoutPending()) return;
    // The screen stays as it is; the reward arrives through CoinGetADSuccess.
    if (AdsTotalManager::Expected()) AdsTotalManager::Instance->RewardCall(kRewardEndingCoin);
}

void EndingUIManager::InterstitialCall() {
    if (AdsTotalManager::Expected()) AdsTotalManager::Instance->InterstitialAdShow();
    // Shown, the ad covers the screen until it is closed; not ready, nothing comes.
    if (buttonInput) buttonInput->ReleasePlay();
}

} // namespace bb
