/*
 * Stores the crossing point first, then plays the sound, starts the beams and deals the damage in
 * the same call, so the hits do not wait for the fade.
 */
#include "shooting/LazerAllEffect.h"

#include "field/BoxSpawnManager.h"
#include "platform/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/SoundManager.h"
#include "shooting/AreaHit.h"

namespace bb {

void LazerAllEffect::EffectSetting(float _x, float _y) {
    f_x = _x;
    f_y = _y;
    EffectON();
}

void LazerAllEffect::EffectON() {
    PlaySound("lazer");
    // Both beams end together; only the horizontal one hands the effect back to its pool.
    if (spr_lazer_x) area::FlashBeam(*this, *spr_lazer_x, area::BeamAxis::Horizontal, true);
    // Without a horizontal beam this one does the hand-back instead.
    if (spr_lazer_y) area::FlashBeam(*this, *spr_lazer_y, area::BeamAxis::Vertical, !spr_lazer_x);
    AtkBox();
}

void LazerAllEffect::AtkBox() {
    BoxSpawnManager* field = BoxSpawnManager::Expected();
    if (!field) return;
    for (size_t i = 0; i < field->list_trBox.size(); ++i) {
        Transform* box = field->list_trBox[i];
        const Vec3 p = box->position();
        // For a crossing at (1, 2), boxes at (1, 5) and (3, 2) are hit, one at (3, 5) is not.
        if (p.x == f_x || p.y == f_y) area::HitBox(*box);
    }
}

} // namespace bb
