// Trigger enters: found along the path, raised once per entry, reset by anything that takes
// either side out of the simulation.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"

namespace bb::phys {
namespace {

using namespace test;

int Enters(const World& w, ColliderId trigger) {
    int n = 0;
    for (const Event& e : w.Events())
        if (e.type == EventType::TriggerEnter && e.colliderB == trigger) ++n;
    return n;
}

// 100 units/s covers 2 units a step; a trigger a thousandth thick still sees the ball, at the
// right moment of the step.
TEST(TriggerTest, FastBallCannotSkipAThinTrigger) {
    World w;
    Shape strip = AddStaticBox(w, {0.0f, 0.0f}, {2.0f, 0.0005f}, true);
    Shape ball = AddBall(w, {0.3f, 1.5f}, {0.0f, -100.0f});
    w.Step(kDt);
    ASSERT_EQ(Enters(w, strip.collider), 1);
    const Event& e = w.Events()[0];
    EXPECT_EQ(e.colliderA, ball.collider);
    EXPECT_NEAR(e.time, (1.5f - kBallRadius - 0.0005f) / 100.0f, 1e-6f);
    EXPECT_NEAR(e.point.y, kBallRadius + 0.0005f, 1e-4f);
    EXPECT_EQ(e.normal, Vec2{});
    EXPECT_LT(w.Position(ball.body).y, -0.4f) << "triggers do not stop balls";
}

// A ball shuttling between two walls crosses a strip in the middle again and again: one enter
// per crossing, none while it stays inside across steps.
TEST(TriggerTest, OneEnterPerEntry) {
    for (float halfWidth : {0.05f, 0.5f}) { // crossed within a step / inside for many steps
        World w;
        AddStaticBox(w, {-1.6f, 0.0f}, {0.5f, 2.0f});
        AddStaticBox(w, {1.6f, 0.0f}, {0.5f, 2.0f});
        Shape strip = AddStaticBox(w, {0.0f, 0.0f}, {halfWidth, 2.0f}, true);
        Shape ball = AddBall(w, {-0.9f, 0.0f}, {4.0f, 0.0f});
        int enters = 0, crossings = 0, stepsInside = 0;
        float x = w.Position(ball.body).x;
        for (int i = 0; i < 400; ++i) {
            w.Step(kDt);
            enters += Enters(w, strip.collider);
            float nx = w.Position(ball.body).x;
            if ((x < 0.0f) != (nx < 0.0f)) ++crossings;
            if (std::fabs(nx) < halfWidth + kBallRadius) ++stepsInside;
            x = nx;
        }
        ASSERT_GE(crossings, 8);
        EXPECT_EQ(enters, crossings) << halfWidth;
        if (halfWidth > 0.1f) {
            EXPECT_GT(stepsInside, 3 * crossings);
        }
    }
}

// Whatever takes the pair apart between steps makes the next overlap a new entry.
TEST(TriggerTest, EnterAgainAfterEitherSideLeavesTheSimulation) {
    enum class Change {
        None,
        DisableTrigger,
        DeactivateBall,
        DeactivateTriggerBody,
        RetriggerFlag,
        Layer,
        Resize,
        MoveAway
    };
    // Turned solid, the zone pushes the resting ball out; so no enter when it is a trigger again.
    struct Case {
        Change change;
        int enters;
    } cases[] = {{Change::None, 0},           {Change::DisableTrigger, 1},
                 {Change::DeactivateBall, 1}, {Change::DeactivateTriggerBody, 1},
                 {Change::RetriggerFlag, 0},  {Change::Layer, 1},
                 {Change::Resize, 0},         {Change::MoveAway, 1}};
    for (const Case& c : cases) {
        World w;
        Shape zone = AddStaticBox(w, {0.0f, 0.0f}, {1.0f, 1.0f}, true);
        Shape ball = AddBall(w, {0.0f, 0.0f}, {0.0f, 0.0f}); // resting inside
        w.Step(kDt);
        ASSERT_EQ(Enters(w, zone.collider), 1) << "starting inside is an entry";
        w.Step(kDt);
        ASSERT_EQ(Enters(w, zone.collider), 0);
        switch (c.change) {
        case Change::None:
            break;
        case Change::DisableTrigger:
            w.SetColliderEnabled(zone.collider, false);
            break;
        case Change::DeactivateBall:
            w.SetBodyActive(ball.body, false);
            break;
        case Change::DeactivateTriggerBody:
            w.SetBodyActive(zone.body, false);
            break;
        case Change::RetriggerFlag:
            w.SetTrigger(zone.collider, false);
            break;
        case Change::Layer:
            w.SetCollisionLayer(zone.collider, 1, 0);
            break;
        case Change::Resize:
            w.SetBoxHalfExtents(zone.collider, {1.5f, 1.5f});
            break;
        case Change::MoveAway:
            w.SetPosition(zone.body, {5.0f, 0.0f});
            break;
        }
        w.Step(kDt);
        EXPECT_EQ(Enters(w, zone.collider), 0) << static_cast<int>(c.change);
        // and back
        w.SetColliderEnabled(zone.collider, true);
        w.SetBodyActive(ball.body, true);
        w.SetBodyActive(zone.body, true);
        w.SetTrigger(zone.collider, true);
        w.SetCollisionLayer(zone.collider, 1, ~0u);
        w.SetPosition(zone.body, {0.0f, 0.0f});
        w.Step(kDt);
        EXPECT_EQ(Enters(w, zone.collider), c.enters) << static_cast<int>(c.change);
        w.Step(kDt);
        EXPECT_EQ(Enters(w, zone.collider), 0) << static_cast<int>(c.change);
    }
}

TEST(TriggerTest, BallThatIsATriggerPassesThroughSolids) {
    World w;
    Shape box = AddStaticBox(w, {0.0f, 0.0f}, {0.29f, 0.29f});
    Shape ball = AddBall(w, {-1.0f, 0.0f}, {15.0f, 0.0f});
    w.SetTrigger(ball.collider, true);
    int enters = 0;
    for (int i = 0; i < 10; ++i) {
        w.Step(kDt);
        enters += Enters(w, box.collider);
        EXPECT_EQ(CountEvents(w, EventType::ContactExit), 0);
    }
    EXPECT_EQ(enters, 1);
    EXPECT_GT(w.Position(ball.body).x, 1.0f);
}

// Sorted by time across balls, and within a ball the trigger in front of a wall comes first.
TEST(TriggerTest, EventsComeInTheOrderTheyHappened) {
    World w;
    Shape wall = AddStaticBox(w, {1.0f, 0.0f}, {0.1f, 3.0f});
    Shape zone = AddStaticBox(w, {0.75f, 0.0f}, {0.05f, 3.0f}, true);
    Shape late =
        AddBall(w, {0.45f, 1.0f}, {20.0f, 0.0f}); // created first: enters at 0.0075 s, bounces at 0.0175 s
    Shape early = AddBall(w, {0.7f, -1.0f}, {10.0f, 0.0f}); // inside the zone at 0, bounces at 0.01 s
    w.Step(kDt);
    auto events = w.Events();
    ASSERT_EQ(events.size(), 4u);
    struct Expected {
        BodyId body;
        EventType type;
        ColliderId other;
        float time;
    } expected[] = {{early.body, EventType::TriggerEnter, zone.collider, 0.0f},
                    {late.body, EventType::TriggerEnter, zone.collider, 0.0075f},
                    {early.body, EventType::ContactExit, wall.collider, 0.01f},
                    {late.body, EventType::ContactExit, wall.collider, 0.0175f}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].bodyA, expected[i].body) << i;
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].colliderB, expected[i].other) << i;
        EXPECT_NEAR(events[i].time, expected[i].time, 2e-5f) << i;
    }
}

} // namespace
} // namespace bb::phys
