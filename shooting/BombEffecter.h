// The bomb blast: one point off every box whose centre is less than 1.2 from the blast, then a short
// flash, after which it goes back to its pool.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class SpriteRenderer;

class BombEffecter : public Behaviour {
public:
    explicit BombEffecter(GameObject& owner) : Behaviour(owner) {}

    SpriteRenderer* spr_bomb = nullptr;

    static constexpr float kRadius = 1.2f;

    /// The damage is dealt here, at once; the flash only shows it.
    void EffectON();

private:
    void AtkBox();
};

} // namespace bb
