#include "shooting/BombEffecter.h"

#include "field/BoxSpawnManager.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/SoundManager.h"
#include "shooting/AreaHit.h"

namespace bb {

void BombEffecter::EffectON() {
    PlaySound("bomb");
    if (spr_bomb) {
        TweenManager& tweens = Tweens();
        Transform& t = spr_bomb->transform();
        tweens.Kill(spr_bomb);
        tweens.Kill(&t);
        spr_bomb->color = Color::White();
        t.SetLocalScale(Vec3{1.0f, 1.0f, 1.0f});
        tweens.Fade(*spr_bomb, &spr_bomb->color.a, 0.0f, 0.3f).SetDelay(0.1f);
        // The shrink ends first and takes the blast away; the fade is cut off there.
        GameObject* go = &gameObject();
        tweens.Scale(t, 0.8f, 0.23f).SetDelay(0.1f).OnComplete([go] { go->SetActive(false); });
    }
    AtkBox();
}

void BombEffecter::AtkBox() {
    BoxSpawnManager* field = BoxSpawnManager::Expected();
    if (!field) return;
    const Vec2 centre = transform().position().XY();
    // By index, with the count read anew: a hit never removes a box from the list at once.
    for (size_t i = 0; i < field->list_trBox.size(); ++i) {
        Transform* box = field->list_trBox[i];
        if ((box->position().XY() - centre).Length() < kRadius) area::HitBox(*box);
    }
}

} // namespace bb
