// Frame time as behaviours read it. The engine writes it once per frame, before any behaviour runs.
#pragma once

#include <cstdint>

namespace bb {

struct GameTime {
    /// Scaled seconds of the last game frame (0 while timeScale is 0).
    float deltaTime = 0.0f;
    /// Real seconds of the last game frame, whatever the time scale: the shown frame's real length
    /// split over the game frames it ran.
    float unscaledDeltaTime = 0.0f;
    /// Above 1 the engine runs that many game frames (rounded up) per shown frame, each no longer than
    /// the shown frame at 1x, so play runs faster along the same trajectories.
    float timeScale = 1.0f;
    /// Game frames in the current shown frame.
    int framesPerShow = 1;
    /// The physics step. Fixed: trajectories must not depend on the frame rate.
    static constexpr float fixedDeltaTime = 0.02f;
    /// Longest frame the game clock accepts; a stall beyond it slows the game instead of jumping it.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
    /// Scaled seconds since the world started.
    double time = 0.0;
    double unscaledTime = 0.0;
    /// Real seconds played while not paused: the clock of the sound channels, which stands still
    /// with the paused sound device.
    double playedUnscaledTime = 0.0;
    /// Game frames run so far.
    uint64_t frameCount = 0;
    /// Frame-rate cap asked for by the game; 0 or less means none. The window backend honours it.
    int targetFrameRate = 0;
};

} // namespace bb
