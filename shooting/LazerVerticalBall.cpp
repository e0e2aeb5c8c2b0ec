/*
 * Starts a pooled effect at the box just left and passes on only its x, unrounded, because the
 * effect finds the column by exact comparison; a missing pool or object skips the effect.
 */
#include "shooting/LazerVerticalBall.h"

#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/LazerVerticalEffect.h"

namespace bb {

void LazerVerticalBall::StartEffect(GameObject& box) {
    ObjectPoolManager* pools = ObjectPoolManager::Expected();
    if (!pools || !pools->lazerVerticalEffect) return;
    const Vec3 at = box.transform().position();
    if (GameObject* go = pools->lazerVerticalEffect->Take(at, 0.0f)) {
        if (auto* effect = go->GetComponent<LazerVerticalEffect>()) effect->EffectSetting(at.x);
    }
}

} // namespace bb
