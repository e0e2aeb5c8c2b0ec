// Bad input through the real executable: each case gets one clear message and its exit code (2 for
// a bad option or script, 1 for a file that could not be written), or plays on where it should.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

struct BadInput {
    const char* name;
    /// Options after --headless; DATA stands for a fresh data folder, SCRIPT for the script file.
    std::string args;
    std::string script;
    int code;
    /// What the output must hold; for a run that goes on, the log line in its dump.
    std::string message;
    /// Sets up the data folder before the run.
    void (*prepare)(const std::string& dataDir) = nullptr;
};

// Test listings name a case by its name, not by its bytes.
void PrintTo(const BadInput& bad, std::ostream* os) {
    *os << bad.name;
}

std::string Expand(std::string args, const std::string& data, const std::string& script) {
    for (auto [word, value] : {std::pair<std::string, std::string>{"DATA", data}, {"SCRIPT", script}}) {
        for (size_t at = args.find(word); at != std::string::npos; at = args.find(word, at + value.size()))
            args.replace(at, word.size(), value);
    }
    return args;
}

class BadInputCli : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputCli, GivesItsMessageAndExitCode) {
    const BadInput& bad = GetParam();
    TempDir scratch;
    const std::string data = scratch.File("data");
    std::filesystem::create_directories(data);
    if (bad.prepare) bad.prepare(data);
    const std::string script = scratch.File("script.txt");
    std::ofstream(script, std::ios::binary) << bad.script;

    // A run that hangs fails here, not at the test's own time limit.
    ShellResult r = RunGame("--headless " + Expand(bad.args, data, script), "timeout 60");
    EXPECT_EQ(r.code, bad.code) << r.out;
    EXPECT_NE(r.out.find(bad.message), std::string::npos) << r.out;
    if (bad.code != 0) {
        EXPECT_EQ(r.out.rfind("boxburst: ", 0), 0u) << "one message, first: " << r.out;
        EXPECT_EQ(r.out.find("boxburst: ", 1), std::string::npos) << "exactly one message: " << r.out;
    } else {
        EXPECT_EQ(r.out.find("boxburst: "), std::string::npos) << r.out;
    }
}

const std::string kSecondsRange = "expected a number of seconds from 0 to 35791394";
const std::string kSeedRange = "--seed: expected a whole number from 0 to 18446744073709551615";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputCli,
    ::testing::Values(
        // Blank lines of any whitespace are blank, not a crash.
        BadInput{"FormFeedLine", "--data-dir DATA --script SCRIPT --dump-state", "\f\nwait 0.1\n", 0,
                 "\"frame\":6"},
        BadInput{"VerticalTabLine", "--data-dir DATA --script SCRIPT --dump-state", "\v\n\t\v\f\r\n", 0,
                 "\"frame\":0"},
        // Spans whose frames would wrap.
        BadInput{"WaitBeyondTheFrameCount", "--data-dir DATA --script SCRIPT", "wait 1\nwait 35791395\n", 2,
                 "script line 2: \"wait 35791395\": expected: wait SECONDS (a number from 0 to 35791394)"},
        BadInput{"WaitforBeyondTheFrameCount", "--data-dir DATA --script SCRIPT", "waitfor touch 1e12\n", 2,
                 "script line 1: \"waitfor touch 1e12\": expected: waitfor touch SECONDS"},
        BadInput{"SecondsBeyondTheFrameCount", "--data-dir DATA --seconds 40000000", "", 2,
                 "--seconds: " + kSecondsRange},
        BadInput{"SecondsNan", "--data-dir DATA --seconds nan", "", 2, "--seconds: " + kSecondsRange},
        BadInput{"SecondsInf", "--data-dir DATA --seconds inf", "", 2, "--seconds: " + kSecondsRange},
        BadInput{"SecondsNegative", "--data-dir DATA --seconds -1", "", 2, "--seconds: " + kSecondsRange},
        // Scripts that are not text files.
        BadInput{"ScriptWithoutLineEnds", "--data-dir DATA --script /dev/zero", "", 2,
                 "script line 1: longer than 4096 characters"},
        BadInput{"ScriptIsAFolder", "--data-dir DATA --script DATA", "", 2, "it is a folder"},
        BadInput{"ScriptMissing", "--data-dir DATA --script DATA/none.txt", "", 2,
                 "cannot read script " /* the path varies */},
        // Options.
        BadInput{"EmptyDataDir", "--data-dir '' --seconds 0", "", 2, "--data-dir: the folder name is empty"},
        BadInput{"NegativeSeed", "--data-dir DATA --seed -1", "", 2, kSeedRange},
        BadInput{"SeedPast64Bits", "--data-dir DATA --seed 18446744073709551616", "", 2, kSeedRange},
        BadInput{"LargestSeed", "--data-dir DATA --seed 18446744073709551615 --dump-state", "", 0,
                 "\"frame\":0"},
        BadInput{"SeedWithAPlus", "--data-dir DATA --seed +1", "", 2, kSeedRange},
        BadInput{"SeedPaddedBefore", "--data-dir DATA --seed ' 5'", "", 2, kSeedRange},
        BadInput{"SeedPaddedAfter", "--data-dir DATA --seed '5 '", "", 2, kSeedRange},
        BadInput{"SeedOfAMinusThree", "--data-dir DATA --seed -3", "", 2, kSeedRange},
        BadInput{"SeedOfHexWithoutDigits", "--data-dir DATA --seed 0x", "", 2, kSeedRange},
        BadInput{"SeedAfterAnEmptyEquals", "--data-dir DATA --seed= 5", "", 2, kSeedRange},
        // An empty value after '=' is that option's empty value, never the next word.
        BadInput{"EmptyDataDirAfterEquals", "--data-dir= DATA --seconds 0", "", 2,
                 "--data-dir: the folder name is empty"},
        BadInput{"EmptyScriptName", "--data-dir DATA --script ''", "", 2, "--script: the file name is empty"},
        BadInput{"EmptyRecordName", "--data-dir DATA --record=", "", 2, "--record: the file name is empty"},
        BadInput{"EmptyScreenshotName", "--data-dir DATA --screenshot ''", "", 2,
                 "--screenshot: the file name is empty"},
        BadInput{"SecondsPadded", "--data-dir DATA --seconds ' 5'", "", 2, "--seconds: " + kSecondsRange},
        BadInput{"SecondsInHexadecimal", "--data-dir DATA --seconds 0x10", "", 2,
                 "--seconds: " + kSecondsRange},
        BadInput{"WindowSizeWithASign", "--data-dir DATA --window-size +540x960", "", 2,
                 "--window-size: expected WIDTHxHEIGHT"},
        BadInput{"AutoplayRunsWithAPlus", "--autoplay +3", "", 2,
                 "--autoplay: expected a whole number of runs from 1 to 1000000"},
        BadInput{"AutoplayWithAScreenshot", "--autoplay 1 --screenshot DATA/a.png", "", 2,
                 "--autoplay takes no --screenshot"},
        BadInput{"AutoplayWithSeconds", "--autoplay 1 --seconds 5", "", 2, "--autoplay takes no --seconds"},
        // Files the game cannot read or write.
        BadInput{"ScreenshotOnAFullDisk", "--data-dir DATA --screenshot /dev/full", "", 1,
                 "cannot write the screenshot /dev/full: No space left on device"},
        BadInput{
            "LeaderboardIsAFolder", "--data-dir DATA --script SCRIPT --dump-state", "wait 0.5\n", 0,
            "leaderboard.json cannot be read (it is a folder); it is left as it is",
            [](const std::string& data) { std::filesystem::create_directories(data + "/leaderboard.json"); }},
        // Names that are not files: a blocking open of a pipe, or reading a link to /dev/zero to its
        // end, used to hold the start for ever.
        BadInput{"LeaderboardIsAPipe", "--data-dir DATA --script SCRIPT --dump-state", "wait 0.5\n", 0,
                 "leaderboard.json cannot be read (it is a named pipe); it is left as it is",
                 [](const std::string& data) { ::mkfifo((data + "/leaderboard.json").c_str(), 0600); }},
        BadInput{"LeaderboardLinksToDevZero", "--data-dir DATA --script SCRIPT --dump-state", "wait 0.5\n", 0,
                 "leaderboard.json cannot be read (it is a device); it is left as it is",
                 [](const std::string& data) {
                     std::filesystem::create_symlink("/dev/zero", data + "/leaderboard.json");
                 }},
        BadInput{"SettingsIsAPipe", "--data-dir DATA --dump-state", "", 0,
                 "settings.json could not be read (it is a named pipe); using the default settings",
                 [](const std::string& data) { ::mkfifo((data + "/settings.json").c_str(), 0600); }},
        BadInput{"SettingsLinksToDevZero", "--data-dir DATA --dump-state", "", 0,
                 "settings.json could not be read (it is a device); using the default settings",
                 [](const std::string& data) {
                     std::filesystem::create_symlink("/dev/zero", data + "/settings.json");
                 }},
        BadInput{"AnalyticsIsAPipe", "--data-dir DATA --dump-state", "", 0, "Analytics unavailable",
                 [](const std::string& data) { ::mkfifo((data + "/analytics.jsonl").c_str(), 0600); }},
        BadInput{
            "StoreIsAPipe", "--data-dir DATA --dump-state", "", 0,
            "prefs.sqlite cannot be opened (it is a named pipe); progress of this session will not be kept",
            [](const std::string& data) { ::mkfifo((data + "/prefs.sqlite").c_str(), 0600); }},
        BadInput{"StoreLinksToDevZero", "--data-dir DATA --dump-state", "", 0,
                 "prefs.sqlite cannot be opened (it is a device)",
                 [](const std::string& data) {
                     std::filesystem::create_symlink("/dev/zero", data + "/prefs.sqlite");
                 }},
        BadInput{
            "SettingsIsAFolder", "--data-dir DATA --dump-state", "", 0,
            "settings.json could not be read (it is a folder); using the default settings",
            [](const std::string& data) { std::filesystem::create_directories(data + "/settings.json"); }}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace bb::test
