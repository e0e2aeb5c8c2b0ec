// Frame time as behaviours read it. The engine writes it once per frame, before any behaviour runs.
#pragma once

#include <cstdint>

namespace bb {

struct GameTime {
    /// Scaled seconds of the last frame (0 while timeScale is 0).
    float deltaTime = 0.0f;
    /// Real seconds of the last frame, whatever the time scale.
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    /// The physics step. Fixed: trajectories must not depend on the frame rate.
    static constexpr float fixedDeltaTime = 0.02f;
    /// Longest frame the game clock accepts; a stall beyond it slows the game instead of jumping it.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
    /// Scaled seconds since the world started.
    double time = 0.0;
    double unscaledTime = 0.0;
    uint64_t frameCount = 0;
    /// Frame-rate cap asked for by the game; 0 or less means none. The window backend honours it.
    int targetFrameRate = 0;
};

} // namespace bb
