/*
 * Takes the reward popup through its steps for the tests: special boxes are exploded to earn
 * rewards, a row request opens the popup, and a click on the first button takes an offer. The
 * waits between the steps let the popup's animations finish.
 */
#include "ui/BallSelectProbe.h"

#include <gtest/gtest.h>

#include "core/InGameManager.h"
#include "field/BoxObj.h"
#include "field/FieldProbe.h"
#include "platform/GameObject.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"

namespace bb::test {

void EarnRewards(int count) {
    for (int i = 0; i < count; ++i) {
        // The column wraps after seven boxes, so the eighth is placed in the first column again.
        Transform* t = PlaceSquare(5, true, true, Vec3{kColumnX[i % 7], 2.85f, 0.0f});
        t->gameObject().GetComponent<BoxObj>()->BoxExplosion();
    }
}

void RequestRowAndWaitForOffers(GameHarness& game) {
    RequestRow(game, true);
    // The premium offer pops in last: 0.5 s delay and 0.3 s of scaling.
    game.RunSeconds(0.9);
}

std::vector<int32_t> OfferTypes() {
    const BallSelectPopupManaber& p = *BallSelectPopupManaber::Instance;
    return {p.ballSelectButton0->i_type, p.ballSelectButton1->i_type, p.ballSelectButton2Ad->i_type};
}

bool TakeOfferIfOpen(GameHarness& game) {
    if (!BallSelectPopupManaber::Instance || !BallSelectPopupManaber::Instance->isOpened) return false;
    // Lets the offers finish popping in before the click.
    game.RunSeconds(0.9);
    game.Click("btn_ballSelect0");
    EXPECT_FALSE(BallSelectPopupManaber::Instance->isOpened) << "the free offer did not close the popup";
    game.RunSeconds(0.4);
    return true;
}

} // namespace bb::test
