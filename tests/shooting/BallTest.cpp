// The balls: coming back through the bottom trigger, and the special kinds' re-arm between effects.
#include <gtest/gtest.h>

#include <ostream>

#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/BallShootingManager.h"
#include "shooting/LazerAllEffect.h"
#include "shooting/LazerHorizontalEffect.h"
#include "shooting/LazerVerticalEffect.h"
#include "shooting/PooledBall.h"
#include "shooting/ShootingProbe.h"
#include "shooting/SpecialBall.h"

namespace bb::test {
namespace {

// Sets position and velocity outright, so the order of landings follows from the starting heights:
// at 14 units per second a ball dropped 4 units higher comes down about 4 / 14 = 0.29 s later.
void Drop(GameObject* ball, Vec2 from) {
    ball->transform().SetPosition(Vec3{from.x, from.y, 0.0f});
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0.0f, -14.0f});
}

bool Returning(GameObject* ball) {
    return ball->GetComponent<PooledBall>()->isReturning();
}

TEST(Balls, TheFirstBackShrinksWhereItLandedAndTheRestSlideThere) {
    GameHarness game;
    StartRun(game);
    SetBalls(2);
    ASSERT_TRUE(FireAndHold(game, 2));
    GameObject* first = Volley().list_go_ball[0];
    GameObject* second = Volley().list_go_ball[1];
    Drop(first, {-1.0f, -3.5f});
    Drop(second, {1.0f, 0.5f}); // lands a good while after the first

    ASSERT_TRUE(game.RunUntil([&] { return Returning(first); }, 1.0));
    EXPECT_EQ(Volley().v_BallArrivePos, (Vec3{-1.0f, -3.8f, 0.0f}));
    EXPECT_EQ(Volley().i_arrivedBall, 1);
    EXPECT_EQ(first->GetComponent<Rigidbody2D>()->velocity(), Vec2{});
    const Vec3 landed = first->transform().position();
    // 0.05 s falls inside the shrink: the scale is already under 1 while the position must not
    // have moved. The 0.1 s after it takes the ball past the end, when it is switched off.
    game.RunSeconds(0.05);
    EXPECT_EQ(first->transform().position(), landed) << "the first ball shrinks in place";
    EXPECT_LT(first->transform().localScale().x, 1.0f);
    game.RunSeconds(0.1);
    EXPECT_FALSE(first->activeSelf());

    ASSERT_TRUE(game.RunUntil([&] { return Returning(second); }, 1.0));
    EXPECT_EQ(Volley().i_arrivedBall, 0) << "counted from the start of its return";
    // These waits bracket the second ball's return, counted from its landing: at 0.1 s it is still
    // on the way, at 0.22 s it has reached the first ball's landing point, and by 0.37 s it has
    // been switched off.
    game.RunSeconds(0.1);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_NE(second->transform().position(), Volley().v_BallArrivePos) << "still sliding";
    game.RunSeconds(0.12);
    EXPECT_EQ(second->transform().position(), Volley().v_BallArrivePos);
    game.RunSeconds(0.15);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(Volley().v_BallArrivePos, (Vec3{-1.0f, -3.8f, 0.0f})) << "only the first landing counts";
}

TEST(Balls, ATriggerWithAnotherTagLetsTheBallThrough) {
    GameHarness game;
    StartRun(game);
    GameObject* other = game.engine().CreateObject("other_trigger");
    other->SetTag("Finish");
    other->transform().SetPosition(Vec3{-1.0f, -2.0f, 0.0f});
    other->AddComponent<BoxCollider2D>(Vec2{1.0f, 0.4f})->SetTrigger(true);
    ASSERT_TRUE(FireAndHold(game, 1));
    GameObject* ball = Volley().list_go_ball[0];
    Drop(ball, {-1.0f, -1.0f});
    // A ball that wrongly starts its return at the trigger ends this wait too, so the mistake
    // shows at the next check and not as a timeout. The trigger sits at y -2, between the start at
    // -1 and the -2.5 that counts as through.
    ASSERT_TRUE(
        game.RunUntil([&] { return ball->transform().position().y < -2.5f || Returning(ball); }, 1.0));
    EXPECT_FALSE(Returning(ball));
    ASSERT_TRUE(game.RunUntil([&] { return Returning(ball); }, 1.0)) << "and lands at the bottom";
}

/// A special ball at rest away from the play, and a sturdy box for it to leave.
struct ReArmFixture {
    GameObject* ball = nullptr;
    Transform* box = nullptr;
    ObjectPool* effects = nullptr;

    // Calls the exit handler directly with only the other object filled in. No real contact has to
    // be played out, so the tests choose the exact frame on which each one ends.
    void Leave() const {
        Collision2D c;
        c.gameObject = &box->gameObject();
        ball->GetComponent<SpecialBall>()->OnCollisionExit2D(c);
    }
    // Counts effects active at this moment, not effects ever started. An expected 2 therefore also
    // needs the first effect to be still running when the second begins.
    size_t Effects() const { return effects->activeCount(); }
};

struct KindCase {
    const char* what;
    // Index into the two pool arrays of SetUp, from 1 to 4; slot 0 there is null. 1 is the bomb,
    // which some tests treat apart from the lasers.
    int kind;
    int tooSoonFrames;    // contacts ending this many frames apart start one effect
    int longEnoughFrames; // and this many apart start two
    int justBeforeFrames; // the last frame before the delay runs out
};
// GoogleTest finds this overload by argument lookup and prints the case by its name in failure
// messages.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.what;
}

class ReArm : public ::testing::TestWithParam<KindCase> {
protected:
    // Builds the same scene for each kind. The run has to start first, because the pools are
    // reached through the manager's Instance. Both arrays must keep the same order, or a ball
    // would be checked against another kind's effects.
    void SetUp() override {
        StartRun(game);
        ClearFieldNow();
        ObjectPoolManager& pools = *ObjectPoolManager::Instance;
        ObjectPool* balls[] = {nullptr, pools.bombBall, pools.lazerHorizontalBall, pools.lazerVerticalBall,
                               pools.lazerAlllBall};
        ObjectPool* effects[] = {nullptr, pools.bombEffect, pools.lazerHorizontalEffect,
                                 pools.lazerVerticalEffect, pools.lazerAllEffect};
        f.ball = balls[GetParam().kind]->Take(Vec3{-1.0f, -3.3f, 0.0f});
        f.effects = effects[GetParam().kind];
        // Placed well away from the ball, at x 0.62 against -1, so that the test of starting
        // positions can tell the box's place from the ball's.
        f.box = PlaceSquare(500, false, false, Vec3{0.62f, 0.2f, 0.0f});
    }
    GameHarness game;
    ReArmFixture f;
};

// The second contact must be refused without restarting the delay. For the bomb it comes at frame
// 3 and the third contact only 2 frames later, at frame 5 from the first; had the refusal started
// the delay afresh, the ball would not be armed yet.
TEST_P(ReArm, OneEffectPerDelay) {
    f.Leave();
    EXPECT_EQ(f.Effects(), 1u);
    game.RunFrames(GetParam().tooSoonFrames);
    f.Leave();
    EXPECT_EQ(f.Effects(), 1u) << "still re-arming";
    game.RunFrames(GetParam().longEnoughFrames - GetParam().tooSoonFrames);
    f.Leave();
    EXPECT_EQ(f.Effects(), 2u);
}

TEST_P(ReArm, TheEffectStartsWhereItsKindSays) {
    f.Leave();
    GameObject* effect = nullptr;
    // copies() also holds the inactive ones. After a single contact on a fresh field, the active
    // copy is the effect just started.
    for (GameObject* go : f.effects->copies())
        if (go->activeSelf()) effect = go;
    ASSERT_NE(effect, nullptr);
    // The bomb goes off where the ball is, while the three lasers start at the box that was hit.
    const Vec3 expected = GetParam().kind == 1 ? f.ball->transform().position() : f.box->position();
    EXPECT_EQ(effect->transform().position(), expected);
    // GetComponent gives null for the other kinds, so each block below checks only its own laser:
    // the row for horizontal, the column for vertical, both for the last.
    if (auto* h = effect->GetComponent<LazerHorizontalEffect>()) {
        EXPECT_EQ(h->f_y, f.box->position().y);
    }
    if (auto* v = effect->GetComponent<LazerVerticalEffect>()) {
        EXPECT_EQ(v->f_x, f.box->position().x);
    }
    if (auto* a = effect->GetComponent<LazerAllEffect>()) {
        EXPECT_EQ(a->f_x, f.box->position().x);
        EXPECT_EQ(a->f_y, f.box->position().y);
    }
}

TEST_P(ReArm, OnlyBoxesStartEffects) {
    Collision2D wall;
    wall.gameObject = game.engine().Find("wall_left");
    ASSERT_NE(wall.gameObject, nullptr);
    f.ball->GetComponent<SpecialBall>()->OnCollisionExit2D(wall);
    EXPECT_EQ(f.Effects(), 0u);
    // A contact with something other than a box must not use up the delay either.
    EXPECT_TRUE(f.ball->GetComponent<SpecialBall>()->isAbleToAtk);
}

TEST_P(ReArm, ABallTakenAgainIsArmedAtOnceAndKeepsItsNewDelay) {
    f.Leave();
    // Stops just short of re-arming: 4 frames are 0.067 s of the bomb's 0.07 s, and 5 are 0.083 s
    // of the lasers' 0.1 s. The 2 frames run later pass that old moment but cover only 0.033 s of
    // the new delay.
    game.RunFrames(GetParam().justBeforeFrames);
    f.ball->SetActive(false); // back to the pool while re-arming
    f.ball->SetActive(true);
    auto* special = f.ball->GetComponent<SpecialBall>();
    EXPECT_TRUE(special->isAbleToAtk);
    f.Leave();
    EXPECT_EQ(f.Effects(), 2u);
    // The old re-arm was due now: it must not arm the ball early.
    game.RunFrames(2);
    f.Leave();
    EXPECT_EQ(f.Effects(), 2u);
}

TEST_P(ReArm, AnEmptyEffectPoolStillCostsTheDelay) {
    std::vector<GameObject*> taken;
    // Drains the pool until Take returns null, so the contact below finds no effect left to start.
    while (GameObject* go = f.effects->Take(Vec3{0.0f, 10.0f, 0.0f}))
        taken.push_back(go);
    const size_t all = f.Effects();
    f.Leave();
    EXPECT_EQ(f.Effects(), all);
    auto* special = f.ball->GetComponent<SpecialBall>();
    // The ball disarms although nothing started, and the usual delay then arms it again.
    EXPECT_FALSE(special->isAbleToAtk);
    game.RunFrames(GetParam().longEnoughFrames);
    EXPECT_TRUE(special->isAbleToAtk);
}

// Frames of 1/60 s: 3 frames = 0.05 s, 5 = 0.083 s (past the bomb's 0.07 s), 7 = 0.117 s (past 0.1 s).
INSTANTIATE_TEST_SUITE_P(Balls, ReArm,
                         ::testing::Values(KindCase{"Bomb", 1, 3, 5, 4},
                                           KindCase{"LazerHorizontal", 2, 3, 7, 5},
                                           KindCase{"LazerVertical", 3, 3, 7, 5},
                                           KindCase{"LazerAll", 4, 3, 7, 5}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST(Balls, SpecialBallsAlsoTakeTheirOrdinaryPoint) {
    GameHarness game;
    StartRun(game);
    ClearFieldNow();
    Transform* box = PlaceSquare(50, false, false, Vec3{0.0f, 0.2f, 0.0f});
    GameObject* ball = ObjectPoolManager::Instance->lazerVerticalBall->Take(Vec3{0.0f, -3.0f, 0.0f});
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0.0f, 14.0f});
    ASSERT_TRUE(game.RunUntil([&] { return ball->GetComponent<Rigidbody2D>()->velocity().y < 0.0f; }, 1.0));
    // The turn in vertical velocity marks the bounce; one more frame lets the laser's point be
    // taken as well. That makes 50 - 1 - 1 = 48.
    game.RunFrames(1);
    // One point for the contact, one for the laser down its own column.
    EXPECT_EQ(View(box).hp, 48);
}

} // namespace
} // namespace bb::test
