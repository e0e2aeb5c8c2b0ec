// The run in progress survives the end of a launch: one launch playing A then B against two
// launches in one data folder, A then B, at every moment a player may leave a run. The second
// launch comes back behind the pause screen and B opens with its RESUME.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "shell/RunKeeper.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

constexpr uint64_t kSeed = 3;

/// A player with coins for the pay prompt and laser balls that break the first row's special box,
/// so the second turn's row opens the reward selection.
void PlantRewardPlayer(const std::string& dir) {
    DebugLog log;
    SqlitePreferenceStore store(dir + "/" + SqlitePreferenceStore::kFileName, log);
    store.SetInt("i_coin", 500);
    store.SetBool("isTutorialFinish", true);
    store.SetInt("i_lazerAllBallCount", 3);
}

const std::string kFirstTurn =
    "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\npress 540 1000\ndrag 500 1300\nrelease 500 1300\n";
const std::string kSecondTurn = "waitfor touch 60\npress 540 1000\ndrag 600 1300\nrelease 600 1300\n";
/// The reward selection is open (the second turn's row brought it) and its offers are in.
const std::string kSelectionOpen = kFirstTurn + kSecondTurn + "wait 7\n";
const std::string kEnding = ScriptToGameOver() + "click btn_noThanks\nwait 1\n";
/// The game goes to the background in the very frame the first turn starts, then its shot is in
/// flight.
const std::string kBackgroundAsTheTurnStarts =
    "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\nbackground\nforeground\nwait 0.3\nclick btn_resume\n"
    "wait 0.3\npress 540 1000\ndrag 500 1300\nrelease 500 1300\nwait 0.7\n";
/// A second finger goes down on the pause button before the first turn's aiming comes on and lifts
/// in that turn (so pausing it), then the turn's shot is in flight.
const std::string kPressHeldAsTheTurnStarts =
    "wait 0.3\nclick btn_playFirst\nwait 0.3\npress 980 170 1\nwaitfor touch 10\nwait 0.1\n"
    "release 980 170 1\nwait 0.3\nclick btn_resume\nwait 0.3\n"
    "press 540 1000\ndrag 500 1300\nrelease 500 1300\nwait 0.7\n";

/// A finger goes down on the field before the first turn's aiming comes on and stays down as the
/// turn starts: the aiming panel never had its press, so its drag and release shoot nothing.
const std::string kFingerHeldAsTheTurnStarts =
    "wait 0.3\nclick btn_playFirst\nwait 0.3\npress 540 1000\nwaitfor touch 10\n";
const std::string kFingerHeldThenLifted =
    kFingerHeldAsTheTurnStarts + "wait 0.2\ndrag 500 1300\nrelease 500 1300\nwait 0.7\n";
/// A finger goes down on the aiming panel in the first frame of the first turn: it aims.
const std::string kFingerAimingInTheTurnsFirstFrame =
    "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\npress 540 1000\n";
/// The finger is still down when the game goes to the background; it is lifted behind the pause
/// screen, and the turn's shot is in flight.
const std::string kThenToTheBackgroundAndAShot =
    "background\nforeground\nwait 0.3\nrelease 540 1000\nclick btn_resume\nwait 0.3\npress 540 1000\n"
    "drag 500 1300\nrelease 500 1300\nwait 0.7\n";

/// A tap on the pause button while the popup that gave aiming back still closes: its dimmer takes
/// the tap. Then the turn's shot is in flight.
const std::string kTapUnderTheClosingPopupThenShoot =
    "press 980 170\nrelease 980 170\nwait 0.5\npress 540 1000\ndrag 500 1300\nrelease 500 1300\nwait 0.7\n";
/// The reward selection's free offer taken: aiming comes back as the selection closes.
const std::string kTapAsTheSelectionCloses =
    kSelectionOpen + "click btn_ballSelect0\n" + kTapUnderTheClosingPopupThenShoot;
/// The one-more ad watched to its end: the run is revived as the game-over popup closes.
const std::string kTapAsTheRevivedRunResumes = ScriptToGameOver() +
                                               "click btn_gameOverOnemoreAd\nwait 5.5\nclick btn_adClose\n"
                                               "waitfor touch 10\n" +
                                               kTapUnderTheClosingPopupThenShoot;

/// A fresh player's second shot leaves a ball bouncing over the boxes (with this row's seed) until
/// RETURN is offered, ten seconds after it left; A ends in the frame after the press that calls it
/// back.
const std::string kReturnPressed =
    "wait 1.45\nclick btn_playFirst\nwait 1.1\npress 475 544\ndrag 861 666\n"
    "release 861 666\nwait 7.8\nclick btn_ballSelect1\nwait 0.5\n"
    "press 667 602\ndrag 249 736\nrelease 249 736\nwait 10.5\nclick btn_return\n";
constexpr uint64_t kReturnSeed = 16;

struct Moment {
    const char* name;
    bool rewardPlayer; // else a fresh player
    std::string a;
    std::string b;
    /// That A's last dump is the moment the row names.
    bool (*isTheMoment)(const nlohmann::json& left);
    uint64_t seed = kSeed;
};

bool VolleyOut(const nlohmann::json& d) {
    return d["BallShootingManager"]["ballsInFlight"].get<int>() > 0;
}
bool Visible(const nlohmann::json& d, const std::string& button) {
    for (const auto& b : d["buttons"])
        if (b["name"] == button) return b["visible"].get<bool>() && b["interactable"].get<bool>();
    return false;
}

/// The game's part of a dump: what the launch itself played (its sounds, haptics, log and
/// analytics) is the launch's, not the game's.
/// Nor is whether a hidden button would take a press: its screen sets that when it shows (the ad's
/// close button when an ad starts, the ending's reward buttons when the ending opens), and until
/// then it keeps whatever the launch's last showing left.
nlohmann::json GamePart(nlohmann::json dump) {
    for (const char* key : {"sounds", "vibrations", "log", "analytics"})
        dump.erase(key);
    for (auto& b : dump["buttons"])
        if (!b["visible"].get<bool>()) b.erase("interactable");
    return dump;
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
        PlantRewardPlayer(one.path());
        PlantRewardPlayer(two.path());
    }
    // B opens when the pause screen that RESUME closes is gone (it takes no press while it goes).
    const std::string b = "wait 0.3\n" + m.b;
    ShellResult whole = RunHeadlessScript(m.a + b, one.path(), m.seed);
    ASSERT_EQ(whole.code, 0) << whole.out;

    ShellResult first = RunHeadlessScript(m.a + "dump\n", two.path(), m.seed);
    ASSERT_EQ(first.code, 0) << first.out;
    // Another seed: the kept run carries its own random state.
    ShellResult second = RunHeadlessScript("click btn_resume\n" + b, two.path(), m.seed + 40);
    ASSERT_EQ(second.code, 0) << second.out;
    const nlohmann::json left = LastDump(first);
    EXPECT_TRUE(m.isTheMoment(left)) << left.dump();
    ASSERT_FALSE(LastDump(second).is_null()) << second.out;
    EXPECT_EQ(GamePart(LastDump(second)), GamePart(LastDump(whole)));
    // The run came back at the very frame it was left, and nothing was paid twice.
    EXPECT_GE(LastDump(second)["frame"], left["frame"]);
    EXPECT_EQ(LastDump(second)["log"].dump().find("could not be resumed"), std::string::npos) << second.out;
}

INSTANTIATE_TEST_SUITE_P(
    KeptRun, KeptRunMoment,
    ::testing::Values(
        Moment{"Aiming", true, kFirstTurn + "waitfor touch 60\nwait 0.5\n",
               "press 540 1000\ndrag 600 1300\nrelease 600 1300\nwait 2\ndump\n",
               [](const nlohmann::json& d) { return d["InGameManager"]["touchPanelActive"].get<bool>(); }},
        Moment{"MidVolleyAt1x", true, kFirstTurn + "wait 0.7\n", "wait 2\nwaitfor touch 60\ndump\n",
               [](const nlohmann::json& d) { return VolleyOut(d) && d["timeScale"] == 1; }},
        Moment{"MidVolleyAt4x", true, kFirstTurn + "click btn_fastForward\nclick btn_fastForward\nwait 0.2\n",
               "wait 0.5\nwaitfor touch 60\ndump\n",
               [](const nlohmann::json& d) { return VolleyOut(d) && d["timeScale"] == 4; }},
        // The balls called back are on their way to the launch point; the next row is still to come.
        Moment{"RightAfterReturn", false, kReturnPressed, "wait 1\ndump\n",
               [](const nlohmann::json& d) {
                   return d["BallShootingManager"]["ballsInFlight"] == 0 &&
                          !d["InGameManager"]["touchPanelActive"].get<bool>() && !Visible(d, "btn_return");
               },
               kReturnSeed},
        Moment{"RewardSelectionOpen", true, kSelectionOpen, "click btn_ballSelect0\nwaitfor touch 10\ndump\n",
               [](const nlohmann::json& d) { return Visible(d, "btn_ballSelect0"); }},
        Moment{"OfferPromptOpen", true, kSelectionOpen + "click btn_ballSelect2Ad\nwait 0.7\n",
               "click btn_askCoin\nwait 1\ndump\n",
               [](const nlohmann::json& d) { return Visible(d, "btn_askCoin"); }},
        Moment{"GameOverPopupOpen", false, ScriptToGameOver(), "click btn_noThanks\nwait 1\ndump\n",
               [](const nlohmann::json& d) { return Visible(d, "btn_noThanks"); }},
        Moment{"MidVolleyAfterAPressHeldAsTheTurnStarted", true, kPressHeldAsTheTurnStarts,
               "wait 2\nwaitfor touch 60\ndump\n", VolleyOut},
        Moment{"MidVolleyAfterGoingToTheBackgroundAsTheTurnStarted", true, kBackgroundAsTheTurnStarts,
               "wait 2\nwaitfor touch 60\ndump\n", VolleyOut},
        Moment{"MidVolleyAfterATapUnderTheClosingSelection", true, kTapAsTheSelectionCloses,
               "wait 2\nwaitfor touch 60\ndump\n", VolleyOut},
        // The revived run's shot brings the reward selection.
        Moment{"MidVolleyAfterATapUnderTheClosingGameOverPopup", false, kTapAsTheRevivedRunResumes,
               "wait 2\ndump\n", VolleyOut},
        Moment{"AimingAfterAFingerHeldAsTheTurnStartedWasLifted", true, kFingerHeldThenLifted,
               "press 540 1000\ndrag 600 1300\nrelease 600 1300\nwait 2\ndump\n",
               [](const nlohmann::json& d) {
                   return d["InGameManager"]["touchPanelActive"].get<bool>() && !VolleyOut(d);
               }},
        Moment{"MidVolleyAfterAFingerHeldAsTheGameWentToTheBackground", true,
               kFingerHeldAsTheTurnStarts + kThenToTheBackgroundAndAShot, "wait 2\nwaitfor touch 60\ndump\n",
               VolleyOut},
        Moment{"MidVolleyAfterAFingerAimingAsTheGameWentToTheBackground", true,
               kFingerAimingInTheTurnsFirstFrame + kThenToTheBackgroundAndAShot,
               "wait 2\nwaitfor touch 60\ndump\n", VolleyOut},
        Moment{"EndingScreen", false, kEnding, "click btn_getCoin\nwait 1\ndump\n",
               [](const nlohmann::json& d) { return Visible(d, "btn_getCoin"); }}),
    [](const auto& param) { return std::string(param.param.name); });

nlohmann::json ButtonsShown(const nlohmann::json& d) {
    nlohmann::json shown = nlohmann::json::array();
    for (const auto& b : d["buttons"])
        if (b["visible"].get<bool>()) shown.push_back(b["name"]);
    return shown;
}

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
    PlantRewardPlayer(one.path());
    PlantRewardPlayer(two.path());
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
    EXPECT_EQ(dumps[1]["log"].dump().find("could not be resumed"), std::string::npos) << second.out;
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
    PlantRewardPlayer(dir.path());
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
