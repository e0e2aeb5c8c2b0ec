#include "physics/BenchScene.h"

#include <cmath>
#include <pcg_random.hpp>
#include <utility>

namespace bb::bench {

BenchScene MakeBenchScene(int balls, uint64_t seed) {
    BenchScene scene;
    // Closed all round: the benchmark keeps every ball in play.
    const float t = 0.5f;
    scene.walls = {{{-2.2f - t, 0.1f}, {t, 4.3f + 2 * t}},
                   {{2.2f + t, 0.1f}, {t, 4.3f + 2 * t}},
                   {{0.0f, 4.4f + t}, {2.2f + 2 * t, t}},
                   {{0.0f, -4.2f - t}, {2.2f + 2 * t, t}}};
    // 60 of the 77 slots of eleven rows of seven, picked by the seed: a field with holes in it.
    pcg32 rng(seed);
    auto unit = [&] { return static_cast<float>(rng() >> 8) / 16777216.0f; };
    std::vector<int> slots;
    for (int i = 0; i < 77; ++i)
        slots.push_back(i);
    for (int i = 76; i > 0; --i)
        std::swap(slots[static_cast<size_t>(i)], slots[rng(static_cast<uint32_t>(i + 1))]);
    for (int k = 0; k < 60; ++k) {
        int row = slots[static_cast<size_t>(k)] / 7, col = slots[static_cast<size_t>(k)] % 7;
        scene.boxes.push_back(
            {{0.62f * static_cast<float>(col) - 1.86f, 3.8f - 0.65f * static_cast<float>(row)},
             {0.29f, 0.29f}});
    }
    // Between the rows and below them, clear of every box.
    while (static_cast<int>(scene.balls.size()) < balls) {
        Vec2 p{-2.05f + 4.1f * unit(), -4.05f + 8.3f * unit()};
        bool clear = true;
        for (const BenchBox& b : scene.boxes)
            if (std::fabs(p.x - b.center.x) < b.half.x + 0.11f &&
                std::fabs(p.y - b.center.y) < b.half.y + 0.11f)
                clear = false;
        if (!clear) continue;
        float a = 6.2831853f * unit();
        scene.balls.push_back({p, Vec2{std::cos(a), std::sin(a)} * kBenchBallSpeed});
    }
    return scene;
}

} // namespace bb::bench
