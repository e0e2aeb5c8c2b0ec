/*
 * Follows a box through its life on the field: hits lower its hp and pulse its parts, the last
 * point starts a delayed explosion, and the box then returns to its pool for reuse. Helpers place
 * a square or circle at a fixed spot on an emptied field, and Parts lets the same checks run on
 * both shapes. Results are seen through cumulative sound and vibration counts, active pool copies
 * and the spawn manager's box list, so tests take a count first and compare the difference.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/InGameManager.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "field/CircleBoxObj.h"
#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/ObjectPool.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "shell/ObjectPoolManager.h"

namespace bb::test {
namespace {

const Vec3 kSpot{0.0f, 0.25f, 0.0f};

bool OnField(const Transform* t) {
    const auto& list = BoxSpawnManager::Instance->list_trBox;
    return std::find(list.begin(), list.end(), t) != list.end();
}

/// The parts of either shape a test looks at.
struct Parts {
    // A reference into the box component, so a later read shows the current hp and not the value
    // from when Parts was built.
    int32_t& hp;
    Text* label;
    SpriteRenderer* body;
    Collider2D* collider;
    GameObject* go;
    void Hit() const;
};

void Parts::Hit() const {
    if (auto* s = go->GetComponent<BoxObj>())
        s->HitBall();
    else
        go->GetComponent<CircleBoxObj>()->HitBall();
}

// The transform must belong to one of the two shapes: whatever is not a square is read as a circle
// without a further check.
Parts PartsOf(Transform* t) {
    GameObject* go = &t->gameObject();
    if (auto* s = go->GetComponent<BoxObj>()) return {s->i_hp, s->textP_hp, s->spr_box, s->boxCollider, go};
    auto* c = go->GetComponent<CircleBoxObj>();
    return {c->i_hp, c->textP_hp, c->spr_box, c->boxCollider, go};
}

enum class Shape { Square, Circle };
struct Kind {
    const char* name;
    Shape shape;
    bool isSpecial, isDouble;
    // A pointer to member, because the parameters are built before a game has created the pool
    // manager; the test applies it to the live instance.
    ObjectPool* ObjectPoolManager::*effects;
};

class BoxExplosionTest : public testing::TestWithParam<Kind> {};

TEST_P(BoxExplosionTest, TheLastPointGoesThenTheBoxExplodesATenthLater) {
    const Kind kind = GetParam();
    GameHarness game;
    StartRun(game);
    ClearFieldNow();
    // Cleared so that the count checked at the end comes from this box alone.
    InGameManager::Instance->i_special = 0;
    Transform* t = kind.shape == Shape::Square ? PlaceSquare(1, kind.isSpecial, kind.isDouble, kSpot)
                                               : PlaceCircle(1, kind.isDouble, kSpot);
    Parts box = PartsOf(t);
    ASSERT_NE(box.collider, nullptr);
    // All three colours are counted, so a burst from the wrong pool or a second one is caught as
    // well as a missing one.
    ObjectPool* pools[] = {ObjectPoolManager::Instance->boxExplosion,
                           ObjectPoolManager::Instance->boxExplosionPink,
                           ObjectPoolManager::Instance->boxExplosionYellow};
    ObjectPool* expected = ObjectPoolManager::Instance->*kind.effects;
    size_t effectsBefore[3];
    for (int i = 0; i < 3; ++i)
        effectsBefore[i] = pools[i]->activeCount();
    const size_t expectedBefore = expected->activeCount();

    const size_t hits = SoundsPlayed(game, "hit");
    const size_t booms = SoundsPlayed(game, "blockexplosion");
    // The box starts with one hp, so this hit spends it: the label goes blank at once, but the
    // explosion is still pending.
    box.Hit();
    EXPECT_EQ(SoundsPlayed(game, "hit"), hits + 1);
    EXPECT_EQ(box.label->text(), "");
    // Spent but still standing: solid, on the field, deaf to further hits.
    box.Hit();
    EXPECT_EQ(SoundsPlayed(game, "hit"), hits + 1);
    EXPECT_EQ(box.hp, 0);
    EXPECT_TRUE(OnField(t));
    EXPECT_TRUE(box.collider->enabled());

    const double hitAt = game.engine().time().time;
    ASSERT_TRUE(game.RunUntil([&] { return SoundsPlayed(game, "blockexplosion") > booms; }, 1.0));
    const double after = game.engine().time().time - hitAt;
    // The sound is polled once a frame, so the upper bound allows two frames at 60 a second, about
    // 0.133 s in all. The tiny slack below covers rounding in the summed time.
    EXPECT_GE(after, 0.1 - 1e-6);
    EXPECT_LE(after, 0.1 + 2.0 / 60.0);
    EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), booms + 1);
    EXPECT_FALSE(box.collider->enabled());
    EXPECT_FALSE(OnField(t));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pools[i]->activeCount(), effectsBefore[i] + (pools[i] == expected ? 1 : 0)) << kind.name;
    for (GameObject* effect : expected->copies()) {
        if (!effect->activeSelf()) continue;
        EXPECT_EQ(effect->transform().position().x, kSpot.x);
        EXPECT_EQ(effect->transform().position().y, kSpot.y);
    }
    EXPECT_EQ(InGameManager::Instance->i_special, kind.isSpecial ? 1 : 0);

    // Shrunk away and back in its pool; the burst switches itself off when done.
    game.RunSeconds(0.15);
    EXPECT_FALSE(box.go->activeSelf());
    game.RunSeconds(0.6);
    EXPECT_EQ(expected->activeCount(), expectedBefore);
    EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), booms + 1);
}

// The special kind is also double, yet it expects the yellow burst: special takes precedence over
// double when the effect is chosen.
INSTANTIATE_TEST_SUITE_P(
    BoxKinds, BoxExplosionTest,
    testing::Values(Kind{"normal", Shape::Square, false, false, &ObjectPoolManager::boxExplosion},
                    Kind{"double", Shape::Square, false, true, &ObjectPoolManager::boxExplosionPink},
                    Kind{"special", Shape::Square, true, true, &ObjectPoolManager::boxExplosionYellow},
                    Kind{"circle", Shape::Circle, false, false, &ObjectPoolManager::boxExplosion},
                    Kind{"circleDouble", Shape::Circle, false, true, &ObjectPoolManager::boxExplosionPink}),
    [](const testing::TestParamInfo<Kind>& p) { return std::string(p.param.name); });

TEST(BoxHits, AHitTakesOnePointAndPulses) {
    GameHarness game;
    StartRun(game);
    ClearFieldNow();
    // 1001 is chosen so that both the label before the hit and the one after it need the thousands
    // separator.
    Transform* t = PlaceSquare(1001, false, false, kSpot);
    Parts box = PartsOf(t);
    EXPECT_EQ(box.label->text(), "1,001");
    box.Hit();
    EXPECT_EQ(box.hp, 1000);
    EXPECT_EQ(box.label->text(), "1,000");
    // No frame has run since the hit, so these are the pulse's starting values, set within the
    // call itself.
    EXPECT_FLOAT_EQ(box.label->transform().localScale().x, 1.15f);
    EXPECT_FLOAT_EQ(box.body->transform().localScale().x, 0.9f);
    EXPECT_FLOAT_EQ(box.body->transform().localScale().z, 1.0f);
    EXPECT_FLOAT_EQ(box.body->color.a, 0.2f);
    // The box itself is not what pulses: the descent and the pop-in own its transform.
    EXPECT_EQ(t->localScale().x, 1.0f);
    game.RunSeconds(0.25);
    // Exact comparisons: the pulse has to end on 1 itself, or small errors would be left behind in
    // the scale and colour.
    EXPECT_EQ(box.label->transform().localScale().x, 1.0f);
    EXPECT_EQ(box.body->transform().localScale().x, 1.0f);
    EXPECT_EQ(box.body->color.a, 1.0f);
    EXPECT_TRUE(OnField(t));
}

TEST(BoxHits, APooledBoxComesBackSolidAtFullSizeWithoutTheSpecialLook) {
    GameHarness game;
    StartRun(game);
    ClearFieldNow();
    Transform* t = PlaceSquare(3, true, true, kSpot);
    auto* special = t->gameObject().GetComponent<BoxObj>();
    EXPECT_TRUE(special->goSpecialBG->activeSelf());
    EXPECT_TRUE(special->goPtcl->activeSelf());
    // Exploded in the middle of a pulse, as line removal may do.
    special->HitBall();
    // The hit leaves label and body part-way through a pulse, and exploding now means the pulse
    // has no chance to finish by itself. Reuse must therefore restore scale and colour.
    special->BoxExplosion();
    game.RunSeconds(0.2);
    ASSERT_FALSE(t->gameObject().activeSelf());

    // Take copies until the same one comes round again.
    ObjectPool* pool = ObjectPoolManager::Instance->boxNormal;
    // Copies already taken stay active while the search goes on, so the pool has to move on to
    // others until it offers the wanted one. They are released afterwards.
    std::vector<GameObject*> others;
    GameObject* again = nullptr;
    for (size_t i = 0; i <= pool->size() && !again; ++i) {
        GameObject* go = pool->Take(kSpot, 0.0f);
        if (go == &t->gameObject())
            again = go;
        else
            others.push_back(go);
    }
    for (GameObject* go : others)
        go->SetActive(false);
    ASSERT_NE(again, nullptr);
    // The same box is set up twice, as a double and then as a plain one, because both looks must
    // clear what the special one left behind.
    for (bool isDouble : {true, false}) {
        special->BoxSettingStart(4, false, isDouble);
        EXPECT_FALSE(special->goSpecialBG->activeSelf());
        EXPECT_FALSE(special->goPtcl->activeSelf());
        EXPECT_TRUE(special->boxCollider->enabled());
        EXPECT_EQ(special->spr_box->transform().localScale().x, 1.0f);
        EXPECT_EQ(special->spr_box->transform().localScale().y, 1.0f);
        EXPECT_EQ(special->spr_box->color.a, 1.0f);
        EXPECT_EQ(special->textP_hp->text(), "4");
    }
    EXPECT_TRUE(again->CompareTag("Box"));
    EXPECT_FALSE(special->boxCollider->isTrigger());
}

TEST(BoxHits, ABoxOnItsWayBackToThePoolDoesNotExplodeLater) {
    GameHarness game;
    StartRun(game);
    ClearFieldNow();
    Transform* t = PlaceSquare(1, false, false, kSpot);
    // Spends the only point, so an explosion is due 0.1 s later. RemoveAll comes before that, and
    // the 0.3 s wait runs well past it.
    PartsOf(t).Hit();
    const size_t booms = SoundsPlayed(game, "blockexplosion");
    BoxSpawnManager::Instance->RemoveAll();
    game.RunSeconds(0.3);
    EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), booms);
}

/// A ball-like body thrown straight up at a box.
GameObject* Throw(GameHarness& game, const char* tag, Vec3 from) {
    GameObject* ball = game.engine().CreateObject("TestBall");
    ball->SetTag(tag);
    ball->transform().SetPosition(from);
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>(0.08f);
    // Thrown from y -1.5 towards a box at 0.25, the body has 1.75 units between centres; at 6
    // units a second that is about 0.29 s if nothing slows it, so the 0.6 s run leaves time to
    // touch and leave.
    ball->GetComponent<Rigidbody2D>()->SetVelocity(Vec2{0.0f, 6.0f});
    return ball;
}

// Hp and vibration are checked separately because their rules differ: an untagged body leaves hp
// at 5 on both shapes, but still makes the square buzz.
TEST(BoxHits, OnlyBallsLeavingAContactTakeAPoint) {
    struct Case {
        Shape shape;
        const char* tag;
        int32_t hpAfter;
        uint64_t pulses; // a square buzzes for anything that leaves it, a circle for balls only
    };
    for (const Case& c : {Case{Shape::Square, "Ball", 4, 1}, Case{Shape::Circle, "Ball", 4, 1},
                          Case{Shape::Square, "Untagged", 5, 1}, Case{Shape::Circle, "Untagged", 5, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.shape == Shape::Square ? "square " : "circle ") << c.tag);
        GameHarness game;
        StartRun(game);
        ClearFieldNow();
        Transform* t =
            c.shape == Shape::Square ? PlaceSquare(5, false, false, kSpot) : PlaceCircle(5, false, kSpot);
        // The vibrator's count is cumulative, so only the difference across the throw belongs to
        // this contact.
        const uint64_t pulses = game.engine().services().vibrator->pulses();
        GameObject* ball = Throw(game, c.tag, Vec3{0.0f, -1.5f, 0.0f});
        game.RunSeconds(0.6);
        EXPECT_EQ(PartsOf(t).hp, c.hpAfter);
        EXPECT_EQ(game.engine().services().vibrator->pulses() - pulses, c.pulses);
        // Solid either way: the body bounced back down.
        EXPECT_LT(ball->GetComponent<Rigidbody2D>()->velocity().y, 0.0f);
    }
}

} // namespace
} // namespace bb::test
