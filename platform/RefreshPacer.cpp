#include "platform/RefreshPacer.h"

namespace bb {

int RefreshPacer::FramesDue(double ms, int fps) {
    if (fps <= 0) return 1;
    const double period = 1000.0 / fps;
    if (!started_) {
        started_ = true;
        due_ = ms;
    }
    int frames = 0;
    while (frames < kMaxFramesPerRefresh && ms >= due_ - kSlackMs) {
        ++frames;
        due_ += period;
    }
    // Still behind after the most a refresh runs: the time past it is dropped.
    if (ms >= due_ - kSlackMs) due_ = ms + period;
    return frames;
}

} // namespace bb
