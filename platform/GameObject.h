// A scene object: name, tag, activity, place in the hierarchy, transform and components.
//
// Owned by the Engine. Created with Engine::CreateObject and ended with Engine::Destroy; never
// deleted by anyone else. Activation follows the engine model: an object that becomes active in the
// hierarchy runs Awake (once) and OnEnable of its behaviours at that moment; one that stops being
// active runs OnDisable and loses its routines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectId.h"
#include "platform/Transform.h"

namespace bb {

class Behaviour;

class alignas(64) GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Compared as a literal ("Box", "Ball", "BallReset").
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const char* tag) const { return tag_ == tag; }
    /// Collision layer, 0 to 31.
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    /// Keeps the world position when keepWorld is set, else the local one.
    void SetParent(GameObject* parent, bool keepWorld = false);
    /// First descendant (depth first) or self with this name, or null.
    GameObject* Find(const std::string& name);

    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The components that are behaviours, in the same order: what the hooks are sent to.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    /// Survives Engine::LoadScene. An object under a parent first moves to the root, keeping its
    /// world position (only whole trees survive).
    void DontDestroyOnLoad();
    bool survivesLoad() const { return survivesLoad_; }

private:
    friend class Engine;
    static constexpr size_t kComponentsReserved = 4;
    void PropagateActive(bool parentActive);
    void AttachBehaviour(Behaviour* b);

    // What the frame's passes read of every object (physics, updates, tweens: its id, activity,
    // parent and transform) fills the first cache line of the object's own, so a volley of
    // thousands of balls costs one line per ball and pass rather than three or four.
    ObjectId id_;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool survivesLoad_ = false;
    int layer_ = 0;
    Transform transform_;
    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    // The behaviours among the components, in their order: sending a hook (a hit, an activation)
    // reads only these, not every component of the object. Declared first, so it outlives them.
    std::vector<Behaviour*> behaviours_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T> T* Component::GetComponent() const {
    return owner_.GetComponent<T>();
}

template <typename T, typename... Args> T* GameObject::AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T* raw = owned.get();
    // Most objects carry two to four components: one allocation for them, not one per doubling.
    if (components_.empty()) components_.reserve(kComponentsReserved);
    components_.push_back(std::move(owned));
    if constexpr (std::is_base_of_v<Behaviour, T>) AttachBehaviour(raw);
    return raw;
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T> T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : children_) {
        if (auto* t = child->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
}

} // namespace bb
