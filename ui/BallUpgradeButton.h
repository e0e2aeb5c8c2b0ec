// One button of the home screen's upgrade row: sells one more ball of its kind (a kind for sale) for coins,
// at a price that grows with the balls owned. Pressable only while the balance covers the price.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class Button;
class CanvasGroup;
class Image;
class Text;

class BallUpgradeButton : public Behaviour {
public:
    explicit BallUpgradeButton(GameObject& owner) : Behaviour(owner) {}

    int32_t i_type = 0;
    int32_t i_ballCount = 0;
    Image* img_ball = nullptr;
    CanvasGroup* cg_btn = nullptr;
    Text* tmp_ballCount = nullptr;
    Text* tmp_upPrice = nullptr;
    Button* btn_upgrade = nullptr;
    int32_t i_upPrice = 0;

    void SettingStart(int kind);
    /// The purchase. The pressable state is the only guard: it is kept current after every change.
    void GettBtnThis();
    void ButtonRefresh();
    void BallImgSetting();
    void UpgradeBtnSetting();
};

} // namespace bb
