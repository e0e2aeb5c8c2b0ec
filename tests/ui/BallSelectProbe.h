// Earns, opens and takes the reward ball selection of a running "Game" scene for the reward tests.
#pragma once

#include <cstdint>
#include <vector>

#include "support/GameHarness.h"
#include "ui/BallSelectPopupManaber.h"

namespace bb::test {

/// The reward ball selection of the running scene.
inline BallSelectPopupManaber& Popup() {
    return *BallSelectPopupManaber::Instance;
}

/// Explodes `count` special boxes placed on the top line, as hits would: each raises i_special.
void EarnRewards(int count = 1);
/// Asks for the next row after a shot, then waits until the three offers have popped in.
void RequestRowAndWaitForOffers(GameHarness& game);
/// Offer types on the three buttons, in button order.
std::vector<int32_t> OfferTypes();
/// Takes the first free offer when the selection is open and waits for the popup to fade out; true
/// when there was one to take. For tests whose volleys may break a special box.
bool TakeOfferIfOpen(GameHarness& game);

} // namespace bb::test
