// The reward ball selection popup that a destroyed special box earns: three offers drawn by the
// field's level and crowding, two free and one premium. Closing it consumes one pending reward.
#pragma once

#include "platform/Behaviour.h"
#include "ui/OfferTable.h"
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
    /// While the popup is open, its offers (and its prompt's payments) are pressable exactly when
    /// no ad payout is pending.
    void RewardButtonSetting();

    void JudgeLevel();
    /// Puts one offer set of `level`, drawn at random from the offer table, on the three buttons.
    void SelectItem(int level);
    void OpenAnim();

private:
    void Offers(const OfferTable::Set& set);
    void SetButtonsOn(bool on);

    Popup popup_{0.7f, 0.3f, 0.3f, Ease::OutBack};
};

} // namespace bb
