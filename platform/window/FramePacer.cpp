#include "platform/window/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace bb {

FramePacer::FramePacer()
    : last_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

float FramePacer::Pace(int fps) {
    const double target = fps > 0 ? 1.0 / fps : 0.0;
    // Sleeps the whole wait, in whole milliseconds: a frame may start up to a fraction of a
    // millisecond late, which nobody sees, rather than burn a core spinning for it.
    for (;;) {
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_;
        double left = target - elapsed;
        if (left <= kSlack) break;
        SDL_Delay(static_cast<Uint32>(std::max(1.0, std::floor(left * 1000.0))));
    }
    uint64_t now = SDL_GetPerformanceCounter();
    float seconds = static_cast<float>(static_cast<double>(now - last_) / frequency_);
    last_ = now;
    return seconds;
}

} // namespace bb
