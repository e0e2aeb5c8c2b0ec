// Fast forward during a volley, through the real scene: 2x then 4x, the same volley as at 1x, and
// never a fast frame once the volley is over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "field/FieldProbe.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scene/GameScene.h"
#include "scene/StateDump.h"
#include "shooting/BallShootingManager.h"
#include "shooting/FastForward.h"
#include "shooting/ShootingProbe.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

GameObject& FastButton() {
    return FastForward::Instance->btn_fastForward->gameObject();
}

float Scale(GameHarness& game) {
    return game.engine().time().timeScale;
}

struct VolleyEnd {
    nlohmann::ordered_json state; ///< at the first frame the player may aim again
    int shownFrames = 0;
};

/// One volley of every kind over the opening rows, with the button pressed `presses` times just
/// after it leaves.
VolleyEnd PlayVolley(int presses) {
    GameHarness game(5);
    StartRun(game);
    SetBalls(16, 4, 3, 3, 3);
    Aim(game, {90.0f, 300.0f});
    for (int i = 0; i < presses; ++i)
        game.Click("btn_fastForward");
    VolleyEnd out;
    EXPECT_TRUE(game.RunUntil(
        [&] {
            ++out.shownFrames;
            return TouchPanelOn();
        },
        60.0));
    out.state = DumpState(game.engine());
    // Pressing the button plays its click (a missing clip in these runs, so a log line too); the
    // rest of the game must not know how fast it ran.
    out.state.erase("sounds");
    auto& log = out.state["log"];
    for (auto it = log.begin(); it != log.end();)
        it = *it == "Sound Manager can not find : btn" ? log.erase(it) : it + 1;
    return out;
}

TEST(FastForward, AVolleyAtTwoOrFourTimesLandsAndLeavesTheFieldExactlyAsAtNormalSpeed) {
    const VolleyEnd normal = PlayVolley(0);
    ASSERT_GT(normal.state["BallShootingManager"]["list_i_ballIndex"].size(), 20u);
    ASSERT_FALSE(normal.state["BoxSpawnManager"]["boxes"].empty());
    for (int presses : {1, 2}) {
        SCOPED_TRACE(presses == 1 ? "2x" : "4x");
        const VolleyEnd fast = PlayVolley(presses);
        // Same landing point, same boxes and points, same score, same game time and frame count.
        EXPECT_EQ(fast.state.dump(), normal.state.dump());
        EXPECT_LT(fast.shownFrames, normal.shownFrames * (presses == 1 ? 0.6 : 0.35))
            << "the volley ran faster in real time";
    }
}

TEST(FastForward, EachPressStepsTheSpeedAndTheLastBallBackEndsIt) {
    GameHarness game;
    StartRun(game);
    EXPECT_FALSE(FastButton().activeInHierarchy()) << "no button before a volley";
    SetBalls(30);
    Aim(game, {0.0f, 300.0f});
    ASSERT_TRUE(FastButton().activeInHierarchy());
    Text& label = *FastForward::Instance->tmp_speed;
    EXPECT_EQ(label.text(), "1x");

    struct Step {
        float scale;
        const char* shown;
    };
    for (Step s : {Step{2, "2x"}, Step{4, "4x"}, Step{1, "1x"}, Step{2, "2x"}}) {
        SCOPED_TRACE(s.shown);
        game.Click("btn_fastForward");
        EXPECT_EQ(Scale(game), s.scale);
        EXPECT_EQ(label.text(), s.shown);
        const uint64_t before = game.engine().time().frameCount;
        game.RunFrames(1);
        EXPECT_EQ(game.engine().time().frameCount - before, static_cast<uint64_t>(s.scale))
            << "game frames in one shown frame";
    }

    ASSERT_TRUE(FinishTurn(game));
    EXPECT_EQ(Scale(game), 1.0f);
    EXPECT_FALSE(FastButton().activeInHierarchy());
    EXPECT_EQ(label.text(), "1x");

    // The next volley starts at normal speed.
    Aim(game, {0.0f, 300.0f});
    EXPECT_TRUE(FastButton().activeInHierarchy());
    EXPECT_EQ(Scale(game), 1.0f);
    EXPECT_EQ(label.text(), "1x");
}

TEST(FastForward, ARecallOrAReloadLeavesTheGameAtNormalSpeed) {
    GameHarness game;
    StartRun(game);
    SetBalls(5);
    ASSERT_TRUE(FireAndHold(game, 5));
    game.Click("btn_fastForward");
    game.Click("btn_fastForward");
    ASSERT_EQ(Scale(game), 4.0f);
    // The recall opens 10 s of game time after the last ball left: a quarter of that at 4x.
    bb::Button* recall = InGameUIManager::Instance->btn_return;
    ASSERT_TRUE(game.RunUntil([&] { return recall->interactable; }, 3.0));
    game.Click("btn_return");
    ASSERT_TRUE(FinishTurn(game));
    EXPECT_EQ(Scale(game), 1.0f);
    EXPECT_FALSE(FastButton().activeInHierarchy());

    // The restart button reloads the scene; the clock outlives it, the speed must not.
    ASSERT_TRUE(FireAndHold(game, 5));
    game.Click("btn_fastForward");
    ASSERT_EQ(Scale(game), 2.0f);
    game.engine().LoadScene(kGameSceneName);
    game.RunSeconds(1.0);
    EXPECT_EQ(Scale(game), 1.0f);
    EXPECT_EQ(game.engine().time().framesPerShow, 1);
    EXPECT_FALSE(FastButton().activeInHierarchy());
}

TEST(FastForward, ScriptedLikeAnyButtonAndShownInTheDump) {
    TempDir scratch;
    const std::string turn = "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\n"
                             "press 540 1000\ndrag 540 1300\nrelease 540 1300\n";
    ShellResult run = RunHeadlessScript(turn + "dump\nclick btn_fastForward\ndump\nclick btn_fastForward\n"
                                               "dump\nwaitfor touch 10\ndump\n",
                                        scratch.path());
    ASSERT_EQ(run.code, 0) << run.out;
    const auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 4u);
    const float scales[] = {1.0f, 2.0f, 4.0f, 1.0f};
    for (size_t i = 0; i < dumps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dumps[i]["timeScale"].get<float>(), scales[i]);
        bool listed = false;
        for (const auto& b : dumps[i]["buttons"]) {
            if (b["name"] != "btn_fastForward") continue;
            listed = true;
            EXPECT_EQ(b["visible"], i < 3) << "shown while the volley is out";
        }
        EXPECT_TRUE(listed);
    }

    // Between volleys there is nothing to press: the script says so and stops.
    TempDir other;
    ShellResult early = RunHeadlessScript(
        "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\nclick btn_fastForward\n", other.path());
    EXPECT_EQ(early.code, 2);
    EXPECT_NE(early.out.find("\"btn_fastForward\" is not visible"), std::string::npos) << early.out;
}

} // namespace
} // namespace bb::test
