/*
 * Hashes keys into a linearly probed table: Find and Head share SlotOf, which stops at the key's
 * slot or the free one it would take, and only Head claims slots.
 */
#include "platform/ChainHeads.h"

#include <algorithm>

#include "platform/Assert.h"

namespace bb {

namespace {
// At most half the slots in use, so a probe stays short.
size_t SlotsFor(size_t keys) {
    // Stays a power of two, as SlotOf's mask needs: 10 keys ask for 20 slots and get 32.
    size_t slots = 16;
    while (slots < keys * 2)
        slots *= 2;
    return slots;
}
} // namespace

ChainHeads::ChainHeads(size_t keys) : slots_(SlotsFor(keys), Slot{0, kNone}) {}

size_t ChainHeads::SlotOf(uint64_t key) const {
    // Keys are addresses and object ids: spread their bits over the whole table.
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(h) & mask;
    // Ends because Head keeps at least half the slots free.
    while (slots_[i].key != 0 && slots_[i].key != key)
        i = (i + 1) & mask;
    return i;
}

uint32_t ChainHeads::Find(uint64_t key) const {
    if (key == 0) return kNone;
    const Slot& s = slots_[SlotOf(key)];
    return s.key == key ? s.head : kNone;
}

// The reference dangles once a later Head call grows the table.
uint32_t& ChainHeads::Head(uint64_t key) {
    BB_ASSERT(key != 0, "key 0 marks a free slot");
    size_t i = SlotOf(key);
    if (slots_[i].key == 0) {
        if ((used_ + 1) * 2 > slots_.size()) {
            Grow();
            i = SlotOf(key);
        }
        slots_[i] = Slot{key, kNone};
        ++used_;
    }
    return slots_[i].head;
}

void ChainHeads::Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{0, kNone});
    used_ = 0;
}

void ChainHeads::Grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{0, kNone});
    // From here SlotOf probes the doubled, empty table; used_ still holds, since the keys only
    // move.
    old.swap(slots_);
    for (const Slot& s : old) {
        if (s.key != 0) slots_[SlotOf(s.key)] = s;
    }
}

} // namespace bb
