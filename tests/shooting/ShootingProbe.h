// Reads and steers the shooting part of a running "Game" scene for the shooting behaviour tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Vec2.h"
#include "support/GameHarness.h"

namespace bb {
class BallShootingManager;
class GameObject;
class ObjectPool;
class SpriteRenderer;
class TouchPad;
} // namespace bb

namespace bb::test {

/// A press point well inside the touch panel (canvas units).
inline constexpr Vec2 kPressAt{540.0f, 1000.0f};

/// The volley's manager in the running scene.
BallShootingManager& Volley();
TouchPad& Pad();
SpriteRenderer& Arrow();
GameObject& NoShootMarker();
/// The pad's pointer marker position in pad-local units (y up).
Vec2 MarkerPadLocal();

/// Press at `from`, drag by `offset` (canvas units, y down) in one move, and release there.
void Aim(GameHarness& game, Vec2 offset, Vec2 from = kPressAt);

/// Saved ball counts of the five kinds, then the volley list rebuilt from them.
void SetBalls(int32_t normal, int32_t bomb = 0, int32_t horizontal = 0, int32_t vertical = 0,
              int32_t all = 0);
/// Every ball copy of every ball pool.
std::vector<GameObject*> AllBalls();
int ActiveBalls();

/// Fires a straight volley and keeps every ball, once pushed, bouncing between the side walls below
/// the boxes, so that none lands until the test says so.
bool FireAndHold(GameHarness& game, size_t balls);

/// Runs until the last ball of the volley is back and the next row is in place (or the run is over).
bool FinishTurn(GameHarness& game, double seconds = 60.0);

} // namespace bb::test
