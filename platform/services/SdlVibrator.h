// Vibration through SDL: the rumble of the first haptic device or game controller that has one,
// otherwise nothing.
#pragma once

#include "platform/services/Vibrator.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace bb {

class SdlVibrator : public Vibrator {
public:
    SdlVibrator();
    ~SdlVibrator() override;
    SdlVibrator(const SdlVibrator&) = delete;
    SdlVibrator& operator=(const SdlVibrator&) = delete;

    /// Whether a device that can rumble was found.
    bool hasDevice() const { return haptic_ != nullptr || controller_ != nullptr; }

protected:
    void Pulse(int milliseconds) override;

private:
    _SDL_Haptic* haptic_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
    bool ready_ = false;
};

} // namespace bb
