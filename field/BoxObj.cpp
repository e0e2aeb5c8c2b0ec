#include "field/BoxObj.h"

#include "field/BoxEffects.h"
#include "platform/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/ui/Text.h"
#include "shell/VibrationManager.h"

namespace bb {

void BoxObj::BoxSettingStart(int32_t _hp, bool _isSpecial, bool _isDouble) {
    i_hp = _hp;
    isSpecial = _isSpecial;
    isDouble = _isDouble;
    box::ShowPoints(textP_hp, i_hp);
    if (!boxCollider) boxCollider = GetComponent<BoxCollider2D>();
    if (boxCollider && !boxCollider->enabled()) boxCollider->SetEnabled(true);
    box::ResetLook(*this, spr_box, textP_hp);
    SpecialSetting();
}

void BoxObj::SpecialSetting() {
    if (goSpecialBG) goSpecialBG->SetActive(isSpecial);
    if (goPtcl) goPtcl->SetActive(isSpecial);
}

void BoxObj::HitBall() {
    if (box::TakeHit(*this, i_hp, spr_box, textP_hp)) Invoke(BB_METHOD(BoxExplosion), 0.1f);
}

void BoxObj::BoxExplosion() {
    // Line removal may explode a box whose own explosion is already due: it goes once.
    CancelInvoke(BB_METHOD(BoxExplosion));
    i_hp = 0;
    box::Explode(*this, boxCollider, isDouble, isSpecial);
}

void BoxObj::BoxRemoveWhenEnd() {
    box::RemoveSilently(*this);
}

void BoxObj::OnCollisionExit2D(const Collision2D& collision) {
    if (VibrationManager::Expected()) VibrationManager::Instance->VivrateOnece();
    if (collision.gameObject && collision.gameObject->CompareTag("Ball")) HitBall();
}

void BoxObj::OnDisable() {
    // Back in the pool: an explosion still due belongs to the box that was, not the next one.
    CancelInvoke(BB_METHOD(BoxExplosion));
}

} // namespace bb
