#include "platform/physics/Geometry.h"

#include <cmath>
#include <limits>

namespace bb::phys {

namespace {

float SignOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

// One slab of the ray/box test. False when the ray runs parallel to the slab outside it.
bool ClipSlab(float q, float d, float extent, float& tEnter, float& tExit, bool& entered) {
    if (d == 0.0f) return std::fabs(q) <= extent;
    // Divide instead of multiplying by 1/d: 0 * inf would be NaN for a start on the face.
    float t1 = (-extent - q) / d;
    float t2 = (extent - q) / d;
    if (t1 > t2) {
        float swap = t1;
        t1 = t2;
        t2 = swap;
    }
    entered = t1 > tEnter;
    if (entered) tEnter = t1;
    if (t2 < tExit) tExit = t2;
    return true;
}

} // namespace

float BoxDistance(Vec2 q, Vec2 h, Vec2& normal) {
    float sx = SignOf(q.x);
    float sy = SignOf(q.y);
    float ex = std::fabs(q.x) - h.x;
    float ey = std::fabs(q.y) - h.y;
    if (ex > 0.0f && ey > 0.0f) {
        float len = std::sqrt(ex * ex + ey * ey);
        normal = {sx * ex / len, sy * ey / len};
        return len;
    }
    if (ex >= ey) {
        normal = {sx, 0.0f};
        return ex;
    }
    normal = {0.0f, sy};
    return ey;
}

float CircleDistance(Vec2 q, float radius, Vec2& normal) {
    float len = q.Length();
    normal = len > 0.0f ? q / len : Vec2{0.0f, 1.0f};
    return len - radius;
}

bool RayCircle(Vec2 q, Vec2 d, float radius, float tMax, float& t, Vec2& normal) {
    float a = Dot(d, d);
    if (a == 0.0f) return false;
    float b = Dot(q, d);
    float c = Dot(q, q) - radius * radius;
    if (c > 0.0f && b >= 0.0f) return false; // outside and not closing in
    float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    // b < 0 when closing in, so -b + sqrt adds two positives: no cancellation.
    float hit = (-b - std::sqrt(disc)) / a;
    if (hit > tMax) return false;
    if (hit < 0.0f) hit = 0.0f;
    Vec2 at = q + d * hit;
    float len = at.Length();
    normal = len > 0.0f ? at / len : Vec2{0.0f, 1.0f};
    t = hit;
    return true;
}

bool RayRoundedBox(Vec2 q, Vec2 d, Vec2 h, float grow, float tMax, float& t, Vec2& normal) {
    if (d.x == 0.0f && d.y == 0.0f) return false;
    // First the box grown by `grow` on every side (square corners)...
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    bool enteredX = false;
    bool enteredY = false;
    if (!ClipSlab(q.x, d.x, h.x + grow, tEnter, tExit, enteredX)) return false;
    if (!ClipSlab(q.y, d.y, h.y + grow, tEnter, tExit, enteredY)) return false;
    if (tEnter > tExit || tExit < 0.0f || tEnter > tMax) return false;

    // ...then, where it was entered beside a face, that is the hit; in a corner square the
    // rounded corner decides.
    Vec2 at = q;
    if (tEnter >= 0.0f) {
        at = q + d * tEnter;
        bool xFace = enteredY ? false : enteredX;
        if (xFace && std::fabs(at.y) <= h.y) {
            t = tEnter;
            normal = {-SignOf(d.x), 0.0f};
            return true;
        }
        if (!xFace && std::fabs(at.x) <= h.x) {
            t = tEnter;
            normal = {0.0f, -SignOf(d.y)};
            return true;
        }
    } else if (std::fabs(q.x) <= h.x || std::fabs(q.y) <= h.y) {
        // Started inside beside a face: only rounding gets here.
        t = 0.0f;
        BoxDistance(q, h, normal);
        return true;
    }
    Vec2 corner{SignOf(at.x) * h.x, SignOf(at.y) * h.y};
    return RayCircle(q - corner, d, grow, tMax, t, normal);
}

} // namespace bb::phys
