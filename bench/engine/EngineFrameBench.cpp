// The engine's own cost per frame, with a few hundred objects that each update, tween and schedule
// delayed calls, against the 16.7 ms frame budget. Also reports heap allocations per warmed-up frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/TweenManager.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/Services.h"
#include "scene/SceneLayout.h"
#include "support/AllocationCounter.h"

namespace bb::bench {
namespace {

/// Keeps one tween and one delayed call going at all times, like a box or a label in play.
class Busy : public Behaviour {
public:
    using Behaviour::Behaviour;
    void Start() override { Tick(); }
    void Update() override { spin_ += Time().deltaTime; }
    void Tick() {
        Transform& t = transform();
        float y = t.position().y > 0.0f ? -1.0f : 1.0f;
        Tweens().MoveY(t, y, 0.25f).OnComplete([this] { ++completions_; });
        Invoke(BB_METHOD(Tick), 0.3f);
    }
    Routine Pulse() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            spin_ = 0.0f;
        }
    }

private:
    float spin_ = 0.0f;
    int completions_ = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    MemoryPreferenceStore prefs;
    Services services;
    Engine engine(prefs, services, 1, layout::kStage);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = engine.CreateObject("busy");
        go->transform().SetPosition(Vec3{static_cast<float>(i % 7) * 0.62f - 1.86f, 0.0f, 0.0f});
        auto* b = go->AddComponent<Busy>();
        b->StartCoroutine(b->Pulse());
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i)
        engine.Frame(dt); // warm-up: buffers reach their working size
    const uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state)
        engine.Frame(dt);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(count);
    state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bb::bench
