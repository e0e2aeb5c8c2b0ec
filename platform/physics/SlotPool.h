// Slots with generations: the storage behind BodyId and ColliderId. Freed slots are reused last
// in, first out, and every free moves the slot's generation on, so an old handle never matches.
#pragma once

#include <cstdint>
#include <vector>

namespace bb::phys {

/// T needs `uint32_t generation` and `bool alive`. Indices stay stable for the slot's life;
/// pointers into the pool do not survive an Allocate.
template <typename T> class SlotPool {
public:
    void Reserve(uint32_t capacity) {
        items_.reserve(capacity);
        free_.reserve(capacity);
    }

    /// A live slot reset to `fresh`, keeping only its generation counter.
    uint32_t Allocate(const T& fresh) {
        uint32_t index;
        uint32_t generation = 1;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
            generation = items_[index].generation;
        } else {
            index = static_cast<uint32_t>(items_.size());
            items_.push_back(fresh);
        }
        T& item = items_[index];
        item = fresh;
        item.generation = generation;
        item.alive = true;
        return index;
    }

    void Free(uint32_t index) {
        T& item = items_[index];
        item.alive = false;
        item.generation = item.generation + 1 == 0 ? 1 : item.generation + 1;
        free_.push_back(index);
    }

    /// The live item the handle names, or nullptr when the handle is stale or null.
    T* Find(uint32_t index, uint32_t generation) {
        if (index >= items_.size()) return nullptr;
        T& item = items_[index];
        return item.alive && item.generation == generation ? &item : nullptr;
    }
    const T* Find(uint32_t index, uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Find(index, generation);
    }

    uint32_t Size() const { return static_cast<uint32_t>(items_.size()); }
    T& operator[](uint32_t index) { return items_[index]; }
    const T& operator[](uint32_t index) const { return items_[index]; }

private:
    std::vector<T> items_;
    std::vector<uint32_t> free_;
};

} // namespace bb::phys
