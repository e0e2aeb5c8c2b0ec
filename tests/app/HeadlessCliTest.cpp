// The command line as a script or a bug report uses it: the real executable, its exit codes,
// messages and dumps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

// The code starts at -1, which no expected exit code equals, so a result that was never filled in
// can't pass for a clean run.
struct CliRun {
    int code = -1;
    std::string out;
};

// Runs the game and waits for it to end. The script file is always written, but `--script` is
// passed only when the script has text, so runs such as `--help` get just their own arguments. The
// scratch folder is a local, so it outlives the run that reads the file.
CliRun Boxburst(const std::string& args, const std::string& script = "") {
    TempDir scratch;
    std::string scriptFile = scratch.File("script.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(scriptFile) << script;
    ShellResult shell = RunGame(script.empty() ? args : args + " --script " + scriptFile);
    return CliRun{shell.code, shell.out};
}

// The trailing `#` note is part of the script, so these runs also cover comments after an action.
const char* kPlay = "wait 0.3\nclick btn_playFirst   # start a run\nwaitfor touch 10\n";

// The whole output is parsed as one JSON document, so a stray line printed beside the dump would
// fail the test too.
TEST(HeadlessCli, FreshDataDirDumpsTheFirstLaunchState) {
    TempDir data;
    CliRun r = Boxburst("--headless --seed 4 --data-dir " + data.path() + " --seconds 1 --dump-state");
    ASSERT_EQ(r.code, 0) << r.out;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["GameManager"]["i_coin"], 1);
    EXPECT_EQ(state["GameManager"]["i_normalBallCount"], 1);
    EXPECT_EQ(state["GameManager"]["i_bestScore"], 0);
    EXPECT_EQ(state["GameManager"]["isTutorialFinish"], false);
    EXPECT_EQ(state["GameManager"]["isHapticOn"], true);
    EXPECT_EQ(state["InGameManager"]["touchPanelActive"], false);
    // Without this flag, a dump that lacks the button would skip the checks in the loop and still
    // pass.
    bool sawPlay = false;
    for (const auto& b : state["buttons"]) {
        if (b["name"] == "btn_playFirst") {
            sawPlay = true;
            EXPECT_EQ(b["visible"], true);
            EXPECT_EQ(b["interactable"], true);
        }
    }
    EXPECT_TRUE(sawPlay);
}

// The progress, the board and the analytics are the player's own: what the game makes for them is
// readable by its owner only, whatever the umask, and so is every folder it makes on the way there.
TEST(HeadlessCli, EveryFileAndFolderTheGameMakesIsItsOwnersOnly) {
    TempDir scratch;
    // Not created here: the game has to make `made` and the three folders below it. The script
    // stays outside, so the walk meets only what the game made.
    const std::string top = scratch.File("made");
    const std::string data = top + "/by/the/game";
    const std::string script = scratch.File("script.txt");
    // To the ending, where the best score goes to the board.
    std::ofstream(script) << ScriptToGameOver() << "click btn_noThanks\nwait 2\n";
    // Under umask 022 a file requested as 0666 ends up 0644 and a folder requested as 0777 ends up
    // 0755, so owner-only modes show that the game asks for them itself.
    ShellResult r = RunGame("--headless --seed 3 --data-dir " + data + " --script " + script, "umask 022;");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* name : {"prefs.sqlite", "leaderboard.json", "analytics.jsonl"})
        EXPECT_TRUE(std::filesystem::exists(data + "/" + name)) << name << " was not made: " << r.out;
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
        // `lstat` looks at the entry itself, not at what a link points to. The 0777 mask below
        // drops the file type bits before the comparison.
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777u, S_ISDIR(info.st_mode) ? 0700u : 0600u) << entry.path();
        ++checked;
    }
    // Guards against a walk that finds too little: `by`, `by/the`, `by/the/game` and the three
    // files make six, and further files are allowed.
    EXPECT_GE(checked, 6) << "three folders and three files";
    // The recursive walk yields what lies inside `top` but not `top` itself, so its mode is
    // checked separately.
    struct stat info {};
    ASSERT_EQ(::stat(top.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777u, 0700u);
}

// Each run has its own data folder, so the second can't start from progress the first saved. The
// folder paths differ, so the dumps match only if no path appears in them.
TEST(HeadlessCli, ScriptedRunReachesAimingAndRepeatsByteForByte) {
    TempDir a, b;
    CliRun first = Boxburst("--headless --seed 9 --data-dir " + a.path() + " --dump-state", kPlay);
    CliRun second = Boxburst("--headless --seed 9 --data-dir " + b.path() + " --dump-state", kPlay);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(first.out, second.out);
    auto state = nlohmann::json::parse(first.out);
    EXPECT_EQ(state["InGameManager"]["i_count"], 3);
    EXPECT_EQ(state["InGameManager"]["i_hpLevel"], 2);
    // Compared as an exact double: the dump has to print a number that parses to the same value as
    // the literal 0.41.
    EXPECT_EQ(state["InGameManager"]["f_boxCountBalance"], 0.41);
    EXPECT_EQ(state["InGameManager"]["touchPanelActive"], true);
}

TEST(HeadlessCli, DumpActionPrintsOneLinePerCall) {
    TempDir dir;
    // A regular file can't hold a folder, so creating `plain-file/data` fails whatever the user's
    // permissions.
    std::ofstream(dir.File("plain-file")) << "x";
    // A data folder that cannot exist (under a plain file) is not fatal: the run goes on from memory.
    CliRun r = Boxburst("--headless --data-dir " + dir.File("plain-file/data"), "dump\nwait 0.5\ndump\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("progress of this session will not be kept"), std::string::npos);
    size_t lines = 0;
    for (char c : r.out)
        lines += c == '\n';
    // One newline for each of the two dumps. The notice found above therefore has to be inside a
    // dump, as a line of its own would make three.
    EXPECT_EQ(lines, 2u);
}

// One failing command line. `name` becomes the test's name suffix, so it must be unique and use
// only letters and digits; `message` is a fragment the output has to contain.
struct BadRun {
    const char* name;
    std::string args;
    std::string script;
    std::string message;
};

class HeadlessCliErrors : public ::testing::TestWithParam<BadRun> {};

TEST_P(HeadlessCliErrors, EndWithCodeTwoAndOneClearMessage) {
    TempDir data;
    const BadRun& bad = GetParam();
    CliRun r = Boxburst("--headless --data-dir " + data.path() + " " + bad.args, bad.script);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(bad.message), std::string::npos) << r.out;
}

// The malformed line follows a valid one, which shows that script lines are counted from 1. An
// object that doesn't exist and one that is merely hidden get different messages. The last case
// clicks nothing, so aiming never comes on and its wait runs out.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessCliErrors,
    ::testing::Values(
        BadRun{"UnknownOption", "--speed 3", "", "--speed"},
        BadRun{"MalformedLine", "", "wait 1\nwait soon\n", "script line 2: \"wait soon\""},
        BadRun{"UnknownAction", "", "jump 3\n", "script line 1: \"jump 3\": unknown action"},
        BadRun{"BadPointer", "", "press 10\n", "script line 1"},
        BadRun{"UnknownObject", "", "click btn_nothing\n", "no interface object is named \"btn_nothing\""},
        BadRun{"HiddenObject", "", "wait 0.3\nclick btn_playSecond\n", "\"btn_playSecond\" is not visible"},
        BadRun{"WaitforRunsOut", "", "waitfor touch 1\n", "script line 1: \"waitfor touch 1\""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HeadlessCli, HelpAndVersion) {
    CliRun help = Boxburst("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    CliRun version = Boxburst("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find("boxburst"), std::string::npos);
}

} // namespace
} // namespace bb::test
