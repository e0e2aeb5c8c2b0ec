// Asks how to pay for the premium reward offer: 100 coins or a rewarded ad. Closing it without
// paying returns to the selection with all three offers.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"
#include "ui/Popup.h"

namespace bb {

class Button;
class Image;
class RectTransform;

class PopupAskGetBall : public Behaviour {
public:
    explicit PopupAskGetBall(GameObject& owner) : Behaviour(owner) {}

    static constexpr int32_t kPrice = 100;

    Image* img_fade = nullptr;
    RectTransform* rt_popup = nullptr;
    RectTransform* rt_btnCoin = nullptr;
    RectTransform* rt_btnAds = nullptr;
    RectTransform* rt_btnClose = nullptr;
    Button* btn_coin = nullptr;

    void OpenAnim();
    void PopupOpen() { OpenAnim(); }
    /// Closes the prompt unless it is already closed or closing.
    void CloseAnim();
    /// Shown and not closing: its buttons take presses.
    bool IsOpen() const;
    void GetBtnCoin();
    void GetBtnAds();
    /// While the prompt is open, the coin button is pressable exactly when the balance covers the
    /// price, and both payments only while no ad payout is pending.
    void CoinButtonSetting();

private:
    void PayButtonsOn();
    void PopIn(RectTransform* rt, float delay);
    void PopOut(RectTransform* rt);

    /// The card and its dimmer; its three buttons pop in one after the other on their own.
    Popup popup_{0.7f, 0.2f, 0.2f, Ease::OutBack};
};

} // namespace bb
