/*
 * Turns world-space shapes into SDL lines: each Draw method sets the renderer's colour, then Line
 * converts both ends to screen coordinates. The colour is renderer state that outlasts the call,
 * so it has to be set before the first line of every shape.
 */
#include "platform/render/PhysicsDebugView.h"

#include <SDL.h>

#include <cmath>

namespace bb {

namespace {
constexpr int kCircleSegments = 20;
/// Velocities are drawn over a tenth of a second: a whole second would leave the field.
constexpr float kVelocitySeconds = 0.1f;
} // namespace

void PhysicsDebugView::Line(Vec2 a, Vec2 b) {
    Vec2 p = viewport_.WorldToScreen(a);
    Vec2 q = viewport_.WorldToScreen(b);
    SDL_RenderDrawLineF(renderer_, p.x, p.y, q.x, q.y);
}

void PhysicsDebugView::Rectangle(Vec2 min, Vec2 max) {
    Line({min.x, min.y}, {max.x, min.y});
    Line({max.x, min.y}, {max.x, max.y});
    Line({max.x, max.y}, {min.x, max.y});
    Line({min.x, max.y}, {min.x, min.y});
}

void PhysicsDebugView::DrawCell(Vec2 min, Vec2 max, int shapeCount) {
    // One shape gives 65 and three give 115; from four on it stays at 120, so the cast to Uint8
    // cannot overflow.
    Uint8 alpha = static_cast<Uint8>(shapeCount > 3 ? 120 : 40 + 25 * shapeCount);
    SDL_SetRenderDrawColor(renderer_, 90, 110, 160, alpha);
    Rectangle(min, max);
}

void PhysicsDebugView::DrawBox(Vec2 center, Vec2 halfExtents, bool isTrigger) {
    if (isTrigger)
        SDL_SetRenderDrawColor(renderer_, 255, 210, 40, 255);
    else
        SDL_SetRenderDrawColor(renderer_, 60, 255, 120, 255);
    Rectangle(center - halfExtents, center + halfExtents);
}

void PhysicsDebugView::DrawCircle(Vec2 center, float radius, bool isTrigger) {
    if (isTrigger)
        SDL_SetRenderDrawColor(renderer_, 255, 210, 40, 255);
    else
        SDL_SetRenderDrawColor(renderer_, 60, 255, 120, 255);
    // Starts at angle zero and steps 18 degrees; the twentieth step comes back round to close the
    // outline.
    Vec2 prev = center + Vec2{radius, 0.0f};
    for (int i = 1; i <= kCircleSegments; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kCircleSegments);
        Vec2 next = center + Vec2{radius * std::cos(a), radius * std::sin(a)};
        Line(prev, next);
        prev = next;
    }
}

void PhysicsDebugView::DrawVelocity(Vec2 from, Vec2 to) {
    SDL_SetRenderDrawColor(renderer_, 255, 80, 80, 255);
    // With from (1, 2) and to (6, 2) the line ends at (1.5, 2).
    Line(from, from + (to - from) * kVelocitySeconds);
}

} // namespace bb
