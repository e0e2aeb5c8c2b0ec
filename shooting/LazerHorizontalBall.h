// A horizontal laser ball (kind 2): a beam along the row of each box it leaves.
#pragma once

#include "shooting/SpecialBall.h"

namespace bb {

class LazerHorizontalBall : public SpecialBall {
public:
    explicit LazerHorizontalBall(GameObject& owner) : SpecialBall(owner) {}

protected:
    void StartEffect(GameObject& box) override;
    float ReArmDelay() const override { return 0.1f; }
};

} // namespace bb
