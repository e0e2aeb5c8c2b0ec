// Small builders shared by the physics tests: the game's field and its pieces.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/World.h"

namespace bb::phys::test {

inline constexpr float kDt = 0.02f;
inline constexpr float kBallRadius = 0.1f;
/// Half the size of the tests' square box.
inline constexpr Vec2 kBoxHalf{0.29f, 0.29f};
inline constexpr float kFieldLeft = -2.2f;
inline constexpr float kFieldRight = 2.2f;
inline constexpr float kFieldTop = 4.4f;
inline constexpr float kFieldBottom = -4.2f;

struct Shape {
    BodyId body;
    ColliderId collider;
};

inline Shape AddStaticBox(World& w, Vec2 center, Vec2 half, bool trigger = false) {
    BodyId b = w.CreateBody(BodyType::Static, center);
    return {b, w.AddBox(b, half, {}, trigger)};
}

inline Shape AddStaticCircle(World& w, Vec2 center, float radius, bool trigger = false) {
    BodyId b = w.CreateBody(BodyType::Static, center);
    return {b, w.AddCircle(b, radius, {}, trigger)};
}

inline Shape AddBall(World& w, Vec2 position, Vec2 velocity, float radius = kBallRadius) {
    BodyId b = w.CreateBody(BodyType::Dynamic, position);
    w.SetVelocity(b, velocity);
    return {b, w.AddCircle(b, radius)};
}

struct BoxSpec {
    Vec2 center;
    Vec2 half;
};

/// Left, right and top walls as thick boxes; the bottom is left open for a trigger.
inline std::vector<BoxSpec> WallSpecs() {
    const float t = 0.5f;
    const float midY = 0.5f * (kFieldTop + kFieldBottom);
    const float halfH = 0.5f * (kFieldTop - kFieldBottom) + 2.0f * t;
    return {{{kFieldLeft - t, midY}, {t, halfH}},
            {{kFieldRight + t, midY}, {t, halfH}},
            {{0.0f, kFieldTop + t}, {kFieldRight + 2.0f * t, t}}};
}

inline std::vector<Shape> AddWalls(World& w) {
    std::vector<Shape> walls;
    for (const BoxSpec& s : WallSpecs())
        walls.push_back(AddStaticBox(w, s.center, s.half));
    return walls;
}

inline int CountEvents(const World& w, EventType type) {
    auto events = w.Events();
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.type == type; }));
}

/// Distance from the centre of a circle of radius r to a box or circle, less r: negative inside.
inline float GapToBox(Vec2 p, float r, Vec2 center, Vec2 half) {
    Vec2 q = p - center;
    float ex = std::fabs(q.x) - half.x, ey = std::fabs(q.y) - half.y;
    float outside =
        std::sqrt(std::max(ex, 0.0f) * std::max(ex, 0.0f) + std::max(ey, 0.0f) * std::max(ey, 0.0f));
    return outside + std::min(std::max(ex, ey), 0.0f) - r;
}

inline float GapToCircle(Vec2 p, float r, Vec2 center, float radius) {
    return (p - center).Length() - radius - r;
}

} // namespace bb::phys::test
