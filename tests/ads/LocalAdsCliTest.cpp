// The local ad service in the real executable, played by script: a revive ad that runs its
// countdown, pays out and closes, and the failure path when the service has no fill.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

// What one scripted run produced. The code stays -1 until the game has ended, and the analytics
// lines come from the file the game wrote, not from its printed output.
struct CliRun {
    int code = -1;
    std::vector<nlohmann::json> dumps;
    std::vector<std::string> analyticsLines;
    std::string output;
};

CliRun Play(const std::string& script, const std::string& settings) {
    TempDir scratch;
    // The unnamed stream is closed at the end of this statement, so the settings are on disk
    // before the game starts. With empty settings no file is written.
    if (!settings.empty()) std::ofstream(scratch.File("settings.json")) << settings;
    CliRun run;
    ShellResult shell = RunHeadlessScript(script, scratch.path());
    run.code = shell.code;
    run.output = shell.out;
    run.dumps = JsonLines(run.output);
    std::ifstream analytics(scratch.File("analytics.jsonl"));
    for (std::string line; std::getline(analytics, line);)
        run.analyticsLines.push_back(line);
    return run;
}

// Looks a button up by name in a dump. An unknown name records a failure and yields an empty
// object; reading a flag from that with get<bool>() throws, which ends the test.
nlohmann::json Button(const nlohmann::json& state, const std::string& name) {
    for (const auto& b : state["buttons"]) {
        if (b["name"] == name) return b;
    }
    ADD_FAILURE() << "no button " << name;
    return nlohmann::json::object();
}

using Events = std::vector<std::string>;

TEST(LocalAdsCli, AReviveAdCountsDownPaysOutAndClosesOnlyAfterTheCountdown) {
    std::string script = ScriptToGameOver();
    script += "click btn_gameOverOnemoreAd\nwait 1\ndump\n";
    // Too early: the close button does not work yet.
    script += "click btn_adClose\ndump\n";
    // One second has passed already, so this makes 5.5 s against a countdown of 5: the ad has paid
    // but is still open.
    script += "wait 4.5\ndump\n";
    script += "click btn_adClose\nwait 0.5\ndump\n";
    CliRun run = Play(script, R"({"localAdCountdownSeconds": 5})");
    ASSERT_EQ(run.code, 0) << run.output;
    // A fatal check, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(run.dumps.size(), 4u);

    const auto& shown = run.dumps[0];
    EXPECT_TRUE(shown["adScreen"]["showing"].get<bool>());
    EXPECT_TRUE(shown["adScreen"]["bannerVisible"].get<bool>());
    EXPECT_TRUE(Button(shown, "btn_adClose")["visible"].get<bool>());
    EXPECT_FALSE(Button(shown, "btn_adClose")["interactable"].get<bool>());
    EXPECT_EQ(shown["analytics"], (Events{"Reward_Try_OneMore"}));
    EXPECT_TRUE(shown["InGameUIManager"]["isGameOver"].get<bool>());

    EXPECT_TRUE(run.dumps[1]["adScreen"]["showing"].get<bool>()) << "closed before the countdown ran out";

    const auto& paid = run.dumps[2];
    EXPECT_TRUE(paid["adScreen"]["showing"].get<bool>());
    EXPECT_TRUE(Button(paid, "btn_adClose")["interactable"].get<bool>());
    // The payout belongs to the end of the countdown, not to the close: both events are logged and
    // the game over is lifted while the ad still shows.
    EXPECT_EQ(paid["analytics"], (Events{"Reward_Try_OneMore", "Reward_Success_OneMore"}));
    EXPECT_FALSE(paid["InGameUIManager"]["isGameOver"].get<bool>()) << "the revive was not granted";

    const auto& closed = run.dumps[3];
    EXPECT_FALSE(closed["adScreen"]["showing"].get<bool>());
    EXPECT_FALSE(Button(closed, "btn_adClose")["visible"].get<bool>());

    // The file must hold the same two events in the same order, so closing the ad logs nothing
    // more.
    ASSERT_EQ(run.analyticsLines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(run.analyticsLines[0])["event"], "Reward_Try_OneMore");
    EXPECT_EQ(nlohmann::json::parse(run.analyticsLines[1])["event"], "Reward_Success_OneMore");
}

TEST(LocalAdsCli, TheAdsCountdownStandsStillWhileTheGameIsInTheBackground) {
    std::string script = ScriptToGameOver();
    script += "click btn_gameOverOnemoreAd\nwait 1\nbackground\ndump\nwait 10\nforeground\ndump\n";
    // Only time in play counts: 1 s before the background and 3.5 s after the resume make 4.5 of
    // the 5 s, so the ad still shows. The next second brings it to 5.5 and the close button works.
    script += "click btn_resume\nwait 3.5\ndump\nwait 1\nclick btn_adClose\nwait 0.5\ndump\n";
    CliRun run = Play(script, R"({"localAdCountdownSeconds": 5})");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 4u);
    const auto& hidden = run.dumps[0];
    EXPECT_TRUE(hidden["paused"].get<bool>());
    EXPECT_TRUE(hidden["adScreen"]["showing"].get<bool>());
    // The whole adScreen object is compared, seconds left included, so even one tick in the
    // background would show up.
    EXPECT_EQ(run.dumps[1]["adScreen"], hidden["adScreen"]) << "ten seconds away changed nothing";
    EXPECT_TRUE(run.dumps[1]["paused"].get<bool>()) << "back in front, still behind the pause screen";
    EXPECT_FALSE(run.dumps[2]["paused"].get<bool>());
    EXPECT_TRUE(run.dumps[2]["adScreen"]["showing"].get<bool>()) << "the countdown goes on from where it was";
    EXPECT_GT(run.dumps[2]["adScreen"]["secondsLeft"].get<float>(), 0.0f);
    EXPECT_FALSE(run.dumps[3]["adScreen"]["showing"].get<bool>());
    EXPECT_FALSE(run.dumps[3]["InGameUIManager"]["isGameOver"].get<bool>()) << "the revive paid once";
}

TEST(LocalAdsCli, WithoutFillTheAdFailurePopupOpensAndNothingIsShown) {
    std::string script = ScriptToGameOver();
    script += "click btn_gameOverOnemoreAd\nwait 0.5\ndump\n";
    CliRun run = Play(script, R"({"localAdFill": false})");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 1u);
    const auto& state = run.dumps[0];
    EXPECT_FALSE(state["adScreen"]["showing"].get<bool>());
    EXPECT_FALSE(state["adScreen"]["bannerVisible"].get<bool>()) << "no fill means no banner either";
    // The attempt is logged even though no ad comes, then the failure; the game over stays because
    // nothing was paid.
    EXPECT_EQ(state["analytics"], (Events{"Reward_Try_OneMore", "RewardAdsCall_NOT_LOADED"}));
    EXPECT_TRUE(Button(state, "btn_adFailClose")["visible"].get<bool>());
    EXPECT_TRUE(state["InGameUIManager"]["isGameOver"].get<bool>());
}

TEST(LocalAdsCli, AMalformedSettingsFileGivesOneLineAndTheDefaultsAndNeverTheKey) {
    // The marker sits at the front of the key, so the search below also finds a key printed only
    // in part from its start.
    const std::string key = "SECRETkey" + std::string(77, 'x');
    // A valid key next to a broken value, then a file that is not JSON at all.
    CliRun bad = Play("wait 0.2\ndump\n", R"({"adSdkKey": ")" + key + R"(", "rewardedAdUnitId": 5})");
    ASSERT_EQ(bad.code, 0) << bad.output;
    EXPECT_NE(bad.output.find("settings.json: rewardedAdUnitId is not 16 lowercase hexadecimal characters"),
              std::string::npos)
        << bad.output;
    // The text breaks off after a comma, so it cannot be parsed, yet it already holds the key: an
    // error that quoted the input would reveal it.
    CliRun broken = Play("wait 0.2\ndump\n", "{\"adSdkKey\": \"" + key + "\",");
    ASSERT_EQ(broken.code, 0) << broken.output;
    EXPECT_NE(broken.output.find("settings.json is not a JSON object; using the default settings"),
              std::string::npos);
    for (const CliRun* r : {&bad, &broken})
        EXPECT_EQ(r->output.find("SECRETkey"), std::string::npos) << "the key reached the output";
}

} // namespace
} // namespace bb::test
