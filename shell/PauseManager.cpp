#include "shell/PauseManager.h"

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "platform/Engine.h"
#include "shell/RunKeeper.h"
#include "shell/SoundManager.h"
#include "shooting/TouchPanel.h"

namespace bb {

void PauseManager::Awake() {
    Instance = this;
}

void PauseManager::OnDestroy() {
    if (isPaused_) engine().SetPaused(false);
    isPaused_ = false;
}

void PauseManager::Pause() {
    if (isPaused_) return;
    isPaused_ = true;
    // A drag in progress is let go without a shot: its release comes while the game stands still,
    // or over the pause screen.
    CancelAiming();
    engine().SetPaused(true);
    popup_.Open(Tweens(), img_fade, rt_pausePopup);
    SoundImgChange();
    HaptciImageRefresh();
}

void PauseManager::Resume() {
    if (!isPaused_) return;
    isPaused_ = false;
    if (Popup::IsOpen(rt_restartAsk)) askPopup_.Close(Tweens(), img_restartFade, rt_restartAsk);
    popup_.Close(Tweens(), img_fade, rt_pausePopup);
    engine().SetPaused(false);
}

void PauseManager::GetBtnPause() {
    Pause();
}

void PauseManager::GetBtnResume() {
    Resume();
}

void PauseManager::GetBtnSound() {
    if (SoundManager* sound = SoundManager::Expected()) {
        sound->isEffectOn = !sound->isEffectOn;
        sound->DataSave();
    }
    SoundImgChange();
}

void PauseManager::HapticONOFF() {
    if (GameManager::Expected()) GameManager::Instance->HapticONOFF();
    HaptciImageRefresh();
}

void PauseManager::GetBtnRestart() {
    askPopup_.Open(Tweens(), img_restartFade, rt_restartAsk);
}

void PauseManager::GetBtnRestartYes() {
    // The restart abandons the run in progress, as the settings popup's does. The scene is built
    // again at the end of this frame; the new one starts unpaused.
    if (RunKeeper::Instance) RunKeeper::Instance->RunOver();
    isPaused_ = false;
    engine().SetPaused(false);
    engine().LoadScene(homeSceneName);
}

void PauseManager::GetBtnRestartNo() {
    askPopup_.Close(Tweens(), img_restartFade, rt_restartAsk);
}

void PauseManager::CancelAiming() {
    // Plain: a focus loss pauses on the player's time, possibly while the scene is still starting.
    InGameManager* run = InGameManager::Instance;
    if (!run || !run->touchPanel) return;
    if (auto* panel = run->touchPanel->GetComponent<TouchPanel>()) panel->CancelGesture();
}

void PauseManager::SoundImgChange() {
    bool on = SoundManager::Expected() && SoundManager::Instance->isEffectOn;
    if (go_sfxOn) go_sfxOn->SetActive(on);
    if (go_sfxOff) go_sfxOff->SetActive(!on);
}

void PauseManager::HaptciImageRefresh() {
    bool on = GameManager::Expected() && GameManager::Instance->isHapticOn;
    if (goHapticOn) goHapticOn->SetActive(on);
    if (goHapticOFF) goHapticOFF->SetActive(!on);
}

} // namespace bb
