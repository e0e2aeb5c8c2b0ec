// The physics of a world as behaviours see it: rigid bodies and colliders that follow their
// objects' transforms, stepped at the fixed rate, with trigger-enter and contact-exit delivered to
// the behaviours of both objects after each step, in the order they happened.
//
/// Owned by the Engine. Components register themselves; nothing here is created per step.
/// Behaviours may change colliders, bodies and objects freely while events are delivered; a collider
/// disabled then takes no further part in the events of that step.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/World.h"

namespace bb {

class Collider2D;
class Rigidbody2D;

/// Collision layers: balls do not collide with each other.
enum PhysicsLayer : uint32_t {
    kLayerDefault = 1u << 0,
    kLayerBall = 1u << 1,
};

class Physics2D : public FixedStepper {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D() override;

    void FixedStep(float dt) override;
    phys::World& world() { return world_; }

    /// Registration, called by the components.
    phys::BodyId BodyFor(GameObject& object);
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);

    /// Steps taken so far.
    uint64_t steps() const { return steps_; }

private:
    void SyncFromTransforms();
    void SyncToTransforms();
    void DeliverEvents();
    Collider2D* ColliderOf(uint64_t userData) const;

    Engine& engine_;
    phys::World world_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<phys::Event> delivering_;
    uint64_t steps_ = 0;
};

} // namespace bb
