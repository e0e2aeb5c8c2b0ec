// One offer of the reward ball selection: knows its offer type, draws it and applies it. The first
// two buttons carry free offers; the third carries the premium one, paid for through the prompt.
#pragma once

#include <array>
#include <cstdint>

#include "core/BallKind.h"
#include "platform/Behaviour.h"

namespace bb {

class Button;
class Image;
class Text;
struct Sprite;

class BallSelectButton : public Behaviour {
public:
    explicit BallSelectButton(GameObject& owner) : Behaviour(owner) {}

    int32_t i_type = 0;
    /// The first kind and count the offer grants (what a single-kind offer grants); set when the
    /// offer is drawn, whatever the button showed before.
    int32_t i_ballType = 0;
    int32_t i_count = 0;
    /// Premium: pressing opens the prompt instead of granting.
    bool isAdItem = false;
    Image* img_ball = nullptr;
    Image* img_ballInfo = nullptr;
    /// By kind: the picture of an offer of that kind's balls, and the ball icon beside its count.
    std::array<const Sprite*, kBallKindCount> kindPictures{};
    std::array<const Sprite*, kBallKindCount> kindIcons{};
    const Sprite*& sp_normal = kindPictures[kBallNormal];
    const Sprite*& sp_bomb = kindPictures[kBallBomb];
    const Sprite*& sp_lzHorizon = kindPictures[kBallLazerHorizon];
    const Sprite*& sp_lzVertical = kindPictures[kBallLazerVertical];
    const Sprite*& sp_lzAll = kindPictures[kBallLazerAll];
    const Sprite* sp_normalBomb = nullptr;
    const Sprite* sp_removeLine = nullptr;
    const Sprite* sp_removeLineAndBall = nullptr;
    const Sprite*& sp_normalBall = kindIcons[kBallNormal];
    const Sprite*& sp_bombBall = kindIcons[kBallBomb];
    const Sprite*& sp_lzHorizonBall = kindIcons[kBallLazerHorizon];
    const Sprite*& sp_lzVerticalBall = kindIcons[kBallLazerVertical];
    const Sprite*& sp_lzAllBall = kindIcons[kBallLazerAll];
    Text* tmp_ballCount = nullptr;
    Text* tmp_ballCountTwo0 = nullptr;
    Text* tmp_ballCountTwo1 = nullptr;
    GameObject* go_oneball = nullptr;
    GameObject* go_twoballs = nullptr;
    GameObject* go_adIcon = nullptr;
    /// The pressable part of this offer (scene setting); the popup enables and disables it.
    Button* btn_this = nullptr;

    void ButtonSetting(int type, bool isAdBall);
    /// Draws the offer of i_type from the offer table; what an offer does not show stays as it was
    /// (a line removal keeps the last ball icon, a two-kind offer the last kind and count).
    void ImageSetting();
    /// Takes a free offer, or opens the prompt for the premium one.
    void GetBtnThis();
    /// Applies the premium offer once it is paid for.
    void AdSuccess();

private:
    /// The kind picture or icon of `kind`, if it is a kind.
    const Sprite* KindSprite(const std::array<const Sprite*, kBallKindCount>& sprites, int32_t kind) const;
};

} // namespace bb
