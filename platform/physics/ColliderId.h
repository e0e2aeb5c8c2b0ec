// Handle to a collider in a phys::World. Same rules as BodyId: stale handles are detected.
#pragma once

#include <cstdint>

namespace bb::phys {

struct ColliderId {
    uint32_t index = 0;
    /// 0 is never handed out, so a default-constructed id is the null id.
    uint32_t generation = 0;
    /// The world that made it (each has its own number); 0 in the null id.
    uint32_t world = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ColliderId&) const = default;
};

} // namespace bb::phys
