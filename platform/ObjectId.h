// Identity of a scene object that outlives the object: a slot and the generation it was made in.
//
// Every delayed call, routine, tween and handle keeps the id of the object it belongs to and asks
// the registry before it touches the object, so nothing ever calls into a destroyed object.
#pragma once

#include <cstdint>
#include <vector>

namespace bb {

struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0 is never issued: a default id is never alive

    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

/// Process-wide table of live object ids. Main thread only.
class ObjectRegistry {
public:
    static ObjectId Issue();
    static void Retire(ObjectId id);
    static bool IsAlive(ObjectId id) {
        return id.generation != 0 && id.slot < generations_.size() && generations_[id.slot] == id.generation;
    }

private:
    static std::vector<uint32_t> generations_;
    static std::vector<uint32_t> free_;
};

} // namespace bb
