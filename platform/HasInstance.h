// Class-wide Instance of a scene singleton, kept per engine.
//
// Game code sets a manager as `Instance = this`. A caller whose manager must be up by then (the
// scene's start order says so) reaches it through `Expected()`, which stops a checking build when it
// is not; one for which the manager may really be absent reads `Instance` and tests it against null,
// as with a plain pointer. The pointer itself lives in the engine: `Instance` reads the
// slot of the engine currently running (EngineScope), and setting it writes the slot of the object's
// own engine. So every game in a process has its own managers, and nothing of one game is left for
// the next engine to find. Reading it with no engine running is a broken contract: a checking build
// stops there, other builds read null.
//
// The behaviour sets Instance itself (when and whether it does is the class's own rule); the slot is
// cleared when the object dies, so nobody reaches a destroyed manager through it. T must be a
// Component (the slot is found through its engine).
#pragma once

#include <cstddef>

#include "platform/Assert.h"
#include "platform/EngineScope.h"
#include "platform/SingletonSlots.h"

namespace bb {

template <typename T> class HasInstance {
public:
    /// Stands in for the pointer: the current engine's object of class T, or null.
    class InstanceSlot {
    public:
        constexpr InstanceSlot() = default;
        // Copies would look like pointers taken at one moment but keep reading whichever engine runs.
        InstanceSlot(const InstanceSlot&) = delete;
        InstanceSlot& operator=(const InstanceSlot&) = delete;

        T* Get() const {
            SingletonSlots* slots = CurrentChecked();
            return slots ? FromSlot(slots->Get(SlotNumber())) : nullptr;
        }
        operator T*() const { return Get(); }
        T* operator->() const { return Get(); }
        T& operator*() const { return *Get(); }

        /// Puts `object` in its own engine's slot; null clears the current engine's.
        InstanceSlot& operator=(T* object) {
            if (object) {
                HasInstance& base = *object;
                base.slotEngine_ = &object->engine();
                SlotsOf(object->engine()).Set(SlotNumber(), static_cast<void*>(&base));
            } else if (SingletonSlots* slots = CurrentChecked()) {
                slots->Set(SlotNumber(), nullptr);
            }
            return *this;
        }

        // One per kind of right-hand side, each an exact match, so no built-in pointer comparison
        // through the conversion competes with them.
        friend bool operator==(const InstanceSlot& slot, T* object) { return slot.Get() == object; }
        friend bool operator==(const InstanceSlot& slot, const T* object) { return slot.Get() == object; }
        friend bool operator==(const InstanceSlot& slot, std::nullptr_t) { return slot.Get() == nullptr; }

    private:
        static SingletonSlots* CurrentChecked() {
            SingletonSlots* slots = EngineScope::CurrentSlots();
            if (kAssertionsOn && !slots)
                AssertFailed(__FILE__, __LINE__, __PRETTY_FUNCTION__,
                             "a scene singleton was reached with no engine running (no EngineScope is open)");
            return slots;
        }
    };

    static inline InstanceSlot Instance{};

    /// Instance, where the caller relies on the scene's start order to have set it by now. A
    /// checking build stops at the caller when it has not; other builds return null, and the
    /// caller's own null check keeps the call harmless.
    static T* Expected(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        T* object = Instance.Get();
        if (kAssertionsOn && !object)
            AssertFailed(file, line, __PRETTY_FUNCTION__,
                         "a scene singleton was used before its object started");
        return object;
    }

protected:
    HasInstance() = default;
    ~HasInstance() {
        // Compared as the base: the derived part is already gone here.
        if (!slotEngine_) return;
        SingletonSlots& slots = SlotsOf(*slotEngine_);
        if (slots.Get(SlotNumber()) == static_cast<void*>(this)) slots.Set(SlotNumber(), nullptr);
    }

private:
    static std::size_t SlotNumber() {
        static const std::size_t slot = SingletonSlots::NewSlot();
        return slot;
    }
    static T* FromSlot(void* stored) {
        return stored ? static_cast<T*>(static_cast<HasInstance*>(stored)) : nullptr;
    }

    /// The engine whose slot this object was put in (it outlives the object).
    Engine* slotEngine_ = nullptr;
};

} // namespace bb
