// The scene both physics engines step: the game's walls, 60 boxes on the game's grid and N balls
// of radius 0.1 at 15 units/s in random directions, from one seed so both get the same start.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Vec2.h"

namespace bb::bench {

struct BenchBox {
    Vec2 center;
    Vec2 half;
};

struct BenchBall {
    Vec2 position;
    Vec2 velocity;
};

struct BenchScene {
    std::vector<BenchBox> walls;
    std::vector<BenchBox> boxes;
    std::vector<BenchBall> balls;
};

inline constexpr float kBenchStep = 0.02f;
inline constexpr float kBenchBallRadius = 0.1f;
inline constexpr float kBenchBallSpeed = 15.0f;

BenchScene MakeBenchScene(int balls, uint64_t seed = 42);

} // namespace bb::bench
