// The horizontal laser: one point off every box of one row, then a fading beam across the field.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class SpriteRenderer;

class LazerHorizontalEffect : public Behaviour {
public:
    explicit LazerHorizontalEffect(GameObject& owner) : Behaviour(owner) {}

    SpriteRenderer* spr_lazer = nullptr;
    /// The row: boxes whose y is exactly this (the field keeps rows on exact heights at rest).
    float f_y = 0.0f;

    void EffectSetting(float _y);
    void EffectON();

private:
    void AtkBox();
};

} // namespace bb
