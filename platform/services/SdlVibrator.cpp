/*
 * Searches for one device that can rumble at construction, keeps it open until destruction and
 * plays each pulse on it.
 */
#include "platform/services/SdlVibrator.h"

#include <SDL.h>

namespace bb {

SdlVibrator::SdlVibrator() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) return;
    ready_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
    // Controllers are tried only when no haptic device was kept, so at most one of the two
    // pointers is set.
    for (int i = 0; i < SDL_NumJoysticks() && !haptic_ && !controller_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
            controller_ = c;
        } else if (c) {
            SDL_GameControllerClose(c);
        }
    }
}

SdlVibrator::~SdlVibrator() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (controller_) SDL_GameControllerClose(controller_);
    // Quits only what the constructor managed to start, after the devices are closed.
    if (ready_) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

void SdlVibrator::Pulse(int milliseconds) {
    // Clamped before the unsigned cast: -1 would otherwise become 4294967295, a rumble without
    // end.
    Uint32 ms = static_cast<Uint32>(milliseconds > 0 ? milliseconds : 0);
    if (haptic_) {
        SDL_HapticRumblePlay(haptic_, 1.0f, ms);
    } else if (controller_) {
        SDL_GameControllerRumble(controller_, 0xFFFF, 0xFFFF, ms);
    }
}

} // namespace bb
