/*
 * Gives the shooting tests short ways to reach the live scene, set up a volley, fire it and wait
 * for its end. The functions look up the managers' Instance pointers when called, so a run must be
 * started first. A test usually calls SetBalls, then Aim or FireAndHold, then FinishTurn, which
 * relies on the volley's count of balls still out.
 */
#include "shooting/ShootingProbe.h"

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/BallShootingManager.h"
#include "shooting/TouchPad.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/InGameUIManager.h"

namespace bb::test {

BallShootingManager& Volley() {
    return *BallShootingManager::Instance;
}

TouchPad& Pad() {
    return *BallShootingManager::Instance->touchpad;
}

SpriteRenderer& Arrow() {
    return *Pad().go_arrow->GetComponent<SpriteRenderer>();
}

GameObject& NoShootMarker() {
    return *Pad().go_noshoot;
}

// Flips y from the transform's upward axis to the canvas's downward one, so a local (0, -300)
// reads as (0, 300), comparable with a drag offset.
Vec2 MarkerPadLocal() {
    Vec3 p = Pad().outCircleTrans->localPosition();
    return {p.x, -p.y};
}

void Aim(GameHarness& game, Vec2 offset, Vec2 from) {
    game.Press(from.x, from.y);
    game.Drag(from.x + offset.x, from.y + offset.y);
    game.Release(from.x + offset.x, from.y + offset.y);
}

// The counts must be stored before BallDataInit runs, since it prepares the volley's data from
// them.
void SetBalls(int32_t normal, int32_t bomb, int32_t horizontal, int32_t vertical, int32_t all) {
    GameManager& gm = *GameManager::Instance;
    gm.i_normalBallCount = normal;
    gm.i_bombBallCount = bomb;
    gm.i_lazerHorizonBallCount = horizontal;
    gm.i_lazerVerticalBallCount = vertical;
    gm.i_lazerAllBallCount = all;
    BallShootingManager::Instance->BallDataInit();
}

// Includes the inactive copies, so callers must check activeSelf themselves, as ActiveBalls does.
std::vector<GameObject*> AllBalls() {
    ObjectPoolManager& pools = *ObjectPoolManager::Instance;
    std::vector<GameObject*> out;
    for (ObjectPool* pool : {pools.normalBall, pools.bombBall, pools.lazerHorizontalBall,
                             pools.lazerVerticalBall, pools.lazerAlllBall}) {
        for (GameObject* go : pool->copies())
            out.push_back(go);
    }
    return out;
}

int ActiveBalls() {
    int n = 0;
    for (GameObject* go : AllBalls())
        n += go->activeSelf() ? 1 : 0;
    return n;
}

// Catches each ball once it has been pushed and sends it sideways at y -3.4, spaced 0.5 apart by
// index: ball 0 at x -1.5, ball 3 at 0. Asking for more balls than the volley has runs out the 5 s
// and returns false.
bool FireAndHold(GameHarness& game, size_t balls) {
    Aim(game, {0.0f, 300.0f});
    BallShootingManager& v = *BallShootingManager::Instance;
    size_t held = 0;
    return game.RunUntil(
        [&] {
            while (held < v.list_go_ball.size()) {
                GameObject* go = v.list_go_ball[held];
                auto* body = go->GetComponent<Rigidbody2D>();
                // Taking over an unpushed ball would be undone by its launch, so the loop stops
                // here and tries the same index at the next check.
                if (body->velocity() == Vec2{}) break; // not pushed yet
                go->transform().SetPosition(Vec3{-1.5f + 0.5f * static_cast<float>(held), -3.4f, 0.0f});
                body->SetVelocity({14.0f, 0.0f});
                ++held;
            }
            return held == balls;
        },
        5.0);
}

// Waits in two stages, and `seconds` limits only the first; the second has its own 5 s. True can
// also mean game over or an open popup, so a caller that wants to aim again may have to take the
// offer first.
bool FinishTurn(GameHarness& game, double seconds) {
    BallShootingManager& volley = *BallShootingManager::Instance;
    if (!game.RunUntil([&] { return volley.i_arrivedBall <= 0; }, seconds)) return false;
    // A special box broken in this volley opens the reward popup at the next row, which holds the
    // aim until an offer is taken.
    return game.RunUntil(
        [] {
            return InGameManager::Instance->touchPanel->activeInHierarchy() ||
                   InGameUIManager::Instance->isGameOver || BallSelectPopupManaber::Instance->isOpened;
        },
        5.0);
}

} // namespace bb::test
