// Pushing a ball out of solid shapes it was found inside at the start of a step. Only changes
// between steps get a ball there (a shape moved, enabled or grown onto it, the ball placed into
// one); the sweep itself never ends inside anything.
#include "platform/physics/World.h"

namespace bb::phys {

namespace {

constexpr int kPushRounds = 4;
constexpr int kExits = 5;

} // namespace

bool World::Overlapping(const ColliderRecord& ball, Vec2 p, float r, uint32_t& deepest, float& depth,
                        Vec2& normal) {
    Gather(p - Vec2{r, r}, p + Vec2{r, r});
    deepest = kNoIndex;
    depth = 0.0f;
    for (uint32_t i : candidates_) {
        const StaticShape& s = shapes_[i];
        if (s.isTrigger || !Interacts(ball, s)) continue;
        Vec2 n;
        float dist = Distance(s, p, r, n);
        if (dist < depth) {
            deepest = i;
            depth = dist;
            normal = n;
        }
    }
    return deepest != kNoIndex;
}

bool World::ResolveOverlaps(const ColliderRecord& ball, Vec2& p, float r) {
    const Vec2 start = p;
    const Vec2& lo = config_.boundsMin;
    const Vec2& hi = config_.boundsMax;
    auto inBounds = [&](Vec2 q) { return q.x >= lo.x && q.x <= hi.x && q.y >= lo.y && q.y <= hi.y; };
    const bool keepInBounds = inBounds(p);
    const float skin = config_.contactSkin;

    for (int round = 0; round < kPushRounds; ++round) {
        uint32_t deepest;
        float depth;
        Vec2 n;
        if (!Overlapping(ball, p, r, deepest, depth, n)) return true;
        // Ways out of the deepest shape: straight along its normal, or across any of its sides.
        const StaticShape& s = shapes_[deepest];
        Vec2 out = s.halfExtents + Vec2{r + skin, r + skin};
        Vec2 exits[kExits] = {p + n * (skin - depth),
                              {s.center.x + out.x, p.y},
                              {s.center.x - out.x, p.y},
                              {p.x, s.center.y + out.y},
                              {p.x, s.center.y - out.y}};
        float cost[kExits];
        int order[kExits];
        for (int k = 0; k < kExits; ++k) {
            cost[k] = (exits[k] - p).LengthSquared();
            order[k] = k;
        }
        for (int k = 1; k < kExits; ++k) // nearest first; equal costs keep the order above
            for (int j = k; j > 0 && cost[order[j - 1]] > cost[order[j]]; --j) {
                int swap = order[j];
                order[j] = order[j - 1];
                order[j - 1] = swap;
            }
        int fallback = -1;
        for (int k = 0; k < kExits; ++k) {
            Vec2 exit = exits[order[k]];
            if (keepInBounds && !inBounds(exit)) continue;
            if (fallback < 0) fallback = order[k];
            uint32_t other;
            float otherDepth;
            Vec2 otherNormal;
            if (!Overlapping(ball, exit, r, other, otherDepth, otherNormal)) {
                p = exit;
                return true;
            }
        }
        if (fallback < 0) break;
        p = exits[fallback]; // out of this one and into another: try again from there
    }
    uint32_t other;
    float otherDepth;
    Vec2 otherNormal;
    if (!Overlapping(ball, p, r, other, otherDepth, otherNormal)) return true;
    p = start;
    return false;
}

} // namespace bb::phys
