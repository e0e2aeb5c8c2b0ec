// The vertical laser: one point off every box of one column, then a fading beam along it.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class SpriteRenderer;

class LazerVerticalEffect : public Behaviour {
public:
    explicit LazerVerticalEffect(GameObject& owner) : Behaviour(owner) {}

    SpriteRenderer* spr_lazer = nullptr;
    /// The column: boxes whose x is exactly this (every box of a column gets the same x).
    float f_x = 0.0f;

    void EffectSetting(float _x);
    void EffectON();

private:
    void AtkBox();
};

} // namespace bb
