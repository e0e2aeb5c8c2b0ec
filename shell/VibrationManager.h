// Haptic feedback: a 5 ms pulse per call while the player's haptics setting is on, and a
// continuous buzz (a pulse every 0.15 s) that no game code switches on.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class VibrationManager : public Behaviour, public HasInstance<VibrationManager> {
public:
    explicit VibrationManager(GameObject& owner) : Behaviour(owner) {}

    static constexpr int kPulseMilliseconds = 5;
    static constexpr float kBuzzInterval = 0.15f;

    bool isVibrateON = false;

    void OnEnable() override;

    /// One pulse if GameManager's haptics setting is on; otherwise nothing.
    void VivrateOnece();
    /// Switches the continuous buzz on (restarting it, so a pulse comes at once) or off (the
    /// running routine ends at its next wake-up without a further pulse).
    void VibrateAction(bool _on);

private:
    Routine VibrationCor();
    void Pulse();

    RoutineId routine_{};
};

} // namespace bb
