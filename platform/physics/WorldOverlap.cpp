// Pushing a ball out of solid shapes it was found inside at the start of a step. Only changes
// between steps get a ball there (a shape moved, enabled or grown onto it, the ball placed into
// one); the sweep itself never ends inside anything.
#include "platform/physics/World.h"

namespace bb::phys {

namespace {

constexpr int kPushRounds = 6;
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

    uint32_t deepest;
    float depth;
    Vec2 n;
    for (int round = 0; round < kPushRounds; ++round) {
        if (!Overlapping(ball, p, r, deepest, depth, n)) return true;
        // Ways out of the deepest shape: straight along its normal, or across any of its sides.
        const StaticShape& s = shapes_[deepest];
        Vec2 out = s.halfExtents + Vec2{r + skin, r + skin};
        Vec2 exits[kExits] = {p + n * (skin - depth),
                              {s.center.x + out.x, p.y},
                              {s.center.x - out.x, p.y},
                              {p.x, s.center.y + out.y},
                              {p.x, s.center.y - out.y}};
        // The nearest exit that is free, or only grazes something (a wall the ball was touching:
        // the next round clears it); failing that, the one least deep in something else.
        int chosen = -1;
        bool chosenFine = false;
        float chosenDepth = 0.0f, chosenCost = 0.0f;
        for (int k = 0; k < kExits; ++k) {
            if (keepInBounds && !inBounds(exits[k])) continue;
            uint32_t other;
            float otherDepth;
            Vec2 otherNormal;
            if (!Overlapping(ball, exits[k], r, other, otherDepth, otherNormal)) otherDepth = 0.0f;
            bool fine = otherDepth >= -skin;
            float cost = (exits[k] - p).LengthSquared();
            bool better =
                chosen < 0 || (fine && !chosenFine) ||
                (fine == chosenFine &&
                 (fine ? cost < chosenCost
                       : otherDepth > chosenDepth || (otherDepth == chosenDepth && cost < chosenCost)));
            if (better) {
                chosen = k;
                chosenFine = fine;
                chosenDepth = otherDepth;
                chosenCost = cost;
            }
        }
        if (chosen < 0) break;
        p = exits[chosen];
    }
    if (!Overlapping(ball, p, r, deepest, depth, n)) return true;
    p = start;
    return false;
}

} // namespace bb::phys
