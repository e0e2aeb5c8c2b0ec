#include "shell/Setting.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

namespace bb {

void Setting::SettingON() {
    if (img_fade) {
        img_fade->gameObject().SetActive(true);
        img_fade->color = Color::Black().WithAlpha(0.0f);
        Tweens().Fade(*img_fade, &img_fade->color.a, 0.8f, 0.2f);
    }
    if (rt_popup) {
        rt_popup->SetActive(true);
        SetGroupInteractable(*rt_popup, true);
        rt_popup->transform().SetLocalScale(Vec3{0.0f, 0.0f, 1.0f});
        Tweens().Scale(rt_popup->transform(), Vec3{1.0f, 1.0f, 1.0f}, 0.2f);
    }
    HaptciImageRefresh();
    SoundImgChange();
}

void Setting::SettingOFF() {
    if (img_fade) {
        Tweens().Kill(img_fade);
        GameObject* fade = &img_fade->gameObject();
        Tweens().Fade(*img_fade, &img_fade->color.a, 0.0f, 0.2f).OnComplete([fade] {
            fade->SetActive(false);
        });
    }
    if (rt_popup) {
        Tweens().Kill(&rt_popup->transform());
        GameObject* popup = rt_popup;
        // Closing, its buttons take no presses (a restart from a popup already let go).
        SetGroupInteractable(*popup, false);
        Tweens().Scale(rt_popup->transform(), Vec3{0.0f, 0.0f, 1.0f}, 0.2f).OnComplete([popup] {
            popup->SetActive(false);
            SetGroupInteractable(*popup, true);
        });
    }
}

void Setting::GetBtnSound() {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->isEffectOn = !sound->isEffectOn;
        sound->DataSave();
    }
    SoundImgChange();
}

void Setting::HapticONOFF() {
    if (GameManager::Instance) GameManager::Instance->HapticONOFF();
    HaptciImageRefresh();
}

void Setting::GetBtnHome() {
    engine().LoadScene(homeSceneName);
}

void Setting::GetBtnRate() {
    Services& services = engine().services();
    if (!services.opener->Open(services.settings.storeUrl))
        Log().Warning("The store page could not be opened: " + services.settings.storeUrl);
}

void Setting::SoundImgChange() {
    bool on = SoundManager::Instance && SoundManager::Instance->isEffectOn;
    if (go_sfxOn) go_sfxOn->SetActive(on);
    if (go_sfxOff) go_sfxOff->SetActive(!on);
}

void Setting::HaptciImageRefresh() {
    bool on = GameManager::Instance && GameManager::Instance->isHapticOn;
    if (goHapticOn) goHapticOn->SetActive(on);
    if (goHapticOFF) goHapticOFF->SetActive(!on);
}

} // namespace bb
