// The physics debug view: grid cells in use, every active collider and each ball's velocity, drawn
// as thin lines over the world. Toggled in the window with F3.
#pragma once

#include "platform/physics/DebugDraw.h"
#include "platform/render/Viewport.h"

struct SDL_Renderer;

namespace bb {

class PhysicsDebugView : public phys::DebugDraw {
public:
    PhysicsDebugView(SDL_Renderer* renderer, const Viewport& viewport)
        : renderer_(renderer), viewport_(viewport) {}

    void DrawCell(Vec2 min, Vec2 max, int shapeCount) override;
    void DrawBox(Vec2 center, Vec2 halfExtents, bool isTrigger) override;
    void DrawCircle(Vec2 center, float radius, bool isTrigger) override;
    void DrawVelocity(Vec2 from, Vec2 to) override;

private:
    void Line(Vec2 a, Vec2 b);
    void Rectangle(Vec2 min, Vec2 max);

    SDL_Renderer* renderer_;
    const Viewport& viewport_;
};

} // namespace bb
