#pragma once

// KeptRing: the latest N entries of a record that must not grow with play (the debug log, the
// sounds played), read back oldest first. Once full, the oldest slot is handed out again, so a
// caller that assigns into it (a string's assign) reuses its memory instead of allocating.

#include <cstddef>
#include <vector>

namespace bb {

template <typename T> class KeptRing {
public:
    explicit KeptRing(size_t capacity) : capacity_(capacity) {}

    /// Reserves the whole ring now, so that filling it later allocates nothing.
    void Reserve() { items_.reserve(capacity_); }

    /// The slot for the next entry: a new one while the ring fills, then the oldest one.
    T& Next() {
        if (items_.size() < capacity_) return items_.emplace_back();
        T& slot = items_[next_];
        next_ = (next_ + 1) % capacity_;
        return slot;
    }

    /// A copy of the kept entries, oldest first.
    std::vector<T> InOrder() const {
        const auto split = items_.begin() + static_cast<std::ptrdiff_t>(next_);
        std::vector<T> inOrder(split, items_.end());
        inOrder.insert(inOrder.end(), items_.begin(), split);
        return inOrder;
    }

    /// The kept entries in storage order (for order-free questions such as counting).
    const std::vector<T>& Items() const { return items_; }

    void Clear() {
        items_.clear();
        next_ = 0;
    }

private:
    size_t capacity_;
    std::vector<T> items_;
    /// Where the next entry goes once the ring is full: its oldest one.
    size_t next_ = 0;
};

} // namespace bb
