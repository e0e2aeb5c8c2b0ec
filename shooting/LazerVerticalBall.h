// A vertical laser ball (kind 3): a beam along the column of each box it leaves.
#pragma once

#include "shooting/SpecialBall.h"

namespace bb {

class LazerVerticalBall : public SpecialBall {
public:
    explicit LazerVerticalBall(GameObject& owner) : SpecialBall(owner) {}

protected:
    void StartEffect(GameObject& box) override;
    float ReArmDelay() const override { return 0.1f; }
};

} // namespace bb
