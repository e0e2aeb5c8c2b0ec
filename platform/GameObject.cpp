/*
 * Carries activity changes through a tree of scene objects and turns them into behaviour hooks.
 * SetActive and SetParent both end in PropagateActive, which recomputes the object's effective
 * activity and recurses into its children only if that changed. Behaviours attached to an already
 * active object get the same hooks from AttachBehaviour. Hooks may change the tree again, so flags
 * are re-read between calls.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

namespace bb {

Transform& Component::transform() const {
    return owner_.transform();
}
Engine& Component::engine() const {
    return owner_.engine();
}

// The id comes from the parameter, because engine_ is declared after id_ and is not yet bound
// here.
GameObject::GameObject(Engine& engine, std::string name)
    : id_(engine.registry().Issue()), transform_(*this), engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    engine_.registry().Retire(id_);
}

void GameObject::AttachBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    engine_.RegisterBehaviour(b);
    // A behaviour added to an object that is already active wakes at once, as at activation.
    if (activeInHierarchy_ && !destroyed_) {
        EngineScope running(engine_);
        engine_.Wake(b);
        b->Awake();
        if (activeInHierarchy_ && b->enabled_ && !b->enabledCalled_) {
            // Set before the hook, so that if OnEnable deactivates the object, the nested pass
            // sees it and sends OnDisable.
            b->enabledCalled_ = true;
            b->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    EngineScope running(engine_);
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    PropagateActive(parentActive);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // With an inactive parent, SetActive(true) stops here; activeSelf_ keeps the wish until the
    // parent becomes active.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_)
        c->OnOwnerActiveChanged(now);
    if (now) {
        // Parent first, then children: a manager is awake before the objects under it.
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            // Read by index, since a hook may add a behaviour and reallocate the vector.
            Behaviour* b = behaviours_[i];
            if (!activeInHierarchy_) return; // a hook deactivated us again
            if (!b->awoken_) {
                engine_.Wake(b);
                b->Awake();
            }
            if (activeInHierarchy_ && b->enabled_ && !b->enabledCalled_) {
                b->enabledCalled_ = true;
                b->OnEnable();
            }
        }
        for (size_t i = 0; i < children_.size(); ++i) {
            if (!activeInHierarchy_) return;
            children_[i]->PropagateActive(true);
        }
    } else {
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            engine_.routines().StopAll(b);
            // A behaviour that never got OnEnable gets no OnDisable.
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                b->OnDisable();
            }
        }
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->PropagateActive(false);
    }
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this || destroyed_) return;
    EngineScope running(engine_);
    // Read before the parent changes: a child at local x 1 under an unrotated, unscaled parent at
    // x 10 stays at 11 with keepWorld.
    Vec3 world = transform_.position();
    auto& siblings = parent_ ? parent_->children_ : engine_.roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = parent;
    (parent_ ? parent_->children_ : engine_.roots_).push_back(this);
    if (keepWorld) transform_.SetPosition(world);
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::DontDestroyOnLoad() {
    if (parent_) SetParent(nullptr, true);
    survivesLoad_ = true;
}

// Searches a child's whole subtree before its next sibling, inactive objects included.
GameObject* GameObject::Find(const std::string& name) {
    if (name_ == name) return this;
    for (GameObject* child : children_) {
        if (GameObject* found = child->Find(name)) return found;
    }
    return nullptr;
}

} // namespace bb
