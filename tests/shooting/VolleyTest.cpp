// The volley through the real scene: the list, the firing, the landing bookkeeping, the next turn and
// the recall.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/FieldProbe.h"
#include "platform/GameObject.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scene/StateDump.h"
#include "shooting/BallBomb.h"
#include "shooting/BallShootingManager.h"
#include "shooting/PooledBall.h"
#include "shooting/ShootingProbe.h"
#include "support/TempDir.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

std::string Label() {
    return Volley().tmp_ballCount->text();
}

bool ReturnButtonOn() {
    return InGameUIManager::Instance->btn_return->interactable;
}

/// Watches a volley frame by frame: where the first ball came back, and that the count only ever
/// goes down by the balls that came back.
struct TurnWatch {
    bool sawFirst = false;
    float firstX = 0.0f;
    // Has to be set to the volley's ball count before the first Frame(): left at 0, the minimum
    // could only show a count below zero.
    int32_t lowest = 0;
    int counted = 0;

    // A ball counts as back while it is returning and after it has been switched off, so once the
    // volley is over counted equals its size. firstX is kept from the first call that finds a
    // returning ball; if two start back in the same frame, the one earlier in list_go_ball wins.
    void Frame() {
        BallShootingManager& v = Volley();
        lowest = std::min(lowest, v.i_arrivedBall);
        counted = 0;
        for (GameObject* go : v.list_go_ball) {
            auto* ball = go->GetComponent<PooledBall>();
            if (ball->isReturning() || !go->activeSelf()) ++counted;
            if (!sawFirst && ball->isReturning()) {
                sawFirst = true;
                firstX = go->transform().position().x;
            }
        }
    }
};

// The drag points the opposite way to the shot, with y down: {0, 300} pulls down and fires
// straight up, {260, 300} pulls right and down and fires up and to the left.
struct ShotCase {
    const char* what;
    Vec2 drag;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in ShotCase's namespace; a
// failure then shows the case's name instead of its raw bytes.
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.what;
}

class Turn : public ::testing::TestWithParam<ShotCase> {};

TEST_P(Turn, EveryBallComesBackOnceAndTheNextRowComesIn) {
    GameHarness game;
    StartRun(game);
    SetBalls(5);
    const int32_t rows = InGameManager::Instance->i_count;
    const int32_t score = InGameUIManager::Instance->i_score;

    Aim(game, GetParam().drag);
    ASSERT_EQ(Volley().i_arrivedBall, 5);
    TurnWatch watch;
    watch.lowest = Volley().i_arrivedBall;
    // RunUntil asks before each frame and once more at the end, so Frame() can see the same state
    // twice. That does no harm: counted starts from zero on each call, and lowest is a minimum.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            watch.Frame();
            return Volley().i_arrivedBall == 0 && ActiveBalls() == 0;
        },
        30.0));
    EXPECT_EQ(watch.lowest, 0) << "never counted below zero";
    EXPECT_EQ(watch.counted, 5);
    EXPECT_EQ(Volley().list_go_ball.size(), 5u);
    ASSERT_TRUE(watch.sawFirst);
    EXPECT_EQ(Volley().v_BallArrivePos.x, watch.firstX);

    ASSERT_TRUE(FinishTurn(game));
    const Vec3 launch = Volley().tr_ballStartPos->position();
    EXPECT_EQ(launch.x, watch.firstX) << "the launch point moved to the first landing";
    EXPECT_EQ(launch.y, BallShootingManager::kLaunchY);
    EXPECT_EQ(InGameManager::Instance->i_count, rows + 1) << "exactly one row request";
    EXPECT_EQ(InGameUIManager::Instance->i_score, score + 1);
    EXPECT_FALSE(Volley().tr_goalImg->gameObject().activeSelf()) << "the landing marker shrank away";
    EXPECT_TRUE(Volley().spr_shootingBall->gameObject().activeSelf());
    EXPECT_EQ(Label(), "x5");

    auto state = DumpState(game.engine())["BallShootingManager"];
    EXPECT_EQ(state["i_arrivedBall"], 0);
    EXPECT_EQ(state["ballsInFlight"], 0);
    EXPECT_EQ(state["IsFirstBallArrived"], true);
    EXPECT_EQ(state["list_i_ballIndex"].size(), 5u);
    // JSON numbers are held as doubles; reading them back as float restores the stored value, so
    // an exact comparison works.
    EXPECT_EQ(state["launchPoint"][0].get<float>(), watch.firstX);
    EXPECT_EQ(state["launchPoint"][1].get<float>(), BallShootingManager::kLaunchY);
}

// The case name becomes the end of the test name, as in
// Volley/Turn.EveryBallComesBackOnceAndTheNextRowComesIn/StraightUp, so it has to be unique and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Volley, Turn,
                         ::testing::Values(ShotCase{"StraightUp", {0.0f, 300.0f}},
                                           ShotCase{"UpAndLeft", {260.0f, 300.0f}},
                                           ShotCase{"SteepRight", {-90.0f, 500.0f}}),
                         [](const auto& p) { return std::string(p.param.what); });

// data is declared first and outlives both games, which share its folder. The inner block ends the
// first game before the second opens the folder, and the second fires no shot, so its finished
// tutorial can only come from what was saved.
TEST(Volley, TheFirstShotFinishesTheTutorialForGood) {
    TempDir data;
    {
        GameHarness game(1, data.path());
        StartRun(game);
        ASSERT_FALSE(GameManager::Instance->isTutorialFinish);
        Aim(game, {0.0f, 300.0f});
        EXPECT_TRUE(GameManager::Instance->isTutorialFinish);
    }
    GameHarness again(1, data.path());
    again.Boot();
    EXPECT_TRUE(GameManager::Instance->isTutorialFinish);
}

TEST(Volley, TheListIsBuiltByKindAndGrantsAreAppendedWithACountUp) {
    GameHarness game;
    game.Boot();
    SetBalls(2, 1, 1);
    EXPECT_EQ(Volley().list_i_ballIndex, (std::vector<int32_t>{0, 0, 1, 2}));
    EXPECT_EQ(Label(), "x4");

    // The list grows by both balls at once, while the label climbs one at a time: x5 right away,
    // still x5 after 0.1 s, x6 by 0.2 s.
    Volley().BallAdd(1, 2);
    EXPECT_EQ(Volley().list_i_ballIndex, (std::vector<int32_t>{0, 0, 1, 2, 1, 1}));
    EXPECT_EQ(Label(), "x5");
    game.RunSeconds(0.1);
    EXPECT_EQ(Label(), "x5");
    game.RunSeconds(0.1);
    EXPECT_EQ(Label(), "x6");

    // A grant of zero or less must change nothing; the half second gives a wrongly started
    // count-up time to show.
    for (int count : {0, -3}) {
        Volley().BallAdd(3, count);
        game.RunSeconds(0.5);
        EXPECT_EQ(Volley().list_i_ballIndex.size(), 6u) << "count " << count;
        EXPECT_EQ(Label(), "x6");
    }
    SetBalls(1);
    EXPECT_EQ(Volley().list_i_ballIndex, (std::vector<int32_t>{0})) << "grants last until the next rebuild";
}

TEST(Volley, BallsLeaveInListOrderAThirdOfASecondApart) {
    GameHarness game;
    StartRun(game);
    SetBalls(1, 1, 1, 1, 1);
    const Sprite* looks[] = {Volley().sp_normal, Volley().sp_bomb, Volley().sp_lzHo, Volley().sp_lzVertical,
                             Volley().sp_lzAll};
    SpriteRenderer& waiting = *Volley().spr_shootingBall;
    const char* counts[] = {"x4", "x3", "x2", "x1", "x0"};
    Aim(game, {0.0f, 300.0f});
    // Ball 0 leaves during Aim, the others 0.3 s apart, checked as 0.25 s (not yet) plus 0.05 s
    // (now). At i = 1 two balls are out, the label reads x3 and the display shows looks[2], the
    // horizontal kind.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Volley().list_go_ball.size(), static_cast<size_t>(i + 1)) << "ball " << i;
        EXPECT_EQ(Label(), counts[i]);
        if (i < 4) {
            EXPECT_EQ(waiting.sprite, looks[i + 1]) << "the display shows the next ball";
            EXPECT_TRUE(waiting.gameObject().activeSelf());
            EXPECT_FALSE(Volley().IsInvoking(BB_METHOD_OF(BallShootingManager, RetrunONInvoke)));
            game.RunSeconds(0.25);
            EXPECT_EQ(Volley().list_go_ball.size(), static_cast<size_t>(i + 1)) << "not before 0.3 s";
            game.RunSeconds(0.05);
        }
    }
    EXPECT_FALSE(waiting.gameObject().activeSelf());
    EXPECT_TRUE(Volley().IsInvoking(BB_METHOD_OF(BallShootingManager, RetrunONInvoke)));
    EXPECT_NE(Volley().list_go_ball[1]->GetComponent<BallBomb>(), nullptr);
}

// There is no SetBalls here: the run's own starting list holds one ball, so the shot in Aim is
// both the first and the last, and the return offer is pending at once.
TEST(Volley, AOneBallVolleyIsAllOutAtOnce) {
    GameHarness game;
    StartRun(game);
    Aim(game, {0.0f, 300.0f});
    EXPECT_EQ(Volley().list_go_ball.size(), 1u);
    EXPECT_FALSE(Volley().spr_shootingBall->gameObject().activeSelf());
    EXPECT_TRUE(Volley().IsInvoking(BB_METHOD_OF(BallShootingManager, RetrunONInvoke)));
    EXPECT_EQ(Label(), "x0");
}

TEST(Volley, TheLaunchPointGoesToTheLandingXOnTheLaunchLine) {
    GameHarness game;
    StartRun(game);
    // A start point off in both x and y shows that both are set: x goes from -1 to 1.2, and y from
    // -2 to the launch line's -3.8, not the landing's -4.3.
    Volley().tr_ballStartPos->SetPosition(Vec3{-1.0f, -2.0f, 0.0f});
    Volley().i_arrivedBall = 1;
    Volley().IsFirstBallArrived = false;
    Volley().BallArrived({1.2f, -4.3f});
    EXPECT_TRUE(Volley().IsFirstBallArrived);
    EXPECT_TRUE(Volley().tr_goalImg->gameObject().activeSelf());
    EXPECT_EQ(Volley().tr_goalImg->position(), (Vec3{1.2f, -3.8f, 0.0f}));
    Volley().ArrivedBallCount();
    game.RunSeconds(0.35);
    EXPECT_EQ(Volley().tr_ballStartPos->position(), (Vec3{1.2f, -3.8f, 0.0f}));
    EXPECT_FALSE(Volley().tr_goalImg->gameObject().activeSelf());
}

TEST(Volley, AQuickVolleyNeverOffersTheReturnButton) {
    GameHarness game;
    StartRun(game);
    SetBalls(3);
    Aim(game, {0.0f, 300.0f});
    bool everOn = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            everOn = everOn || ReturnButtonOn();
            return TouchPanelOn();
        },
        20.0));
    EXPECT_FALSE(everOn);
    // 12 s runs past the 10 s after which the button would be offered, so an offer left pending
    // would show here and in the log.
    game.RunSeconds(12.0);
    EXPECT_FALSE(ReturnButtonOn()) << "the offer was cancelled with the volley's end";
    EXPECT_EQ(game.log().Count("on"), 0u);
}

TEST(Volley, TheRecallBringsBackEveryBallAndStartsTheNextTurn) {
    GameHarness game;
    StartRun(game);
    SetBalls(4);
    const int32_t rows = InGameManager::Instance->i_count;
    ASSERT_TRUE(FireAndHold(game, 4));

    // 9.0 s and then 1.1 s more bracket the 10 s wait: off at 9, on at 10.1.
    game.RunSeconds(9.0);
    EXPECT_FALSE(ReturnButtonOn());
    game.RunSeconds(1.1);
    ASSERT_TRUE(ReturnButtonOn()) << "offered 10 s after the last ball left";
    EXPECT_EQ(game.log().Count("on"), 1u);
    EXPECT_EQ(ActiveBalls(), 4);

    // One ball lands just before the press: it is already counted and must not count twice.
    GameObject* lander = Volley().list_go_ball[0];
    lander->GetComponent<Rigidbody2D>()->SetVelocity({0.0f, -14.0f});
    ASSERT_TRUE(game.RunUntil([&] { return lander->GetComponent<PooledBall>()->isReturning(); }, 1.0));
    const float landedX = Volley().v_BallArrivePos.x;

    game.Click("btn_return");
    EXPECT_FALSE(ReturnButtonOn()) << "the button locks itself";
    // The landing took the count from 4 to 3 and the recall takes the remaining 3; counting the
    // lander again would give -1.
    EXPECT_EQ(Volley().i_arrivedBall, 0);
    EXPECT_EQ(Volley().BallsInFlight(), 0);
    ASSERT_TRUE(FinishTurn(game, 2.0));
    EXPECT_EQ(ActiveBalls(), 0);
    EXPECT_EQ(InGameManager::Instance->i_count, rows + 1);
    EXPECT_EQ(Volley().tr_ballStartPos->position(), (Vec3{landedX, -3.8f, 0.0f}));
}

TEST(Volley, ARecallWithNoLandingYetPutsTheLaunchPointUnderTheFirstBall) {
    GameHarness game;
    StartRun(game);
    SetBalls(2);
    ASSERT_TRUE(FireAndHold(game, 2));
    game.RunSeconds(10.5);
    GameObject* first = Volley().list_go_ball[0];
    game.Click("btn_return");
    // The click's frame moved the ball once more before the recall.
    const float x = first->transform().position().x;
    ASSERT_TRUE(FinishTurn(game, 2.0));
    EXPECT_EQ(Volley().tr_ballStartPos->position(), (Vec3{x, -3.8f, 0.0f}));
    EXPECT_EQ(ActiveBalls(), 0);
}

} // namespace
} // namespace bb::test
