// A run played by script through the real executable to its game over, declined, paid out and
// started again, as a bug report would replay it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Shell.h"

namespace bb::test {
namespace {

bool ButtonVisible(const nlohmann::json& state, const std::string& name) {
    for (const auto& b : state["buttons"]) {
        if (b["name"] == name) return b["visible"].get<bool>();
    }
    ADD_FAILURE() << "no button " << name;
    return false;
}

size_t Count(const nlohmann::json& sounds, const std::string& name) {
    size_t n = 0;
    for (const auto& s : sounds)
        n += s == name ? 1 : 0;
    return n;
}

/// The first game over, dumped with its popup up.
std::string PlayToGameOver() {
    return ScriptToGameOver() + "dump\n";
}

float LowestBox(const nlohmann::json& state) {
    float lowest = 100.0f;
    for (const auto& b : state["BoxSpawnManager"]["boxes"])
        lowest = std::min(lowest, b["y"].get<float>());
    return lowest;
}

TEST(GameOverCli, StraightShotsReachTheDeadLineAndTheRunEndsThroughTheEndingScreen) {
    std::string script = PlayToGameOver();
    script += "click btn_noThanks\nwait 1\ndump\n";
    script += "click btn_getCoin\nwait 1\ndump\n";
    // The interstitial that follows the plain reward has to be closed once its countdown is over.
    script += "wait 5\nclick btn_adClose\nwait 0.5\n";
    script += "click btn_playFirst\nwaitfor touch 10\ndump\n";
    const ScriptRun run = PlayScript(script);
    ASSERT_EQ(run.code, 0) << run.out;
    const auto& dumps = run.dumps;
    ASSERT_EQ(dumps.size(), 4u);

    const auto& over = dumps[0];
    EXPECT_TRUE(over["InGameUIManager"]["isGameOver"].get<bool>());
    EXPECT_FALSE(over["InGameUIManager"]["isFirstGameOver"].get<bool>());
    EXPECT_FALSE(over["InGameManager"]["touchPanelActive"].get<bool>());
    EXPECT_TRUE(ButtonVisible(over, "btn_gameOverOnemoreAd"));
    EXPECT_TRUE(ButtonVisible(over, "btn_noThanks"));
    EXPECT_EQ(Count(over["sounds"], "Dead"), 1u);
    const int score = over["InGameUIManager"]["i_score"];
    ASSERT_GT(score, 0);

    const auto& ending = dumps[1];
    EXPECT_TRUE(ending["BoxSpawnManager"]["boxes"].empty());
    EXPECT_FALSE(ButtonVisible(ending, "btn_noThanks"));
    EXPECT_TRUE(ButtonVisible(ending, "btn_getCoin"));
    EXPECT_TRUE(ButtonVisible(ending, "btn_getCoinAd"));
    EXPECT_EQ(ending["EndingUIManager"]["i_score"], score);
    EXPECT_EQ(ending["EndingUIManager"]["isBestScore"], true);
    EXPECT_EQ(ending["EndingUIManager"]["iMultipleValue"], 5) << "a short first run against the target 100";
    EXPECT_EQ(ending["GameManager"]["i_bestScore"], score);
    EXPECT_EQ(Count(ending["sounds"], "Ending"), 1u);

    const auto& home = dumps[2];
    EXPECT_EQ(home["GameManager"]["i_coin"], 1 + score);
    EXPECT_TRUE(ButtonVisible(home, "btn_playFirst"));
    EXPECT_FALSE(ButtonVisible(home, "btn_getCoin"));
    EXPECT_EQ(Count(home["sounds"], "coincollect"), 1u);
    EXPECT_EQ(home["BallUpgradeButton"][0]["i_upPrice"], 50);
    EXPECT_TRUE(home["adScreen"]["showing"].get<bool>()) << "the interstitial came half a second after";

    const auto& next = dumps[3];
    EXPECT_FALSE(next["InGameUIManager"]["isGameOver"].get<bool>());
    EXPECT_TRUE(next["InGameUIManager"]["isFirstGameOver"].get<bool>());
    EXPECT_EQ(next["InGameUIManager"]["i_score"], 1);
    EXPECT_EQ(next["GameManager"]["i_coin"], 1 + score);
}

TEST(GameOverCli, TheOneMoreAdWatchedToItsEndRevivesTheRun) {
    // The local ad service has a rewarded ad loaded by then; it pays out when closed after its countdown.
    const std::string script = PlayToGameOver() +
                               "click btn_gameOverOnemoreAd\nwait 5\nclick btn_adClose\nwait 1\ndump\n" +
                               "waitfor touch 10\npress 540 1000\ndrag 540 1150\ndrag 540 1300\nrelease 540 "
                               "1300\nwait 6\ndump\nclick btn_ballSelect0\nwaitfor touch 10\ndump\n";
    const ScriptRun run = PlayScript(script);
    ASSERT_EQ(run.code, 0) << run.out;
    const auto& dumps = run.dumps;
    ASSERT_EQ(dumps.size(), 4u);
    const auto& over = dumps[0];
    const auto& revived = dumps[1];
    EXPECT_FALSE(revived["InGameUIManager"]["isGameOver"].get<bool>());
    EXPECT_FALSE(revived["InGameUIManager"]["isFirstGameOver"].get<bool>());
    EXPECT_TRUE(revived["InGameManager"]["touchPanelActive"].get<bool>());
    EXPECT_FALSE(ButtonVisible(revived, "btn_noThanks"));
    EXPECT_GE(LowestBox(revived), LowestBox(over) + 3 * 0.65f - 0.01f) << "the three lowest lines went";
    EXPECT_EQ(revived["InGameUIManager"]["i_score"], over["InGameUIManager"]["i_score"]);
    // With this seed the revive's removal breaks a special box: the next row opens the reward
    // selection, which holds the aim until an offer is taken.
    const auto& reward = dumps[2];
    EXPECT_TRUE(reward["BallSelectPopupManaber"]["isOpened"].get<bool>());
    EXPECT_FALSE(reward["InGameManager"]["touchPanelActive"].get<bool>());
    EXPECT_EQ(dumps[3]["InGameUIManager"]["i_score"], over["InGameUIManager"]["i_score"].get<int>() + 1)
        << "the run goes on";
    EXPECT_TRUE(dumps[3]["InGameManager"]["touchPanelActive"].get<bool>());
}

} // namespace
} // namespace bb::test
