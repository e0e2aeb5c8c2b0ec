// A plain ball (kind 0): it damages boxes only through their own contact handling.
#pragma once

#include "shooting/PooledBall.h"

namespace bb {

class BallNormal : public PooledBall {
public:
    explicit BallNormal(GameObject& owner) : PooledBall(owner) {}
};

} // namespace bb
