/*
 * Runs the settings popup from its controls' handlers. The sound and haptic flags live in their
 * managers and no copy is kept here, so the icons are redrawn from them on opening and after each
 * toggle.
 */
#include "shell/Setting.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"
#include "shell/RunKeeper.h"
#include "shell/SoundManager.h"

namespace bb {

void Setting::SettingON() {
    popup_.Open(Tweens(), img_fade, rt_popup);
    HaptciImageRefresh();
    SoundImgChange();
}

void Setting::SettingOFF() {
    popup_.Close(Tweens(), img_fade, rt_popup);
}

void Setting::GetBtnSound() {
    if (SoundManager* sound = SoundManager::Expected()) {
        // Flipped before DataSave, which stores the flag as it stands at that moment.
        sound->isEffectOn = !sound->isEffectOn;
        sound->DataSave();
    }
    SoundImgChange();
}

void Setting::HapticONOFF() {
    if (GameManager::Expected()) GameManager::Instance->HapticONOFF();
    HaptciImageRefresh();
}

void Setting::GetBtnHome() {
    // The restart abandons the run in progress.
    if (RunKeeper::Instance) RunKeeper::Instance->RunOver();
    // Comes after RunOver, which deletes the kept record: Resume would otherwise find it and bring
    // the abandoned run back.
    engine().LoadScene(homeSceneName);
}

void Setting::GetBtnRate() {
    Services& services = engine().services();
    if (!services.opener->Open(services.settings.storeUrl))
        Log().Warning("The store page could not be opened: " + services.settings.storeUrl);
}

void Setting::SoundImgChange() {
    // With no manager this reads as off, so the off icon shows.
    bool on = SoundManager::Expected() && SoundManager::Instance->isEffectOn;
    if (go_sfxOn) go_sfxOn->SetActive(on);
    if (go_sfxOff) go_sfxOff->SetActive(!on);
}

void Setting::HaptciImageRefresh() {
    bool on = GameManager::Expected() && GameManager::Instance->isHapticOn;
    if (goHapticOn) goHapticOn->SetActive(on);
    if (goHapticOFF) goHapticOFF->SetActive(!on);
}

} // namespace bb
