// A pool of copies of one template, for things taken and given back during play (balls, effects,
// boxes): nothing is created or destroyed in a warmed-up frame.
//
// The factory builds one inactive copy under the pool object. Take() places and activates a free copy
// and returns it, or returns null when none is free and the pool may not grow. A copy goes back by
// being deactivated (SetActive(false) on the copy itself); nobody destroys pooled objects.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Vec3.h"

namespace bb {

class PooledObject;

class ObjectPool : public Behaviour {
public:
    /// Makes one copy, inactive, as a child of `pool`.
    using Factory = std::function<GameObject*(Engine&, GameObject& pool)>;

    explicit ObjectPool(GameObject& owner) : Behaviour(owner) {}

    /// Builds `initialSize` copies now.
    void Setup(Factory factory, size_t initialSize, bool canGrow);

    GameObject* Take(Vec3 position, float rotationDegrees = 0.0f);
    bool canGrow() const { return canGrow_; }
    void SetCanGrow(bool grow) { canGrow_ = grow; }
    size_t size() const { return copies_.size(); }
    size_t freeCount() const { return free_.size() - freeHead_; }
    size_t activeCount() const { return copies_.size() - freeCount(); }
    const std::vector<GameObject*>& copies() const { return copies_; }

    /// Called by a copy that was deactivated.
    void Return(GameObject* copy);

    // A kept run brings a pool back as it stood: its size, which copies are free and in which order
    // they come out next, and which copy each object on the field is.
    /// The free copies by their index in copies(), next first, into `out` (cleared first).
    void FreeOrder(std::vector<uint32_t>& out) const;
    /// Makes copies up to `size`, free at the back.
    void Grow(size_t size);
    /// The free copies become exactly `order` (indices into copies()), next first; false, changing
    /// nothing, for an index out of range or a copy that is out.
    bool SetFreeOrder(const std::vector<uint32_t>& order);
    /// The copy at `index` in copies(), if it is free: taken as Take takes one; null otherwise.
    GameObject* TakeCopy(size_t index, Vec3 position);
    /// The index of `copy` in copies(), or -1.
    int64_t IndexOf(const GameObject* copy) const;

private:
    /// Makes a copy with its PooledObject, handed back in `pooled` (a lookup among a copy's
    /// components costs a type check for each of them, and pools make hundreds at the start).
    GameObject* MakeCopy(PooledObject*& pooled);
    friend class PooledObject;
    void PushFree(GameObject* copy);
    void PushFree(GameObject* copy, PooledObject* pooled);
    /// Drops the free list's front that Take has used up, once it is half the list: each copy moves
    /// at most once per turn it takes, so taking and returning cost the same with thousands free.
    void CompactFree();

    Factory factory_;
    bool canGrow_ = false;
    std::vector<GameObject*> copies_;
    std::vector<GameObject*> free_; ///< from freeHead_ on, next first
    size_t freeHead_ = 0;
};

/// Attached to every copy: hands it back to its pool when the copy is switched off.
class PooledObject : public Component {
public:
    PooledObject(GameObject& owner, ObjectPool& pool) : Component(owner), pool_(pool) {}
    void OnOwnerActiveChanged(bool active) override;
    bool taken = false;
    /// In its pool's free list: a copy is listed once, however often it is switched off.
    bool listedFree = false;

private:
    ObjectPool& pool_;
};

} // namespace bb
