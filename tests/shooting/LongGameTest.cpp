// A whole run played by a small aiming loop, turn after turn, until a box reaches the dead line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "shooting/BallShootingManager.h"
#include "shooting/ShootingProbe.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/BallSelectProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

/// The aim's own numbers, apart from the game's random draws.
struct Aimer {
    uint32_t state;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

/// Turns of good play before the loop lets the field win.
constexpr int kGoodTurns = 200;

/// A drag (canvas units, y down) that sends the volley at one of the lowest boxes, give or take.
Vec2 AimAtLowBox(const BallShootingManager& volley, Aimer& aim) {
    const Vec3 from = volley.tr_ballStartPos->position();
    Vec2 target{aim.Next(-2.0f, 2.0f), 2.0f};
    float lowest = 10.0f;
    for (const Transform* t : BoxSpawnManager::Instance->list_trBox) {
        const Vec3 p = t->position();
        if (p.y < lowest - 0.01f || (p.y < lowest + 0.01f && aim.Next(0.0f, 1.0f) < 0.4f)) {
            lowest = std::min(lowest, p.y);
            target = p.XY();
        }
    }
    Vec2 dir = (target - from.XY()).Normalized();
    dir.x += aim.Next(-0.15f, 0.15f);
    if (dir.y < 0.35f) dir.y = 0.35f; // keep it a valid shot
    dir = dir.Normalized();
    // The shot goes against the drag; canvas y points down.
    return {-dir.x * 350.0f, dir.y * 350.0f};
}

TEST(LongGame, EveryVolleyComesBackUntilTheRunIsOver) {
    GameHarness game(7);
    StartRun(game);
    SetBalls(14, 2, 2, 2, 2);
    InGameManager::Instance->GameInit(); // the run's level follows the bigger list
    BallShootingManager& volley = *BallShootingManager::Instance;
    InGameUIManager& hud = *InGameUIManager::Instance;
    Aimer aim{12345u};
    int turns = 0;
    int recalls = 0;
    int32_t lowest = 0;

    while (!hud.isGameOver && turns < 2 * kGoodTurns) {
        // A special box broken last turn holds the aim behind its reward popup.
        const BallSelectPopupManaber& popup = *BallSelectPopupManaber::Instance;
        ASSERT_TRUE(game.RunUntil([&] { return TouchPanelOn() || hud.isGameOver || popup.isOpened; }, 30.0))
            << "turn " << turns;
        if (hud.isGameOver) break;
        TakeOfferIfOpen(game);
        ASSERT_EQ(ActiveBalls(), 0) << "turn " << turns << " starts with every ball in its pool";
        ASSERT_EQ(volley.i_arrivedBall, 0);

        if (turns < kGoodTurns) {
            // A granted ball every turn, as the rewards would give, of every kind in turn.
            volley.BallAdd(turns % 5, 1);
            Aim(game, AimAtLowBox(volley, aim));
        } else {
            // Then careless shots, until the field wins.
            Aim(game, {aim.Next(-420.0f, 420.0f), aim.Next(180.0f, 520.0f)});
        }
        ASSERT_FALSE(TouchPanelOn()) << "turn " << turns << ": the aim fired";
        ++turns;
        const bool back = game.RunUntil(
            [&] {
                lowest = std::min(lowest, volley.i_arrivedBall);
                // A ball caught in an endless bounce is called back, as a player would.
                if (hud.btn_return->interactable) {
                    ++recalls;
                    hud.GetBtnReturn();
                }
                return volley.i_arrivedBall == 0;
            },
            // The volley leaves over 0.3 s a ball; the recall is offered 10 s after the last.
            0.3 * static_cast<double>(volley.list_i_ballIndex.size()) + 20.0);
        ASSERT_TRUE(back) << "turn " << turns << ": " << volley.i_arrivedBall << " balls never came back";
    }
    EXPECT_TRUE(hud.isGameOver);
    EXPECT_GT(turns, kGoodTurns) << "a long run";
    EXPECT_EQ(lowest, 0) << "no ball counted twice";
    RecordProperty("turns", turns);
    RecordProperty("recalls", recalls);
}

} // namespace
} // namespace bb::test
