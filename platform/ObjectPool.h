// A pool of copies of one template, for things taken and given back during play (balls, effects,
// boxes): nothing is created or destroyed in a warmed-up frame.
//
// The factory builds one inactive copy under the pool object. Take() places and activates a free copy
// and returns it, or returns null when none is free and the pool may not grow. A copy goes back by
// being deactivated (SetActive(false) on the copy itself); nobody destroys pooled objects.
#pragma once

#include <functional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Vec3.h"

namespace bb {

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
    size_t freeCount() const { return free_.size(); }
    size_t activeCount() const { return copies_.size() - free_.size(); }
    const std::vector<GameObject*>& copies() const { return copies_; }

    /// Called by a copy that was deactivated.
    void Return(GameObject* copy);

private:
    GameObject* MakeCopy();

    Factory factory_;
    bool canGrow_ = false;
    std::vector<GameObject*> copies_;
    std::vector<GameObject*> free_;
};

/// Attached to every copy: hands it back to its pool when the copy is switched off.
class PooledObject : public Component {
public:
    PooledObject(GameObject& owner, ObjectPool& pool) : Component(owner), pool_(pool) {}
    void OnOwnerActiveChanged(bool active) override;
    bool taken = false;

private:
    ObjectPool& pool_;
};

} // namespace bb
