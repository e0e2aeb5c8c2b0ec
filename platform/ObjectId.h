// Identity of a scene object that outlives the object: a slot and the generation it was made in.
//
// Every delayed call, routine, tween and handle keeps the id of the object it belongs to and asks
// its engine's ObjectRegistry before it touches the object, so nothing ever calls into a destroyed
// object.
#pragma once

#include <cstdint>

namespace bb {

struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0 is never issued: a default id is never alive

    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

} // namespace bb
