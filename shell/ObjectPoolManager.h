// Holds the object pools from which balls, area effects, explosion effects and boxes are taken.
#pragma once

#include <array>

#include "core/BallKind.h"
#include "platform/Behaviour.h"
#include "platform/ObjectPool.h"

namespace bb {

class ObjectPoolManager : public Behaviour, public HasInstance<ObjectPoolManager> {
public:
    explicit ObjectPoolManager(GameObject& owner) : Behaviour(owner) {}

    /// The balls of each kind, and the area effect each special kind starts (none for a normal ball).
    std::array<ObjectPool*, kBallKindCount> ballPools{};
    std::array<ObjectPool*, kBallKindCount> effectPools{};
    // The same pools by the names their users know them by.
    ObjectPool*& normalBall = ballPools[kBallNormal];
    ObjectPool*& bombBall = ballPools[kBallBomb];
    ObjectPool*& lazerHorizontalBall = ballPools[kBallLazerHorizon];
    ObjectPool*& lazerVerticalBall = ballPools[kBallLazerVertical];
    ObjectPool*& lazerAlllBall = ballPools[kBallLazerAll];
    ObjectPool*& bombEffect = effectPools[kBallBomb];
    ObjectPool*& lazerHorizontalEffect = effectPools[kBallLazerHorizon];
    ObjectPool*& lazerVerticalEffect = effectPools[kBallLazerVertical];
    ObjectPool*& lazerAllEffect = effectPools[kBallLazerAll];
    ObjectPool* boxExplosion = nullptr;
    ObjectPool* boxExplosionYellow = nullptr;
    ObjectPool* boxExplosionPink = nullptr;
    ObjectPool* boxNormal = nullptr;
    ObjectPool* boxNormalCircle = nullptr;

    void OnEnable() override { Instance = this; }

    static constexpr size_t kPoolCount = 2 * kBallKindCount + 5;
    /// Every pool in a fixed order (the balls and effects by kind, the explosions, the boxes); null
    /// where the scene has none.
    std::array<ObjectPool*, kPoolCount> AllPools() const {
        return {ballPools[0],   ballPools[1],       ballPools[2],     ballPools[3],   ballPools[4],
                effectPools[0], effectPools[1],     effectPools[2],   effectPools[3], effectPools[4],
                boxExplosion,   boxExplosionYellow, boxExplosionPink, boxNormal,      boxNormalCircle};
    }
};

} // namespace bb
