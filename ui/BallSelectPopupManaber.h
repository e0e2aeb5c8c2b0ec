// The reward ball selection popup that a destroyed special box earns: three offers drawn by the
// field's level and crowding, two free and one premium. Closing it consumes one pending reward.
#pragma once

#include "platform/Behaviour.h"
#include "ui/Popup.h"

namespace bb {

class BallSelectButton;
class Image;
class PopupAskGetBall;
class RectTransform;

class BallSelectPopupManaber : public Behaviour, public HasInstance<BallSelectPopupManaber> {
public:
    explicit BallSelectPopupManaber(GameObject& owner) : Behaviour(owner) {}

    Image* img_fade = nullptr;
    RectTransform* rt_popup = nullptr;
    BallSelectButton* ballSelectButton0 = nullptr;
    BallSelectButton* ballSelectButton1 = nullptr;
    BallSelectButton* ballSelectButton2Ad = nullptr;
    /// Read at the end of a run, which closes an open popup first.
    bool isOpened = false;
    PopupAskGetBall* popupAsk = nullptr;

    void OnEnable() override;

    /// Chooses the offers, plays the opening animation and marks the popup opened.
    void OpenPopup();
    /// Closes the popup and consumes one pending reward; aiming is switched back on.
    void CloseAnim();
    /// The premium button: opens the prompt that asks how to pay.
    void GetBallPopupOpen();
    /// The premium offer is paid for (coins, or a rewarded ad of type 2): applies it.
    void GetBallSuccess();

    void JudgeLevel();
    void SelectItem(int level);
    void OpenAnim();

    void ButtonSetting0();
    void ButtonSetting1();
    void ButtonSetting2();
    void ButtonSetting3();
    void ButtonSetting4();
    void ButtonSetting10();
    void ButtonSetting11();
    void ButtonSetting12();
    void ButtonSetting13();
    void ButtonSetting14();
    void ButtonSetting20();
    void ButtonSetting21();
    void ButtonSetting22();
    void ButtonSetting30();
    void ButtonSetting31();
    void ButtonSetting32();
    void ButtonSetting33();

private:
    void Offers(int first, int second, int premium);
    void SetButtonsOn(bool on);

    Popup popup_{0.7f, 0.3f, 0.3f, Ease::OutBack};
};

} // namespace bb
