// What happened during a step, read after it through World::Events().
#pragma once

#include <cstdint>

#include "platform/Vec2.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ColliderId.h"

namespace bb::phys {

enum class EventType : uint8_t {
    /// A ball bounced off a solid shape. The contact begins and ends at the bounce, so this is
    /// the only contact event there is; deliver it to both colliders.
    ContactExit,
    /// A ball started overlapping a trigger (or a solid shape while the ball is a trigger). Raised
    /// once; raised again only after the two have been apart.
    TriggerEnter,
};

/// Side a is always the moving ball, side b the static shape. The ids may already be stale when
/// the event is read (an earlier event's handler destroyed them); the user data is copied so the
/// owner can still be found.
struct Event {
    EventType type = EventType::ContactExit;
    /// Seconds since the start of the step. Events are sorted by it, ties in the order the
    /// solver met them.
    float time = 0.0f;
    ColliderId colliderA;
    ColliderId colliderB;
    BodyId bodyA;
    BodyId bodyB;
    uint64_t userDataA = 0; ///< body user data of side a
    uint64_t userDataB = 0;
    uint64_t colliderUserDataA = 0;
    uint64_t colliderUserDataB = 0;
    /// ContactExit: the contact point on shape b. TriggerEnter: the ball's centre on entry.
    Vec2 point;
    /// ContactExit: unit normal of shape b at the contact, pointing towards the ball.
    /// TriggerEnter: zero.
    Vec2 normal;
};

} // namespace bb::phys
