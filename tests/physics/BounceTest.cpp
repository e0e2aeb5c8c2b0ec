// Single bounces where the answer is known: faces, corners, seams, gaps, touching starts.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"
#include "platform/physics/Geometry.h"

namespace bb::phys {
namespace {

using namespace test;

// Steps until the first bounce and hands back its event.
bool StepToFirstBounce(World& w, Event& out, int maxSteps = 50) {
    for (int i = 0; i < maxSteps; ++i) {
        w.Step(kDt);
        for (const Event& e : w.Events())
            if (e.type == EventType::ContactExit) {
                out = e;
                return true;
            }
    }
    return false;
}

TEST(BounceTest, FaceHitsFlipTheNormalComponentOnly) {
    struct Case {
        Vec2 start, velocity, normal;
    } cases[] = {
        {{-1.0f, 0.1f}, {15.0f, 0.0f}, {-1, 0}},
        {{1.0f, -0.2f}, {-15.0f, 2.0f}, {1, 0}},
        {{0.1f, 1.0f}, {3.0f, -14.0f}, {0, 1}},
        {{-0.2f, -1.0f}, {0.0f, 15.0f}, {0, -1}},
    };
    for (const Case& c : cases) {
        World w;
        Shape box = AddStaticBox(w, {0, 0}, kBoxHalf);
        Shape ball = AddBall(w, c.start, c.velocity);
        Event e;
        ASSERT_TRUE(StepToFirstBounce(w, e));
        EXPECT_EQ(e.normal, c.normal);
        EXPECT_EQ(e.colliderA, ball.collider);
        EXPECT_EQ(e.colliderB, box.collider);
        EXPECT_NEAR(GapToBox(e.point, 0.0f, {0, 0}, kBoxHalf), 0.0f, 1e-6f) << "point on the face";
        Vec2 v = w.Velocity(ball.body);
        Vec2 expected = c.velocity - c.normal * (2.0f * Dot(c.velocity, c.normal));
        EXPECT_NEAR(v.x, expected.x, 1e-5f);
        EXPECT_NEAR(v.y, expected.y, 1e-5f);
        EXPECT_GT(GapToBox(w.Position(ball.body), kBallRadius, {0, 0}, kBoxHalf), 0.0f);
    }
}

// Aim through a chosen point of the rounded corner: the normal there is known in closed form.
TEST(BounceTest, CornerHitsReflectAboutTheCornerNormal) {
    const Vec2 corner{0.29f, 0.29f};
    for (float deg : {5.0f, 30.0f, 45.0f, 60.0f, 85.0f}) {
        for (float off : {-0.6f, 0.0f, 0.6f}) { // direction: off the normal, radians
            float a = deg * 3.14159265f / 180.0f;
            Vec2 n{std::cos(a), std::sin(a)};
            Vec2 contactCenter = corner + n * kBallRadius;
            Vec2 dir{-(n.x * std::cos(off) - n.y * std::sin(off)),
                     -(n.x * std::sin(off) + n.y * std::cos(off))};
            Vec2 v = dir * 15.0f;
            World w;
            AddStaticBox(w, {0, 0}, kBoxHalf);
            Shape ball = AddBall(w, contactCenter - v * 0.05f, v);
            Event e;
            ASSERT_TRUE(StepToFirstBounce(w, e)) << deg << " " << off;
            EXPECT_NEAR(e.normal.x, n.x, 2e-3f) << deg << " " << off;
            EXPECT_NEAR(e.normal.y, n.y, 2e-3f) << deg << " " << off;
            EXPECT_NEAR((e.point - corner).Length(), 0.0f, 1e-6f) << "the corner itself is the contact";
            Vec2 expected = Reflect(v, e.normal);
            Vec2 got = w.Velocity(ball.body);
            EXPECT_NEAR(got.x, expected.x, 1e-4f);
            EXPECT_NEAR(got.y, expected.y, 1e-4f);
        }
    }
}

// Two boxes sharing an edge read as one flat face: the ball must neither catch the inner corners
// nor slip between them, wherever along the seam it lands.
TEST(BounceTest, SeamBetweenTouchingBoxesIsFlat) {
    for (bool vertical : {false, true}) {
        for (float off : {0.0f, 1e-6f, -1e-6f, 1e-4f, -3e-3f, 0.05f}) {
            for (float slant : {0.0f, 4.0f, -4.0f}) {
                World w;
                // Horizontal: side by side, ball falls on the top faces. Vertical: stacked, ball
                // comes from the right onto the right faces.
                Vec2 a = vertical ? Vec2{0, -0.29f} : Vec2{-0.29f, 0};
                Vec2 b = vertical ? Vec2{0, 0.29f} : Vec2{0.29f, 0};
                AddStaticBox(w, a, kBoxHalf);
                AddStaticBox(w, b, kBoxHalf);
                Vec2 v = vertical ? Vec2{-15.0f, slant} : Vec2{slant, -15.0f};
                Vec2 hitAt = vertical ? Vec2{0.29f + kBallRadius, off} : Vec2{off, 0.29f + kBallRadius};
                Shape ball = AddBall(w, hitAt - v * 0.03f, v);
                Vec2 face = vertical ? Vec2{1, 0} : Vec2{0, 1};
                Event e;
                ASSERT_TRUE(StepToFirstBounce(w, e));
                EXPECT_EQ(e.normal, face) << vertical << " " << off << " " << slant;
                for (int i = 0; i < 10; ++i) {
                    Vec2 p = w.Position(ball.body);
                    ASSERT_GT(GapToBox(p, kBallRadius, a, kBoxHalf), 0.0f);
                    ASSERT_GT(GapToBox(p, kBallRadius, b, kBoxHalf), 0.0f);
                    w.Step(kDt);
                }
                Vec2 after = w.Velocity(ball.body);
                EXPECT_NEAR(Dot(after, face), 15.0f, 1e-4f) << "straight off the face";
            }
        }
    }
}

// A slot between two boxes: narrower than the ball it stops it from every angle, wider it lets
// a straight shot through (so the check below can see a pass).
TEST(BounceTest, GapNarrowerThanTheBallIsNeverPassed) {
    const float r = kBallRadius;
    struct Case {
        float gap;
        bool passable;
    } cases[] = {{2 * r - 1e-2f, false}, {2 * r - 1e-5f, false}, {2 * r, false}, {2 * r + 1e-2f, true}};
    for (const Case& c : cases) {
        for (float vx : {0.0f, 0.5f, -2.0f, 6.0f}) {
            World w;
            AddWalls(w);
            float half = 0.5f * (c.gap) + 1.0f;
            AddStaticBox(w, {-half, 0.0f}, {1.0f, 0.29f});
            AddStaticBox(w, {half, 0.0f}, {1.0f, 0.29f});
            AddStaticBox(w, {0.0f, -3.0f}, {2.2f, 0.2f}); // floor far below the slot
            Vec2 v{vx, -std::sqrt(225.0f - vx * vx)};
            Shape ball = AddBall(w, {0.0f, 1.5f}, v);
            float lowest = 1e9f;
            for (int i = 0; i < 60; ++i) {
                w.Step(kDt);
                lowest = std::min(lowest, w.Position(ball.body).y);
            }
            if (c.passable && vx == 0.0f) {
                EXPECT_LT(lowest, -0.29f) << "a straight shot fits through " << c.gap;
            }
            if (!c.passable) {
                EXPECT_GT(lowest, 0.29f) << "gap " << c.gap << " vx " << vx;
            }
        }
    }
}

// The game's left column: a box 0.05 off the wall. Into the corner above it, and down the gap.
TEST(BounceTest, CornerBetweenWallAndBox) {
    const Vec2 boxCenter{-1.86f, 0.0f};
    for (float boxLeftGap : {0.0f, 0.05f}) {
        for (Vec2 v : {Vec2{-10.6f, -10.6f}, Vec2{-2.0f, -14.8f}, Vec2{-14.8f, -2.0f}, Vec2{0.0f, -15.0f}}) {
            World w;
            AddWalls(w);
            Vec2 c{kFieldLeft + boxLeftGap + kBoxHalf.x, boxCenter.y};
            AddStaticBox(w, c, kBoxHalf);
            // Aim at the inner corner where box top meets the wall.
            Vec2 target{kFieldLeft + kBallRadius, c.y + kBoxHalf.y + kBallRadius};
            Shape ball = AddBall(w, target - v * 0.04f, v);
            int bounces = 0;
            for (int i = 0; i < 20; ++i) {
                w.Step(kDt);
                bounces += CountEvents(w, EventType::ContactExit);
                Vec2 p = w.Position(ball.body);
                ASSERT_GT(GapToBox(p, kBallRadius, c, kBoxHalf), 0.0f);
                ASSERT_GT(p.x, kFieldLeft + kBallRadius);
                ASSERT_GT(p.y, c.y) << "down the 0.05 gap beside the box";
            }
            EXPECT_GE(bounces, 1);
            EXPECT_NEAR(w.Velocity(ball.body).Length(), v.Length(), 1e-4f);
        }
    }
}

// Exactly touching at the start, or a rounding either way: never stuck, never through.
TEST(BounceTest, StartingInContactWithAFace) {
    const float top = kBoxHalf.y + kBallRadius;
    struct Case {
        float gap;
        Vec2 velocity;
        int bounces;
    } cases[] = {
        {0.0f, {0.0f, -15.0f}, 1},  {0.0f, {3.0f, -14.0f}, 1},  {0.0f, {0.0f, 15.0f}, 0},
        {0.0f, {15.0f, 0.0f}, 0},   {1e-7f, {0.0f, -15.0f}, 1}, {-1e-7f, {0.0f, -15.0f}, 1},
        {-1e-7f, {0.0f, 15.0f}, 0}, {2e-4f, {0.0f, -15.0f}, 1},
    };
    for (const Case& c : cases) {
        World w;
        AddStaticBox(w, {0, 0}, {1.0f, kBoxHalf.y});
        Shape ball = AddBall(w, {0.0f, top + c.gap}, c.velocity);
        w.Step(kDt);
        EXPECT_EQ(CountEvents(w, EventType::ContactExit), c.bounces) << c.gap << " " << c.velocity.y;
        Vec2 p = w.Position(ball.body);
        EXPECT_GE(p.y, top) << "not inside";
        float vy = c.bounces ? -c.velocity.y : c.velocity.y;
        EXPECT_NEAR(w.Velocity(ball.body).y, vy, 1e-5f);
        EXPECT_NEAR(p.x, c.velocity.x * kDt, 1e-4f) << "slides freely along the face";
    }
}

TEST(BounceTest, ZeroAndTinySpeeds) {
    World w;
    AddStaticBox(w, {0, 0}, kBoxHalf);
    Vec2 touching{0.0f, kBoxHalf.y + kBallRadius + 1e-6f};
    Shape still = AddBall(w, touching, {0.0f, 0.0f});
    Shape creeping = AddBall(w, {0.1f, touching.y}, {0.0f, -1e-4f});
    for (int i = 0; i < 5; ++i)
        w.Step(kDt);
    EXPECT_EQ(w.Position(still.body), touching);
    Vec2 v = w.Velocity(creeping.body);
    EXPECT_FLOAT_EQ(v.y, 1e-4f) << "bounced, not stuck";
    EXPECT_GE(w.Position(creeping.body).y, touching.y - 1e-6f);
}

// A ball racing sideways in a slot barely wider than itself needs more bounces than allowed:
// it stops for the rest of the step, still free and at full speed.
TEST(BounceTest, BounceLimitStopsTheBallInAFreeSpot) {
    WorldConfig cfg;
    cfg.maxBouncesPerStep = 16;
    World w(cfg);
    AddStaticBox(w, {-1.0f, 0.0f}, {0.895f, 1.0f});
    AddStaticBox(w, {1.0f, 0.0f}, {0.895f, 1.0f}); // slot from -0.105 to 0.105
    Shape ball = AddBall(w, {0.0f, 0.0f}, {15.0f, 0.001f});
    w.Step(kDt);
    EXPECT_EQ(w.Stats().bounces, 16u);
    EXPECT_EQ(w.Stats().bounceLimitHits, 1u);
    EXPECT_EQ(CountEvents(w, EventType::ContactExit), 16);
    Vec2 p = w.Position(ball.body);
    EXPECT_LE(std::fabs(p.x), 0.105f - kBallRadius);
    EXPECT_NEAR(w.Velocity(ball.body).Length(), 15.0f, 1e-4f);
}

TEST(BounceTest, RoundBoxesBounceRadially) {
    World w;
    AddStaticCircle(w, {0, 0}, 0.29f);
    Vec2 v{0.0f, -15.0f};
    Shape ball = AddBall(w, {0.2f, 1.0f}, v);
    Event e;
    ASSERT_TRUE(StepToFirstBounce(w, e));
    float s = 0.2f / (0.29f + kBallRadius); // sine of the contact angle from vertical
    EXPECT_NEAR(e.normal.x, s, 1e-3f);
    EXPECT_NEAR(e.normal.y, std::sqrt(1.0f - s * s), 1e-3f);
    EXPECT_NEAR(e.point.Length(), 0.29f, 1e-6f);
    EXPECT_NEAR(w.Velocity(ball.body).Length(), 15.0f, 1e-4f);
}

} // namespace
} // namespace bb::phys
