/*
 * Decides at each screen refresh whether a frame runs, by stepping a due time.
 */
#include "platform/RefreshPacer.h"

namespace bb {

bool RefreshPacer::Due(double ms, int fps, float& seconds) {
    const double period = fps > 0 ? 1000.0 / fps : 0.0;
    if (!started_) {
        started_ = true;
        last_ = ms - (period > 0.0 ? period : 1000.0 / 60.0);
        due_ = ms;
    }
    if (ms < due_ - kSlackMs) return false;
    due_ += period;
    // Still behind after one step: the missed frames are dropped.
    if (due_ < ms) due_ = ms + period;
    seconds = static_cast<float>((ms - last_) / 1000.0);
    last_ = ms;
    return true;
}

} // namespace bb
