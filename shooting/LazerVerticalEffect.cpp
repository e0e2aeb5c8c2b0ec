/*
 * Keeps the column's x before starting, because the hit pass selects boxes by that field; the beam
 * is display only, so the damage is dealt even without a sprite.
 */
#include "shooting/LazerVerticalEffect.h"

#include "field/BoxSpawnManager.h"
#include "platform/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/SoundManager.h"
#include "shooting/AreaHit.h"

namespace bb {

void LazerVerticalEffect::EffectSetting(float _x) {
    f_x = _x;
    EffectON();
}

void LazerVerticalEffect::EffectON() {
    PlaySound("lazer");
    if (spr_lazer) area::FlashBeam(*this, *spr_lazer, area::BeamAxis::Vertical, true);
    AtkBox();
}

// The list is walked by index and its size read again each pass, so the loop holds no iterator
// across a hit.
void LazerVerticalEffect::AtkBox() {
    BoxSpawnManager* field = BoxSpawnManager::Expected();
    if (!field) return;
    for (size_t i = 0; i < field->list_trBox.size(); ++i) {
        Transform* box = field->list_trBox[i];
        if (box->position().x == f_x) area::HitBox(*box);
    }
}

} // namespace bb
