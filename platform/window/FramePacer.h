// Holds the window's frame rate to a cap with the high-resolution clock, and measures real frame
// lengths for the interactive game clock.
#pragma once

#include <cstdint>

namespace bb {

class FramePacer {
public:
    FramePacer();
    /// Waits until at least 1 / fps seconds have passed since the last call (no wait for fps <= 0)
    /// and returns the real seconds since then.
    float Pace(int fps);

private:
    uint64_t last_;
    double frequency_;
};

} // namespace bb
