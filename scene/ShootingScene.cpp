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
#include "scene/Art.h"
#include "scene/BallKindScene.h"
#include "scene/MakePool.h"
#include "scene/SceneLayout.h"
#include "scene/UiFactory.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/BallShootingManager.h"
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
/// A ball is drawn as big as it collides.
constexpr Vec2 kBallDrawnSize{2 * kBallRadius, 2 * kBallRadius};

/// The arrow's lengths (3.3 to 12) are in these units: 12 reaches about 3.6 world units.
constexpr float kArrowScale = 0.3f;

// Interface (canvas units).
constexpr float kPadSize = 150.0f;
constexpr float kPadMarkerSize = 110.0f;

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

/// A pooled ball of `kind`: its body, its collider and its look, and the kind's ball class.
ObjectPool::Factory BallFactory(const BallKindScene& kind) {
    return [&kind](Engine& e, GameObject& pool) {
        GameObject* go = e.CreateObject(kind.ball.name, &pool, false);
        // Every kind takes a point off the boxes it touches; the special kinds add their effect.
        go->SetTag("Ball");
        auto* body = go->AddComponent<Rigidbody2D>();
        body->SetMass(kBallMass);
        // Balls never meet each other.
        go->AddComponent<CircleCollider2D>(kBallRadius)->SetLayer(layout::kLayerBall, ~layout::kLayerBall);
        AddSprite(go, kind.ball, layout::kOrderBall, kBallDrawnSize);
        kind.addBall(*go, *body);
        return go;
    };
}

/// Every kind's ball pool, then every special kind's effect pool. The ball pools grow: a volley must
/// always get its balls.
void BuildPools(Engine& e, ObjectPoolManager& pools) {
    for (int kind = 0; kind < kBallKindCount; ++kind) {
        const BallKindScene& row = BallKindScene::Of(kind);
        pools.ballPools[static_cast<size_t>(kind)] =
            MakePool(e, row.ballPool, BallFactory(row), row.ballPoolSize, true);
    }
    for (int kind = 0; kind < kBallKindCount; ++kind) {
        const BallKindScene& row = BallKindScene::Of(kind);
        if (row.makeEffect)
            pools.effectPools[static_cast<size_t>(kind)] =
                MakePool(e, row.effectPool, row.makeEffect, row.effectPoolSize, false);
    }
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
    const Sprite& normal = BallKindScene::Of(kBallNormal).ball;
    SpriteRenderer* waitingBall = AddSprite(waiting, normal, layout::kOrderBall, kBallDrawnSize);

    GameObject* arrowRoot = e.CreateObject("arrowRoot", start);
    arrowRoot->transform().SetLocalScale(Vec3{kArrowScale, kArrowScale, 1.0f});
    GameObject* arrow = e.CreateObject("go_arrow", arrowRoot);
    AddSprite(arrow, art::Arrow(), layout::kOrderArrow, {1.0f, 0.0f});
    GameObject* noShoot = e.CreateObject("go_noshoot", start, false);
    AddSprite(noShoot, art::Ring(), layout::kOrderArrow, art::Ring().size)->color = layout::kPink;

    GameObject* goal = e.CreateObject("tr_goalImg", nullptr, false);
    goal->transform().SetPosition(Vec3{0.0f, layout::kLaunchY, 0.0f});
    // Natural size 1: the pop-in scale (0.28) is the marker's size in world units.
    AddSprite(goal, art::Ring(), layout::kOrderGoal, {1.0f, 1.0f})->color = layout::kAccent;

    TouchPad* pad = BuildPad(e, touchPanel);
    pad->go_arrow = arrow;
    pad->go_noshoot = noShoot;
    touchPanel.AddComponent<TouchPanel>()->myTouchPad = pad;

    shooting.touchpad = pad;
    shooting.f_ballSpeed = kBallSpeed;
    shooting.tr_ballStartPos = &start->transform();
    shooting.spr_shootingBall = waitingBall;
    for (int kind = 0; kind < kBallKindCount; ++kind)
        shooting.ballSprites[static_cast<size_t>(kind)] = &BallKindScene::Of(kind).ball;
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
