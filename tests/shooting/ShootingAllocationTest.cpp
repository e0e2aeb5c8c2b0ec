// A volley in flight, with every kind of ball and effect at work, stays off the heap once warmed up.
#include <gtest/gtest.h>

#include "field/FieldProbe.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "shooting/ShootingProbe.h"
#include "support/AllocationCounter.h"
#include "ui/BallSelectProbe.h"

namespace bb::test {
namespace {

TEST(ShootingAllocation, AWarmedUpFrameInFlightAllocatesNothing) {
    GameHarness game;
    StartRun(game);
    // Effects off, so that the test binary's missing clips write no log lines.
    SoundManager::Instance->isEffectOn = false;
    SetBalls(30, 6, 6, 6, 6);
    BallShootingManager& volley = *BallShootingManager::Instance;
    // The first volley warms up the pools, the tween list and the delayed calls.
    Aim(game, {120.0f, 300.0f});
    ASSERT_TRUE(FinishTurn(game));
    TakeOfferIfOpen(game); // the first volley may have broken the special box

    Aim(game, {-120.0f, 300.0f});
    game.RunFrames(2);
    AllocationScope scope;
    int frames = 0;
    // Firing, bouncing, effects and landings, up to the last ball back.
    while (volley.i_arrivedBall > 0 && frames < 60 * 60) {
        game.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(scope.Count(), 0u) << "over " << frames << " frames";
    EXPECT_GT(frames, 60 * 10) << "the volley took a while to fire and come back";
    EXPECT_EQ(volley.i_arrivedBall, 0);
}

} // namespace
} // namespace bb::test
