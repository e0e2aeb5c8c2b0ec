// What every ball does, whatever its kind: it flies under physics until it enters the bottom trigger
// (or is recalled), then reports back to the volley and shrinks away into its pool.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class Rigidbody2D;

class PooledBall : public Behaviour {
public:
    explicit PooledBall(GameObject& owner) : Behaviour(owner) {}

    /// Taken from the ball's own object when the scene leaves it empty.
    Rigidbody2D* rb2d = nullptr;

    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    /// Stops the ball, brings it to the landing point and reports its arrival. A ball reports once
    /// per flight: a second call (the recall reaching a ball already on its way back) does nothing.
    void BallReset();
    /// Counted back in; sliding or shrinking until it goes back to its pool.
    bool isReturning() const { return returning_; }

protected:
    /// Leftovers of the ball's last use go: a slide or shrink still running, a small scale.
    virtual void Init();

private:
    void BallInit();
    void ObjectInit();

    bool returning_ = false;
};

} // namespace bb
