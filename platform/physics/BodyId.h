// Handle to a body in a phys::World. A handle outlives nothing: once its body is destroyed the
// slot's generation moves on, and a World call made with the old handle is detected: a checking
// build stops there, other builds do nothing. A handle works only with the world that made it.
#pragma once

#include <cstdint>

namespace bb::phys {

struct BodyId {
    uint32_t index = 0;
    /// 0 is never handed out, so a default-constructed id is the null id.
    uint32_t generation = 0;
    /// The world that made it (each has its own number); 0 in the null id.
    uint32_t world = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

} // namespace bb::phys
