// An all-direction laser ball (kind 4): beams along both the row and the column of each box it leaves.
#pragma once

#include "shooting/SpecialBall.h"

namespace bb {

class LazerAllBall : public SpecialBall {
public:
    explicit LazerAllBall(GameObject& owner) : SpecialBall(owner) {}

protected:
    void StartEffect(GameObject& box) override;
    float ReArmDelay() const override { return 0.1f; }
};

} // namespace bb
