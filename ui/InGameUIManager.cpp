#include "ui/InGameUIManager.h"

#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "field/BoxSpawnManager.h"
#include "platform/AnimationPlayer.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"

namespace bb {

void InGameUIManager::OnEnable() {
    Instance = this;
    Invoke(BB_METHOD(IntroSoundON), 0.5f);
    CoinSetting();
    isGameOver = false;
}

void InGameUIManager::IntroSoundON() {
    if (SoundManager::Instance) SoundManager::Instance->PlayEffect("loadopen");
}

void InGameUIManager::CoinSetting() {
    if (tmp_coinValue && GameManager::Instance)
        tmp_coinValue->SetText(FormatN0(static_cast<long long>(GameManager::Instance->i_coin)));
}

void InGameUIManager::CoinScoreInit() {
    i_score = 0;
    if (tmp_scoreValue) tmp_scoreValue->SetText("0");
    isFirstGameOver = true;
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
        return;
    }
    isGameOver = true;
    JustEND();
}

void InGameUIManager::JustEND() {
    // TODO(reward screen): close an open ball selection popup here once it can close itself.
    if (Instance) Instance->EndingON();
}

void InGameUIManager::EndingON() {
    if (BoxSpawnManager::Instance) BoxSpawnManager::Instance->RemoveAll();
    if (animator) {
        animator->ResetToDefault();
        animator->Play("Ending");
    }
}

void InGameUIManager::ReturnButtonON(bool on) {
    if (btn_return) btn_return->interactable = on;
}

void InGameUIManager::GetBtnReturn() {
    ReturnButtonON(false);
    if (BallShootingManager::Instance) BallShootingManager::Instance->BallReturn();
}

} // namespace bb
