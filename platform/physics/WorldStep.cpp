// The step: rebuild the grid if static shapes changed, sweep every ball, sort the events.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/physics/Geometry.h"
#include "platform/physics/World.h"

namespace bb::phys {

namespace {

uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

Vec2 Min(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
Vec2 Max(Vec2 a, Vec2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

void World::Step(float dt) {
    uint64_t growths = stats_.bufferGrowths;
    stats_ = {};
    stats_.bufferGrowths = growths;
    pending_.clear();
    events_.clear();
    if (!(dt > 0.0f)) return;
    if (shapesDirty_) {
        RebuildShapes();
        stats_.gridRebuilds = 1;
    }
    nextPairs_.clear();
    pairCursor_ = 0;
    // Body order is the order of work: it fixes which of two simultaneous events comes first.
    for (uint32_t i = 0; i < bodies_.Size(); ++i) {
        const BodyRecord& b = bodies_[i];
        if (b.alive && b.active && b.type == BodyType::Dynamic) StepBall(i, dt);
    }
    pairs_.swap(nextPairs_);
    SortEvents();
}

void World::RebuildShapes() {
    shapesDirty_ = false;
    shapes_.clear();
    for (uint32_t i = 0; i < colliders_.Size(); ++i) {
        const ColliderRecord& c = colliders_[i];
        if (!c.alive || !c.enabled) continue;
        const BodyRecord& b = bodies_[c.body];
        if (!b.active || b.type != BodyType::Static) continue;
        StaticShape s;
        s.center = b.position + c.offset;
        s.halfExtents = c.type == ShapeType::Box ? c.halfExtents : Vec2{c.radius, c.radius};
        s.boundsMin = s.center - s.halfExtents;
        s.boundsMax = s.center + s.halfExtents;
        s.categoryBits = c.categoryBits;
        s.maskBits = c.maskBits;
        s.collider = i;
        s.colliderGeneration = c.generation;
        s.epoch = c.epoch;
        s.body = c.body;
        s.bodyGeneration = b.generation;
        s.type = c.type;
        s.isTrigger = c.isTrigger;
        s.userData = b.userData;
        s.colliderUserData = c.userData;
        Push(shapes_, s);
    }
    if (shapes_.size() > stamps_.capacity()) ++stats_.bufferGrowths;
    stamps_.assign(shapes_.size(), 0u);
    stamp_ = 0;
    if (shapes_.size() > candidates_.capacity()) ++stats_.bufferGrowths;
    candidates_.reserve(shapes_.size());
    grid_.Rebuild(shapes_, stats_.bufferGrowths);
}

void World::Gather(Vec2 min, Vec2 max) {
    candidates_.clear();
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    UniformGrid::CellRange r = grid_.Cells(min, max);
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            const UniformGrid::Item* end = grid_.CellEnd(x, y);
            for (const UniformGrid::Item* it = grid_.CellBegin(x, y); it != end; ++it) {
                if (it->boundsMax.x < min.x || it->boundsMin.x > max.x || it->boundsMax.y < min.y ||
                    it->boundsMin.y > max.y)
                    continue;
                // A shape over several cells shows up in each of them.
                if (stamps_[it->shape] == stamp_) continue;
                stamps_[it->shape] = stamp_;
                candidates_.push_back(it->shape); // reserved for every shape at the rebuild
            }
        }
    }
    // Shape order, not cell order: results must not depend on the cell size.
    for (size_t k = 1; k < candidates_.size(); ++k) {
        uint32_t v = candidates_[k];
        size_t j = k;
        for (; j > 0 && candidates_[j - 1] > v; --j)
            candidates_[j] = candidates_[j - 1];
        candidates_[j] = v;
    }
}

bool World::Interacts(const ColliderRecord& ball, const StaticShape& s) const {
    return (ball.categoryBits & s.maskBits) != 0 && (s.categoryBits & ball.maskBits) != 0;
}

float World::Distance(const StaticShape& s, Vec2 p, float r, Vec2& normal) const {
    Vec2 q = p - s.center;
    if (s.type == ShapeType::Box) return BoxDistance(q, s.halfExtents, normal) - r;
    return CircleDistance(q, s.halfExtents.x, normal) - r;
}

void World::StepBall(uint32_t bodyIndex, float dt) {
    BodyRecord& b = bodies_[bodyIndex];
    ++stats_.balls;
    if (b.force.x != 0.0f || b.force.y != 0.0f) {
        b.velocity += b.force * (dt * b.invMass);
        b.force = {};
    }
    if (b.ball == kNoIndex || !colliders_[b.ball].enabled) {
        b.position += b.velocity * dt; // nothing to hit
        return;
    }
    const uint32_t ballIndex = b.ball;
    const ColliderRecord& ball = colliders_[ballIndex];
    LoadPairs(bodyIndex, ball);

    const float r = ball.radius;
    const float skin = config_.contactSkin;
    // Closer than this counts as touching: a ball that just bounced sits about `skin` away.
    const float band = 2.0f * skin;
    const bool solid = !ball.isTrigger;
    Vec2 p = b.position + ball.offset;
    Vec2 v = b.velocity;
    float now = 0.0f;
    bool resolved = false;
    uint32_t bounces = 0;
    for (;;) {
        const float left = dt - now;
        const Vec2 d = v * left;
        const bool moving = d.x != 0.0f || d.y != 0.0f;
        const Vec2 reach{r + band, r + band};
        Gather(Min(p, p + d) - reach, Max(p, p + d) + reach);

        float best = 1.0f;
        uint32_t hit = kNoIndex;
        bool bestIsFace = false;
        float bestClearance = 0.0f;
        Vec2 hitNormal;
        bool overlap = false;
        // Hits closer together than this along the path count as simultaneous. Two boxes sharing
        // an edge make one flat face, but rounding can put one box's corner level with the other's
        // face; the face must win or the ball catches on the seam. Well under the skin, so the
        // ball still stops clear of the corner.
        const float pathLength = d.Length();
        const float tie = pathLength > 0.0f ? 0.1f * skin / pathLength : 0.0f;
        for (uint32_t k = 0; solid && k < candidates_.size(); ++k) {
            const StaticShape& s = shapes_[candidates_[k]];
            if (s.isTrigger || !Interacts(ball, s)) continue;
            Vec2 n;
            // Most candidates are plainly clear of the start; only the near ones need the distance.
            float near = r + band;
            bool clear = p.x < s.boundsMin.x - near || p.x > s.boundsMax.x + near ||
                         p.y < s.boundsMin.y - near || p.y > s.boundsMax.y + near;
            float dist = clear ? near : Distance(s, p, r, n);
            if (dist < 0.0f) {
                overlap = true; // pushed out below; if it is trapped, passes through
                continue;
            }
            if (!moving) continue;
            float t = 0.0f;
            float clearance = skin; // what the stop leaves between ball and shape
            if (!clear && dist <= band) {
                // Touching: bounce now if heading in. Heading out or along, the distance to a
                // convex shape can only grow, so the shape is done with for this path.
                if (Dot(d, n) >= 0.0f) continue;
                clearance = dist;
            } else {
                Vec2 q = p - s.center;
                float tMax = hit == kNoIndex ? 1.0f : std::min(1.0f, best + tie);
                bool got = s.type == ShapeType::Box ? RayRoundedBox(q, d, s.halfExtents, r + skin, tMax, t, n)
                                                    : RayCircle(q, d, s.halfExtents.x + r + skin, tMax, t, n);
                // A tangent graze touches without closing in: nothing to reflect.
                if (!got || Dot(d, n) >= 0.0f) continue;
            }
            bool face = s.type == ShapeType::Box && (n.x == 0.0f || n.y == 0.0f);
            bool better;
            if (hit == kNoIndex)
                better = t <= best;
            else if (face != bestIsFace && std::fabs(t - best) <= tie &&
                     (t < best ? clearance : bestClearance) >= 0.5f * skin)
                better = face; // going on a little past the earlier one leaves it clear
            else
                better = t < best; // candidates come in shape order, so a tie keeps the lower one
            if (better) {
                best = t;
                hit = candidates_[k];
                bestIsFace = face;
                bestClearance = clearance;
                hitNormal = n;
            }
        }
        if (overlap && !resolved) {
            resolved = true;
            Vec2 before = p;
            if (!ResolveOverlaps(ball, p, r))
                ++stats_.trapped;
            else if (!(p == before))
                ++stats_.pushOuts;
            continue; // sweep again from the free spot
        }
        resolved = true;

        const float tEnd = hit == kNoIndex ? 1.0f : best;
        const Vec2 end = p + d * tEnd;
        ProcessTriggers(bodyIndex, ballIndex, p, d, end, tEnd, r, now, left);
        p = end;
        if (hit == kNoIndex) break;

        now += left * best;
        const StaticShape& s = shapes_[hit];
        Vec2 point;
        if (s.type == ShapeType::Box) {
            Vec2 q = end - s.center;
            point = s.center + Vec2{std::clamp(q.x, -s.halfExtents.x, s.halfExtents.x),
                                    std::clamp(q.y, -s.halfExtents.y, s.halfExtents.y)};
        } else {
            point = s.center + hitNormal * s.halfExtents.x;
        }
        v = Reflect(v, hitNormal);
        EmitEvent(EventType::ContactExit, now, bodyIndex, ballIndex, s, point, hitNormal);
        ++stats_.bounces;
        if (++bounces >= config_.maxBouncesPerStep) {
            ++stats_.bounceLimitHits; // stays put, free of every shape, for the rest of the step
            break;
        }
        if (now >= dt) break;
    }
    b.position = p - ball.offset;
    b.velocity = v;
    StorePairs(bodyIndex, ball);
}

void World::ProcessTriggers(uint32_t bodyIndex, uint32_t ballIndex, Vec2 p, Vec2 d, Vec2 end, float tEnd,
                            float r, float timeStart, float timeSpan) {
    const ColliderRecord& ball = colliders_[ballIndex];
    for (PairSlot& slot : ballPairs_)
        slot.seen = false;
    for (uint32_t k = 0; k < candidates_.size(); ++k) {
        const StaticShape& s = shapes_[candidates_[k]];
        if (!(s.isTrigger || ball.isTrigger) || !Interacts(ball, s)) continue;
        Vec2 n;
        bool inAtEnd = Distance(s, end, r, n) < 0.0f;
        PairSlot* known = nullptr;
        for (PairSlot& slot : ballPairs_)
            if (slot.trigger == s.collider && slot.triggerEpoch == s.epoch) known = &slot;
        if (known) {
            // Inside already: a straight path through a convex shape leaves it at most once.
            known->seen = inAtEnd;
            continue;
        }
        float t = 0.0f;
        bool entered = Distance(s, p, r, n) < 0.0f;
        if (!entered) {
            Vec2 q = p - s.center;
            entered = s.type == ShapeType::Box ? RayRoundedBox(q, d, s.halfExtents, r, tEnd, t, n)
                                               : RayCircle(q, d, s.halfExtents.x + r, tEnd, t, n);
            entered = entered && Dot(d, n) < 0.0f; // a tangent graze does not overlap
        }
        if (!entered && inAtEnd) {
            entered = true; // the end test and the path test disagree by a rounding
            t = tEnd;
        }
        if (entered)
            EmitEvent(EventType::TriggerEnter, timeStart + timeSpan * t, bodyIndex, ballIndex, s, p + d * t,
                      {});
        if (inAtEnd) Push(ballPairs_, PairSlot{s.collider, s.epoch, true});
    }
    // Pairs not met on this path (the trigger was left, disabled, moved away) are over.
    size_t kept = 0;
    for (size_t k = 0; k < ballPairs_.size(); ++k)
        if (ballPairs_[k].seen) ballPairs_[kept++] = ballPairs_[k];
    ballPairs_.resize(kept);
}

void World::LoadPairs(uint32_t bodyIndex, const ColliderRecord& ball) {
    ballPairs_.clear();
    while (pairCursor_ < pairs_.size() && pairs_[pairCursor_].ballBody < bodyIndex)
        ++pairCursor_;
    for (; pairCursor_ < pairs_.size() && pairs_[pairCursor_].ballBody == bodyIndex; ++pairCursor_) {
        const TriggerPair& tp = pairs_[pairCursor_];
        if (tp.ballCollider == bodies_[bodyIndex].ball && tp.ballEpoch == ball.epoch)
            Push(ballPairs_, PairSlot{tp.trigger, tp.triggerEpoch, false});
    }
}

void World::StorePairs(uint32_t bodyIndex, const ColliderRecord& ball) {
    for (const PairSlot& slot : ballPairs_)
        Push(nextPairs_,
             TriggerPair{bodyIndex, bodies_[bodyIndex].ball, ball.epoch, slot.trigger, slot.triggerEpoch});
}

void World::EmitEvent(EventType type, float time, uint32_t bodyIndex, uint32_t ballIndex,
                      const StaticShape& s, Vec2 point, Vec2 normal) {
    Event e;
    e.type = type;
    e.time = time;
    e.colliderA = {ballIndex, colliders_[ballIndex].generation, serial_};
    e.colliderB = {s.collider, s.colliderGeneration, serial_};
    e.bodyA = {bodyIndex, bodies_[bodyIndex].generation, serial_};
    e.bodyB = {s.body, s.bodyGeneration, serial_};
    e.userDataA = bodies_[bodyIndex].userData;
    e.userDataB = s.userData;
    e.colliderUserDataA = colliders_[ballIndex].userData;
    e.colliderUserDataB = s.colliderUserData;
    e.point = point;
    e.normal = normal;
    if (type == EventType::TriggerEnter) ++stats_.triggerEnters;
    Push(pending_, e);
}

void World::SortEvents() {
    const size_t n = pending_.size();
    order_.clear();
    bool sorted = true;
    for (size_t k = 0; k < n; ++k) {
        // Times are never negative, so their bits sort like the numbers; the low half keeps
        // the order of simultaneous events.
        uint64_t key = (static_cast<uint64_t>(FloatBits(pending_[k].time)) << 32) | k;
        if (!order_.empty() && key < order_.back()) sorted = false;
        Push(order_, key);
    }
    if (!sorted) RadixSortByTime();
    for (uint64_t key : order_)
        Push(events_, pending_[static_cast<uint32_t>(key)]);
}

// Least significant byte first over the time bits; every pass is stable, so equal times keep
// the order they were met in. Linear in the events, where a comparison sort was a tenth of a
// busy step.
void World::RadixSortByTime() {
    const size_t n = order_.size();
    if (n > orderScratch_.capacity()) ++stats_.bufferGrowths;
    orderScratch_.resize(n);
    uint32_t counts[4][256] = {};
    for (uint64_t key : order_)
        for (int pass = 0; pass < 4; ++pass)
            ++counts[pass][(key >> (32 + 8 * pass)) & 0xFF];
    uint64_t* from = order_.data();
    uint64_t* to = orderScratch_.data();
    for (int pass = 0; pass < 4; ++pass) {
        uint32_t* c = counts[pass];
        if (c[(from[0] >> (32 + 8 * pass)) & 0xFF] == n) continue; // all alike in this byte
        uint32_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            uint32_t count = c[b];
            c[b] = sum;
            sum += count;
        }
        for (size_t k = 0; k < n; ++k)
            to[c[(from[k] >> (32 + 8 * pass)) & 0xFF]++] = from[k];
        std::swap(from, to);
    }
    if (from != order_.data()) std::copy(from, from + n, order_.data());
}

} // namespace bb::phys
