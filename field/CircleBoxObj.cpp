/*
 * Carries a round box through one use: setup restores its look and collider, ball contacts take
 * points, and the last point schedules the explosion, which line removal can trigger sooner.
 */
#include "field/CircleBoxObj.h"

#include "field/BoxEffects.h"
#include "platform/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/ui/Text.h"
#include "shell/VibrationManager.h"

namespace bb {

void CircleBoxObj::BoxSettingStart(int32_t _hp) {
    i_hp = _hp;
    box::ShowPoints(textP_hp, i_hp);
    if (!boxCollider) boxCollider = GetComponent<CircleCollider2D>();
    // The explosion switched it off; a reused box would otherwise let balls through.
    if (boxCollider && !boxCollider->enabled()) boxCollider->SetEnabled(true);
    box::ResetLook(*this, spr_box, textP_hp);
}

void CircleBoxObj::HitBall() {
    if (box::TakeHit(*this, i_hp, spr_box, textP_hp)) Invoke(BB_METHOD(BoxExplosion), 0.1f);
}

void CircleBoxObj::BoxExplosion() {
    // Line removal may explode a box whose own explosion is already due: it goes once.
    CancelInvoke(BB_METHOD(BoxExplosion));
    // Line removal can come with points left; at zero, TakeHit ignores later hits.
    i_hp = 0;
    box::Explode(*this, boxCollider, isDouble, isSpecial);
}

void CircleBoxObj::BoxRemoveWhenEnd() {
    box::RemoveSilently(*this);
}

void CircleBoxObj::OnCollisionExit2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    if (VibrationManager::Expected()) VibrationManager::Instance->VivrateOnece();
    HitBall();
}

void CircleBoxObj::OnDisable() {
    // Deactivation keeps delayed calls, so a due explosion would strike the box's next use.
    CancelInvoke(BB_METHOD(BoxExplosion));
}

} // namespace bb
