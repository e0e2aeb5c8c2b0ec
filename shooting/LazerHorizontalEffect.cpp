/*
 * Keeps the row height before starting, since the hit pass reads it from the field rather than
 * from the effect's own position.
 */
#include "shooting/LazerHorizontalEffect.h"

#include "field/BoxSpawnManager.h"
#include "platform/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/SoundManager.h"
#include "shooting/AreaHit.h"

namespace bb {

void LazerHorizontalEffect::EffectSetting(float _y) {
    f_y = _y;
    EffectON();
}

void LazerHorizontalEffect::EffectON() {
    PlaySound("lazer");
    if (spr_lazer) area::FlashBeam(*this, *spr_lazer, area::BeamAxis::Horizontal, true);
    AtkBox();
}

void LazerHorizontalEffect::AtkBox() {
    BoxSpawnManager* field = BoxSpawnManager::Expected();
    if (!field) return;
    for (size_t i = 0; i < field->list_trBox.size(); ++i) {
        Transform* box = field->list_trBox[i];
        // The height was copied from a box, so that box matches too, and a box even slightly off
        // the row is left out.
        if (box->position().y == f_y) area::HitBox(*box);
    }
}

} // namespace bb
