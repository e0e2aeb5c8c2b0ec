// The run in progress survives the end of a launch: one launch of the executable playing A then B
// against two launches in one data folder, A then B, at every moment a player may leave a run
// (KeptRunMoments.h). The second launch comes back behind the pause screen and B opens with its
// RESUME. Then an ad left showing, and kept runs damaged in several ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/KeptRunMoments.h"
#include "platform/DebugLog.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "shell/RunKeeper.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

constexpr uint64_t kSeed = kKeptRunSeed;

void PlantRewardPlayerIn(const std::string& dir) {
    DebugLog log;
    SqlitePreferenceStore store(dir + "/" + SqlitePreferenceStore::kFileName, log);
    PlantRewardPlayer(store);
}

nlohmann::json LastDump(const ShellResult& r) {
    std::vector<nlohmann::json> dumps = JsonLines(r.out);
    return dumps.empty() ? nlohmann::json() : dumps.back();
}

class KeptRunMoment : public ::testing::TestWithParam<Moment> {};

TEST_P(KeptRunMoment, TwoLaunchesInOneFolderEndAsOneLaunch) {
    const Moment& m = GetParam();
    TempDir one, two;
    if (m.rewardPlayer) {
        PlantRewardPlayerIn(one.path());
        PlantRewardPlayerIn(two.path());
    }
    ShellResult whole = RunHeadlessScript(WholeScript(m), one.path(), m.seed);
    ASSERT_EQ(whole.code, 0) << whole.out;

    ShellResult first = RunHeadlessScript(FirstLaunchScript(m), two.path(), m.seed);
    ASSERT_EQ(first.code, 0) << first.out;
    ShellResult second = RunHeadlessScript(SecondLaunchScript(m), two.path(), SecondLaunchSeed(m));
    ASSERT_EQ(second.code, 0) << second.out;
    const nlohmann::json left = LastDump(first);
    EXPECT_TRUE(m.isTheMoment(left)) << left.dump();
    ASSERT_FALSE(LastDump(second).is_null()) << second.out;
    EXPECT_EQ(GamePart(LastDump(second)), GamePart(LastDump(whole)));
    // The run came back at the very frame it was left, and nothing was paid twice.
    EXPECT_GE(LastDump(second)["frame"], left["frame"]);
    EXPECT_FALSE(SaysSetAside(LastDump(second))) << second.out;
}

INSTANTIATE_TEST_SUITE_P(KeptRun, KeptRunMoment, ::testing::ValuesIn(KeptRunMoments()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(KeptRun, AnAdShowingWhenTheGameWasLeftCountsAsClosedEarly) {
    TempDir dir;
    // The one-more ad is on screen, its countdown running, when the launch ends.
    ShellResult first = RunHeadlessScript(ScriptToGameOver() + "click btn_gameOverOnemoreAd\nwait 1\ndump\n",
                                          dir.path(), kSeed);
    ASSERT_EQ(first.code, 0) << first.out;
    const nlohmann::json left = LastDump(first);
    ASSERT_TRUE(left["adScreen"]["showing"].get<bool>()) << left.dump();

    ShellResult second = RunHeadlessScript(
        "dump\nclick btn_resume\nwait 0.3\ndump\nclick btn_noThanks\nwait 1\ndump\n", dir.path(), kSeed);
    ASSERT_EQ(second.code, 0) << second.out;
    std::vector<nlohmann::json> dumps = JsonLines(second.out);
    ASSERT_EQ(dumps.size(), 3u);
    const nlohmann::json& resumed = dumps[1];
    EXPECT_FALSE(resumed["adScreen"]["showing"].get<bool>());
    // No revive: the run still waits on its game-over popup, with the field and coins it had.
    EXPECT_TRUE(resumed["InGameUIManager"]["isGameOver"].get<bool>());
    EXPECT_EQ(resumed["BoxSpawnManager"], left["BoxSpawnManager"]);
    EXPECT_EQ(resumed["GameManager"], left["GameManager"]);
    EXPECT_EQ(dumps[0]["frame"], left["frame"]) << "back at the frame it was left";
    const nlohmann::json shown = ButtonsShown(dumps[2]);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "btn_getCoin"), shown.end()) << dumps[2].dump();
}

/// A finger down in the turn's first frame: held since before aiming came on, or aiming.
class KeptRunLeftWithAFingerDown : public ::testing::TestWithParam<const std::string*> {};

TEST_P(KeptRunLeftWithAFingerDown, ComesBackBehindThePauseScreenAndPlaysOnAsOneLaunch) {
    TempDir one, two;
    PlantRewardPlayerIn(one.path());
    PlantRewardPlayerIn(two.path());
    // The game goes to the background in the turn's first frame and is never seen again.
    const std::string a = *GetParam() + "background\n";
    const std::string shot = "wait 0.3\npress 540 1000\ndrag 500 1300\nrelease 500 1300\nwait 2\ndump\n";
    ShellResult whole = RunHeadlessScript(
        a + "foreground\nwait 0.3\nrelease 540 1000\nclick btn_resume\n" + shot, one.path(), kSeed);
    ASSERT_EQ(whole.code, 0) << whole.out;

    ShellResult first = RunHeadlessScript(a + "dump\n", two.path(), kSeed);
    ASSERT_EQ(first.code, 0) << first.out;
    ShellResult second =
        RunHeadlessScript("dump\nrelease 540 1000\nclick btn_resume\n" + shot, two.path(), kSeed + 40);
    ASSERT_EQ(second.code, 0) << second.out;
    const std::vector<nlohmann::json> dumps = JsonLines(second.out);
    ASSERT_EQ(dumps.size(), 2u) << second.out;
    // Back at the frame it was left, behind the pause screen, aiming on and no finger on it.
    EXPECT_EQ(GamePart(dumps[0]), GamePart(LastDump(first)));
    EXPECT_TRUE(dumps[0]["paused"].get<bool>());
    EXPECT_TRUE(dumps[0]["InGameManager"]["touchPanelActive"].get<bool>());
    EXPECT_EQ(GamePart(dumps[1]), GamePart(LastDump(whole)));
    EXPECT_FALSE(SaysSetAside(dumps[1])) << second.out;
}

INSTANTIATE_TEST_SUITE_P(KeptRun, KeptRunLeftWithAFingerDown,
                         ::testing::Values(&kFingerHeldAsTheTurnStarts, &kFingerAimingInTheTurnsFirstFrame),
                         [](const auto& param) {
                             return std::string(param.param == &kFingerHeldAsTheTurnStarts ? "HeldSinceBefore"
                                                                                           : "Aiming");
                         });

/// What is done to the kept run between two launches.
struct Damage {
    const char* name;
    std::string (*damage)(const std::string& record);
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? "" : text.replace(at, from.size(), to);
}

class KeptRunDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(KeptRunDamage, IsSetAsideWithOneLineAndTheLaunchOpensHomeWithProgressIntact) {
    TempDir dir;
    PlantRewardPlayerIn(dir.path());
    ShellResult first = RunHeadlessScript(kFirstTurn + "wait 0.7\ndump\n", dir.path(), kSeed);
    ASSERT_EQ(first.code, 0) << first.out;
    const nlohmann::json left = LastDump(first);
    const std::string store = dir.File(SqlitePreferenceStore::kFileName);
    std::string damaged;
    {
        DebugLog log;
        SqlitePreferenceStore prefs(store, log);
        const std::string record = prefs.GetString(RunKeeper::kKey, "");
        ASSERT_FALSE(record.empty());
        damaged = GetParam().damage(record);
        ASSERT_FALSE(damaged.empty()) << "the damage applies to " << record;
        prefs.SetString(RunKeeper::kKey, damaged);
    }

    ShellResult second = RunHeadlessScript("wait 0.5\ndump\n", dir.path(), kSeed);
    ASSERT_EQ(second.code, 0) << second.out;
    const nlohmann::json home = LastDump(second);
    const nlohmann::json shown = ButtonsShown(home);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "btn_playFirst"), shown.end()) << home.dump();
    EXPECT_TRUE(home["BoxSpawnManager"]["boxes"].empty());
    EXPECT_EQ(home["GameManager"], left["GameManager"]) << "coins, balls and settings as they were";
    EXPECT_EQ(home["SoundManager"], left["SoundManager"]);
    size_t lines = 0;
    for (const auto& line : home["log"])
        lines +=
            line.get<std::string>().find("The run in progress could not be resumed") != std::string::npos;
    EXPECT_EQ(lines, 1u) << home["log"].dump();

    DebugLog log;
    SqlitePreferenceStore prefs(store, log);
    EXPECT_FALSE(prefs.HasKey(RunKeeper::kKey));
    EXPECT_EQ(prefs.GetString(RunKeeper::kSetAsideKey, ""), damaged) << "kept aside as it was";
}

INSTANTIATE_TEST_SUITE_P(
    KeptRun, KeptRunDamage,
    ::testing::Values(
        Damage{"NotJson", [](const std::string& r) { return r.substr(0, r.size() / 2); }},
        Damage{"AnotherVersion",
               [](const std::string& r) { return Replace(r, "\"version\":2", "\"version\":3"); }},
        Damage{"AFieldMissing", [](const std::string& r) { return Replace(r, "\"boxes\":", "\"boxen\":"); }},
        Damage{"AFlagThatIsANumber",
               [](const std::string& r) {
                   return Replace(r, "\"isFirstGameOver\":true", "\"isFirstGameOver\":1");
               }},
        // Well formed, but the replay cannot arrive at the state it was left in.
        Damage{"ACheckItDoesNotReplayTo",
               [](const std::string& r) { return Replace(r, "\"check\":\"", "\"check\":\"0"); }},
        Damage{"AnotherBalance",
               [](const std::string& r) { return Replace(r, "\"coins\":500", "\"coins\":600"); }},
        Damage{"ActionsOutOfOrder",
               [](const std::string& r) {
                   return Replace(r, "\"inputs\":[[", "\"inputs\":[[999999,0,0,1,1],[");
               }}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace bb::test
