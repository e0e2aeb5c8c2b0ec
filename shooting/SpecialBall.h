// A ball that also starts an area effect when its contact with a box ends, at most once per re-arm
// delay: further boxes left within the delay get only their ordinary hit.
#pragma once

#include "shooting/PooledBall.h"

namespace bb {

class SpecialBall : public PooledBall {
public:
    explicit SpecialBall(GameObject& owner) : PooledBall(owner) {}

    bool isAbleToAtk = false;

    void OnCollisionExit2D(const Collision2D& collision) override;
    void AbleToAtk();

protected:
    void Init() override;
    /// Takes this kind's effect from its pool and starts it for `box`, whose contact just ended.
    /// An empty pool costs the effect, not the re-arm delay.
    virtual void StartEffect(GameObject& box) = 0;
    virtual float ReArmDelay() const = 0;
};

} // namespace bb
