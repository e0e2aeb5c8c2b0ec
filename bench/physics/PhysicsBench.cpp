// Our physics step against bare Box2D 2.4 stepping the same scene, in one run. Box2D gets what
// it needs to keep balls from tunnelling (continuous collision, balls as bullets) and what the
// game asks (no gravity, no friction, restitution 1, balls that pass through each other).
//
// BM_PhysicsStep_Ours and BM_PhysicsStep_Box2D time one step each; BM_PhysicsRatio steps both
// side by side and reports the ratio as counters: box2d_us / ours_us = ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "physics/BenchScene.h"
#include "platform/physics/World.h"
#include "support/AllocationCounter.h"

namespace bb::bench {
namespace {

// 50 steps of 0.02 s are one simulated second. They run before the allocation count is read, so
// whatever the engines allocate in their first steps stays out of allocs_per_step.
constexpr int kWarmUpSteps = 50;
// Box2D lets two fixtures touch only if each one's mask accepts the other's category. Balls are
// 0x2 with mask 0x1, so for two balls 0x2 & 0x1 is 0 and they pass through each other. Boxes keep
// the default mask, which accepts balls.
constexpr uint16_t kStaticBits = 0x1;
constexpr uint16_t kBallBits = 0x2;

class OurScene {
public:
    // The default cell size is read from WorldConfig itself, so BM_PhysicsStep_Ours follows any
    // change to it.
    explicit OurScene(const BenchScene& scene, float cellSize = phys::WorldConfig{}.cellSize)
        : world_(Config(scene, cellSize)) {
        for (const BenchBox& b : scene.walls)
            AddBox(b);
        for (const BenchBox& b : scene.boxes)
            AddBox(b);
        for (const BenchBall& b : scene.balls) {
            phys::BodyId id = world_.CreateBody(phys::BodyType::Dynamic, b.position);
            world_.SetVelocity(id, b.velocity);
            world_.AddCircle(id, kBenchBallRadius);
            balls_.push_back(id);
        }
    }
    void Step() { world_.Step(kBenchStep); }
    const phys::World& World() const { return world_; }
    // Balls start at 15 units/s, so a mean that drifts from 15 shows the engine adding or losing
    // speed. Needs at least one ball, as it divides by their number.
    float MeanSpeed() const {
        float sum = 0.0f;
        for (phys::BodyId id : balls_)
            sum += world_.Velocity(id).Length();
        return sum / static_cast<float>(balls_.size());
    }

private:
    // Static because it runs in the initializer list, before world_ exists.
    static phys::WorldConfig Config(const BenchScene& scene, float cellSize) {
        phys::WorldConfig cfg;
        cfg.cellSize = cellSize;
        uint32_t n = static_cast<uint32_t>(scene.balls.size());
        // Every ball, wall and box is one body with one collider: 300 balls + 4 walls + 60 boxes
        // make 364, against a capacity of 428.
        cfg.bodyCapacity = n + 128;
        cfg.colliderCapacity = n + 128;
        cfg.eventCapacity = 4 * n + 256;
        return cfg;
    }
    void AddBox(const BenchBox& b) {
        phys::BodyId id = world_.CreateBody(phys::BodyType::Static, b.center);
        world_.AddBox(id, b.half);
    }

    phys::World world_;
    std::vector<phys::BodyId> balls_;
};

class Box2DScene {
public:
    explicit Box2DScene(const BenchScene& scene) : world_(b2Vec2(0.0f, 0.0f)) {
        world_.SetContinuousPhysics(true);
        for (const BenchBox& b : scene.walls)
            AddBox(b);
        for (const BenchBox& b : scene.boxes)
            AddBox(b);
        for (const BenchBall& b : scene.balls) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(b.position.x, b.position.y);
            def.linearVelocity.Set(b.velocity.x, b.velocity.y);
            // With rotation locked, all motion stays in the linear velocity, which is what
            // MeanSpeed reads.
            def.fixedRotation = true;
            def.bullet = true;
            def.linearDamping = 0.0f;
            b2Body* body = world_.CreateBody(&def);
            // The shape may live on the stack, since CreateFixture clones it.
            b2CircleShape circle;
            circle.m_radius = kBenchBallRadius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.friction = 0.0f;
            fixture.restitution = 1.0f;
            // Box2D treats impacts slower than the threshold as inelastic, so at the default a
            // ball grazing a wall would lose its small normal speed. The lower threshold of the
            // two fixtures counts, so setting it on the balls is enough.
            fixture.restitutionThreshold = 0.0f;
            fixture.filter.categoryBits = kBallBits;
            fixture.filter.maskBits = kStaticBits;
            body->CreateFixture(&fixture);
            balls_.push_back(body);
        }
    }
    // 8 velocity and 3 position iterations per step; changing them shifts Box2D's time and so the
    // ratio.
    void Step() { world_.Step(kBenchStep, 8, 3); }
    float MeanSpeed() const {
        float sum = 0.0f;
        for (const b2Body* b : balls_)
            sum += b->GetLinearVelocity().Length();
        return sum / static_cast<float>(balls_.size());
    }

private:
    void AddBox(const BenchBox& b) {
        // A b2BodyDef is static unless told otherwise, so no type is set.
        b2BodyDef def;
        def.position.Set(b.center.x, b.center.y);
        b2Body* body = world_.CreateBody(&def);
        b2PolygonShape shape;
        // SetAsBox takes half extents, so `half` goes in as it is: 0.29 gives a box 0.58 wide.
        shape.SetAsBox(b.half.x, b.half.y);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.friction = 0.0f;
        fixture.restitution = 1.0f;
        fixture.filter.categoryBits = kStaticBits;
        body->CreateFixture(&fixture);
    }

    b2World world_;
    // Not owned: the world frees its bodies when it is destroyed.
    std::vector<b2Body*> balls_;
};

void BM_PhysicsStep_Ours(benchmark::State& state) {
    OurScene scene(MakeBenchScene(static_cast<int>(state.range(0))));
    for (int i = 0; i < kWarmUpSteps; ++i)
        scene.Step();
    uint64_t allocations = AllocationCount();
    uint64_t bounces = 0;
    for (auto _ : state) {
        scene.Step();
        // Added up step by step inside the timed loop, so this small cost counts in our step time.
        bounces += scene.World().Stats().bounces;
    }
    double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - allocations) / steps;
    state.counters["bounces_per_step"] = static_cast<double>(bounces) / steps;
    state.counters["mean_speed"] = scene.MeanSpeed();
}

// The grid's cell size, in hundredths, at 300 balls: how the default was picked.
void BM_PhysicsStep_CellSize(benchmark::State& state) {
    // Benchmark arguments are whole numbers, hence hundredths: 31 becomes a cell of 0.31.
    OurScene scene(MakeBenchScene(300), static_cast<float>(state.range(0)) / 100.0f);
    for (int i = 0; i < kWarmUpSteps; ++i)
        scene.Step();
    for (auto _ : state)
        scene.Step();
}

void BM_PhysicsStep_Box2D(benchmark::State& state) {
    // On the heap because a b2World holds its large stack allocator buffer inside the object.
    auto scene = std::make_unique<Box2DScene>(MakeBenchScene(static_cast<int>(state.range(0))));
    for (int i = 0; i < kWarmUpSteps; ++i)
        scene->Step();
    uint64_t allocations = AllocationCount();
    for (auto _ : state)
        scene->Step();
    double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - allocations) / steps;
    state.counters["mean_speed"] = scene->MeanSpeed();
}

// Both engines in the same iterations, so the ratio is taken under the same machine load.
void BM_PhysicsRatio(benchmark::State& state) {
    // One start scene feeds both engines, so they begin with identical balls and boxes.
    BenchScene start = MakeBenchScene(static_cast<int>(state.range(0)));
    OurScene ours(start);
    auto box2d = std::make_unique<Box2DScene>(start);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        ours.Step();
        box2d->Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, box2dTime{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        ours.Step();
        // t1 ends our step and starts Box2D's, so three clock reads time both.
        Clock::time_point t1 = Clock::now();
        box2d->Step();
        Clock::time_point t2 = Clock::now();
        oursTime += t1 - t0;
        box2dTime += t2 - t1;
    }
    double steps = static_cast<double>(state.iterations());
    double oursUs = std::chrono::duration<double, std::micro>(oursTime).count() / steps;
    double box2dUs = std::chrono::duration<double, std::micro>(box2dTime).count() / steps;
    state.counters["ours_us"] = oursUs;
    state.counters["box2d_us"] = box2dUs;
    // Above 1 means Box2D is slower: 300 us against 100 us gives 3.
    state.counters["ratio"] = box2dUs / oursUs;
    // Microseconds to nanoseconds, shared among the balls: 60 us at 300 balls is 200 ns each.
    state.counters["ours_ns_per_ball"] = 1000.0 * oursUs / static_cast<double>(state.range(0));
    state.counters["ours_speed"] = ours.MeanSpeed();
    state.counters["box2d_speed"] = box2d->MeanSpeed();
}

BENCHMARK(BM_PhysicsStep_Ours)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_CellSize)
    ->Arg(20)
    ->Arg(31)
    ->Arg(45)
    ->Arg(65)
    ->Arg(100)
    ->Arg(150)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_Box2D)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
// The time reported for this benchmark covers both steps and the clock reads; the per-engine times
// are in the counters.
BENCHMARK(BM_PhysicsRatio)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bb::bench
