// A static collider as the step reads it: world position and everything an event needs, packed
// so the grid's inner loop touches one small array. Rebuilt whenever a static collider changes.
#pragma once

#include <cstdint>

#include "platform/Vec2.h"
#include "platform/physics/ShapeType.h"

namespace bb::phys {

struct StaticShape {
    Vec2 center;
    Vec2 halfExtents; ///< circles: (radius, radius), so the bounding box reads the same
    Vec2 boundsMin;
    Vec2 boundsMax;
    uint32_t categoryBits = 1;
    uint32_t maskBits = 0xFFFFFFFFu;
    uint32_t collider = 0;
    uint32_t colliderGeneration = 0;
    uint32_t epoch = 0;
    uint32_t body = 0;
    uint32_t bodyGeneration = 0;
    ShapeType type = ShapeType::Box;
    bool isTrigger = false;
    uint64_t userData = 0;
    uint64_t colliderUserData = 0;
};

} // namespace bb::phys
