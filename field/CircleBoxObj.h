// A round box of the field: the square box's behaviour with a circle collider and no decorations.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class Text;

class CircleBoxObj : public Behaviour {
public:
    explicit CircleBoxObj(GameObject& owner) : Behaviour(owner) {}

    int32_t i_hp = 0;
    Text* textP_hp = nullptr;
    bool isSpecial = false;
    bool isDouble = false;

    /// Prepares a box just taken from the pool; the spawner sets the flags itself.
    void BoxSettingStart(int32_t _hp);
};

} // namespace bb
