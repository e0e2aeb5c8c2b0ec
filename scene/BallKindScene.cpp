/*
 * Holds one constant row per ball kind, tying the kind to its sprites, pool sizes and maker
 * functions, and answers look-ups by kind number. The rows store the makers as plain function
 * pointers and nothing here calls them; the code that fills the pools does. A ball copy arrives
 * ready made and only gains its class, while an effect copy is built whole, inactive under its
 * pool, with its renderers already handed to the effect class.
 */
#include "scene/BallKindScene.h"

#include "platform/Assert.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"
#include "shooting/BallBomb.h"
#include "shooting/BallNormal.h"
#include "shooting/BombEffecter.h"
#include "shooting/LazerAllBall.h"
#include "shooting/LazerAllEffect.h"
#include "shooting/LazerHorizontalBall.h"
#include "shooting/LazerHorizontalEffect.h"
#include "shooting/LazerVerticalBall.h"
#include "shooting/LazerVerticalEffect.h"

namespace bb {

namespace {

// Pools, sized for a volley of about 300 balls (two thirds normal) without growing in play; the ball
// pools still grow for a bigger one. Effects do not: a blast missed in a crowd costs only that blast.
constexpr int kNormalBallPool = 320;
// Each of the four special kinds has its own pool of this size, so they start with 256 copies
// between them.
constexpr int kSpecialBallPool = 64;
constexpr int kBombEffectPool = 32;
constexpr int kLazerEffectPool = 16;

/// The blast at scale 1: a disc of the bomb's reach.
const Sprite kBlast{"glow", {2.4f, 2.4f}};
/// Beams at scale 1; the effects' scales (150 and 250 along, 1.5 across) make them span the field.
const Sprite kBeam{"beam", {0.04f, 0.2f}};
// The sides are swapped against kBeam, so the long scale belongs on y here. At 150 the 0.04 side
// becomes 6 world units, at 250 it becomes 10, and 1.5 across turns 0.2 into 0.3.
const Sprite kBeamV{"beamV", {0.2f, 0.04f}};

// Each ball class gives its own instance with the same signature, which is what lets a row hold it
// as a function pointer. The ball keeps the body's address, so the body must live as long as the
// ball.
template <typename BallClass> void AddBall(GameObject& copy, Rigidbody2D& body) {
    copy.AddComponent<BallClass>()->rb2d = &body;
}

// The renderer keeps the sprite's address, not a copy, so pass only sprites that outlive the pool,
// such as the constants above.
SpriteRenderer* EffectSprite(GameObject* go, const Sprite& sprite) {
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = &sprite;
    r->size = sprite.size;
    r->sortingOrder = layout::kOrderEffect;
    return r;
}

// Each beam gets a child object of its own, so one effect can carry two. It starts fully
// transparent and stays unseen until something sets its colour.
SpriteRenderer* Beam(Engine& e, GameObject* effect, const char* name, const Sprite& sprite) {
    SpriteRenderer* beam = EffectSprite(e.CreateObject(name, effect), sprite);
    beam->color = Color::Clear();
    return beam;
}

// Unlike the beams, the blast is drawn by the effect object itself and keeps the renderer's
// starting colour.
GameObject* MakeBomb(Engine& e, GameObject& pool) {
    GameObject* go = e.CreateObject("BombEffecter", &pool, false);
    auto* fx = go->AddComponent<BombEffecter>();
    fx->spr_bomb = EffectSprite(go, kBlast);
    return go;
}

GameObject* MakeLazerHorizontal(Engine& e, GameObject& pool) {
    GameObject* go = e.CreateObject("LazerHorizontalEffect", &pool, false);
    go->AddComponent<LazerHorizontalEffect>()->spr_lazer = Beam(e, go, "spr_lazer", kBeam);
    return go;
}

GameObject* MakeLazerVertical(Engine& e, GameObject& pool) {
    GameObject* go = e.CreateObject("LazerVerticalEffect", &pool, false);
    go->AddComponent<LazerVerticalEffect>()->spr_lazer = Beam(e, go, "spr_lazer", kBeamV);
    return go;
}

GameObject* MakeLazerAll(Engine& e, GameObject& pool) {
    GameObject* go = e.CreateObject("LazerAllEffect", &pool, false);
    auto* fx = go->AddComponent<LazerAllEffect>();
    fx->spr_lazer_x = Beam(e, go, "spr_lazer_x", kBeam);
    fx->spr_lazer_y = Beam(e, go, "spr_lazer_y", kBeamV);
    return go;
}

// Of() indexes this table directly, so the rows must stand in BallKind order. Leaving one out does
// not compile, because the reference members cannot be empty, but two swapped rows would compile
// and give the wrong ball. The normal row has null effect entries, which a pool builder must check
// before use.
const BallKindScene kRows[kBallKindCount] = {
    {art::Ball(), "pool_normalBall", kNormalBallPool, AddBall<BallNormal>, nullptr, 0, nullptr,
     art::OfferNormal(), art::IconBallNormal()},
    {art::BombBall(), "pool_bombBall", kSpecialBallPool, AddBall<BallBomb>, "pool_bombEffect",
     kBombEffectPool, MakeBomb, art::OfferBomb(), art::IconBallBomb()},
    {art::LazerBallH(), "pool_lazerHorizontalBall", kSpecialBallPool, AddBall<LazerHorizontalBall>,
     "pool_lazerHorizontalEffect", kLazerEffectPool, MakeLazerHorizontal, art::OfferLzHorizon(),
     art::IconBallLzHorizon()},
    {art::LazerBallV(), "pool_lazerVerticalBall", kSpecialBallPool, AddBall<LazerVerticalBall>,
     "pool_lazerVerticalEffect", kLazerEffectPool, MakeLazerVertical, art::OfferLzVertical(),
     art::IconBallLzVertical()},
    {art::LazerBallAll(), "pool_lazerAlllBall", kSpecialBallPool, AddBall<LazerAllBall>,
     "pool_lazerAllEffect", kLazerEffectPool, MakeLazerAll, art::OfferLzAll(), art::IconBallLzAll()},
};

} // namespace

// The range is tested again after the assertion, so if execution carries on with a bad number, the
// caller gets the normal ball's row instead of a read outside the table.
const BallKindScene& BallKindScene::Of(int kind) {
    BB_ASSERT(IsBallKind(kind), "a scene row asked for a number that is no ball kind");
    return kRows[IsBallKind(kind) ? kind : kBallNormal];
}

} // namespace bb
