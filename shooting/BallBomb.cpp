#include "shooting/BallBomb.h"

#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/BombEffecter.h"

namespace bb {

void BallBomb::StartEffect(GameObject& /*box*/) {
    ObjectPoolManager* pools = ObjectPoolManager::Expected();
    if (!pools || !pools->bombEffect) return;
    // The blast centres on the ball, not on the box it left.
    if (GameObject* go = pools->bombEffect->Take(transform().position(), 0.0f)) {
        if (auto* effect = go->GetComponent<BombEffecter>()) effect->EffectON();
    }
}

} // namespace bb
