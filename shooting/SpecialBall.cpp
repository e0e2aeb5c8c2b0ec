#include "shooting/SpecialBall.h"

#include "platform/GameObject.h"
#include "platform/physics2d/Collider2D.h"

namespace bb {

void SpecialBall::Init() {
    PooledBall::Init();
    // A re-arm left over from the ball's last flight must not cut this flight's delay short.
    CancelInvoke(BB_METHOD(AbleToAtk));
    isAbleToAtk = true;
}

void SpecialBall::OnCollisionExit2D(const Collision2D& collision) {
    if (!isAbleToAtk || !collision.gameObject || !collision.gameObject->CompareTag("Box")) return;
    StartEffect(*collision.gameObject);
    isAbleToAtk = false;
    Invoke(BB_METHOD(AbleToAtk), ReArmDelay());
}

void SpecialBall::AbleToAtk() {
    isAbleToAtk = true;
}

} // namespace bb
