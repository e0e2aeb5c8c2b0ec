// The pause: the pause button of the play screen, and the pause screen over everything, with
// RESUME, the sound and haptics switches (the settings popup's saved settings) and a restart that
// asks once before it abandons the run. While it shows, the engine is paused: nothing of the game
// moves and the sound device is held. The window's focus loss, the page being hidden and a
// script's `background` all come here through Pause.
#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "ui/Popup.h"

namespace bb {

class Image;

class PauseManager : public Behaviour, public HasInstance<PauseManager> {
public:
    explicit PauseManager(GameObject& owner) : Behaviour(owner) {}

    Image* img_fade = nullptr;
    GameObject* rt_pausePopup = nullptr;
    /// The restart's question, over the pause screen.
    Image* img_restartFade = nullptr;
    GameObject* rt_restartAsk = nullptr;
    GameObject* go_sfxOn = nullptr;
    GameObject* go_sfxOff = nullptr;
    GameObject* goHapticOn = nullptr;
    GameObject* goHapticOFF = nullptr;
    /// The scene a confirmed restart loads again: the scene that holds the pause screen, which sets it.
    std::string homeSceneName;

    void Awake() override;
    /// A restart reloads the scene while paused: the engine that goes on must not stay paused.
    void OnDestroy() override;

    /// Shows the pause screen and pauses the engine and the sound. Once paused, does nothing.
    void Pause();
    /// Closes the pause screen (and the restart question) and lets the game go on from the frame it
    /// stopped at. Not paused, does nothing.
    void Resume();
    bool IsPaused() const { return isPaused_; }

    void GetBtnPause();
    void GetBtnResume();
    void GetBtnSound();
    void HapticONOFF();
    /// Asks whether to abandon the run.
    void GetBtnRestart();
    /// Abandons the run as the settings popup's restart does.
    void GetBtnRestartYes();
    void GetBtnRestartNo();

private:
    void SoundImgChange();
    void HaptciImageRefresh();
    void CancelAiming();

    bool isPaused_ = false;
    Popup popup_{0.8f, 0.2f, 0.2f, Ease::Linear, true};
    Popup askPopup_{0.5f, 0.2f, 0.2f, Ease::Linear, true};
};

} // namespace bb
