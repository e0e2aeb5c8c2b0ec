// The shooting part of the "Game" scene: walls and the bottom trigger, the launch point with its
// waiting ball and aiming arrow, the landing marker, the ball and effect pools, and the aim pad
// under the existing touch panel.
#pragma once

namespace bb {

class BallShootingManager;
class Engine;
class GameObject;
class ObjectPoolManager;

/// Builds everything and wires it to `shooting` and `pools`; `touchPanel` is the interface element
/// over the play field that the run switches on while the player may aim.
void BuildShooting(Engine& engine, GameObject& touchPanel, ObjectPoolManager& pools,
                   BallShootingManager& shooting);

} // namespace bb
