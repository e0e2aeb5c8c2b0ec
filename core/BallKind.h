// Kinds of ball, as saved counts, the volley list, upgrade buttons and reward offers number them, and
// the rules each kind keeps: the key its owned count is saved under and the price of one more. Every
// per-kind list of the game (owned counts, pools, sprites, the upgrade row, the dump) is indexed by
// kind and read through this table, so a new kind is one enum value and one row here (its look, pool
// and classes are a row of the scene's kind table).
#pragma once

#include <cstdint>

namespace bb {

enum BallKind : int {
    kBallNormal = 0,
    kBallBomb = 1,
    kBallLazerHorizon = 2,
    kBallLazerVertical = 3,
    kBallLazerAll = 4,
};

constexpr int kBallKindCount = 5;

struct BallKindRule {
    /// The preference key of the owned count; the state dump names the count the same way.
    const char* savedKey;
    /// Owned at first launch, and the least a save may hold (a volley needs one normal ball).
    int32_t leastOwned;
    /// Sold on the upgrade row for coins: one more costs priceBase + pricePerOwned x owned.
    bool forSale;
    int32_t priceBase;
    int32_t pricePerOwned;
};

/// By kind, in volley order.
inline constexpr BallKindRule kBallKindRules[kBallKindCount] = {
    {"i_normalBallCount", 1, true, 0, 50},
    {"i_bombBallCount", 0, true, 200, 200},
    {"i_lazerHorizonBallCount", 0, true, 300, 300},
    {"i_lazerVerticalBallCount", 0, true, 300, 300},
    // Only won from the reward offers.
    {"i_lazerAllBallCount", 0, false, 0, 0},
};

constexpr bool IsBallKind(int kind) {
    return kind >= 0 && kind < kBallKindCount;
}

} // namespace bb
