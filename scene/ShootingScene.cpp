#include "scene/ShootingScene.h"

#include "platform/Assert.h"
#include "platform/Engine.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/MakePool.h"
#include "scene/SceneLayout.h"
#include "scene/UiFactory.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/BallBomb.h"
#include "shooting/BallNormal.h"
#include "shooting/BallShootingManager.h"
#include "shooting/BombEffecter.h"
#include "shooting/LazerAllBall.h"
#include "shooting/LazerAllEffect.h"
#include "shooting/LazerHorizontalBall.h"
#include "shooting/LazerHorizontalEffect.h"
#include "shooting/LazerVerticalBall.h"
#include "shooting/LazerVerticalEffect.h"
#include "shooting/TouchPad.h"
#include "shooting/TouchPanel.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {

// Field bounds (world units). Boxes reach x +-2.15; the top wall sits under the score.
constexpr float kWallInnerX = 2.2f;
constexpr float kWallTopY = 3.6f;
constexpr float kWallThickness = 0.5f;
constexpr float kWallHeight = 10.0f;
/// The bottom trigger's top edge: just under the launch line, so a ball at rest on it (radius
/// 0.08) is clear of it and a falling ball is caught right there.
constexpr float kResetTopY = -3.95f;
constexpr float kResetHeight = 0.8f;

// Balls: 14 units/s (f_ballSpeed x 0.02 s / mass) crosses the 7.4-unit field in about half a second.
constexpr float kBallRadius = 0.08f;
constexpr float kBallMass = 0.1f;
constexpr float kBallSpeed = 70.0f;

// Pools, sized for a volley of about 300 balls (two thirds normal) without growing in play; the ball
// pools still grow for a bigger one. Effects do not: a blast missed in a crowd costs only that blast.
constexpr int kNormalBallPool = 320;
constexpr int kSpecialBallPool = 64;
constexpr int kBombEffectPool = 32;
constexpr int kLazerEffectPool = 16;

// Draw order above the boxes (11).
constexpr int kOrderGoal = 5;
constexpr int kOrderBall = 20;
constexpr int kOrderArrow = 22;
constexpr int kOrderEffect = 30;

/// The arrow's lengths (3.3 to 12) are in these units: 12 reaches about 3.6 world units.
constexpr float kArrowScale = 0.3f;

// Interface (canvas units).
constexpr float kPadSize = 150.0f;
constexpr float kPadMarkerSize = 110.0f;

const Sprite kBall{"ball", {2 * kBallRadius, 2 * kBallRadius}};
const Sprite kBombBall{"ballBomb", {2 * kBallRadius, 2 * kBallRadius}};
const Sprite kLazerBallH{"ballLazerH", {2 * kBallRadius, 2 * kBallRadius}};
const Sprite kLazerBallV{"ballLazerV", {2 * kBallRadius, 2 * kBallRadius}};
const Sprite kLazerBallAll{"ballLazerAll", {2 * kBallRadius, 2 * kBallRadius}};
const Sprite kArrow{"arrow", {0.3f, 1.6f}};
const Sprite kRing{"ring", {0.6f, 0.6f}};
/// The blast at scale 1: a disc of the bomb's reach.
const Sprite kBlast{"glow", {2.4f, 2.4f}};
/// Beams at scale 1; the effects' scales (150 and 250 along, 1.5 across) make them span the field.
const Sprite kBeam{"beam", {0.04f, 0.2f}};
const Sprite kBeamV{"beamV", {0.2f, 0.04f}};

GameObject* Wall(Engine& e, const char* name, Vec2 centre, Vec2 size) {
    GameObject* go = e.CreateObject(name);
    go->transform().SetPosition(Vec3{centre.x, centre.y, 0.0f});
    go->AddComponent<BoxCollider2D>(size);
    return go;
}

SpriteRenderer* AddSprite(GameObject* go, const Sprite& sprite, int order, Vec2 size) {
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = &sprite;
    r->size = size;
    r->sortingOrder = order;
    return r;
}

void BuildBounds(Engine& e) {
    const float half = kWallThickness * 0.5f;
    Wall(e, "wall_left", {-kWallInnerX - half, 0.0f}, {kWallThickness, kWallHeight});
    Wall(e, "wall_right", {kWallInnerX + half, 0.0f}, {kWallThickness, kWallHeight});
    Wall(e, "wall_top", {0.0f, kWallTopY + half}, {2 * kWallInnerX + 2 * kWallThickness, kWallThickness});
    GameObject* reset = Wall(e, "BallReset", {0.0f, kResetTopY - kResetHeight * 0.5f},
                             {2 * kWallInnerX + 2 * kWallThickness, kResetHeight});
    reset->SetTag("BallReset");
    reset->GetComponent<BoxCollider2D>()->SetTrigger(true);
}

template <typename BallClass> ObjectPool::Factory BallFactory(const Sprite& look) {
    return [&look](Engine& e, GameObject& pool) {
        GameObject* go = e.CreateObject(look.name, &pool, false);
        // Every kind takes a point off the boxes it touches; the special kinds add their effect.
        go->SetTag("Ball");
        auto* body = go->AddComponent<Rigidbody2D>();
        body->SetMass(kBallMass);
        // Balls never meet each other.
        go->AddComponent<CircleCollider2D>(kBallRadius)->SetLayer(layout::kLayerBall, ~layout::kLayerBall);
        AddSprite(go, look, kOrderBall, look.size);
        go->AddComponent<BallClass>()->rb2d = body;
        return go;
    };
}

GameObject* BeamChild(Engine& e, GameObject* parent, const char* name, const Sprite& sprite) {
    GameObject* go = e.CreateObject(name, parent);
    AddSprite(go, sprite, kOrderEffect, sprite.size)->color = Color::Clear();
    return go;
}

void BuildPools(Engine& e, ObjectPoolManager& pools) {
    pools.normalBall = MakePool(e, "pool_normalBall", BallFactory<BallNormal>(kBall), kNormalBallPool, true);
    pools.bombBall = MakePool(e, "pool_bombBall", BallFactory<BallBomb>(kBombBall), kSpecialBallPool, true);
    pools.lazerHorizontalBall = MakePool(
        e, "pool_lazerHorizontalBall", BallFactory<LazerHorizontalBall>(kLazerBallH), kSpecialBallPool, true);
    pools.lazerVerticalBall = MakePool(e, "pool_lazerVerticalBall",
                                       BallFactory<LazerVerticalBall>(kLazerBallV), kSpecialBallPool, true);
    pools.lazerAlllBall =
        MakePool(e, "pool_lazerAlllBall", BallFactory<LazerAllBall>(kLazerBallAll), kSpecialBallPool, true);

    pools.bombEffect = MakePool(
        e, "pool_bombEffect",
        [](Engine& en, GameObject& pool) {
            GameObject* go = en.CreateObject("BombEffecter", &pool, false);
            auto* fx = go->AddComponent<BombEffecter>();
            fx->spr_bomb = AddSprite(go, kBlast, kOrderEffect, kBlast.size);
            return go;
        },
        kBombEffectPool, false);
    pools.lazerHorizontalEffect = MakePool(
        e, "pool_lazerHorizontalEffect",
        [](Engine& en, GameObject& pool) {
            GameObject* go = en.CreateObject("LazerHorizontalEffect", &pool, false);
            go->AddComponent<LazerHorizontalEffect>()->spr_lazer =
                BeamChild(en, go, "spr_lazer", kBeam)->GetComponent<SpriteRenderer>();
            return go;
        },
        kLazerEffectPool, false);
    pools.lazerVerticalEffect = MakePool(
        e, "pool_lazerVerticalEffect",
        [](Engine& en, GameObject& pool) {
            GameObject* go = en.CreateObject("LazerVerticalEffect", &pool, false);
            go->AddComponent<LazerVerticalEffect>()->spr_lazer =
                BeamChild(en, go, "spr_lazer", kBeamV)->GetComponent<SpriteRenderer>();
            return go;
        },
        kLazerEffectPool, false);
    pools.lazerAllEffect = MakePool(
        e, "pool_lazerAllEffect",
        [](Engine& en, GameObject& pool) {
            GameObject* go = en.CreateObject("LazerAllEffect", &pool, false);
            auto* fx = go->AddComponent<LazerAllEffect>();
            fx->spr_lazer_x = BeamChild(en, go, "spr_lazer_x", kBeam)->GetComponent<SpriteRenderer>();
            fx->spr_lazer_y = BeamChild(en, go, "spr_lazer_y", kBeamV)->GetComponent<SpriteRenderer>();
            return go;
        },
        kLazerEffectPool, false);
}

/// The aim pad under the touch panel, hidden between gestures. Its images catch no pointer, so
/// every press (a second finger's too) lands on the panel.
TouchPad* BuildPad(Engine& e, GameObject& touchPanel) {
    UiFactory ui{e};
    GameObject* padObject =
        ui.Element("TouchPad", &touchPanel, {0.5f, 0.5f}, {kPadSize, kPadSize}, {}, false);
    ui.AddImage(padObject, layout::kWhite.WithAlpha(0.12f), kPadSize * 0.5f)->raycastTarget = false;
    GameObject* marker = ui.Element("outCircle", padObject, {0.5f, 0.5f}, {kPadMarkerSize, kPadMarkerSize});
    ui.AddImage(marker, layout::kWhite.WithAlpha(0.35f), kPadMarkerSize * 0.5f)->raycastTarget = false;
    auto* pad = padObject->AddComponent<TouchPad>();
    pad->outCircleTrans = &marker->transform();
    return pad;
}

} // namespace

void BuildShooting(Engine& e, GameObject& touchPanel, ObjectPoolManager& pools,
                   BallShootingManager& shooting) {
    BuildBounds(e);
    BuildPools(e, pools);

    GameObject* start = e.CreateObject("tr_ballStartPos");
    start->transform().SetPosition(Vec3{0.0f, layout::kLaunchY, 0.0f});
    GameObject* waiting = e.CreateObject("spr_shootingBall", start);
    SpriteRenderer* waitingBall = AddSprite(waiting, kBall, kOrderBall, kBall.size);

    GameObject* arrowRoot = e.CreateObject("arrowRoot", start);
    arrowRoot->transform().SetLocalScale(Vec3{kArrowScale, kArrowScale, 1.0f});
    GameObject* arrow = e.CreateObject("go_arrow", arrowRoot);
    AddSprite(arrow, kArrow, kOrderArrow, {1.0f, 0.0f});
    GameObject* noShoot = e.CreateObject("go_noshoot", start, false);
    AddSprite(noShoot, kRing, kOrderArrow, kRing.size)->color = layout::kPink;

    GameObject* goal = e.CreateObject("tr_goalImg", nullptr, false);
    goal->transform().SetPosition(Vec3{0.0f, layout::kLaunchY, 0.0f});
    // Natural size 1: the pop-in scale (0.28) is the marker's size in world units.
    AddSprite(goal, kRing, kOrderGoal, {1.0f, 1.0f})->color = layout::kAccent;

    TouchPad* pad = BuildPad(e, touchPanel);
    pad->go_arrow = arrow;
    pad->go_noshoot = noShoot;
    touchPanel.AddComponent<TouchPanel>()->myTouchPad = pad;

    shooting.touchpad = pad;
    shooting.f_ballSpeed = kBallSpeed;
    shooting.tr_ballStartPos = &start->transform();
    shooting.spr_shootingBall = waitingBall;
    shooting.sp_normal = &kBall;
    shooting.sp_bomb = &kBombBall;
    shooting.sp_lzHo = &kLazerBallH;
    shooting.sp_lzVertical = &kLazerBallV;
    shooting.sp_lzAll = &kLazerBallAll;
    shooting.tr_goalImg = &goal->transform();
    if (!shooting.tmp_ballCount) {
        if (GameObject* label = e.Find("tmp_ballCount")) shooting.tmp_ballCount = label->GetComponent<Text>();
    }
    BB_ASSERT(shooting.tmp_ballCount, "the scene has no ball count label for the volley");

    GameObject* back = e.Find("btn_return");
    auto* button = back ? back->GetComponent<Button>() : nullptr;
    BB_ASSERT(button, "the scene has no return button for the volley");
    if (button) {
        button->onClick = [] {
            if (InGameUIManager::Instance) InGameUIManager::Instance->GetBtnReturn();
        };
    }
}

} // namespace bb
