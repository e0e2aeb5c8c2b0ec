// Balls found inside a solid shape at the start of a step: changes between steps put them there.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestWorld.h"

namespace bb::phys {
namespace {

using namespace test;

TEST(OverlapTest, PushedOutTheNearestWay) {
    enum class How { MoveBox, EnableBox, GrowCircle, PlaceBallInWall };
    struct Case {
        const char* what;
        How how;
        Vec2 ball;
        Vec2 expected; ///< where the ball ends, to within the skin
    } cases[] = {
        {"box moved 0.05 over the ball's right side", How::MoveBox, {-0.34f, 0.0f}, {-0.39f, 0.0f}},
        {"box enabled around the ball's centre, near its top", How::EnableBox, {0.1f, 0.25f}, {0.1f, 0.39f}},
        {"round box grown over the ball", How::GrowCircle, {0.18f, 0.24f}, {0.6f * 0.39f, 0.8f * 0.39f}},
        {"ball placed a little into the left wall",
         How::PlaceBallInWall,
         {kFieldLeft - 0.05f, 0.0f},
         {kFieldLeft + 0.1f, 0.0f}},
    };
    for (const Case& c : cases) {
        World w;
        std::vector<Shape> walls = AddWalls(w);
        Shape box = c.how == How::GrowCircle ? AddStaticCircle(w, {0, 0}, 0.1f)
                                             : AddStaticBox(w, {0.0f, 2.0f}, kBoxHalf);
        Shape ball = AddBall(w, {c.how == How::PlaceBallInWall ? 0.0f : c.ball.x, c.ball.y}, {0, 0});
        w.Step(kDt);
        switch (c.how) {
        case How::MoveBox:
            w.SetPosition(box.body, {0, 0});
            break;
        case How::EnableBox:
            w.SetColliderEnabled(box.collider, false);
            w.SetPosition(box.body, {0, 0});
            w.Step(kDt);
            w.SetColliderEnabled(box.collider, true);
            break;
        case How::GrowCircle:
            w.SetCircleRadius(box.collider, 0.29f);
            break;
        case How::PlaceBallInWall:
            w.SetPosition(ball.body, c.ball);
            break;
        }
        w.Step(kDt);
        EXPECT_EQ(w.Stats().pushOuts, 1u) << c.what;
        Vec2 p = w.Position(ball.body);
        EXPECT_NEAR(p.x, c.expected.x, 2e-4f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 2e-4f) << c.what;
        w.Step(kDt);
        EXPECT_EQ(w.Stats().pushOuts, 0u) << "once out, stays out: " << c.what;
        EXPECT_EQ(w.Position(ball.body), p) << c.what;
    }
}

// A box coming down onto a rising ball: out below it, then bouncing off it like any other hit.
TEST(OverlapTest, MovingBallPushedOutThenBounces) {
    World w;
    Shape box = AddStaticBox(w, {0.0f, 3.0f}, kBoxHalf);
    Shape ball = AddBall(w, {0.0f, 0.0f}, {0.0f, 15.0f});
    w.SetPosition(box.body, {0.0f, 0.3f});
    w.Step(kDt);
    EXPECT_EQ(w.Stats().pushOuts, 1u);
    EXPECT_EQ(CountEvents(w, EventType::ContactExit), 1);
    EXPECT_FLOAT_EQ(w.Velocity(ball.body).y, -15.0f);
    EXPECT_LE(w.Position(ball.body).y, 0.3f - 0.29f - kBallRadius);
}

// The near side is against the wall, so out goes the ball another way, still inside the field.
TEST(OverlapTest, BlockedExitIsSkipped) {
    World w;
    AddWalls(w);
    Vec2 boxAt{kFieldLeft + 0.12f + 0.29f, 0.0f}; // box's left face 0.12 off the wall
    Shape box = AddStaticBox(w, {0.0f, 3.0f}, kBoxHalf);
    Shape ball = AddBall(w, {kFieldLeft + 0.1f, 0.05f}, {0, 0});
    w.SetPosition(box.body, boxAt);
    w.Step(kDt);
    EXPECT_EQ(w.Stats().pushOuts, 1u);
    Vec2 p = w.Position(ball.body);
    EXPECT_GE(GapToBox(p, kBallRadius, boxAt, kBoxHalf), 0.0f);
    EXPECT_GE(p.x, kFieldLeft + kBallRadius);
    EXPECT_NEAR(p.y, 0.29f + kBallRadius, 2e-4f) << "over the top: the nearest free way";
}

// Pushing out never takes a ball from inside the grid's bounds to outside them, even when that
// is the shorter way.
TEST(OverlapTest, NeverPushedOutOfTheBounds) {
    WorldConfig cfg;
    cfg.boundsMin = {-2.9f, -4.5f};
    World w(cfg);
    AddWalls(w); // left wall spans x in [-3.2, -2.2]
    Shape ball = AddBall(w, {-2.8f, 0.0f}, {0, 0});
    w.Step(kDt);
    EXPECT_NEAR(w.Position(ball.body).x, kFieldLeft + kBallRadius, 2e-4f);
}

// No free spot within reach: the ball is left where it is, counted, and free again once the
// pocket opens. The pocket's walls reach past the grid bounds, so there is no way round them.
TEST(OverlapTest, TrappedBallIsLeftAloneDeterministically) {
    World w;
    for (Vec2 at : {Vec2{-5.2f, 0.0f}, Vec2{5.2f, 0.0f}, Vec2{0.0f, -5.2f}, Vec2{0.0f, 5.2f}})
        AddStaticBox(w, at, {5.0f, 5.0f}); // a pocket from -0.2 to 0.2
    Shape lid = AddStaticBox(w, {0.0f, 3.0f}, {0.3f, 0.3f});
    Shape ball = AddBall(w, {0.0f, 0.0f}, {1.0f, 0.5f});
    w.SetPosition(lid.body, {0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        w.Step(kDt);
        EXPECT_EQ(w.Stats().trapped, 1u);
        EXPECT_EQ(w.Stats().pushOuts, 0u);
        EXPECT_EQ(w.Position(ball.body), (Vec2{0.02f, 0.01f}) * static_cast<float>(i + 1))
            << "moves on through the lid, hitting nothing";
    }
    w.SetColliderEnabled(lid.collider, false);
    w.Step(kDt);
    EXPECT_EQ(w.Stats().trapped, 0u);
    for (int i = 0; i < 30; ++i)
        w.Step(kDt);
    Vec2 p = w.Position(ball.body);
    EXPECT_LT(std::fabs(p.x), 0.2f - kBallRadius + 1e-6f) << "rattles in the pocket, free";
    EXPECT_LT(std::fabs(p.y), 0.2f - kBallRadius + 1e-6f);
    EXPECT_NEAR(w.Velocity(ball.body).Length(), std::sqrt(1.25f), 1e-5f);
}

} // namespace
} // namespace bb::phys
