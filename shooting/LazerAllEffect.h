// The all-direction laser: one point off every box of one row or one column (a box on both is hit
// once), then two fading beams.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class SpriteRenderer;

class LazerAllEffect : public Behaviour {
public:
    explicit LazerAllEffect(GameObject& owner) : Behaviour(owner) {}

    SpriteRenderer* spr_lazer_x = nullptr;
    SpriteRenderer* spr_lazer_y = nullptr;
    float f_x = 0.0f;
    float f_y = 0.0f;

    void EffectSetting(float _x, float _y);
    void EffectON();

private:
    void AtkBox();
};

} // namespace bb
