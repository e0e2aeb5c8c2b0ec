// A square box of the field: its points, its kind flags, and what happens when balls hit it.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class BoxCollider2D;
class SpriteRenderer;
class Text;

class BoxObj : public Behaviour {
public:
    explicit BoxObj(GameObject& owner) : Behaviour(owner) {}

    int32_t i_hp = 0;
    /// Shows the points, drawn in the world with the box.
    Text* textP_hp = nullptr;
    /// The body; on a child object so the hit pulse never fights the descent or the pop-in.
    SpriteRenderer* spr_box = nullptr;
    /// Filled from the box's own object when the scene leaves it empty.
    BoxCollider2D* boxCollider = nullptr;
    GameObject* goSpecialBG = nullptr;
    GameObject* goPtcl = nullptr;
    bool isSpecial = false;
    bool isDouble = false;

    /// Prepares a box just taken from the pool.
    void BoxSettingStart(int32_t _hp, bool _isSpecial, bool _isDouble);
    /// One point off; at zero the explosion follows 0.1 s later.
    void HitBall();
    void BoxExplosion();
    /// Off the field at once: no sound, no effect, no count.
    void BoxRemoveWhenEnd();
    void SpecialSetting();

    void OnCollisionExit2D(const Collision2D& collision) override;
    void OnDisable() override;
};

} // namespace bb
