// Turns played by script through the real executable, as a bug report would replay them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/Shell.h"

namespace bb::test {
namespace {

const char* kTurn = "waitfor touch 10\npress 540 1000\ndrag 540 1150\ndrag 540 1300\nrelease 540 1300\n";

TEST(ShootingCli, ScriptedTurnsEachCountEveryBallBackAndBringARow) {
    std::string script = "wait 0.3\nclick btn_playFirst\n";
    for (int turn = 0; turn < 4; ++turn)
        script += std::string(kTurn) + "waitfor touch 10\ndump\n";
    // A sideways drag cancels and leaves the turn to the player.
    script += "press 540 1000\ndrag 900 1000\nrelease 900 1000\ndump\n";
    const ScriptRun run = PlayScript(script);
    ASSERT_EQ(run.code, 0) << run.out;
    const auto& dumps = run.dumps;
    ASSERT_EQ(dumps.size(), 5u);

    int score = 1; // the three opening rows score once
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("turn " + std::to_string(i));
        const auto& s = dumps[i];
        const auto& v = s["BallShootingManager"];
        EXPECT_EQ(v["i_arrivedBall"], 0);
        EXPECT_EQ(v["ballsInFlight"], 0);
        EXPECT_EQ(v["IsFirstBallArrived"], true);
        EXPECT_EQ(v["list_i_ballIndex"], nlohmann::json::array({0}));
        // Straight up and back down the middle column.
        EXPECT_EQ(v["launchPoint"][0].get<double>(), 0.0);
        EXPECT_EQ(v["launchPoint"][1].get<float>(), -3.8f);
        EXPECT_EQ(s["InGameUIManager"]["i_score"], score + 1 + static_cast<int>(i));
        EXPECT_EQ(s["GameManager"]["isTutorialFinish"], true);
        EXPECT_EQ(s["InGameManager"]["touchPanelActive"], true);
    }
    const auto& cancelled = dumps[4];
    int cancels = 0;
    for (const auto& line : cancelled["log"])
        cancels += line.get<std::string>().find("슈팅 취소") != std::string::npos ? 1 : 0;
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(cancelled["InGameManager"]["touchPanelActive"], true);
    EXPECT_EQ(cancelled["InGameUIManager"]["i_score"], dumps[3]["InGameUIManager"]["i_score"]);
}

} // namespace
} // namespace bb::test
