// The exact tests against closed forms and against brute force along the ray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <pcg_random.hpp>

#include "platform/physics/Geometry.h"

namespace bb::phys {
namespace {

float Uniform(pcg32& rng, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

TEST(GeometryTest, BoxDistanceAndNormalByRegion) {
    const Vec2 h{1.0f, 0.5f};
    struct Case {
        Vec2 q;
        float distance;
        Vec2 normal;
    } cases[] = {
        {{3.0f, 0.2f}, 2.0f, {1, 0}},       // beside the right face
        {{-0.3f, -2.5f}, 2.0f, {0, -1}},    // below
        {{4.0f, 4.5f}, 5.0f, {0.6f, 0.8f}}, // off a corner
        {{-0.9f, 0.0f}, -0.1f, {-1, 0}},    // inside, nearest the left face
        {{0.2f, 0.45f}, -0.05f, {0, 1}},    // inside, nearest the top
        {{0.5f, 0.0f}, -0.5f, {1, 0}},      // inside, both faces 0.5 away: x first
        {{0.0f, 0.0f}, -0.5f, {0, 1}},      // centre: nearest is the top
    };
    for (const Case& c : cases) {
        Vec2 n;
        EXPECT_NEAR(BoxDistance(c.q, h, n), c.distance, 1e-6f) << c.q.x << "," << c.q.y;
        EXPECT_NEAR(n.x, c.normal.x, 1e-6f) << c.q.x << "," << c.q.y;
        EXPECT_NEAR(n.y, c.normal.y, 1e-6f) << c.q.x << "," << c.q.y;
    }
}

TEST(GeometryTest, RayRoundedBoxHitsFacesAndCornersWhereTheyAre) {
    const Vec2 h{1.0f, 0.5f};
    const float grow = 0.25f;
    const float c45 = std::sqrt(0.5f);
    struct Case {
        Vec2 q, d;
        float t;
        Vec2 normal;
    } cases[] = {
        {{-3.0f, 0.0f}, {4.0f, 0.0f}, 0.4375f, {-1, 0}},
        {{3.0f, 0.3f}, {-4.0f, 0.0f}, 0.4375f, {1, 0}},
        {{0.9f, 2.0f}, {0.0f, -2.5f}, 0.5f, {0, 1}},    // top face right next to the corner
        {{-1.0f, -1.0f}, {0.0f, 1.0f}, 0.25f, {0, -1}}, // exactly at the corner's edge: still the face
        {{-3.0f, 0.2f}, {4.0f, 0.4f}, 0.4375f, {-1, 0}},
        // Straight at the rounded corner along its diagonal.
        {{1.0f + 1.25f * c45, 0.5f + 1.25f * c45}, {-1.0f, -1.0f}, 1.0f * c45, {c45, c45}},
    };
    for (const Case& c : cases) {
        float t = -1.0f;
        Vec2 n;
        ASSERT_TRUE(RayRoundedBox(c.q, c.d, h, grow, 1.0f, t, n)) << c.q.x << "," << c.q.y;
        EXPECT_NEAR(t, c.t, 1e-5f) << c.q.x << "," << c.q.y;
        EXPECT_NEAR(n.x, c.normal.x, 1e-5f) << c.q.x << "," << c.q.y;
        EXPECT_NEAR(n.y, c.normal.y, 1e-5f) << c.q.x << "," << c.q.y;
    }
}

TEST(GeometryTest, RayRoundedBoxMisses) {
    const Vec2 h{1.0f, 0.5f};
    struct Case {
        const char* what;
        Vec2 q, d;
        float tMax;
    } cases[] = {
        {"parallel above", {-3.0f, 0.76f}, {6.0f, 0.0f}, 1.0f},
        {"through the square corner, outside the round one", {0.2f, 1.7f}, {2.0f, -2.0f}, 1.0f},
        {"moving away", {-2.0f, 0.0f}, {-1.0f, 0.0f}, 1.0f},
        {"stops short", {-3.0f, 0.0f}, {4.0f, 0.0f}, 0.43f},
        {"not moving", {-3.0f, 0.0f}, {0.0f, 0.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        float t = -1.0f;
        Vec2 n;
        EXPECT_FALSE(RayRoundedBox(c.q, c.d, h, 0.25f, c.tMax, t, n)) << c.what;
    }
}

// Any ray that crosses the boundary heading in enters there: the shape is convex. So pick a
// boundary point and a direction into the shape, back off, and the test must find that point.
TEST(GeometryTest, RandomEntriesAreFoundExactly) {
    pcg32 rng(7);
    for (int i = 0; i < 20000; ++i) {
        Vec2 h{Uniform(rng, 0.05f, 1.0f), Uniform(rng, 0.05f, 1.0f)};
        float grow = Uniform(rng, 0.01f, 0.5f);
        bool circle = i % 4 == 0;
        // A point on the boundary: a face point or a corner arc point.
        Vec2 x, n;
        if (circle) {
            float a = Uniform(rng, 0.0f, 6.2831853f);
            n = {std::cos(a), std::sin(a)};
            x = n * (h.x + grow);
        } else {
            float a = Uniform(rng, 0.0f, 6.2831853f);
            Vec2 onBox{std::clamp(1.6f * std::cos(a), -1.0f, 1.0f) * h.x,
                       std::clamp(1.6f * std::sin(a), -1.0f, 1.0f) * h.y};
            BoxDistance(onBox * 1.0001f, h, n); // outward normal there (arc normals at corners)
            if (std::fabs(onBox.x) == h.x && std::fabs(onBox.y) == h.y) {
                float b = Uniform(rng, 0.0f, 1.5707963f);
                n = {std::copysign(std::cos(b), onBox.x), std::copysign(std::sin(b), onBox.y)};
            }
            x = onBox + n * grow;
        }
        float b = Uniform(rng, -1.4f, 1.4f); // up to 80 degrees off the normal
        Vec2 into{-(n.x * std::cos(b) - n.y * std::sin(b)), -(n.x * std::sin(b) + n.y * std::cos(b))};
        Vec2 d = into * Uniform(rng, 0.1f, 3.0f);
        float t0 = Uniform(rng, 0.05f, 0.95f);
        Vec2 q = x - d * t0;
        float t = -1.0f;
        Vec2 got;
        bool hit =
            circle ? RayCircle(q, d, h.x + grow, 1.0f, t, got) : RayRoundedBox(q, d, h, grow, 1.0f, t, got);
        ASSERT_TRUE(hit) << "case " << i;
        // The point found, not the parameter, is what must be right; grazing rays are slow in t.
        Vec2 at = q + d * t;
        EXPECT_LT((at - x).Length(), 2e-5f * (1.0f + d.Length())) << "case " << i;
        EXPECT_LT((got - n).Length(), 2e-3f) << "case " << i;
    }
}

// Misses and hits against brute force: march along the ray and look for the first point closer
// than `grow`. Rays that pass within a hair of the shape are ambiguous to the march and skipped.
TEST(GeometryTest, RandomRaysAgreeWithMarching) {
    pcg32 rng(11);
    int hits = 0, misses = 0;
    for (int i = 0; i < 4000; ++i) {
        Vec2 h{Uniform(rng, 0.05f, 1.0f), Uniform(rng, 0.05f, 1.0f)};
        float grow = Uniform(rng, 0.01f, 0.5f);
        Vec2 q{Uniform(rng, -3.0f, 3.0f), Uniform(rng, -3.0f, 3.0f)};
        Vec2 n;
        if (BoxDistance(q, h, n) <= grow + 0.01f) continue;
        Vec2 d{Uniform(rng, -4.0f, 4.0f), Uniform(rng, -4.0f, 4.0f)};
        const int steps = 2000;
        float first = -1.0f, closest = 1e9f;
        for (int s = 0; s <= steps; ++s) {
            float ts = static_cast<float>(s) / steps;
            float dist = BoxDistance(q + d * ts, h, n) - grow;
            closest = std::min(closest, dist);
            if (dist <= 0.0f) {
                first = ts;
                break;
            }
        }
        if (first < 0.0f && closest < 0.01f) continue;
        float t = -1.0f;
        bool hit = RayRoundedBox(q, d, h, grow, 1.0f, t, n);
        ASSERT_EQ(hit, first >= 0.0f) << "case " << i;
        if (hit) {
            EXPECT_LE(t, first + 1e-6f) << "case " << i;
            EXPECT_GE(t, first - 1.0f / steps - 1e-6f) << "case " << i;
            ++hits;
        } else {
            ++misses;
        }
    }
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

TEST(GeometryTest, RayCircleEdgeCases) {
    float t = -1.0f;
    Vec2 n;
    EXPECT_TRUE(RayCircle({-2.0f, 0.0f}, {2.0f, 0.0f}, 1.0f, 1.0f, t, n));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(n.x, -1.0f);
    EXPECT_FALSE(RayCircle({-2.0f, 1.001f}, {4.0f, 0.0f}, 1.0f, 1.0f, t, n)) << "passes just above";
    EXPECT_FALSE(RayCircle({-2.0f, 0.0f}, {-1.0f, 0.0f}, 1.0f, 1.0f, t, n)) << "moving away";
    EXPECT_FALSE(RayCircle({-2.0f, 0.0f}, {0.0f, 0.0f}, 1.0f, 1.0f, t, n)) << "not moving";
    EXPECT_TRUE(RayCircle({-0.5f, 0.0f}, {1.0f, 0.0f}, 1.0f, 1.0f, t, n)) << "inside reports now";
    EXPECT_EQ(t, 0.0f);
}

TEST(GeometryTest, ReflectKeepsSpeedAndFlipsTheNormalPart) {
    Vec2 v = Reflect({3.0f, -4.0f}, {0.0f, 1.0f});
    EXPECT_EQ(v, (Vec2{3.0f, 4.0f}));
    const float c45 = std::sqrt(0.5f);
    v = Reflect({0.0f, -5.0f}, {c45, c45});
    EXPECT_NEAR(v.x, 5.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
}

} // namespace
} // namespace bb::phys
