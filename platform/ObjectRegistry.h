// The live object ids of one engine. Each engine has its own, so two games in one process never see
// each other's objects as alive, and a test's engine starts from an empty table.
//
// Main thread only. An id is meaningful only to the registry that issued it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ObjectId.h"

namespace bb {

class ObjectRegistry {
public:
    ObjectRegistry() = default;
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    ObjectId Issue();
    /// The id stops being alive; its slot is reused with the next generation. Retiring an id that is
    /// not alive does nothing.
    void Retire(ObjectId id);
    bool IsAlive(ObjectId id) const {
        return id.generation != 0 && id.slot < generations_.size() && generations_[id.slot] == id.generation;
    }

private:
    std::vector<uint32_t> generations_;
    std::vector<uint32_t> free_;
};

} // namespace bb
