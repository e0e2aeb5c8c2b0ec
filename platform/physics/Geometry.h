// The exact tests the solver is built on. Shapes sit at the origin (callers pass positions
// relative to the shape's centre); a moving circle of radius r against a shape is a moving point
// against the shape grown by r: a box becomes a rounded rectangle, a circle a bigger circle.
#pragma once

#include "platform/Vec2.h"

namespace bb::phys {

/// Signed distance from q to the box [-h, h] (negative inside) and the outward unit normal at the
/// nearest boundary point. Inside, the nearest face wins, x before y on a tie; a zero coordinate
/// counts as positive.
float BoxDistance(Vec2 q, Vec2 h, Vec2& normal);

/// Signed distance from q to the circle of the given radius; at the centre the normal is +y.
float CircleDistance(Vec2 q, float radius, Vec2& normal);

/// Earliest t in [0, tMax] at which q + t*d touches the box [-h, h] grown by `grow` (a rounded
/// rectangle), with the outward normal there. q must start outside it; a start inside (only
/// rounding can do that) reports t = 0. A zero d never hits.
bool RayRoundedBox(Vec2 q, Vec2 d, Vec2 h, float grow, float tMax, float& t, Vec2& normal);

/// Earliest t in [0, tMax] at which q + t*d touches the circle of the given radius, same rules.
bool RayCircle(Vec2 q, Vec2 d, float radius, float tMax, float& t, Vec2& normal);

/// Reflects v about the unit normal n (restitution 1, no friction).
inline Vec2 Reflect(Vec2 v, Vec2 n) {
    return v - n * (2.0f * Dot(v, n));
}

} // namespace bb::phys
