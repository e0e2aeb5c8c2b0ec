#include "platform/SingletonSlots.h"

#include <atomic>

#include "platform/Assert.h"

namespace bb {

std::size_t SingletonSlots::NewSlot() {
    // Numbers classes, not games: which engine a pointer belongs to is the slots' owner.
    static std::atomic<std::size_t> next{0};
    const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
    BB_ASSERT(slot < kCapacity, "more scene singleton classes than SingletonSlots::kCapacity");
    return slot;
}

} // namespace bb
