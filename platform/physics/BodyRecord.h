// A body as the World stores it. Internal: game code holds a BodyId.
#pragma once

#include <cstdint>

#include "platform/Vec2.h"
#include "platform/physics/BodyType.h"

namespace bb::phys {

inline constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

struct BodyRecord {
    Vec2 position;
    Vec2 velocity;
    Vec2 force; ///< summed since the last step, applied at the next one
    float invMass = 1.0f;
    uint64_t userData = 0;
    uint32_t firstCollider = kNoIndex; ///< list through ColliderRecord::next
    uint32_t ball = kNoIndex;          ///< dynamic bodies: their circle collider
    uint32_t generation = 0;
    BodyType type = BodyType::Static;
    bool active = true;
    bool alive = false;
};

} // namespace bb::phys
