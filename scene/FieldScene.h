// The box field of the "Game" scene: the row and dead-line markers, the two box pools and the three
// explosion pools, and the looks the spawner hands out.
#pragma once

namespace bb {

class BoxSpawnManager;
class Engine;
class ObjectPool;
class ObjectPoolManager;
class Transform;

struct FieldParts {
    Transform* trYSpawnPos = nullptr;
    Transform* trDeadPosY = nullptr;
    ObjectPool* boxNormal = nullptr;
    ObjectPool* boxNormalCircle = nullptr;
    ObjectPool* boxExplosion = nullptr;
    ObjectPool* boxExplosionYellow = nullptr;
    ObjectPool* boxExplosionPink = nullptr;
};

FieldParts BuildFieldObjects(Engine& engine);
/// Hands the pools to the pool manager and the markers, sprites and colours to the spawner.
void WireField(const FieldParts& parts, ObjectPoolManager& pools, BoxSpawnManager& spawner);

} // namespace bb
