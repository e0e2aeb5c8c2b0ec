// Behaviours in the order they were made, for one of the engine's passes over them. A behaviour
// leaves the list by having its place emptied, so a pass walking it by index meets everyone else in
// the same order whatever leaves meanwhile; the empty places go at the next Compact.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bb {

class Behaviour;

class BehaviourList {
public:
    void Reserve(size_t capacity) { items_.reserve(capacity); }
    void Add(Behaviour* b) { items_.push_back(b); }
    /// Empties the behaviour's place, if it has one.
    void Remove(const Behaviour* b) {
        auto it = std::find(items_.begin(), items_.end(), b);
        if (it != items_.end()) Drop(static_cast<size_t>(it - items_.begin()));
    }
    /// Empties place `i`.
    void Drop(size_t i) {
        items_[i] = nullptr;
        holes_ = true;
    }
    /// Closes up the empty places, keeping the order; allocates nothing.
    void Compact() {
        if (!holes_) return;
        items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
        holes_ = false;
    }
    size_t size() const { return items_.size(); }
    /// Null where a behaviour left since the last Compact.
    Behaviour* operator[](size_t i) const { return items_[i]; }

private:
    std::vector<Behaviour*> items_;
    bool holes_ = false;
};

} // namespace bb
