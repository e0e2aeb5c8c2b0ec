// ChainHeads: for each key, the first of a chain of entries that share it (the entries link to the
// next one themselves), so a list can find every entry of one key without a scan of the list.
//
// An open-addressed table of 64-bit keys, 0 meaning a free slot (callers never use key 0). It
// keeps its slots when cleared and grows only when more keys than ever before are in it, so once
// warmed up neither Clear nor Head allocates. Keys are never removed one by one: a key whose chain
// ended keeps its slot, holding kNone, until the next Clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bb {

class ChainHeads {
public:
    static constexpr uint32_t kNone = 0xffffffffu;

    /// Room for `keys` keys before the table first grows.
    explicit ChainHeads(size_t keys);

    /// The head of `key`'s chain, kNone if it has none.
    uint32_t Find(uint64_t key) const;
    /// The head of `key`'s chain to read or set; a key not seen since the last Clear starts at kNone.
    uint32_t& Head(uint64_t key);
    /// Forgets every key, keeping the memory.
    void Clear();

private:
    struct Slot {
        uint64_t key;
        uint32_t head;
    };

    size_t SlotOf(uint64_t key) const;
    void Grow();

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

} // namespace bb
