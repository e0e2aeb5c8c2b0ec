// The aim pad through the real scene: the arrow and markers while dragging, the two shot
// conditions, and what a release does.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "core/InGameManager.h"
#include "field/FieldProbe.h"
#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "shooting/BallShootingManager.h"
#include "shooting/ShootingProbe.h"
#include "shooting/TouchPad.h"
#include "shooting/TouchPanel.h"

namespace bb::test {
namespace {

// The line logged when a gesture ends without a shot. Tests count it to tell a cancel from a press
// that was ignored.
constexpr const char* kCancelLine = "슈팅 취소";

// Starts every test in a run that is ready to aim.
class Aiming : public ::testing::Test {
protected:
    void SetUp() override { StartRun(game); }
    // True as soon as the volley has a ball in its list. The list is filled during the release
    // itself, so no frame has to run before asking.
    bool Fired() const { return !BallShootingManager::Instance->list_go_ball.empty(); }
    GameHarness game;
};

TEST_F(Aiming, StraightDownBy300PointsTheArrowUpAndFiresStraightUp) {
    game.Press(kPressAt.x, kPressAt.y);
    game.Drag(kPressAt.x, kPressAt.y + 300.0f);
    SpriteRenderer& arrow = Arrow();
    EXPECT_NEAR(arrow.transform().localRotation(), 0.0f, 1e-4f);
    // The drag range is 600, so 300 is strength 0.5 and half of the 12 units a full drag gives.
    EXPECT_FLOAT_EQ(arrow.size.y, 6.0f);
    EXPECT_FLOAT_EQ(arrow.size.x, 0.6f);
    EXPECT_FLOAT_EQ(arrow.color.a, 1.0f);
    EXPECT_FALSE(NoShootMarker().activeSelf());
    // Pad-local y is up: the finger went down, so the marker sits below the origin.
    EXPECT_NEAR(MarkerPadLocal().y, -300.0f, 1e-3f);
    // This vector follows the finger, down here, while the shot's direction below is its opposite,
    // up.
    EXPECT_FLOAT_EQ(Pad().CONTROLNORMALVECTOR().y, -1.0f);
    EXPECT_FLOAT_EQ(Pad().CONTROLSTRENGTH(), 0.5f);

    game.Release(kPressAt.x, kPressAt.y + 300.0f);
    BallShootingManager& volley = *BallShootingManager::Instance;
    ASSERT_TRUE(Fired());
    EXPECT_FLOAT_EQ(volley.moveDir.x, 0.0f);
    EXPECT_FLOAT_EQ(volley.moveDir.y, 1.0f);
    EXPECT_FALSE(TouchPanelOn()) << "a shot switches aiming off until the next row";
    EXPECT_EQ(Pad().CONTROLNORMALVECTOR(), Vec2{}) << "outputs are cleared after a shot";
    // -99 stands for no pointer holding the pad.
    EXPECT_EQ(Pad().pointerId, -99);
    EXPECT_EQ(game.log().Count(kCancelLine), 0u);

    // A few frames, so that the first ball has left the launch height.
    game.RunFrames(3);
    GameObject* ball = volley.list_go_ball.front();
    EXPECT_FLOAT_EQ(ball->transform().position().x, 0.0f) << "straight up stays on its column";
    EXPECT_GT(ball->transform().position().y, BallShootingManager::kLaunchY);
}

struct CancelCase {
    const char* what;
    Vec2 offset;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CancelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.what;
}

class Cancelling : public Aiming, public ::testing::WithParamInterface<CancelCase> {};

// Offsets are in screen directions, with positive y pointing down, so a shot upwards needs a
// positive y.
TEST_P(Cancelling, ReleaseCancelsLogsAndLeavesAimingOn) {
    const Vec2 off = GetParam().offset;
    game.Press(kPressAt.x, kPressAt.y);
    game.Drag(kPressAt.x + off.x, kPressAt.y + off.y);
    EXPECT_TRUE(NoShootMarker().activeSelf()) << "the marker tells the release would not fire";
    EXPECT_FLOAT_EQ(Arrow().color.a, 0.3f);
    // The arrow has a least length. A drag of 100 would come to 2 units at 12 per 600, yet at
    // least 3.3 are shown.
    EXPECT_GE(Arrow().size.y, 3.3f);

    game.Release(kPressAt.x + off.x, kPressAt.y + off.y);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(game.log().Count(kCancelLine), 1u);
    EXPECT_TRUE(TouchPanelOn());
    EXPECT_EQ(Pad().pointerId, -99);
    EXPECT_FALSE(Pad().gameObject().activeSelf()) << "the pad hides between gestures";
    EXPECT_FLOAT_EQ(Arrow().size.y, 0.0f) << "re-armed at length 0";
    EXPECT_FALSE(NoShootMarker().activeSelf());
}

// Each case breaks a shot condition. 100 and 149 are too short, as 150 is the shortest that fires.
// For {400, 78} the length is about 407.5 and 78 / 407.5 is 0.19, below 0.22. The names at the end
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Aim, Cancelling,
    ::testing::Values(CancelCase{"Sideways", {400.0f, 0.0f}}, CancelCase{"Upward", {0.0f, -400.0f}},
                      CancelCase{"Short", {0.0f, 100.0f}}, CancelCase{"JustShort", {0.0f, 149.0f}},
                      // 11 degrees below the horizontal: under the 0.22 limit on y.
                      CancelCase{"TooFlat", {400.0f, 78.0f}}, CancelCase{"TooFlatLeft", {-400.0f, 78.0f}}),
    [](const auto& p) { return std::string(p.param.what); });

// The other side of the limits in Cancelling: 150 straight down is just long enough, and for {400,
// 92} the length is about 410.4, so y is 0.224, just over 0.22.
TEST(AimLimits, ShallowestAndShortestShotsStillFire) {
    struct {
        Vec2 offset;
    } cases[] = {{{0.0f, 150.0f}}, {{400.0f, 92.0f}}, {{-400.0f, 92.0f}}};
    for (const auto& c : cases) {
        // A new game for each offset, because a shot switches aiming off until the next row.
        GameHarness g;
        StartRun(g);
        Aim(g, c.offset);
        EXPECT_FALSE(BallShootingManager::Instance->list_go_ball.empty())
            << "offset " << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(g.log().Count(kCancelLine), 0u);
    }
}

TEST_F(Aiming, ALongDragIsHeldAtTheRange) {
    game.Press(kPressAt.x, kPressAt.y);
    game.Drag(kPressAt.x, kPressAt.y + 1000.0f);
    EXPECT_NEAR(MarkerPadLocal().y, -600.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Pad().CONTROLSTRENGTH(), 1.0f);
    EXPECT_FLOAT_EQ(Arrow().size.y, 12.0f);
    // Along a diagonal too: the marker stays on the line of the drag.
    game.Drag(kPressAt.x + 800.0f, kPressAt.y + 800.0f);
    // The drag is about 1131 long and is cut to 600, which puts the marker near (424, -424). Both
    // parts shrink by the same factor, so the direction is kept.
    Vec2 m = MarkerPadLocal();
    EXPECT_NEAR(m.Length(), 600.0f, 1e-2f);
    EXPECT_NEAR(m.x, -m.y, 1e-3f);
    // The finger went down and right, so the arrow leans up and left, which is the positive sense
    // of rotation.
    EXPECT_NEAR(Arrow().transform().localRotation(), 45.0f, 1e-3f);
}

TEST_F(Aiming, ASecondPointerChangesNothing) {
    game.Press(kPressAt.x, kPressAt.y, 0);
    game.Drag(kPressAt.x, kPressAt.y + 300.0f, 0);
    const Vec2 marker = MarkerPadLocal();
    const float rotation = Arrow().transform().localRotation();

    // A full gesture by pointer 1 while pointer 0 holds the pad. Its release must neither fire nor
    // cancel, and the marker is compared exactly because nothing should have recomputed it.
    game.Press(200.0f, 600.0f, 1);
    game.Drag(900.0f, 500.0f, 1);
    game.Release(900.0f, 500.0f, 1);
    EXPECT_EQ(Pad().pointerId, 0);
    EXPECT_EQ(MarkerPadLocal(), marker);
    EXPECT_EQ(Arrow().transform().localRotation(), rotation);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(game.log().Count(kCancelLine), 0u);
    EXPECT_TRUE(Pad().gameObject().activeSelf());

    // The first finger still owns the aim, and its release fires straight up as if the other had
    // never touched.
    game.Release(kPressAt.x, kPressAt.y + 300.0f, 0);
    EXPECT_TRUE(Fired());
    EXPECT_FLOAT_EQ(BallShootingManager::Instance->moveDir.y, 1.0f);
}

TEST_F(Aiming, AfterACancelTheNextPressIsANewGestureWithItsOwnOrigin) {
    // A sideways drag, which cancels and leaves the pad free for the next press.
    Aim(game, {300.0f, 0.0f}, {300.0f, 900.0f});
    ASSERT_EQ(game.log().Count(kCancelLine), 1u);
    // Down and to the right of the new press: the shot goes up and to the left.
    Aim(game, {200.0f, 200.0f}, {700.0f, 1200.0f});
    ASSERT_TRUE(Fired());
    const Vec2 dir = BallShootingManager::Instance->moveDir;
    // Measured from the new press, {200, 200} gives equal parts of about 0.707. From the old press
    // at (300, 900) the offset would be {600, 500} and the shot about (-0.77, 0.64).
    EXPECT_NEAR(dir.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(dir.y, std::sqrt(0.5f), 1e-5f);
}

TEST_F(Aiming, PressAndReleaseWithoutADragFiresFromTheReleaseOffset) {
    game.Press(kPressAt.x, kPressAt.y);
    // No drag event came, so the release has to work out the aim from its own position: length
    // about 316.2 and direction about (-0.316, 0.949).
    game.Release(kPressAt.x + 100.0f, kPressAt.y + 300.0f);
    ASSERT_TRUE(Fired());
    const Vec2 dir = BallShootingManager::Instance->moveDir;
    const float len = std::sqrt(100.0f * 100.0f + 300.0f * 300.0f);
    EXPECT_NEAR(dir.x, -100.0f / len, 1e-5f);
    EXPECT_NEAR(dir.y, 300.0f / len, 1e-5f);
}

TEST_F(Aiming, AReleaseOnThePressPointWithoutADragCancels) {
    // No direction at all: the balls would get no push and hang until the recall.
    game.Press(kPressAt.x, kPressAt.y);
    game.Release(kPressAt.x, kPressAt.y);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(game.log().Count(kCancelLine), 1u);
    EXPECT_TRUE(TouchPanelOn());
    Aim(game, {0.0f, 300.0f});
    EXPECT_TRUE(Fired()) << "and the player can aim again at once";
}

TEST_F(Aiming, ACancelledTouchNeverFiresAndTheNextGestureAimsAfresh) {
    // A valid aim the system takes away (an edge gesture): the player never let go.
    game.Press(kPressAt.x, kPressAt.y);
    game.Drag(kPressAt.x, kPressAt.y + 300.0f);
    ASSERT_FALSE(NoShootMarker().activeSelf()) << "the release would fire";
    // The same place where a release would have fired, so only the kind of event makes the
    // difference. It is logged like any other cancel.
    game.Cancel(kPressAt.x, kPressAt.y + 300.0f);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(game.log().Count(kCancelLine), 1u);
    EXPECT_TRUE(TouchPanelOn());
    EXPECT_EQ(Pad().pointerId, -99);
    EXPECT_FALSE(Pad().gameObject().activeSelf());
    Aim(game, {0.0f, 300.0f});
    EXPECT_TRUE(Fired()) << "the next touch aims and fires as ever";
}

TEST_F(Aiming, AfterAShotThePanelIgnoresPressesUntilTheNextRow) {
    Aim(game, {0.0f, 300.0f});
    ASSERT_TRUE(Fired());
    game.Press(kPressAt.x, kPressAt.y);
    // The pad stays hidden and takes no pointer, so the release below has no gesture to end.
    EXPECT_FALSE(Pad().gameObject().activeSelf());
    EXPECT_EQ(Pad().pointerId, -99);
    game.Release(kPressAt.x, kPressAt.y + 300.0f);
    // Plays the volley out until the next row has come, which switches the panel on again.
    ASSERT_TRUE(FinishTurn(game));
    ASSERT_TRUE(TouchPanelOn());
    Aim(game, {0.0f, 300.0f});
    // A shot switches the panel off, so this is the sign that the second one was taken.
    EXPECT_FALSE(TouchPanelOn()) << "the next turn takes a shot again";
}

TEST_F(Aiming, SwitchedOffMidGestureTheNextTurnStartsClean) {
    game.Press(kPressAt.x, kPressAt.y);
    game.Drag(kPressAt.x, kPressAt.y + 300.0f);
    // Turning the panel off has to end the gesture, because the release never arrives. If the pad
    // kept its pointer or its old origin, the aim below would be ignored or go astray.
    InGameManager::Instance->TouchPadONOFF(false);
    game.Release(kPressAt.x, kPressAt.y + 300.0f); // lost: the panel is off
    InGameManager::Instance->TouchPadONOFF(true);
    game.RunFrames(1);
    Aim(game, {0.0f, 300.0f});
    EXPECT_TRUE(Fired());
}

TEST_F(Aiming, TheArrowFadesOnceEveryBallHasLeft) {
    // Set before the shot, since the length of the volley decides when the fade begins.
    SetBalls(3);
    Aim(game, {0.0f, 300.0f});
    // Three balls leave over 0.6 s; the fade waits 0.9 s and lasts 1 s.
    game.RunSeconds(0.85);
    EXPECT_FLOAT_EQ(Arrow().color.a, 1.0f);
    // Now 1.4 s after the shot, halfway through a fade that runs from 0.9 s to 1.9 s. The last
    // step goes to 2.0 s, just past its end.
    game.RunSeconds(0.55);
    EXPECT_GT(Arrow().color.a, 0.0f);
    EXPECT_LT(Arrow().color.a, 1.0f);
    game.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Arrow().color.a, 0.0f);
}

} // namespace
} // namespace bb::test
