// What a rewarded ad is for; the ad layer routes each value to its success handler.
#pragma once

namespace bb {

enum RewardType : int {
    kRewardEndingCoin = 0,
    kRewardOneMore = 1,
    kRewardGetBall = 2,
};

} // namespace bb
