// One offer of the reward ball selection: knows its offer type, draws it and applies it. The first
// two buttons carry free offers; the third carries the premium one, paid for through the prompt.
#pragma once

#include <cstdint>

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
    /// Kind and count granted by a single-kind offer; set when the offer is drawn.
    int32_t i_ballType = 0;
    int32_t i_count = 0;
    /// Premium: pressing opens the prompt instead of granting.
    bool isAdItem = false;
    Image* img_ball = nullptr;
    Image* img_ballInfo = nullptr;
    const Sprite* sp_normal = nullptr;
    const Sprite* sp_bomb = nullptr;
    const Sprite* sp_lzHorizon = nullptr;
    const Sprite* sp_lzVertical = nullptr;
    const Sprite* sp_lzAll = nullptr;
    const Sprite* sp_normalBomb = nullptr;
    const Sprite* sp_removeLine = nullptr;
    const Sprite* sp_removeLineAndBall = nullptr;
    const Sprite* sp_normalBall = nullptr;
    const Sprite* sp_bombBall = nullptr;
    const Sprite* sp_lzHorizonBall = nullptr;
    const Sprite* sp_lzVerticalBall = nullptr;
    const Sprite* sp_lzAllBall = nullptr;
    Text* tmp_ballCount = nullptr;
    Text* tmp_ballCountTwo0 = nullptr;
    Text* tmp_ballCountTwo1 = nullptr;
    GameObject* go_oneball = nullptr;
    GameObject* go_twoballs = nullptr;
    GameObject* go_adIcon = nullptr;
    /// The pressable part of this offer (scene setting); the popup enables and disables it.
    Button* btn_this = nullptr;

    void ButtonSetting(int type, bool isAdBall);
    /// Draws the offer of i_type; what a type does not mention stays as it was.
    void ImageSetting();
    /// Takes a free offer, or opens the prompt for the premium one.
    void GetBtnThis();
    /// Applies the premium offer once it is paid for.
    void AdSuccess();

private:
    void OneBall(const Sprite* ball, const Sprite* info, int32_t kind, int32_t count, bool ad);
    void TwoBalls(const char* normals, const char* bombs);
    void LineRemoval(const Sprite* info, bool withBalls, const char* count);
};

} // namespace bb
