// What the debug view needs from the physics: a sink the renderer implements. World::DebugDraw
// calls it for every grid cell with shapes, every active collider and every ball's velocity.
#pragma once

#include "platform/Vec2.h"

namespace bb::phys {

class DebugDraw {
public:
    virtual ~DebugDraw() = default;
    /// A grid cell, with the number of shapes registered in it.
    virtual void DrawCell(Vec2 min, Vec2 max, int shapeCount) = 0;
    virtual void DrawBox(Vec2 center, Vec2 halfExtents, bool isTrigger) = 0;
    virtual void DrawCircle(Vec2 center, float radius, bool isTrigger) = 0;
    /// A ball's velocity, from its centre, over one second.
    virtual void DrawVelocity(Vec2 from, Vec2 to) = 0;
};

} // namespace bb::phys
