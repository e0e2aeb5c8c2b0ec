// Collider components: an axis-aligned box or a circle on an object, solid or trigger, enabled or
// not. A collider without a Rigidbody2D on its object is static and follows the transform between
// steps (boxes are moved by tweens). Sizes are in world units before the object's scale.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Vec2.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ColliderId.h"

namespace bb::phys {
class World;
}

namespace bb {

class Rigidbody2D;
class GameObject;

class Collider2D : public Component {
public:
    explicit Collider2D(GameObject& owner);
    ~Collider2D() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// Layer bits of this collider and the layers it meets.
    void SetLayer(uint32_t category, uint32_t mask);

    Rigidbody2D* attachedRigidbody() const;
    phys::ColliderId id() const { return id_; }

    void OnOwnerActiveChanged(bool active) override;

protected:
    friend class Physics2D;
    /// Creates the shape on `body`, sized for the object's current scale.
    virtual phys::ColliderId CreateShape(phys::World& world, phys::BodyId body, Vec2 scale,
                                         uint64_t userData) = 0;
    /// Applies a new scale of the object to the shape.
    virtual void Rescale(phys::World& world, Vec2 scale) = 0;
    void ApplySettings(phys::World& world);

    uint32_t slot_ = 0; // 1-based slot in Physics2D, 0 when unregistered
    phys::ColliderId id_{};
    bool enabled_ = true;
    bool isTrigger_ = false;
    Vec2 offset_{};
    uint32_t category_ = 1;
    uint32_t mask_ = 0xFFFFFFFFu;
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(GameObject& owner, Vec2 size = {1.0f, 1.0f});
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

private:
    phys::ColliderId CreateShape(phys::World& world, phys::BodyId body, Vec2 scale,
                                 uint64_t userData) override;
    void Rescale(phys::World& world, Vec2 scale) override;
    Vec2 size_;
    Vec2 scale_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(GameObject& owner, float radius = 0.5f);
    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    phys::ColliderId CreateShape(phys::World& world, phys::BodyId body, Vec2 scale,
                                 uint64_t userData) override;
    void Rescale(phys::World& world, Vec2 scale) override;
    float radius_;
    Vec2 scale_{1, 1};
};

/// What a behaviour hears when a contact ends.
struct Collision2D {
    GameObject* gameObject = nullptr;    // the other object
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // this behaviour's own collider
    Rigidbody2D* rigidbody = nullptr;    // the other body, if dynamic
    Vec2 point{};
    Vec2 normal{};
};

} // namespace bb
