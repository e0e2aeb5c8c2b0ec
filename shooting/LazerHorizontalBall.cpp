/*
 * Starts a pooled effect at the box just left and passes on only its y, unrounded, because the
 * effect finds the row by exact comparison; a missing pool or object skips the effect.
 */
#include "shooting/LazerHorizontalBall.h"

#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/LazerHorizontalEffect.h"

namespace bb {

void LazerHorizontalBall::StartEffect(GameObject& box) {
    ObjectPoolManager* pools = ObjectPoolManager::Expected();
    if (!pools || !pools->lazerHorizontalEffect) return;
    const Vec3 at = box.transform().position();
    if (GameObject* go = pools->lazerHorizontalEffect->Take(at, 0.0f)) {
        if (auto* effect = go->GetComponent<LazerHorizontalEffect>()) effect->EffectSetting(at.y);
    }
}

} // namespace bb
