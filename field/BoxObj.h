// A square box of the field: its points, its kind flags, and what happens when balls hit it.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class Text;

class BoxObj : public Behaviour {
public:
    explicit BoxObj(GameObject& owner) : Behaviour(owner) {}

    int32_t i_hp = 0;
    /// Shows the points, drawn in the world with the box.
    Text* textP_hp = nullptr;
    GameObject* goSpecialBG = nullptr;
    GameObject* goPtcl = nullptr;
    bool isSpecial = false;
    bool isDouble = false;

    /// Prepares a box just taken from the pool.
    void BoxSettingStart(int32_t _hp, bool _isSpecial, bool _isDouble);
    void SpecialSetting();
};

} // namespace bb
