// A bomb ball (kind 1): a blast around the ball each time it leaves a box.
#pragma once

#include "shooting/SpecialBall.h"

namespace bb {

class BallBomb : public SpecialBall {
public:
    explicit BallBomb(GameObject& owner) : SpecialBall(owner) {}

protected:
    void StartEffect(GameObject& box) override;
    float ReArmDelay() const override { return 0.07f; }
};

} // namespace bb
