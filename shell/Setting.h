// The settings popup: sound effects and haptics on or off (saved at once), a restart of the game,
// and the store page for rating. Its operations are the handlers of the popup's controls.
#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "ui/Popup.h"

namespace bb {

class Image;

class Setting : public Behaviour {
public:
    explicit Setting(GameObject& owner) : Behaviour(owner) {}

    Image* img_fade = nullptr;
    GameObject* rt_popup = nullptr;
    GameObject* go_sfxOn = nullptr;
    GameObject* go_sfxOff = nullptr;
    GameObject* goHapticOn = nullptr;
    GameObject* goHapticOFF = nullptr;
    /// The scene the home button loads again: the scene that holds this popup, which sets it.
    std::string homeSceneName;

    void SettingON();
    void SettingOFF();
    void GetBtnSound();
    void HapticONOFF();
    void GetBtnHome();
    void GetBtnRate();

private:
    void SoundImgChange();
    void HaptciImageRefresh();

    Popup popup_{0.8f, 0.2f, 0.2f, Ease::Linear};
};

} // namespace bb
