// Holds the window's frame rate to a cap with the high-resolution clock, sleeping (never spinning)
// until the frame is due, and measures real frame lengths for the interactive game clock.
#pragma once

#include <cstdint>

namespace bb {

class FramePacer {
public:
    FramePacer();
    /// Waits until at least 1 / fps seconds have passed since the last call (no wait for fps <= 0)
    /// and returns the real seconds since then.
    float Pace(int fps);

    /// A wait shorter than this is not slept: the frame goes now.
    static constexpr double kSlack = 0.0003;

private:
    uint64_t last_;
    double frequency_;
};

} // namespace bb
