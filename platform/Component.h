// Base of everything attached to a scene object. Owned by its GameObject, destroyed with it.
#pragma once

namespace bb {

class Engine;
class GameObject;
class Transform;

class Component {
public:
    explicit Component(GameObject& owner) : owner_(owner) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform& transform() const;
    Engine& engine() const;

    template <typename T> T* GetComponent() const;

    /// Called by the owner when its activity in the hierarchy changes, before behaviours hear of it.
    virtual void OnOwnerActiveChanged(bool /*activeInHierarchy*/) {}

private:
    GameObject& owner_;
};

} // namespace bb
