/*
 * Ties game objects to bodies and shapes in the physics world. Registering a collider or rigidbody
 * fills in a per-object record, found by the object's slot; the body is made from it later, in
 * Ensure. A fixed step pushes changed transforms into the world, steps it, writes dynamic bodies
 * back to their objects and then tells behaviours what happened. The last position, scale and
 * active state kept in the record tell an outside change from one physics made itself. Events find
 * their colliders through a slot table, by the number given to each shape as user data.
 */
#include "platform/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/Behaviour.h"
#include "platform/Prefetch.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace bb {

namespace {
// Takes just the grid area from the stage; cell size, skin and capacities keep their WorldConfig
// defaults.
phys::WorldConfig ConfigFor(const Stage& stage) {
    phys::WorldConfig config;
    config.boundsMin = stage.physicsMin;
    config.boundsMax = stage.physicsMax;
    return config;
}
} // namespace

Physics2D::Physics2D(const Stage& stage, const ObjectRegistry& objects)
    : objects_(objects), world_(ConfigFor(stage)) {
    records_.reserve(1024);
    live_.reserve(1024);
    colliderSlots_.reserve(1024);
}

bool Physics2D::Live(const Collider2D* c) const {
    return c && c->enabled() && objects_.IsAlive(c->gameObject().id()) && c->gameObject().activeInHierarchy();
}

Physics2D::~Physics2D() = default;

// Slots are reused, so a record counts only if both the pointer and the full id match; a leftover
// from an earlier object in the slot reads as no record.
Physics2D::Record* Physics2D::RecordOf(const GameObject& object) {
    uint32_t slot = object.id().slot;
    if (slot >= records_.size()) return nullptr;
    Record& r = records_[slot];
    return r.object == &object && r.objectId == object.id() ? &r : nullptr;
}

Physics2D::Record& Physics2D::RecordFor(GameObject& object) {
    if (Record* r = RecordOf(object)) return *r;
    uint32_t slot = object.id().slot;
    // Growing may move the records, so a Record reference or pointer obtained before this call
    // must not be used after it.
    if (slot >= records_.size()) records_.resize(slot + 1);
    Record& r = records_[slot];
    r = Record{};
    r.object = &object;
    r.objectId = object.id();
    live_.push_back(slot);
    return r;
}

void Physics2D::Register(Collider2D* collider) {
    Record& r = RecordFor(collider->gameObject());
    r.colliders.push_back(collider);
    uint32_t slot;
    if (!freeColliderSlots_.empty()) {
        slot = freeColliderSlots_.back();
        freeColliderSlots_.pop_back();
        colliderSlots_[slot] = collider;
    } else {
        slot = static_cast<uint32_t>(colliderSlots_.size());
        colliderSlots_.push_back(collider);
    }
    // Stored one higher than the index, so 0 can mean unregistered: the first collider sits at
    // index 0 and carries 1, which ColliderOf turns back into 0.
    collider->slot_ = slot + 1;
    // With no body yet, the shape waits for Ensure, which creates the shapes of every collider in
    // the record.
    if (!r.body.IsNull()) {
        Vec3 s = collider->gameObject().transform().lossyScale();
        collider->id_ = collider->CreateShape(world_, r.body, {s.x, s.y}, collider->slot_);
        collider->ApplySettings(world_);
    }
}

void Physics2D::Unregister(Collider2D* collider) {
    if (collider->slot_ != 0) {
        colliderSlots_[collider->slot_ - 1] = nullptr;
        freeColliderSlots_.push_back(collider->slot_ - 1);
        collider->slot_ = 0;
    }
    world_.RemoveCollider(collider->id_);
    collider->id_ = {};
    if (Record* r = RecordOf(collider->gameObject())) {
        r->colliders.erase(std::remove(r->colliders.begin(), r->colliders.end(), collider),
                           r->colliders.end());
        DropIfEmpty(*r);
    }
}

void Physics2D::Register(Rigidbody2D* body) {
    Record& r = RecordFor(body->gameObject());
    r.rigidbody = body;
    if (!r.body.IsNull()) {
        // The body becomes dynamic: make it again with its shapes.
        for (Collider2D* c : r.colliders)
            c->id_ = {};
        // Ensure sees the null body and builds it again, now as dynamic because the rigidbody is
        // set.
        world_.DestroyBody(r.body);
        r.body = {};
    }
}

// Colliders left on the object lose their shapes with the body; the next Ensure makes them again
// on a static one.
void Physics2D::Unregister(Rigidbody2D* body) {
    if (Record* r = RecordOf(body->gameObject())) {
        r->rigidbody = nullptr;
        body->id_ = {};
        for (Collider2D* c : r->colliders)
            c->id_ = {};
        world_.DestroyBody(r->body);
        r->body = {};
        DropIfEmpty(*r);
    }
}

void Physics2D::DropIfEmpty(Record& r) {
    if (r.rigidbody || !r.colliders.empty()) return;
    world_.DestroyBody(r.body);
    // Copied out first, since resetting the record below wipes the id.
    uint32_t slot = r.objectId.slot;
    live_.erase(std::remove(live_.begin(), live_.end(), slot), live_.end());
    r = Record{};
}

phys::BodyId Physics2D::Ensure(GameObject& object) {
    Record* r = RecordOf(object);
    if (!r) return {};
    if (r->body.IsNull()) {
        Vec3 p = object.transform().position();
        // Generation in the high half, slot in the low: generation 3, slot 5 gives 3 * 2^32 + 5 =
        // 12884901893.
        uint64_t user = (static_cast<uint64_t>(object.id().generation) << 32) | object.id().slot;
        r->body =
            world_.CreateBody(r->rigidbody ? phys::BodyType::Dynamic : phys::BodyType::Static, p.XY(), user);
        // Remembering what the body was built from keeps the next sync from taking it for a
        // change.
        r->lastPosition = p.XY();
        r->lastScale = object.transform().lossyScale();
        if (r->rigidbody) {
            r->rigidbody->id_ = r->body;
            world_.SetMass(r->body, r->rigidbody->mass_);
        }
        CreateShapes(*r);
        r->lastActive = object.activeInHierarchy();
        world_.SetBodyActive(r->body, r->lastActive);
    }
    return r->body;
}

// Applies a change of activity at once instead of at the next step. Without a body there is
// nothing to do, as Ensure reads the state when it makes one.
void Physics2D::SyncActive(GameObject& object) {
    Record* r = RecordOf(object);
    if (!r || r->body.IsNull()) return;
    const bool active = object.activeInHierarchy();
    if (active == r->lastActive) return;
    r->lastActive = active;
    world_.SetBodyActive(r->body, active);
}

void Physics2D::CreateShapes(Record& r) {
    Vec3 s = r.object->transform().lossyScale();
    for (Collider2D* c : r.colliders) {
        c->id_ = c->CreateShape(world_, r.body, {s.x, s.y}, c->slot_);
        c->ApplySettings(world_);
    }
}

Collider2D* Physics2D::ColliderOf(uint64_t userData) const {
    if (userData == 0 || userData > colliderSlots_.size()) return nullptr;
    // Bounded by the size above, so the index fits size_t on 32-bit targets too.
    return colliderSlots_[static_cast<size_t>(userData - 1)];
}

void Physics2D::PrefetchAhead(size_t i) const {
    // Records sit in slot order and objects in the order they were made, not the live list's: ask
    // for both ahead.
    if (i + kPrefetchAhead * 2 < live_.size()) Prefetch(&records_[live_[i + kPrefetchAhead * 2]]);
    // The record was requested kPrefetchAhead rounds earlier, so reading its object pointer here
    // should seldom wait for memory.
    if (i + kPrefetchAhead < live_.size())
        if (const GameObject* next = records_[live_[i + kPrefetchAhead]].object) Prefetch(next);
}

void Physics2D::SyncFromTransforms() {
    for (size_t i = 0; i < live_.size(); ++i) {
        PrefetchAhead(i);
        Record& r = records_[live_[i]];
        if (!objects_.IsAlive(r.objectId)) continue;
        GameObject& go = *r.object;
        Ensure(go);
        bool active = go.activeInHierarchy();
        if (active != r.lastActive) {
            r.lastActive = active;
            world_.SetBodyActive(r.body, active);
        }
        // The remembered position and scale stay old while inactive, so a move made meanwhile is
        // still noticed on reactivation.
        if (!active) continue;
        // Whatever moved the transform since the last step (a tween, the pool, a reset) moves the body.
        Vec2 p = go.transform().position().XY();
        if (!(p == r.lastPosition)) {
            world_.SetPosition(r.body, p);
            r.lastPosition = p;
        }
        Vec3 s = go.transform().lossyScale();
        if (!(s == r.lastScale)) {
            r.lastScale = s;
            for (Collider2D* c : r.colliders)
                c->Rescale(world_, {s.x, s.y});
        }
    }
}

void Physics2D::SyncToTransforms() {
    for (size_t i = 0; i < live_.size(); ++i) {
        PrefetchAhead(i);
        Record& r = records_[live_[i]];
        if (!r.rigidbody || !r.lastActive || !objects_.IsAlive(r.objectId)) continue;
        Vec2 p = world_.Position(r.body);
        Vec3 old = r.object->transform().position();
        r.object->transform().SetPosition(Vec3{p.x, p.y, old.z});
        // Read back rather than taken from p: if the transform returned a slightly different
        // value, the next sync would mistake the rounding for an outside move.
        r.lastPosition = r.object->transform().position().XY();
    }
}

// Transforms are written before events go out, so behaviours see positions from the end of the
// step. With a dt of zero or less the world raises no events, but the step still counts.
void Physics2D::FixedStep(float dt) {
    SyncFromTransforms();
    world_.Step(dt);
    ++steps_;
    SyncToTransforms();
    DeliverEvents();
}

namespace {
void SendCollisionExit(GameObject& to, const Collision2D& c) {
    // Behaviours may disable things as we go; check before each one.
    const auto& behaviours = to.behaviours();
    for (size_t i = 0; i < behaviours.size(); ++i) {
        if (!to.activeInHierarchy()) return;
        if (Behaviour* b = behaviours[i]; b->enabled()) b->OnCollisionExit2D(c);
    }
}

void SendTriggerEnter(GameObject& to, Collider2D& other) {
    const auto& behaviours = to.behaviours();
    for (size_t i = 0; i < behaviours.size(); ++i) {
        if (!to.activeInHierarchy()) return;
        if (Behaviour* b = behaviours[i]; b->enabled()) b->OnTriggerEnter2D(other);
    }
}
} // namespace

// A is the ball and B the static shape. The normal points from the shape to the ball, so B gets it
// reversed: a ball landing on a box hears (0, 1), the box (0, -1). Both colliders are checked
// again between the two calls because A's behaviours may have disabled either one.
void Physics2D::DeliverEvents() {
    for (const phys::Event& e : world_.Events()) {
        Collider2D* a = ColliderOf(e.colliderUserDataA);
        Collider2D* b = ColliderOf(e.colliderUserDataB);
        if (!Live(a) || !Live(b)) continue;
        if (e.type == phys::EventType::ContactExit) {
            Collision2D toA{&b->gameObject(), b, a, b->attachedRigidbody(), e.point, e.normal};
            SendCollisionExit(a->gameObject(), toA);
            if (!Live(a) || !Live(b)) continue;
            Collision2D toB{&a->gameObject(), a, b, a->attachedRigidbody(), e.point, -e.normal};
            SendCollisionExit(b->gameObject(), toB);
        } else {
            SendTriggerEnter(a->gameObject(), *b);
            if (!Live(a) || !Live(b)) continue;
            SendTriggerEnter(b->gameObject(), *a);
        }
    }
}

} // namespace bb
