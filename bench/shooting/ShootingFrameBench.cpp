// The whole frame of the real "Game" scene in the middle of a big volley: 300 balls of every kind in
// flight over a full field (behaviours, physics, effects, tweens and delayed calls), against the
// 16.7 ms frame budget. Also reports heap allocations per warmed-up frame (the rule is none).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "physics/AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/Services.h"
#include "scene/GameScene.h"
#include "scene/SceneLayout.h"
#include "shell/ObjectPoolManager.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"

namespace bb::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBallSpeed = 14.0f;

/// Keeps `target` balls out: a ball back in its pool leaves again from the launch line, upward.
class Volley {
public:
    Volley(Engine& engine, int target) : engine_(engine), target_(target) {
        ObjectPoolManager& p = *ObjectPoolManager::Instance;
        pools_ = {p.normalBall, p.bombBall, p.lazerHorizontalBall, p.lazerVerticalBall, p.lazerAlllBall};
    }

    void TopUp() {
        int out = 0;
        for (ObjectPool* pool : pools_)
            out += static_cast<int>(pool->activeCount());
        for (; out < target_; ++out) {
            // Two thirds normal balls, the rest shared by the special kinds.
            const int kind = next_ % 3 != 0 ? 0 : 1 + (next_ / 3) % 4;
            ++next_;
            const float x = engine_.random().Range(-2.0f, 2.0f);
            GameObject* ball = pools_[kind]->Take(Vec3{x, BallShootingManager::kLaunchY, 0.0f});
            if (!ball) break;
            const float dx = engine_.random().Range(-0.9f, 0.9f);
            const Vec2 dir = Vec2{dx, 1.0f}.Normalized();
            ball->GetComponent<Rigidbody2D>()->SetVelocity(dir * kBallSpeed);
        }
    }

private:
    Engine& engine_;
    int target_;
    std::vector<ObjectPool*> pools_;
    int next_ = 0;
};

/// Nine full lines of boxes that do not break, from the top row down to above the dead line.
void FillField() {
    BoxSpawnManager& field = *BoxSpawnManager::Instance;
    ObjectPool* pool = ObjectPoolManager::Instance->boxNormal;
    for (int line = 0; line < 9; ++line) {
        const float y = 2.85f - BoxSpawnManager::kLinePitch * static_cast<float>(line);
        for (float x : BoxSpawnManager::kColumnX) {
            GameObject* go = pool->Take(Vec3{x, y, 0.0f});
            go->GetComponent<BoxObj>()->BoxSettingStart(1000000, false, false);
            field.BoxListUP(&go->transform());
        }
    }
}

void BM_FrameWithVolleyInFlight(benchmark::State& state) {
    MemoryPreferenceStore prefs;
    Services services;
    Engine engine(prefs, services, 1, layout::kStage);
    RegisterGameScene(engine);
    engine.LoadScene(kGameSceneName);
    for (int i = 0; i < 20; ++i)
        engine.Frame(kFrame); // the loader starts every manager
    GameManager::Instance->isTutorialFinish = true;
    // No clips here: missing names would write log lines.
    if (SoundManager::Instance) SoundManager::Instance->isEffectOn = false;
    InGameManager::Instance->TouchPadONOFF(false);
    // The volley never ends while we measure: no next row in the middle.
    BallShootingManager::Instance->i_arrivedBall = 1 << 30;
    BallShootingManager::Instance->IsFirstBallArrived = true;
    FillField();

    const int balls = static_cast<int>(state.range(0));
    Volley volley(engine, balls);
    for (int i = 0; i < 600; ++i) { // warm-up: pools, tweens and event buffers at their working size
        volley.TopUp();
        engine.Frame(kFrame);
    }
    const uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        volley.TopUp();
        engine.Frame(kFrame);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["balls"] = static_cast<double>(balls);
    state.counters["boxes"] = static_cast<double>(BoxSpawnManager::Instance->list_trBox.size());
    state.counters["budget_ms"] = 16.7;
}
BENCHMARK(BM_FrameWithVolleyInFlight)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bb::bench
