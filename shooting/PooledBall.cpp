/*
 * Runs a ball's way home: stop, slide to the landing point if another ball has set it, shrink,
 * then deactivate. The volley's count drops at the start of that way, not at its end, so a turn
 * can finish while balls are still shrinking.
 */
#include "shooting/PooledBall.h"

#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "shooting/BallShootingManager.h"

namespace bb {

void PooledBall::OnEnable() {
    if (!rb2d) rb2d = GetComponent<Rigidbody2D>();
    Init();
}

void PooledBall::Init() {
    Tweens().Kill(&transform());
    transform().SetLocalScale(Vec3{1.0f, 1.0f, 1.0f});
    returning_ = false;
}

void PooledBall::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().CompareTag("BallReset")) BallReset();
}

void PooledBall::BallReset() {
    if (returning_) return;
    returning_ = true;
    if (rb2d) rb2d->SetVelocity(Vec2{0.0f, 0.0f});
    BallShootingManager* volley = BallShootingManager::Expected();
    if (volley && volley->IsFirstBallArrived) {
        Tweens().Move(transform(), volley->v_BallArrivePos, 0.2f).OnComplete([this] { BallInit(); });
    } else {
        // The first ball sets the landing point where it stands, so it skips the slide.
        if (volley) volley->BallArrived(transform().position().XY());
        BallInit();
    }
    // Counting comes after BallArrived: in a one-ball volley this call takes the count from 1 to 0
    // and moves the launch point to the position just recorded.
    if (volley) volley->ArrivedBallCount();
}

void PooledBall::BallInit() {
    Tweens().Kill(&transform());
    Tweens().Scale(transform(), 0.0f, 0.1f).OnComplete([this] { ObjectInit(); });
}

void PooledBall::ObjectInit() {
    gameObject().SetActive(false);
}

} // namespace bb
