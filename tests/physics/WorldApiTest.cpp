// The World's contract between steps: handles, activation, layers, forces, event lifetime,
// determinism and staying off the heap.
#include <gtest/gtest.h>

#include <cstring>
#include <pcg_random.hpp>
#include <vector>

#include "PhysicsTestWorld.h"
#include "support/AllocationCounter.h"
#include "support/Checking.h"

namespace bb::phys {
namespace {

using namespace test;

// A world whose first ball was destroyed and whose second took its slots: the old handles name the
// same slots with an older generation. Beside it, a second world made the same way, whose ball has
// the very slots and generations of the first world's: only the world tells the handles apart.
struct StaleWorld {
    World w;
    Shape old;
    Shape fresh;
    World other;
    Shape foreign;

    // Both worlds go through the same create, destroy, create sequence, and that is what makes
    // their slots and generations agree. The destroy has to come before the second AddBall, or no
    // slot would be free to take over and the old handle would still be valid.
    StaleWorld() {
        old = AddBall(w, {1, 2}, {3, 4});
        w.DestroyBody(old.body);
        fresh = AddBall(w, {5, 6}, {0, 0}); // takes the freed slots
        // This world's first ball lives only to be destroyed, so that its slot moves on a
        // generation as the first world's did; nobody needs its handle.
        other.DestroyBody(AddBall(other, {1, 2}, {3, 4}).body);
        foreign = AddBall(other, {7, 8}, {0, 0});
    }
};

// The ASSERTs come first because the rest depends on them. If the slot had not been reused, or the
// two worlds' generations differed, a handle could be refused for a simpler reason and the checks
// would say nothing about generations or worlds.
TEST(WorldApiTest, StaleAndForeignHandlesAreNotValidAndTheNullOneIsHarmless) {
    StaleWorld s;
    ASSERT_EQ(s.fresh.body.index, s.old.body.index);
    ASSERT_EQ(s.fresh.collider.index, s.old.collider.index);
    ASSERT_EQ(s.foreign.body.index, s.fresh.body.index) << "the same slot in another world";
    ASSERT_EQ(s.foreign.body.generation, s.fresh.body.generation);
    ASSERT_EQ(s.foreign.collider.generation, s.fresh.collider.generation);
    EXPECT_FALSE(s.w.IsValid(s.old.body));
    EXPECT_FALSE(s.w.IsValid(s.old.collider));
    EXPECT_FALSE(s.w.IsValid(s.foreign.body));
    EXPECT_FALSE(s.w.IsValid(s.foreign.collider));
    EXPECT_TRUE(s.w.IsValid(s.fresh.body));

    // The null id is what a component holds before its body exists: every call is a no-op.
    s.w.SetPosition(BodyId{}, {9, 9});
    s.w.SetColliderEnabled(ColliderId{}, false);
    s.w.DestroyBody(BodyId{});
    s.w.RemoveCollider(ColliderId{});
    EXPECT_EQ(s.w.Position(BodyId{}), Vec2{});
    EXPECT_EQ(s.w.ColliderBody(ColliderId{}), BodyId{});
    EXPECT_FALSE(s.w.IsValid(BodyId{}));
    // The live ball's collider still leads to its body, so the null destroy and remove above did
    // not land on a real slot.
    EXPECT_EQ(s.w.ColliderBody(s.fresh.collider), s.fresh.body);
}

// Acting with a stale or foreign handle is the caller's fault: a checking build stops at the call;
// other builds do nothing and never reach the slot's new occupant.
class WorldHandleChecks : public ::bb::test::DeathTest {};

// Each death statement runs in a child process, so even the destroying calls leave this process's
// worlds as they were, and one StaleWorld serves the whole list. Queries are covered as well as
// changes; their results are cast to void because only the stop matters.
TEST_F(WorldHandleChecks, AStaleOrForeignHandleStopsACheckingBuild) {
    BB_SKIP_UNLESS_CHECKING();
    StaleWorld s;
    // These are patterns matched against what the dying process prints, so rewording the World's
    // message means changing them too.
    const char* body = "broken contract: a body handle that is stale or another world's was used";
    const char* collider = "broken contract: a collider handle that is stale or another world's was used";
    EXPECT_DEATH_IF_SUPPORTED(s.w.SetPosition(s.old.body, {9, 9}), body);
    EXPECT_DEATH_IF_SUPPORTED(s.w.SetVelocity(s.foreign.body, {9, 9}), body);
    EXPECT_DEATH_IF_SUPPORTED(s.w.SetBodyActive(s.old.body, false), body);
    EXPECT_DEATH_IF_SUPPORTED(s.w.DestroyBody(s.foreign.body), body);
    EXPECT_DEATH_IF_SUPPORTED(static_cast<void>(s.w.Position(s.old.body)), body);
    EXPECT_DEATH_IF_SUPPORTED(static_cast<void>(s.w.AddCircle(s.old.body, 0.1f)), body);
    EXPECT_DEATH_IF_SUPPORTED(s.w.SetColliderEnabled(s.old.collider, false), collider);
    EXPECT_DEATH_IF_SUPPORTED(s.w.SetCircleRadius(s.foreign.collider, 3.0f), collider);
    EXPECT_DEATH_IF_SUPPORTED(s.w.RemoveCollider(s.old.collider), collider);
    EXPECT_DEATH_IF_SUPPORTED(static_cast<void>(s.w.ColliderBody(s.foreign.collider)), collider);
}

TEST(WorldApiTest, WithoutChecksAStaleOrForeignHandleNeverReachesANewOccupant) {
    if (kAssertionsOn) GTEST_SKIP() << "a checking build stops at the first such call";
    StaleWorld s;
    // The values passed differ from the live ball's state, so a call that got through would show
    // below: position 9,9 against 5,6, velocity 9,9 against zero, inactive against active. Destroy
    // and remove come last in each round, after the setters have had their chance.
    for (const Shape& bad : {s.old, s.foreign}) {
        s.w.SetPosition(bad.body, {9, 9});
        s.w.SetVelocity(bad.body, {9, 9});
        s.w.SetBodyActive(bad.body, false);
        s.w.SetColliderEnabled(bad.collider, false);
        s.w.SetCircleRadius(bad.collider, 3.0f);
        s.w.DestroyBody(bad.body);
        s.w.RemoveCollider(bad.collider);
        EXPECT_EQ(s.w.Position(bad.body), Vec2{});
        EXPECT_EQ(s.w.ColliderBody(bad.collider), BodyId{});
    }
    EXPECT_EQ(s.w.Position(s.fresh.body), (Vec2{5, 6}));
    EXPECT_EQ(s.w.Velocity(s.fresh.body), Vec2{});
    EXPECT_TRUE(s.w.IsBodyActive(s.fresh.body));
    EXPECT_TRUE(s.w.IsColliderEnabled(s.fresh.collider));
    EXPECT_EQ(s.w.ColliderBody(s.fresh.collider), s.fresh.body);
    // The foreign handle does name a live ball, but in the other world; using it on this one must
    // not reach across.
    EXPECT_EQ(s.other.Position(s.foreign.body), (Vec2{7, 8}));
}

// A refused collider is reported as a null id, not as a failure. The circle accepted after the
// refused box shows that a refusal does not use up the body's single place. The static body takes
// a box, a circle and another box.
TEST(WorldApiTest, DynamicBodiesTakeOneCircleOnly) {
    World w;
    BodyId b = w.CreateBody(BodyType::Dynamic, {0, 0});
    EXPECT_TRUE(w.AddBox(b, {1, 1}).IsNull());
    EXPECT_FALSE(w.AddCircle(b, 0.1f).IsNull());
    EXPECT_TRUE(w.AddCircle(b, 0.1f).IsNull());
    BodyId s = w.CreateBody(BodyType::Static, {0, 0});
    EXPECT_FALSE(w.AddBox(s, {1, 1}).IsNull());
    EXPECT_FALSE(w.AddCircle(s, 1.0f).IsNull());
    EXPECT_FALSE(w.AddBox(s, {1, 1}, {2, 0}).IsNull());
}

TEST(WorldApiTest, InactiveBodiesLeaveTheSimulation) {
    World w;
    Shape box = AddStaticBox(w, {0, 0}, {0.29f, 0.29f});
    Shape ball = AddBall(w, {-1.0f, 0.0f}, {15.0f, 0.0f});
    w.SetBodyActive(ball.body, false);
    w.Step(kDt);
    EXPECT_EQ(w.Position(ball.body), (Vec2{-1.0f, 0.0f})) << "inactive balls do not move";
    w.SetBodyActive(ball.body, true);
    w.SetBodyActive(box.body, false);
    // Ten steps of 0.02 s at 15 units/s carry the ball 3 units, from -1 to 2, so the velocity it
    // was given survived being inactive. A solid box would have turned it back at x = -0.39, the
    // half size plus the radius.
    for (int i = 0; i < 10; ++i)
        w.Step(kDt);
    EXPECT_GT(w.Position(ball.body).x, 1.0f) << "went through the inactive box";
    EXPECT_EQ(w.Stats().bounces, 0u);
}

// A disabled collider, or one whose layers exclude the ball, takes no part. Balls never meet.
TEST(WorldApiTest, DisabledCollidersAndLayersLetBallsThrough) {
    // A pair meets only if each side's mask contains the other's category, so one refusal is
    // enough. In "box ignores balls" the ball's mask accepts category 1, but the box's ~2u lacks
    // the ball's category 2. In "shared bits" each mask names just the other's category: 2 for the
    // box, 4 for the ball.
    struct Case {
        const char* what;
        bool disable;
        uint32_t boxCategory, boxMask, ballCategory, ballMask;
        bool bounces;
    } cases[] = {
        {"plain", false, 1, ~0u, 1, ~0u, true},
        {"disabled", true, 1, ~0u, 1, ~0u, false},
        {"box ignores balls", false, 1, ~2u, 2, ~0u, false},
        {"ball ignores boxes", false, 4, ~0u, 2, ~4u, false},
        {"shared bits", false, 4, 2, 2, 4, true},
    };
    for (const Case& c : cases) {
        World w;
        Shape box = AddStaticBox(w, {0, 0}, {0.29f, 0.29f});
        Shape ball = AddBall(w, {-1.0f, 0.0f}, {15.0f, 0.0f});
        Shape other = AddBall(w, {1.0f, 0.0f}, {-15.0f, 0.0f}); // would meet the first at x = 0
        w.SetCollisionLayer(box.collider, c.boxCategory, c.boxMask);
        w.SetCollisionLayer(ball.collider, c.ballCategory, c.ballMask);
        w.SetCollisionLayer(other.collider, c.ballCategory, c.ballMask);
        if (c.disable) w.SetColliderEnabled(box.collider, false);
        for (int i = 0; i < 10; ++i)
            w.Step(kDt);
        // Each ball has 3 units to travel from 1 unit out, so with nothing in the way it ends on
        // the far side. If the box counts, it turns at 0.39 from the centre and stays on its own
        // side. Balls that hit each other at x = 0 would also stay there, and so fail the cases
        // that expect no bounce.
        EXPECT_EQ(w.Position(ball.body).x < 0.0f, c.bounces) << c.what;
        EXPECT_EQ(w.Position(other.body).x > 0.0f, c.bounces) << c.what;
    }
}

TEST(WorldApiTest, ForceChangesVelocityAtTheNextStepOnly) {
    World w;
    BodyId b = w.CreateBody(BodyType::Dynamic, {0, 0});
    w.SetMass(b, 2.0f);
    w.SetMass(b, 0.0f); // ignored
    w.SetMass(b, -1.0f);
    EXPECT_FLOAT_EQ(w.Mass(b), 2.0f);
    // Forces add up until the step uses them. With mass 2 and a step of 0.02 s, 100 gives 100 *
    // 0.02 / 2 = 1 along x, and -50 gives -0.5 along y.
    w.AddForce(b, {100.0f, 0.0f});
    w.AddForce(b, {0.0f, -50.0f});
    EXPECT_EQ(w.Velocity(b), Vec2{}) << "applied at the step, not before";
    w.Step(kDt);
    EXPECT_FLOAT_EQ(w.Velocity(b).x, 100.0f * kDt / 2.0f);
    EXPECT_FLOAT_EQ(w.Velocity(b).y, -50.0f * kDt / 2.0f);
    w.Step(kDt);
    EXPECT_FLOAT_EQ(w.Velocity(b).x, 1.0f) << "used up";
    w.AddForce(b, {100.0f, 0.0f});
    // Switching off drops the waiting force but keeps the velocity: had the force survived, x
    // would be 2 after the step.
    w.SetBodyActive(b, false);
    w.SetBodyActive(b, true);
    w.Step(kDt);
    EXPECT_FLOAT_EQ(w.Velocity(b).x, 1.0f) << "dropped on deactivation";
}

TEST(WorldApiTest, StaticShapesMovedOrResizedBetweenStepsAreHitWhereTheyAreNow) {
    // The box is created out of the ball's way, at y = 3, so a hit can only come from its new
    // place.
    World w;
    Shape box = AddStaticBox(w, {0.0f, 3.0f}, {0.29f, 0.29f});
    Shape ball = AddBall(w, {-1.0f, 0.0f}, {15.0f, 0.0f});
    w.SetPosition(box.body, {0.0f, 0.0f});
    w.Step(kDt);
    // After one step the ball is at x = -0.7. The grown box is touched at -0.6, where the old size
    // would have let the ball on to -0.39, so the new size has to count from the very next step.
    w.SetBoxHalfExtents(box.collider, {0.5f, 0.5f}); // grown before the ball gets there
    for (int i = 0; i < 3; ++i)
        w.Step(kDt);
    EXPECT_LT(w.Velocity(ball.body).x, 0.0f);
    EXPECT_LE(w.Position(ball.body).x, -0.5f - kBallRadius);
}

// Events describe the step that made them, whatever is done to the world before the next one.
TEST(WorldApiTest, EventsStayValidWhileTheWorldChanges) {
    World w;
    std::vector<Shape> walls = AddWalls(w);
    std::vector<Shape> balls;
    // Each ball starts at x = -2.05, which is 0.05 short of touching the left wall, and covers 0.3
    // in a step. All of them hit it in the first step, giving one event per ball.
    for (int i = 0; i < 20; ++i)
        balls.push_back(
            AddBall(w, {kFieldLeft + 0.15f, static_cast<float>(i) * 0.2f - 2.0f}, {-15.0f, 1.0f}));
    w.Step(kDt);
    ASSERT_EQ(w.Events().size(), 20u);
    std::vector<Event> copy(w.Events().begin(), w.Events().end());
    for (const Event& e : w.Events()) {
        // What a handler may do; an earlier one may have destroyed this body already.
        if (w.IsValid(e.bodyA)) w.DestroyBody(e.bodyA);
    }
    w.DestroyBody(walls[0].body);
    // Twenty-one bodies have just been destroyed, so fifty new ones refill the freed slots and
    // need more besides. Neither may disturb the events already handed out.
    for (int i = 0; i < 50; ++i)
        AddBall(w, {0, 0}, {1, 1});
    ASSERT_EQ(w.Events().size(), copy.size());
    EXPECT_EQ(std::memcmp(w.Events().data(), copy.data(), copy.size() * sizeof(Event)), 0);
    EXPECT_FALSE(w.IsValid(copy[0].colliderA)) << "ids go stale, the copied user data stays";
    // The new balls start in the open, far from the walls, so this step has nothing to report and
    // the old events must be gone.
    w.Step(kDt);
    EXPECT_TRUE(w.Events().empty());
}

// What one run leaves to compare: the final state of each ball, in the order of creation, and the
// events of all steps in sequence.
struct Outcome {
    std::vector<Vec2> positions;
    std::vector<Vec2> velocities;
    std::vector<Event> events;
};

// Builds and runs a random field that depends on the seed alone; the cell size goes to the world
// and nowhere else. The order of the random draws is part of the result: one draw more or less
// shifts everything built after it.
Outcome Simulate(float cellSize, uint64_t seed) {
    WorldConfig cfg;
    cfg.cellSize = cellSize;
    World w(cfg);
    AddWalls(w);
    // AddWalls leaves the bottom open; this floor, with its top at kFieldBottom, closes the field
    // so that balls keep bouncing for the whole run.
    AddStaticBox(w, {0.0f, kFieldBottom - 0.5f}, {3.0f, 0.5f});
    pcg32 rng(seed);
    // Keeps the upper 24 of 32 bits and divides by 2^24. A float holds such numbers exactly, so
    // the largest result is just below 1 and rounding never makes it 1.
    auto unit = [&] { return static_cast<float>(rng() >> 8) / 16777216.0f; };
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 7; ++col) {
            if (unit() < 0.4f) continue;
            // Columns run from x = -1.86 to 1.86 and rows from y = 3.8 down to -0.75, which leaves
            // the lower field free for the balls to start in.
            Vec2 at{0.62f * static_cast<float>(col) - 1.86f, 3.8f - 0.65f * static_cast<float>(row)};
            if (unit() < 0.3f)
                AddStaticCircle(w, at, 0.29f);
            else
                AddStaticBox(w, at, {0.29f, 0.29f});
        }
    std::vector<Shape> balls;
    for (int i = 0; i < 40; ++i) {
        // The angle lies between 0.2 and 2.9 radians, so every ball sets off upwards. It is drawn
        // in a statement of its own because the order in which a call's arguments are evaluated is
        // not fixed, and two draws inside one call could swap between compilers.
        float a = 0.2f + 2.7f * unit();
        balls.push_back(AddBall(w, {-1.5f + 3.0f * unit(), -3.9f}, Vec2{std::cos(a), std::sin(a)} * 15.0f));
    }
    Outcome run;
    for (int s = 0; s < 150; ++s) {
        w.Step(kDt);
        run.events.insert(run.events.end(), w.Events().begin(), w.Events().end());
    }
    for (const Shape& b : balls) {
        run.positions.push_back(w.Position(b.body));
        run.velocities.push_back(w.Velocity(b.body));
    }
    return run;
}

// Stricter than ==: zero and minus zero differ, and a NaN equals itself if its bits match. Use it
// on types without padding, such as the floats here.
template <typename T> bool BitsEqual(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The same slot and generation; the worlds' own numbers differ.
template <typename Id> bool SameSlot(Id a, Id b) {
    return a.index == b.index && a.generation == b.generation;
}

bool SameBits(const Event& a, const Event& b) {
    return a.type == b.type && BitsEqual(a.time, b.time) && SameSlot(a.colliderA, b.colliderA) &&
           SameSlot(a.colliderB, b.colliderB) && SameSlot(a.bodyA, b.bodyA) && SameSlot(a.bodyB, b.bodyB) &&
           a.userDataA == b.userDataA && a.userDataB == b.userDataB &&
           a.colliderUserDataA == b.colliderUserDataA && a.colliderUserDataB == b.colliderUserDataB &&
           BitsEqual(a.point.x, b.point.x) && BitsEqual(a.point.y, b.point.y) &&
           BitsEqual(a.normal.x, b.normal.x) && BitsEqual(a.normal.y, b.normal.y);
}

// Same calls, same bits; and the grid only finds shapes, it never changes an answer.
TEST(WorldApiTest, SameInputsGiveTheSameBitsWhateverTheCellSize) {
    Outcome reference = Simulate(0.65f, 99);
    ASSERT_GT(reference.events.size(), 200u);
    // The first size repeats the reference and so tests plain repeatability. At 0.2 a shape 0.58
    // wide spreads over several cells, while a cell of 20 is larger than the whole field.
    for (float cell : {0.65f, 0.2f, 1.3f, 20.0f}) {
        Outcome run = Simulate(cell, 99);
        ASSERT_EQ(run.events.size(), reference.events.size()) << cell;
        // Both runs add forty balls, so the arrays have the same length and can be compared whole.
        EXPECT_EQ(std::memcmp(run.positions.data(), reference.positions.data(),
                              run.positions.size() * sizeof(Vec2)),
                  0)
            << cell;
        EXPECT_EQ(std::memcmp(run.velocities.data(), reference.velocities.data(),
                              run.velocities.size() * sizeof(Vec2)),
                  0)
            << cell;
        // Field by field: an event has padding, whose bytes are not part of the answer.
        for (size_t i = 0; i < run.events.size(); ++i) {
            EXPECT_TRUE(SameBits(run.events[i], reference.events[i])) << cell << ", event " << i;
        }
    }
}

// A step allocates nothing while the configured capacities hold: checked on the heap itself and
// on the world's own counter, which must also notice when a capacity is too small.
TEST(WorldApiTest, StepsStayOffTheHeapWithinTheReservedCapacities) {
    // The second round is the control: with room for only 8 events both counters must move, which
    // shows that the zeros of the first round mean something.
    for (uint32_t eventCapacity : {4096u, 8u}) {
        WorldConfig cfg;
        cfg.eventCapacity = eventCapacity;
        World w(cfg);
        AddWalls(w);
        AddStaticBox(w, {0.0f, kFieldBottom - 0.5f}, {3.0f, 0.5f});
        // Spans the field from side to side, so balls fanned upwards from y = -3 have to cross it
        // and add enters to the bounces.
        Shape trigger = AddStaticBox(w, {0.0f, 0.0f}, {2.2f, 0.3f}, true);
        for (int col = 0; col < 7; ++col)
            AddStaticBox(w, {0.62f * static_cast<float>(col) - 1.86f, 3.0f}, {0.29f, 0.29f});
        std::vector<Shape> balls;
        for (int i = 0; i < 300; ++i) {
            float a = 0.3f + 0.008f * static_cast<float>(i);
            balls.push_back(AddBall(w, {0.0f, -3.0f}, Vec2{std::cos(a), std::sin(a)} * 15.0f));
        }
        uint32_t events = 0;
        // Counting starts only now, after the world and the vector of balls are built, so their
        // allocations stay out of it. Whatever is added to the loop below must not allocate
        // either.
        AllocationScope heap;
        for (int s = 0; s < 200; ++s) {
            // Moves the trigger at steps 0, 50, 100 and 150, to y = 0, 0.5, 1 and 1.5, so updating
            // the grid is held to the same rule as stepping.
            if (s % 50 == 0) w.SetPosition(trigger.body, {0.0f, static_cast<float>(s) * 0.01f}); // regrid
            if (s % 10 == 0) w.SetBodyActive(balls[static_cast<size_t>(s)].body, false); // back to the pool
            w.Step(kDt);
            events += static_cast<uint32_t>(w.Events().size());
        }
        ASSERT_GT(events, 1000u);
        if (eventCapacity == 4096u) {
            EXPECT_EQ(heap.Count(), 0u);
            EXPECT_EQ(w.Stats().bufferGrowths, 0u);
        } else {
            EXPECT_GT(heap.Count(), 0u);
            EXPECT_GT(w.Stats().bufferGrowths, 0u);
        }
    }
}

// Tallies what the world draws. lastBox and velocity keep just the latest call, which is enough
// for a scene that shows one box and one moving ball.
class CountingDraw : public DebugDraw {
public:
    void DrawCell(Vec2, Vec2, int shapeCount) override {
        ++cells;
        listed += shapeCount;
    }
    void DrawBox(Vec2 center, Vec2 halfExtents, bool isTrigger) override {
        ++boxes;
        lastBox = {center, halfExtents};
        // A bool adds 0 or 1, so boxes and circles share one count of triggers.
        triggers += isTrigger;
    }
    void DrawCircle(Vec2, float, bool isTrigger) override {
        ++circles;
        triggers += isTrigger;
    }
    void DrawVelocity(Vec2 from, Vec2 to) override { velocity = to - from; }
    int cells = 0, listed = 0, boxes = 0, circles = 0, triggers = 0;
    BoxSpec lastBox;
    Vec2 velocity;
};

TEST(WorldApiTest, DebugDrawShowsWhatTakesPart) {
    World w;
    Shape box = AddStaticBox(w, {0.3f, 0.3f}, {0.29f, 0.29f});
    AddStaticCircle(w, {-1.0f, 1.0f}, 0.2f, true);
    Shape hidden = AddStaticBox(w, {1.0f, -2.0f}, {0.29f, 0.29f});
    w.SetColliderEnabled(hidden.collider, false);
    AddBall(w, {0.0f, -1.0f}, {3.0f, 4.0f});
    w.SetPosition(box.body, {0.62f, 0.65f}); // drawn where it is now, before any step
    CountingDraw draw;
    w.DebugDraw(draw);
    // The disabled box is left out. The two circles are the trigger and the ball, and of the
    // shapes drawn only the first of these is a trigger.
    EXPECT_EQ(draw.boxes, 1);
    EXPECT_EQ(draw.circles, 2);
    EXPECT_EQ(draw.triggers, 1);
    EXPECT_EQ(draw.lastBox.center, (Vec2{0.62f, 0.65f}));
    // The line is as long as the velocity itself, without scaling.
    EXPECT_EQ(draw.velocity, (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(draw.cells, 5) << "the box over four cells, the trigger in one";
    // Five cells with one shape each. The ball adds nothing to either number, so balls are not
    // listed in the grid.
    EXPECT_EQ(draw.listed, 5);
}

} // namespace
} // namespace bb::phys
