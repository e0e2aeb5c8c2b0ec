// Kinds of ball, as saved counts, the volley list, upgrade buttons and reward offers number them.
#pragma once

namespace bb {

enum BallKind : int {
    kBallNormal = 0,
    kBallBomb = 1,
    kBallLazerHorizon = 2,
    kBallLazerVertical = 3,
    kBallLazerAll = 4,
};

constexpr int kBallKindCount = 5;

} // namespace bb
