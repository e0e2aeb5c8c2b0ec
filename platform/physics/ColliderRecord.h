// A collider as the World stores it. Internal: game code holds a ColliderId.
#pragma once

#include <cstdint>

#include "platform/Vec2.h"
#include "platform/physics/ShapeType.h"

namespace bb::phys {

struct ColliderRecord {
    Vec2 offset;      ///< from the body's position
    Vec2 halfExtents; ///< boxes
    float radius = 0; ///< circles
    uint64_t userData = 0;
    uint32_t body = 0;
    uint32_t next = 0xFFFFFFFFu; ///< next collider of the same body
    uint32_t categoryBits = 1;
    uint32_t maskBits = 0xFFFFFFFFu;
    /// Moves on whenever the collider leaves the simulation or changes what it takes part in,
    /// so trigger overlaps remembered from before no longer match it. Survives slot reuse.
    uint32_t epoch = 0;
    uint32_t generation = 0;
    ShapeType type = ShapeType::Box;
    bool isTrigger = false;
    bool enabled = true;
    bool alive = false;
};

} // namespace bb::phys
