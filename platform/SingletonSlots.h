// One engine's scene singletons: the object each HasInstance<T> class has put in its Instance, one
// slot per class. Every engine has its own, so two games in one process keep their managers apart.
//
// A class's slot number is given once per process, the first time the class asks, and is the same
// in every engine; it only says where that class's pointer lives. The slots are a fixed array, so
// setting an Instance never allocates.
#pragma once

#include <array>
#include <cstddef>

namespace bb {

class Engine;

class SingletonSlots {
public:
    /// How many singleton classes one process may hold; a checking build stops at the one too many.
    static constexpr std::size_t kCapacity = 32;

    /// A slot number not given before.
    static std::size_t NewSlot();

    void* Get(std::size_t slot) const { return slot < kCapacity ? slots_[slot] : nullptr; }
    void Set(std::size_t slot, void* object) {
        if (slot < kCapacity) slots_[slot] = object;
    }

private:
    std::array<void*, kCapacity> slots_{};
};

/// The slots of `engine` (kept out of line, so that singletons need not see the whole engine).
SingletonSlots& SlotsOf(Engine& engine);

} // namespace bb
