// The whole frame of the real "Game" scene in the middle of a big volley: 100 to 10,000 balls of
// every kind in flight over a full field (behaviours, physics, effects, tweens and delayed calls),
// against the 16.7 ms frame budget, without drawing; the cost should grow with the balls, not
// faster. Also reports heap allocations per warmed-up frame (the rule is none) and the tweens
// running at the end.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "field/BoxSpawnManager.h"
#include "shooting/VolleyScene.h"
#include "support/AllocationCounter.h"

namespace bb::bench {
namespace {

void BM_FrameWithVolleyInFlight(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    VolleyScene scene(balls);
    scene.WarmUp(600); // pools, tweens and event buffers at their working size
    const uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state)
        scene.Frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["balls"] = static_cast<double>(balls);
    state.counters["tweens"] = static_cast<double>(scene.engine().tweens().ActiveCount());
    state.counters["boxes"] = static_cast<double>(BoxSpawnManager::Instance->list_trBox.size());
    state.counters["budget_ms"] = 16.7;
}
BENCHMARK(BM_FrameWithVolleyInFlight)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bb::bench
