/*
 * Writes the engine-wide time scale and keeps the speed label in step with it. No separate speed
 * is stored: a press reads the scale back from the engine, so whatever set it last decides the
 * next step.
 */
#include "shooting/FastForward.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/SoundManager.h"

namespace bb {

void FastForward::OnEnable() {
    Instance = this;
    SpeedReset();
}

void FastForward::OnDestroy() {
    // The engine's clock outlives the scene.
    engine().time().timeScale = 1.0f;
}

void FastForward::VolleyOut() {
    SetSpeed(1.0f);
    if (btn_fastForward) btn_fastForward->gameObject().SetActive(true);
}

void FastForward::GetBtnFastForward() {
    if (SoundManager::Expected()) SoundManager::Instance->PlayEffect("btn");
    const float now = engine().time().timeScale;
    // At 1 the product is 2, at 2 it is 4, and at 4 the test holds, so the press wraps to 1.
    SetSpeed(now >= 4.0f ? 1.0f : now * 2.0f);
}

void FastForward::SpeedReset() {
    SetSpeed(1.0f);
    if (btn_fastForward) btn_fastForward->gameObject().SetActive(false);
}

void FastForward::SetSpeed(float scale) {
    engine().time().timeScale = scale;
    if (tmp_speed) tmp_speed->SetText(scale >= 4.0f ? "4x" : (scale >= 2.0f ? "2x" : "1x"));
}

} // namespace bb
