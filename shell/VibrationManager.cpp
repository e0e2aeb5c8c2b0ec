#include "shell/VibrationManager.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"

namespace bb {

void VibrationManager::OnEnable() {
    Instance = this;
    // Deactivation ended any buzz routine; coming back starts quiet.
    isVibrateON = false;
}

void VibrationManager::Pulse() {
    engine().services().vibrator->Vibrate(kPulseMilliseconds);
}

void VibrationManager::VivrateOnece() {
    if (GameManager::Expected() && GameManager::Instance->isHapticOn) Pulse();
}

void VibrationManager::VibrateAction(bool _on) {
    isVibrateON = _on;
    if (!_on) return;
    StopCoroutine(routine_);
    routine_ = StartCoroutine(VibrationCor());
}

Routine VibrationManager::VibrationCor() {
    // Not gated by the haptics setting: the buzz is its own switch.
    while (isVibrateON) {
        Pulse();
        co_await WaitForSeconds(kBuzzInterval);
    }
}

} // namespace bb
