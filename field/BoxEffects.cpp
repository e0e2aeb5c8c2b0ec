/*
 * Plays out what a hit does to a box: it takes one point, then refreshes the label and pulses the
 * look, or reports the last point gone. TakeHit does not blow the box up itself; Explode and
 * RemoveSilently are separate steps, and both take the box off the spawn manager's list before its
 * object goes inactive.
 */
#include "field/BoxEffects.h"

#include "core/InGameManager.h"
#include "core/NumberFormat.h"
#include "field/BoxSpawnManager.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/TweenManager.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "shell/ObjectPoolManager.h"
#include "shell/SoundManager.h"

namespace bb::box {

namespace {
constexpr float kPulseSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.1f;

ObjectPool* ExplosionPool(bool isDouble, bool isSpecial) {
    const ObjectPoolManager* pools = ObjectPoolManager::Expected();
    if (!pools) return nullptr;
    // A special box that is not double gets the plain explosion too.
    if (!isDouble) return pools->boxExplosion;
    return isSpecial ? pools->boxExplosionYellow : pools->boxExplosionPink;
}

} // namespace

void ShowPoints(Text* label, int32_t hp) {
    if (label) label->SetText(FormatN0(static_cast<long long>(hp)));
}

void ResetLook(Behaviour& box, SpriteRenderer* body, Text* label) {
    TweenManager& tweens = box.Tweens();
    if (body) {
        // The fade runs on the renderer and the scale on its transform, so both are stopped, and
        // before the values are set, or a running tween would write over them.
        tweens.Kill(body);
        tweens.Kill(&body->transform());
        body->transform().SetLocalScale(Vec3{1.0f, 1.0f, 1.0f});
        body->color = Color::White();
    }
    if (label) {
        tweens.Kill(&label->transform());
        label->transform().SetLocalScale(Vec3{1.0f, 1.0f, 1.0f});
    }
}

void HitPulse(Behaviour& box, SpriteRenderer* body, Text* label) {
    TweenManager& tweens = box.Tweens();
    if (label) {
        Transform& t = label->transform();
        // Stopping the earlier pulse lets quick hits restart it from 1.15 instead of leaving two
        // tweens on one scale.
        tweens.Kill(&t);
        t.SetLocalScale(Vec3{1.15f, 1.15f, 1.15f});
        tweens.Scale(t, 1.0f, kPulseSeconds);
    }
    if (!body) return;
    tweens.Kill(body);
    body->color = Color::White().WithAlpha(0.2f);
    tweens.Fade(*body, &body->color.a, 1.0f, kPulseSeconds);
    Transform& t = body->transform();
    tweens.Kill(&t);
    t.SetLocalScale(Vec3{0.9f, 0.9f, 1.0f});
    tweens.Scale(t, Vec3{1.0f, 1.0f, 1.0f}, kPulseSeconds);
}

void Explode(Behaviour& box, Collider2D* collider, bool isDouble, bool isSpecial) {
    PlaySound("blockexplosion");
    // Off at once: the box stays active for the 0.1 s it shrinks and must not be hit meanwhile.
    if (collider && collider->enabled()) collider->SetEnabled(false);
    Transform& t = box.transform();
    if (BoxSpawnManager::Expected()) BoxSpawnManager::Instance->BoxListRemove(&t);
    GameObject* go = &box.gameObject();
    box.Tweens().Scale(t, 0.0f, kShrinkSeconds).OnComplete([go] { go->SetActive(false); });
    if (ObjectPool* pool = ExplosionPool(isDouble, isSpecial)) pool->Take(t.position(), 0.0f);
    // NewBoxSpawn opens the reward popup when this count is at least 1.
    if (isSpecial && InGameManager::Expected()) InGameManager::Instance->i_special += 1;
}

void RemoveSilently(Behaviour& box) {
    if (BoxSpawnManager::Expected()) BoxSpawnManager::Instance->BoxListRemove(&box.transform());
    box.gameObject().SetActive(false);
}

bool TakeHit(Behaviour& box, int32_t& hp, SpriteRenderer* body, Text* label) {
    // A box at 0 ignores further hits, so its end is reported once: from 2, the first hit shows 1
    // and returns false, the second empties the label and returns true, a third does nothing.
    if (hp <= 0) return false;
    PlaySound("hit");
    hp -= 1;
    if (hp <= 0) {
        if (label) label->SetText("");
        return true;
    }
    ShowPoints(label, hp);
    HitPulse(box, body, label);
    return false;
}

} // namespace bb::box
