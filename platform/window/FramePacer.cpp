#include "platform/window/FramePacer.h"

#include <SDL.h>

namespace bb {

FramePacer::FramePacer()
    : last_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

float FramePacer::Pace(int fps) {
    double target = fps > 0 ? 1.0 / fps : 0.0;
    for (;;) {
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_;
        if (elapsed >= target) break;
        double left = target - elapsed;
        // Sleep most of the wait; spin the last millisecond or so, where sleeping overshoots.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000.0));
    }
    uint64_t now = SDL_GetPerformanceCounter();
    float seconds = static_cast<float>(static_cast<double>(now - last_) / frequency_);
    last_ = now;
    return seconds;
}

} // namespace bb
