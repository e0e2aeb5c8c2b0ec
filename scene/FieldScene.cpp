/*
 * Builds the objects the box field needs and then hands them to the managers that use them.
 * BuildFieldObjects makes the two height markers and fills five pools through the factories above
 * it, returning plain pointers in a FieldParts. WireField copies those pointers into the pool
 * manager and the spawner and adds the sprites and label colours, so it must run second. The scene
 * builder calls both while the manager objects are still inactive, so the fields are set before
 * the managers start.
 */
#include "scene/FieldScene.h"

#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "field/CircleBoxObj.h"
#include "platform/Engine.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "scene/Art.h"
#include "scene/MakePool.h"
#include "scene/SceneLayout.h"
#include "shell/ObjectPoolManager.h"
#include "shell/PtclOff.h"

namespace bb {

namespace {

// Boxes' draw parts live on children: the root is moved by the descent and scaled by the pop-in
// and the explosion, the body and label by the hit pulse, and neither may stop the other's tweens.
SpriteRenderer* AddBody(Engine& e, GameObject& box, const Sprite& sprite) {
    // The sprite given here is only the starting look; the spawner receives the other looks
    // separately in WireField. The renderer stores the sprite's address, which works because the
    // art is made once and shared.
    GameObject* body = e.CreateObject("spr_box", &box);
    auto* renderer = body->AddComponent<SpriteRenderer>();
    renderer->sprite = &sprite;
    renderer->size = sprite.size;
    renderer->sortingOrder = layout::kOrderBox;
    return renderer;
}

// Sets only the style. The text and its colour are left to whoever puts the box into play.
Text* AddLabel(Engine& e, GameObject& box) {
    // No RectTransform: drawn in the world with the box.
    GameObject* label = e.CreateObject("textP_hp", &box);
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(layout::kBoxLabelSize);
    text->SetBold(true);
    return text;
}

// Built inactive, so every part is in place before the box is first switched on. Square and circle
// boxes carry the same "Box" tag, so a check by tag cannot tell them apart.
GameObject* MakeSquareBox(Engine& e, GameObject& pool) {
    GameObject* go = e.CreateObject("BoxObj", &pool, false);
    go->SetTag("Box");
    go->AddComponent<BoxCollider2D>(Vec2{layout::kBoxSize, layout::kBoxSize});
    auto* box = go->AddComponent<BoxObj>();

    // The glow is a separate inactive child, so a box fresh from the factory looks plain until
    // goSpecialBG is switched on.
    GameObject* glow = e.CreateObject("goSpecialBG", go, false);
    auto* glowRenderer = glow->AddComponent<SpriteRenderer>();
    glowRenderer->sprite = &art::BoxGlow();
    glowRenderer->size = art::BoxGlow().size;
    glowRenderer->sortingOrder = layout::kOrderBoxGlow;
    box->goSpecialBG = glow;

    box->spr_box = AddBody(e, *go, art::BoxNormal());

    // Also off at first. It loops and is far weaker than an explosion: 6 particles against 18, at
    // speed 0.3 against 2.4.
    GameObject* sparkle = e.CreateObject("goPtcl", go, false);
    auto* sparkles = sparkle->AddComponent<ParticleSystem>();
    sparkles->loop = true;
    sparkles->color = layout::kGold;
    sparkles->count = 6;
    sparkles->speed = 0.3f;
    sparkles->size = 0.05f;
    box->goPtcl = sparkle;

    box->textP_hp = AddLabel(e, *go);
    // The collider sits on the root, so it moves with the descent, while the hit pulse, which
    // scales only the body and label, leaves the hit shape alone.
    box->boxCollider = go->GetComponent<BoxCollider2D>();
    return go;
}

// The round box gets no glow or sparkle, and WireField supplies only normal and double looks for
// it, so a special circle would need new parts here as well as a sprite.
GameObject* MakeCircleBox(Engine& e, GameObject& pool) {
    GameObject* go = e.CreateObject("CircleBoxObj", &pool, false);
    go->SetTag("Box");
    go->AddComponent<CircleCollider2D>(layout::kCircleBoxRadius);
    auto* box = go->AddComponent<CircleBoxObj>();
    box->spr_box = AddBody(e, *go, art::CircleNormal());
    box->textP_hp = AddLabel(e, *go);
    box->boxCollider = go->GetComponent<CircleCollider2D>();
    return go;
}

// Gives one burst recipe in the colour asked for. The colour is captured by value because the
// factory runs after this function has returned; a reference would dangle by then.
ObjectPool::Factory ExplosionFactory(Color color) {
    return [color](Engine& e, GameObject& pool) {
        GameObject* go = e.CreateObject("boxExplosion", &pool, false);
        auto* burst = go->AddComponent<ParticleSystem>();
        burst->color = color;
        burst->duration = 0.5f;
        burst->count = 18;
        burst->speed = 2.4f;
        burst->size = 0.07f;
        go->AddComponent<PtclOff>();
        return go;
    };
}

} // namespace

FieldParts BuildFieldObjects(Engine& e) {
    FieldParts p;
    // A bare position with nothing to draw; the spawner gets only its transform.
    GameObject* spawn = e.CreateObject("trYSpawnPos");
    spawn->transform().SetPosition(Vec3{0.0f, layout::kRowSpawnY, 0.0f});
    p.trYSpawnPos = &spawn->transform();

    // This object is both the marker and the visible line, so moving it keeps the drawn line and
    // the height the spawner is given together.
    GameObject* dead = e.CreateObject("trDeadPosY");
    dead->transform().SetPosition(Vec3{0.0f, layout::kDeadLineY, 0.0f});
    auto* line = dead->AddComponent<SpriteRenderer>();
    line->sprite = &art::DeadLine();
    line->size = art::DeadLine().size;
    line->color = layout::kPink.WithAlpha(0.6f);
    line->sortingOrder = layout::kOrderDeadLine;
    p.trDeadPosY = &dead->transform();

    // The box pools grow: a row must always get its boxes.
    p.boxNormal = MakePool(e, "pool_boxNormal", MakeSquareBox, layout::kBoxPoolSize, true);
    p.boxNormalCircle = MakePool(e, "pool_boxNormalCircle", MakeCircleBox, layout::kCircleBoxPoolSize, true);
    // Effects do not: a burst missed in a crowd costs only the look.
    p.boxExplosion = MakePool(e, "pool_boxExplosion", ExplosionFactory(layout::kAccent),
                              layout::kExplosionPoolSize, false);
    // Each colour has a full-size pool of its own, so a crowd of bursts in one colour cannot use
    // up the copies of another.
    p.boxExplosionYellow = MakePool(e, "pool_boxExplosionYellow", ExplosionFactory(layout::kGold),
                                    layout::kExplosionPoolSize, false);
    p.boxExplosionPink = MakePool(e, "pool_boxExplosionPink", ExplosionFactory(layout::kPink),
                                  layout::kExplosionPoolSize, false);
    return p;
}

// Copies pointers only and checks none of them: a part left null in FieldParts reaches the
// managers as null. A new pool or marker has to be added to FieldParts, to BuildFieldObjects and
// here.
void WireField(const FieldParts& parts, ObjectPoolManager& pools, BoxSpawnManager& spawner) {
    pools.boxNormal = parts.boxNormal;
    pools.boxNormalCircle = parts.boxNormalCircle;
    pools.boxExplosion = parts.boxExplosion;
    pools.boxExplosionYellow = parts.boxExplosionYellow;
    pools.boxExplosionPink = parts.boxExplosionPink;

    spawner.trYSpawnPos = parts.trYSpawnPos;
    spawner.trDeadPosY = parts.trDeadPosY;
    // Three looks for the square box but two for the circle. The spawner keeps addresses, so these
    // must be the shared sprites and not local copies.
    spawner.spr_normal = &art::BoxNormal();
    spawner.spr_double = &art::BoxDouble();
    spawner.spr_special = &art::BoxSpecial();
    spawner.spr_normalC = &art::CircleNormal();
    spawner.spr_doubleC = &art::CircleDouble();
    spawner.color_normalText = layout::kWhite;
    spawner.color_doubleText = layout::kWhite;
    // The special box is gold, so its label is dark where the other two are white. There are no
    // separate label colours for circles.
    spawner.color_specialText = layout::kDarkText;
}

} // namespace bb
