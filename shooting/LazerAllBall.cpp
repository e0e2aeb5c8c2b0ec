/*
 * Puts a pooled effect on the box just left and hands it that box's own x and y, which the effect
 * compares exactly; with no pool or no object, nothing happens.
 */
#include "shooting/LazerAllBall.h"

#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/LazerAllEffect.h"

namespace bb {

void LazerAllBall::StartEffect(GameObject& box) {
    ObjectPoolManager* pools = ObjectPoolManager::Expected();
    if (!pools || !pools->lazerAllEffect) return;
    const Vec3 at = box.transform().position();
    if (GameObject* go = pools->lazerAllEffect->Take(at, 0.0f)) {
        if (auto* effect = go->GetComponent<LazerAllEffect>()) effect->EffectSetting(at.x, at.y);
    }
}

} // namespace bb
