// Construction settings of a phys::World. Everything the step needs is reserved from these
// numbers up front, so a step stays off the heap as long as they are not exceeded.
#pragma once

#include <cstdint>

#include "platform/Vec2.h"

namespace bb::phys {

struct WorldConfig {
    /// Area covered by the broad-phase grid. Shapes and paths outside it still work (they fall
    /// into the border cells), they just get slower to query.
    Vec2 boundsMin{-2.5f, -4.5f};
    Vec2 boundsMax{2.5f, 4.7f};
    /// Side of one square grid cell. About one box (0.62-0.65 in the game) keeps a query to a few
    /// cells with a few shapes each.
    float cellSize = 0.65f;
    /// A ball that bounces this many times in one step stops where it is for the rest of the step
    /// (at least 1).
    uint32_t maxBouncesPerStep = 16;
    /// Balls stop this far short of a solid shape, so they never end up touching it exactly and
    /// rounding can never put them inside. Small against every size in the game; raised to 1e-6
    /// if set lower.
    float contactSkin = 1e-4f;

    uint32_t bodyCapacity = 1024;
    uint32_t colliderCapacity = 1024;
    /// Events of one step; a busy step of 1,000 balls raises about 1,500.
    uint32_t eventCapacity = 4096;
    /// Ball and trigger pairs overlapping at once.
    uint32_t triggerPairCapacity = 1024;
};

} // namespace bb::phys
