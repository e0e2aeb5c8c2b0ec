#include "ui/InGameUIManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsTotalManager.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "core/NumberFormat.h"
#include "core/RewardType.h"
#include "field/BoxSpawnManager.h"
#include "platform/AnimationPlayer.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/BallUpgradeButton.h"
#include "ui/EndingUIManager.h"
#include "ui/PopupAskGetBall.h"

namespace bb {

void InGameUIManager::OnEnable() {
    Instance = this;
    UpgradeButtonSetting();
    Invoke(BB_METHOD(IntroSoundON), 0.5f);
    CoinSetting();
    isGameOver = false;
}

void InGameUIManager::IntroSoundON() {
    PlaySound("loadopen");
}

void InGameUIManager::CoinSetting() {
    if (tmp_coinValue && GameManager::Expected())
        tmp_coinValue->SetText(FormatN0(static_cast<long long>(GameManager::Instance->i_coin)));
}

void InGameUIManager::CoinValueChange(int value) {
    GameManager* gm = GameManager::Expected();
    if (!gm) return;
    const int32_t prev = gm->i_coin;
    // The sum in 64 bits, held to a balance's range: a reward at the top of it stops there.
    const int32_t now = GameManager::ClampCoins(static_cast<int64_t>(prev) + value);
    gm->i_coin = now;
    gm->CoinDataSave();
    // What the balance gates goes with it: a spend elsewhere (the offer prompt) must not leave an
    // upgrade pressable at a price the coins no longer cover.
    UpgradeButtonSetting();
    if (BallSelectPopupManaber::Expected() && BallSelectPopupManaber::Instance->popupAsk)
        BallSelectPopupManaber::Instance->popupAsk->CoinButtonSetting();
    // A change during a count-up replaces it, so two routines never write the label.
    if (coinCounting_) {
        StopCoroutine(coinRoutine_);
        coinCounting_ = false;
    }
    if (now > prev) {
        coinRoutine_ = StartCoroutine(CoinAddUpdateAnim(prev, now));
    } else {
        CoinUseUpdateAnim(now);
    }
}

void InGameUIManager::CoinLabelPulse() {
    if (!tmp_coinValue) return;
    Transform& label = tmp_coinValue->transform();
    Tweens().Kill(&label);
    label.SetLocalScale(Vec3{1.1f, 1.1f, 1.1f});
    Tweens().Scale(label, 1.0f, 0.6f).SetDelay(0.1f);
}

void InGameUIManager::CoinUseUpdateAnim(int32_t nowCoin) {
    if (tmp_coinValue) tmp_coinValue->SetText(FormatN0(static_cast<long long>(nowCoin)));
    CoinLabelPulse();
}

Routine InGameUIManager::CoinAddUpdateAnim(int32_t prevCValue, int32_t nowCoin) {
    coinCounting_ = true;
    float t = 0.0f;
    CoinLabelPulse();
    for (;;) {
        t += Time().deltaTime * 5.0f;
        const double shown = static_cast<double>(prevCValue) +
                             static_cast<double>(nowCoin - prevCValue) * std::clamp(t, 0.0f, 1.0f);
        if (tmp_coinValue) tmp_coinValue->SetText(FormatN0(shown));
        if (shown >= static_cast<double>(nowCoin)) break;
        co_await WaitOneFrame();
    }
    coinCounting_ = false;
}

void InGameUIManager::CoinScoreInit() {
    i_score = 0;
    if (tmp_scoreValue) tmp_scoreValue->SetText("0");
    isFirstGameOver = true;
    runEnded_ = false;
    runStarted_ = true;
    CoinSetting();
}

void InGameUIManager::ScoreValueChange() {
    i_score += 1;
    if (!tmp_scoreValue) return;
    Transform& label = tmp_scoreValue->transform();
    Tweens().Kill(&label);
    tmp_scoreValue->SetText(FormatN0(static_cast<long long>(i_score)));
    label.SetLocalScale(Vec3{1.1f, 1.1f, 1.1f});
    Tweens().Scale(label, 1.0f, 0.15f);
}

void InGameUIManager::GameOverON() {
    if (isFirstGameOver) {
        isFirstGameOver = false;
        isGameOver = true;
        GameOverEndAnimON();
        return;
    }
    isGameOver = true;
    JustEND();
}

void InGameUIManager::GameOverEndAnimON() {
    PlaySound("Dead");
    gameOverPopup_.Open(Tweens(), img_fade_gameover, Popup::Card(rt_popup_gameover));
}

void InGameUIManager::GameOverButtonSetting() {
    const bool on = !AdsTotalManager::PayoutPending();
    if (btn_gameOverOnemoreAd) btn_gameOverOnemoreAd->interactable = on;
    if (btn_noThanks) btn_noThanks->interactable = on;
}

void InGameUIManager::GetBtnGameOverOnemoreAd() {
    if (AdsTotalManager::PayoutPending()) return;
    // Nothing else here: the revive waits for the ad to pay out (GameOneMoreAdSuccess), and an ad
    // that is not ready opens the ad-failure popup over this one.
    if (AdsTotalManager::Expected()) AdsTotalManager::Instance->RewardCall(kRewardOneMore);
}

void InGameUIManager::GameOneMoreAdSuccess() {
    // A payout that arrives twice, or after the run was declined, would revive a run in play or one
    // already over.
    if (!isGameOver || runEnded_) return;
    isGameOver = false;
    GameoverClose();
    if (BoxSpawnManager::Expected()) BoxSpawnManager::Instance->RemoveLines();
    if (InGameManager::Expected()) InGameManager::Instance->TouchPadONOFF(true);
}

void InGameUIManager::GetBtnNoThanks() {
    // The popup stays pressable while it closes; a second press must not end the run again.
    if (runEnded_ || AdsTotalManager::PayoutPending()) return;
    PlaySound("Ending");
    GameoverClose();
    JustEND();
}

void InGameUIManager::GameoverClose() {
    gameOverPopup_.Close(Tweens(), img_fade_gameover, Popup::Card(rt_popup_gameover));
}

void InGameUIManager::JustEND() {
    runEnded_ = true;
    BallSelectPopupManaber* selection = BallSelectPopupManaber::Expected();
    if (selection && selection->isOpened) selection->CloseAnim();
    if (Expected()) Instance->EndingON();
}

void InGameUIManager::EndingON() {
    if (BoxSpawnManager::Expected()) BoxSpawnManager::Instance->RemoveAll();
    if (endingUIManager) endingUIManager->TextSetting(i_score);
    if (animator) {
        animator->ResetToDefault();
        animator->Play("Ending");
    }
}

void InGameUIManager::AdFailPopupON() {
    adFailPopup_.Open(Tweens(), img_fade_adfail, Popup::Card(rt_popupAdFail));
}

void InGameUIManager::GetBtnAdFailPopupClose() {
    adFailPopup_.Close(Tweens(), img_fade_adfail, Popup::Card(rt_popupAdFail));
}

void InGameUIManager::UpgradeButtonSetting() {
    for (size_t i = 0; i < ballUpBtn.size(); ++i) {
        if (ballUpBtn[i]) ballUpBtn[i]->SettingStart(static_cast<int>(i));
    }
}

void InGameUIManager::ReturnButtonON(bool on) {
    if (btn_return) btn_return->interactable = on;
}

void InGameUIManager::GetBtnReturn() {
    ReturnButtonON(false);
    if (BallShootingManager::Expected()) BallShootingManager::Instance->BallReturn();
}

} // namespace bb
