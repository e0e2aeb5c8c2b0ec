// The physics world: bodies, colliders and the step that moves the balls.
//
// It knows nothing of game objects: the engine's Rigidbody2D / BoxCollider2D / CircleCollider2D
// components own bodies and colliders here, copy their Transform in between steps and read the
// result back. What it simulates is what the game needs and no more:
//  - dynamic bodies are balls: one circle each, never rotating, never touching one another,
//    bouncing perfectly (restitution 1, friction 0, no gravity) off static shapes;
//  - static bodies carry any number of axis-aligned boxes and circles, solid or trigger. They
//    stand still during a step; move them freely between steps.
//
// Contract:
//  - Nothing calls back into the caller. Step() buffers its events; read them with Events() after
//    it. They stay valid and unchanged until the next Step(), whatever the caller does meanwhile.
//  - Every call is safe between steps, including while walking Events(): create, destroy, move,
//    disable. A change takes effect at the next step; a collider disabled takes no further part.
//  - Handles are checked: a call with the null id does nothing and a query returns zero. A stale id
//    (its body or collider gone) or another world's is a caller's fault: a checking build stops
//    there; other builds treat it as the null id. IsValid() asks without that check.
//  - A warmed-up step allocates nothing while the capacities of WorldConfig hold;
//    Stats().bufferGrowths counts every time one did not.
//  - The same calls give the same results bit for bit on every build (fixed order of work, no
//    fast-math, no contraction).
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/Assert.h"
#include "platform/Vec2.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BodyType.h"
#include "platform/physics/ColliderId.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/DebugDraw.h"
#include "platform/physics/Event.h"
#include "platform/physics/SlotPool.h"
#include "platform/physics/StaticShape.h"
#include "platform/physics/TriggerPair.h"
#include "platform/physics/UniformGrid.h"
#include "platform/physics/WorldConfig.h"
#include "platform/physics/WorldStats.h"

namespace bb::phys {

class World {
public:
    explicit World(const WorldConfig& config = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Bodies -----------------------------------------------------------------------------

    /// A new body, active, at rest, with mass 1. `userData` comes back in every event.
    BodyId CreateBody(BodyType type, Vec2 position, uint64_t userData = 0);
    /// Destroys the body and its colliders. Their ids go stale at once.
    void DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;

    /// An inactive body and its colliders leave the simulation (pooled objects): it does not move,
    /// nothing hits it, its pending force is dropped and its trigger overlaps are forgotten, so
    /// an enter is raised again if it is reactivated inside a trigger.
    void SetBodyActive(BodyId id, bool active);
    bool IsBodyActive(BodyId id) const;

    /// Moves a body between steps. A ball placed overlapping a solid shape is pushed out at the
    /// next step (see Step).
    void SetPosition(BodyId id, Vec2 position);
    Vec2 Position(BodyId id) const;
    /// Dynamic bodies only; static bodies ignore it.
    void SetVelocity(BodyId id, Vec2 velocity);
    Vec2 Velocity(BodyId id) const;
    /// Values that are not positive are ignored.
    void SetMass(BodyId id, float mass);
    float Mass(BodyId id) const;
    /// Plain force mode: at the next step, velocity += force * dt / mass, then the force is gone.
    void AddForce(BodyId id, Vec2 force);
    BodyType Type(BodyId id) const;

    // --- Colliders --------------------------------------------------------------------------

    /// An axis-aligned box centred at body position + offset. Static bodies only: a dynamic body
    /// gets a null id (dynamic bodies are balls). Negative sizes count as their magnitude.
    ColliderId AddBox(BodyId body, Vec2 halfExtents, Vec2 offset = {}, bool isTrigger = false,
                      uint64_t userData = 0);
    /// A circle. A dynamic body takes one (its ball); a second one gets a null id.
    ColliderId AddCircle(BodyId body, float radius, Vec2 offset = {}, bool isTrigger = false,
                         uint64_t userData = 0);
    void RemoveCollider(ColliderId id);
    bool IsValid(ColliderId id) const;
    BodyId ColliderBody(ColliderId id) const;

    /// A disabled collider takes no part from the next step on; re-enabling it over a ball that
    /// overlaps it raises a trigger enter again (triggers) or pushes the ball out (solids).
    void SetColliderEnabled(ColliderId id, bool enabled);
    bool IsColliderEnabled(ColliderId id) const;
    void SetTrigger(ColliderId id, bool isTrigger);
    /// A ball and a static shape interact when each one's category is in the other's mask.
    /// Balls never interact with one another, whatever their layers.
    void SetCollisionLayer(ColliderId id, uint32_t categoryBits, uint32_t maskBits);
    /// Resizing keeps trigger overlaps (no second enter for a ball already inside).
    void SetBoxHalfExtents(ColliderId id, Vec2 halfExtents);
    void SetCircleRadius(ColliderId id, float radius);
    void SetColliderOffset(ColliderId id, Vec2 offset);

    // --- Stepping ---------------------------------------------------------------------------

    /// Advances dt seconds (the game uses a fixed 0.02). Every ball applies its pending force,
    /// then sweeps its path: it finds the earliest time of impact among the solid shapes near the
    /// path (exact swept circle against rounded rectangles and circles), stops contactSkin short of
    /// the shape, reflects its velocity about the contact normal and goes on with the rest of the
    /// step, up to maxBouncesPerStep bounces. It never passes a gap narrower than itself.
    ///
    /// A ball found overlapping a solid shape at the start (the shape was moved, enabled or grown
    /// onto it, or the ball placed into it) is first pushed out to the nearest free spot, never
    /// from inside the grid bounds to outside them. If there is none nearby it is left where it is
    /// and passes through those shapes until it is free (Stats().trapped counts it).
    void Step(float dt);

    /// Events of the last step, sorted by time. Valid until the next Step().
    std::span<const Event> Events() const { return {events_.data(), events_.size()}; }
    const WorldStats& Stats() const { return stats_; }
    const WorldConfig& Config() const { return config_; }

    /// Hands every grid cell in use, collider and ball velocity to the debug view.
    void DebugDraw(phys::DebugDraw& draw);

private:
    struct PairSlot {
        uint32_t trigger;
        uint32_t triggerEpoch;
        bool seen;
    };

    /// The live record a handle of this world names, or null; no check (IsValid asks this).
    const BodyRecord* LookUpBody(BodyId id) const {
        return id.world == serial_ ? bodies_.Find(id.index, id.generation) : nullptr;
    }
    const ColliderRecord* LookUpCollider(ColliderId id) const {
        return id.world == serial_ ? colliders_.Find(id.index, id.generation) : nullptr;
    }
    /// The same for a handle a caller acts with: only the null id may name nothing.
    const BodyRecord* FindBody(BodyId id) const {
        const BodyRecord* b = LookUpBody(id);
        BB_ASSERT(b || id.IsNull(), "a body handle that is stale or another world's was used");
        return b;
    }
    BodyRecord* FindBody(BodyId id) { return const_cast<BodyRecord*>(std::as_const(*this).FindBody(id)); }
    const ColliderRecord* FindCollider(ColliderId id) const {
        const ColliderRecord* c = LookUpCollider(id);
        BB_ASSERT(c || id.IsNull(), "a collider handle that is stale or another world's was used");
        return c;
    }
    ColliderRecord* FindCollider(ColliderId id) {
        return const_cast<ColliderRecord*>(std::as_const(*this).FindCollider(id));
    }
    ColliderId AddCollider(BodyId body, const ColliderRecord& fresh);
    /// A collider changed in a way that ends its trigger overlaps, or moved in the grid.
    void Touch(ColliderRecord& c);
    /// A collider's shape or place changed: static ones need the grid rebuilt.
    void MarkMoved(const ColliderRecord& c);
    void TouchBody(BodyRecord& b);

    void RebuildShapes();
    void StepBall(uint32_t bodyIndex, float dt);
    void LoadPairs(uint32_t bodyIndex, const ColliderRecord& ball);
    void StorePairs(uint32_t bodyIndex, const ColliderRecord& ball);
    void Gather(Vec2 min, Vec2 max);
    bool Interacts(const ColliderRecord& ball, const StaticShape& s) const;
    /// Signed distance from a circle of radius r at p to shape s, and the normal towards p.
    float Distance(const StaticShape& s, Vec2 p, float r, Vec2& normal) const;
    bool Overlapping(const ColliderRecord& ball, Vec2 p, float r, uint32_t& deepest, float& depth,
                     Vec2& normal);
    bool ResolveOverlaps(const ColliderRecord& ball, Vec2& p, float r);
    /// Trigger enters along the path p + t*d for t in [0, tEnd], which ends at `end`.
    void ProcessTriggers(uint32_t bodyIndex, uint32_t ballIndex, Vec2 p, Vec2 d, Vec2 end, float tEnd,
                         float r, float timeStart, float timeSpan);
    void EmitEvent(EventType type, float time, uint32_t bodyIndex, uint32_t ballIndex, const StaticShape& s,
                   Vec2 point, Vec2 normal);
    void SortEvents();
    void RadixSortByTime();

    template <typename T> void Push(std::vector<T>& v, const T& item) {
        if (v.size() == v.capacity()) ++stats_.bufferGrowths;
        v.push_back(item);
    }

    WorldConfig config_;
    /// Stamped on every handle this world makes, so that another world's handle never matches.
    uint32_t serial_;
    SlotPool<BodyRecord> bodies_;
    SlotPool<ColliderRecord> colliders_;
    UniformGrid grid_;
    std::vector<StaticShape> shapes_;
    std::vector<uint32_t> stamps_; ///< per shape: last query that met it
    uint32_t stamp_ = 0;
    std::vector<uint32_t> candidates_; ///< shapes near the current path
    std::vector<TriggerPair> pairs_;   ///< overlaps at the end of the last step, by ball body
    std::vector<TriggerPair> nextPairs_;
    std::vector<PairSlot> ballPairs_; ///< the current ball's overlaps during its sweep
    size_t pairCursor_ = 0;
    std::vector<Event> pending_;  ///< in the order the solver met them
    std::vector<uint64_t> order_; ///< time bits and position in pending_
    std::vector<uint64_t> orderScratch_;
    std::vector<Event> events_; ///< sorted, what Events() shows
    bool shapesDirty_ = true;
    WorldStats stats_;
};

} // namespace bb::phys
