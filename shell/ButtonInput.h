// The menu buttons: here the two play buttons (home screen and ending screen).
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class Button;

class ButtonInput : public Behaviour {
public:
    explicit ButtonInput(GameObject& owner) : Behaviour(owner) {}

    Button* btn_playFirst = nullptr;
    Button* btn_playSecond = nullptr;

    void GetBtnPlayFirstTime();
    void GetBtnPlaySecondTime();
    /// Makes both play buttons pressable again, 0.5 s after a play button was pressed.
    void BtnInit();
    /// Neither play button takes a press (both drawn dimmed) until ReleasePlay: the plain ending
    /// reward holds them until its interstitial has been asked for, so no run starts under the ad.
    void HoldPlay();
    void ReleasePlay();
    /// Menu buttons with no effect of their own: rating and settings live in the settings popup,
    /// the board in the leaderboard service.
    void GetBttnRate() {}
    void GetBtnRank() {}
    void GetBtnSetting() {}

private:
    bool held_ = false;
};

} // namespace bb
