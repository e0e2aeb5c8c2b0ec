// The real "Game" scene in the middle of a volley (BALLS in flight, bombs blasting and lasers firing
// on a full field), drawn by the software renderer at HEIGHT pixels high (9:16). The frame budget
// is 16.7 ms; a warmed-up drawn frame allocates nothing, SDL's allocations included.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/render/SoftwareRenderer.h"
#include "scene/Art.h"
#include "shooting/VolleyScene.h"
#include "support/AllocationCounter.h"

namespace bb::bench {
namespace {

void BM_DrawnFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    VolleyScene scene(balls);
    SoftwareRenderer renderer(GameArt(), scene.engine().stage(), scene.services().resourceRoot,
                              scene.engine().log());
    if (!renderer.Resize(height * 9 / 16, height)) {
        state.SkipWithError("no drawing surface");
        return;
    }
    scene.engine().SetDrawer(&renderer);
    for (int i = 0; i < 600; ++i) // warm-up: labels made, pools and lists at their working size
        scene.Frame();
    renderer.Flush();
    const uint64_t allocationsBefore = AllocationCount();
    const uint64_t paintsBefore = renderer.pictures().paints();
    for (auto _ : state) {
        scene.Frame();
        renderer.Flush();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - allocationsBefore) / frames;
    // Art painted at a new drawn size inside the measured frames (the warm-up should have seen them).
    state.counters["paints_per_frame"] =
        static_cast<double>(renderer.pictures().paints() - paintsBefore) / frames;
    state.counters["budget_share"] =
        benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    scene.engine().SetDrawer(nullptr);
}
BENCHMARK(BM_DrawnFrame)->Args({300, 960})->Args({300, 1920})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bb::bench
