// A round box of the field: the square box's behaviour with a circle collider and no decorations.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class CircleCollider2D;
class SpriteRenderer;
class Text;

class CircleBoxObj : public Behaviour {
public:
    explicit CircleBoxObj(GameObject& owner) : Behaviour(owner) {}

    int32_t i_hp = 0;
    Text* textP_hp = nullptr;
    SpriteRenderer* spr_box = nullptr;
    CircleCollider2D* boxCollider = nullptr;
    bool isSpecial = false;
    bool isDouble = false;

    /// Prepares a box just taken from the pool; the spawner sets the flags itself.
    void BoxSettingStart(int32_t _hp);
    void HitBall();
    void BoxExplosion();
    void BoxRemoveWhenEnd();

    void OnCollisionExit2D(const Collision2D& collision) override;
    void OnDisable() override;
};

} // namespace bb
