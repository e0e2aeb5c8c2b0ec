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
#include "platform/Stage.h"
#include "platform/Vec3.h"
#include "platform/physics/World.h"

namespace bb {

class Collider2D;
class Rigidbody2D;

class Physics2D : public FixedStepper {
public:
    /// The world covers the stage's physics area; bodies of objects `objects` no longer holds alive
    /// take no part.
    Physics2D(const Stage& stage, const ObjectRegistry& objects);
    ~Physics2D() override;

    void FixedStep(float dt) override;
    phys::World& world() { return world_; }
    const phys::World& world() const { return world_; }

    /// Makes the object's body (and the shapes of its colliders) if it has none yet. Components call
    /// it when they need the body; a body is static unless the object has a Rigidbody2D.
    phys::BodyId Ensure(GameObject& object);
    /// Brings the body's activity up to its object's now instead of at the next step, so that a
    /// force added right after activation (a pooled ball's push) is not dropped with the switch.
    void SyncActive(GameObject& object);
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);

    uint64_t steps() const { return steps_; }

private:
    struct Record {
        GameObject* object = nullptr;
        ObjectId objectId;
        phys::BodyId body;
        Rigidbody2D* rigidbody = nullptr;
        std::vector<Collider2D*> colliders;
        Vec2 lastPosition{};
        Vec3 lastScale{1, 1, 1};
        bool lastActive = false;
    };

    Record* RecordOf(const GameObject& object);
    Record& RecordFor(GameObject& object);
    void CreateShapes(Record& r);
    void DropIfEmpty(Record& r);
    /// Asks for the record and the object a pass over live_ reads a few places on from `i`.
    void PrefetchAhead(size_t i) const;
    void SyncFromTransforms();
    void SyncToTransforms();
    void DeliverEvents();
    Collider2D* ColliderOf(uint64_t userData) const;

    bool Live(const Collider2D* c) const;

    const ObjectRegistry& objects_;
    phys::World world_;
    std::vector<Record> records_; // indexed by the object's registry slot
    std::vector<uint32_t> live_;  // slots in use, in registration order
    std::vector<Collider2D*> colliderSlots_;
    std::vector<uint32_t> freeColliderSlots_;
    uint64_t steps_ = 0;
};

} // namespace bb
