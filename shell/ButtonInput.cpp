/*
 * Starts a run from either of the two play buttons: the kept run is ended, the score display and
 * run state are reset, boxes are spawned and the HUD animation plays. A press disables its own
 * button, and a delayed BtnInit enables both again. HoldPlay and ReleasePlay set a flag that both
 * handlers and BtnInit check first, so a hold outlasts that delay.
 */
#include "shell/ButtonInput.h"

#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "platform/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "shell/RunKeeper.h"
#include "shell/SoundManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {
// With no HUD or no animator this does nothing, and the run still starts.
void PlayHud(const char* state) {
    if (InGameUIManager::Expected() && InGameUIManager::Instance->animator) {
        InGameUIManager::Instance->animator->ResetToDefault();
        InGameUIManager::Instance->animator->Play(state);
    }
}
} // namespace

void ButtonInput::GetBtnPlayFirstTime() {
    if (held_) return;
    // A new run: whatever run was kept is over.
    if (RunKeeper::Instance) RunKeeper::Instance->RunOver();
    if (SoundManager::Expected()) SoundManager::Instance->PlayEffect("btn");
    if (InGameUIManager::Expected()) InGameUIManager::Instance->CoinScoreInit();
    if (InGameManager* run = InGameManager::Expected()) {
        // Reset here, not only when the run state came up: balls bought at home since then count
        // from this run, and a run played before leaves no rows, level or won balls behind.
        run->GameInit();
        run->NewBoxSpawn();
    }
    if (btn_playFirst) btn_playFirst->interactable = false;
    PlayHud("FirstStartPlay");
    if (BoxSpawnManager::Expected()) BoxSpawnManager::Instance->iSkipCount = 0;
    if (InGameUIManager::Expected()) InGameUIManager::Instance->isGameOver = false;
    Invoke(BB_METHOD(BtnInit), 0.5f);
}

void ButtonInput::GetBtnPlaySecondTime() {
    if (held_) return;
    if (RunKeeper::Instance) RunKeeper::Instance->RunOver();
    if (SoundManager::Expected()) SoundManager::Instance->PlayEffect("btn");
    if (InGameUIManager::Expected()) InGameUIManager::Instance->CoinScoreInit();
    if (btn_playSecond) btn_playSecond->interactable = false;
    PlayHud("EndingHomePlay");
    if (InGameManager::Expected()) {
        InGameManager::Instance->GameInit();
        InGameManager::Instance->NewBoxSpawn();
    }
    if (BoxSpawnManager::Expected()) BoxSpawnManager::Instance->iSkipCount = 0;
    if (InGameUIManager::Expected()) InGameUIManager::Instance->isGameOver = false;
    Invoke(BB_METHOD(BtnInit), 0.5f);
}

void ButtonInput::BtnInit() {
    // A press at 0 s and a hold at 0.3 s: the call due at 0.5 s stops here, and the buttons stay
    // disabled until ReleasePlay.
    if (held_) return;
    if (btn_playFirst) btn_playFirst->interactable = true;
    if (btn_playSecond) btn_playSecond->interactable = true;
}

void ButtonInput::HoldPlay() {
    held_ = true;
    if (btn_playFirst) btn_playFirst->interactable = false;
    if (btn_playSecond) btn_playSecond->interactable = false;
}

void ButtonInput::ReleasePlay() {
    // Without a hold, a release must not enable a button still waiting out its half second.
    if (!held_) return;
    // Cleared first, because BtnInit returns early while it is set.
    held_ = false;
    BtnInit();
}

} // namespace bb
