/*
 * Hands out slots, the most recently retired first, and tells successive holders of a slot apart
 * by a generation that Retire raises.
 */
#include "platform/ObjectRegistry.h"

namespace bb {

ObjectId ObjectRegistry::Issue() {
    if (!free_.empty()) {
        uint32_t slot = free_.back();
        free_.pop_back();
        return {slot, generations_[slot]};
    }
    generations_.push_back(1);
    return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

void ObjectRegistry::Retire(ObjectId id) {
    if (!IsAlive(id)) return;
    uint32_t next = generations_[id.slot] + 1;
    // Wraps past 0, which marks a null id.
    generations_[id.slot] = next == 0 ? 1 : next;
    free_.push_back(id.slot);
}

} // namespace bb
