// Holds the object pools from which balls, area effects, explosion effects and boxes are taken.
#pragma once

#include "platform/Behaviour.h"
#include "platform/ObjectPool.h"

namespace bb {

class ObjectPoolManager : public Behaviour, public HasInstance<ObjectPoolManager> {
public:
    explicit ObjectPoolManager(GameObject& owner) : Behaviour(owner) {}

    ObjectPool* normalBall = nullptr;
    ObjectPool* bombBall = nullptr;
    ObjectPool* lazerHorizontalBall = nullptr;
    ObjectPool* lazerVerticalBall = nullptr;
    ObjectPool* lazerAlllBall = nullptr;
    ObjectPool* bombEffect = nullptr;
    ObjectPool* lazerHorizontalEffect = nullptr;
    ObjectPool* lazerVerticalEffect = nullptr;
    ObjectPool* lazerAllEffect = nullptr;
    ObjectPool* boxExplosion = nullptr;
    ObjectPool* boxExplosionYellow = nullptr;
    ObjectPool* boxExplosionPink = nullptr;
    ObjectPool* boxNormal = nullptr;
    ObjectPool* boxNormalCircle = nullptr;

    void OnEnable() override { Instance = this; }
};

} // namespace bb
