// A window resize: the frame right after the drawing surface changes size, with the real scene in
// a volley. Back to a size seen before, the kept art is reused; at a size never seen, the frame is
// drawn with the last size's art while the new art (and the effects' drawn sizes) is painted on a worker
// thread. The figure to watch is the whole frame against 33 ms (two frames at 60 per second), near the
// largest phone size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/render/SoftwareRenderer.h"
#include "scene/Art.h"
#include "shooting/VolleyScene.h"

namespace bb::bench {
namespace {

void BM_ResizeFrame(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    VolleyScene scene(300);
    SoftwareRenderer renderer(GameArt(), scene.engine().stage(), scene.services().resourceRoot,
                              scene.engine().log());
    renderer.Resize(1080, 1920);
    // As in the window: a new size is painted on a worker thread while frames go on.
    renderer.SetPaintArtInBackground(true);
    scene.engine().SetDrawer(&renderer);
    for (int i = 0; i < 120; ++i)
        scene.Frame();
    renderer.Resize(1080, 1900);
    scene.Frame();
    int height = 1900;
    bool big = true;
    double longest = 0;
    for (auto _ : state) {
        if (fresh)
            height -= 4; // a size never seen: painted anew
        else
            big = !big; // between two sizes seen before
        renderer.Resize(1080, fresh ? height : (big ? 1920 : 1900));
        // Every frame until the new art is in: none may be long.
        do {
            const auto start = std::chrono::steady_clock::now();
            scene.Frame();
            renderer.Flush();
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        } while (renderer.pictures().painting());
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["budget_ms"] = 33.0;
    scene.engine().SetDrawer(nullptr);
}
BENCHMARK(BM_ResizeFrame)->ArgName("new_size")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
} // namespace bb::bench
