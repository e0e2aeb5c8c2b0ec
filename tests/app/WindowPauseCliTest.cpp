// A window that loses the focus to another window pauses the game behind its pause screen; the
// first frame after RESUME moves the game one frame on, however long the pause; the window's record
// says when it went to the background and came back, and replays headless to the same game. Escape
// and P press the pause button and RESUME as a finger would, and a player's record keeps them. Needs
// an X display, xvfb-run (a screen of its own, so no other test's window takes the focus) and
// xdotool; skips without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/FrameReportLines.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

TEST(WindowPause, FocusTakenByAnotherWindowPausesAndResumingGoesOneFrameOn) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run the suite under xvfb-run)";
    if (RunShell("command -v xvfb-run && command -v xdotool").code != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TempDir dir, other;
    const std::string script = dir.File("script.txt");
    std::ofstream(script)
        << ("wait 0.5\nclick btn_playFirst\nwaitfor touch 10\npress 540 1000\ndrag 540 1300\n"
            "release 540 1300\nwait 8\nclick btn_resume\nwait 1\ndump\n");
    const std::string game = std::string(BOXBURST_EXE) +
                             " --seed 3 --follow-focus --frame-report --data-dir " + dir.File("data") +
                             " --script " + script + " --record " + dir.File("record.txt");
    // Mid-volley the game has the focus, then a second window takes it; once that one has closed
    // the game is given the focus back.
    const std::string thief = std::string(BOXBURST_EXE) + " --seconds 3 --data-dir " + other.path();
    ShellResult run = RunShell(
        "xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" + game +
        " & pid=$!; sleep 1; for w in $(xdotool search --sync --pid $pid); do xdotool "
        "windowfocus $w; done; sleep 3; " +
        thief +
        " & t=$!; for w in $(xdotool search --sync --pid $t); do xdotool windowfocus $w; "
        "done; wait $t; for w in $(xdotool search --pid $pid); do xdotool windowfocus $w; done; wait $pid'");
    if (run.code == 1 && run.out.find("no display") != std::string::npos) GTEST_SKIP() << run.out;
    ASSERT_EQ(run.code, 0) << "RESUME was not there to press: " << run.out;
    const std::vector<nlohmann::json> dumps = JsonLines(run.out);
    ASSERT_FALSE(dumps.empty()) << run.out;
    EXPECT_FALSE(dumps.back()["paused"].get<bool>());
    const std::vector<std::string> reports = FrameReportLines(run.out);
    ASSERT_EQ(reports.size(), 1u) << run.out;
    // The pause lasted seconds: a frame that took them in would move the game by many frames.
    EXPECT_EQ(ReportFigure(reports[0], "first frame after RESUME moved the game"), 1.0) << reports[0];
    EXPECT_EQ(ReportFigure(reports[0], "frames held for painting"), 0.0) << reports[0];

    const std::string record = FileBytes(dir.File("record.txt"));
    EXPECT_NE(record.find("\nbackground\n"), std::string::npos) << record;
    EXPECT_NE(record.find("\nforeground\n"), std::string::npos) << record;
    TempDir replay;
    ShellResult again = RunGame("--headless --seed 3 --data-dir " + replay.path() + " --script " +
                                dir.File("record.txt") + " --dump-state");
    ASSERT_EQ(again.code, 0) << again.out;
    const std::vector<nlohmann::json> replayed = JsonLines(again.out);
    ASSERT_GE(replayed.size(), 2u) << again.out;
    // The window's log has its own lines (no sound device, its size): the game's part is compared.
    nlohmann::json window = dumps.back(), headless = replayed.front();
    window.erase("log");
    headless.erase("log");
    EXPECT_EQ(headless, window) << "the record replays to the window's game";
}

/// The `paused` of the dump at the end of `script` played headless, seed 5, from an empty folder.
bool PausedAfter(const std::string& script) {
    TempDir data, file;
    std::ofstream(file.File("script.txt")) << script;
    ShellResult run = RunGame("--headless --seed 5 --data-dir " + data.path() + " --script " +
                              file.File("script.txt") + " --dump-state");
    EXPECT_EQ(run.code, 0) << run.out;
    const std::vector<nlohmann::json> dumps = JsonLines(run.out);
    return !dumps.empty() && dumps.back()["paused"].get<bool>();
}

TEST(WindowPause, EscapeAndPPressThePauseButtonAndResumeAndTheRecordHasThePresses) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run the suite under xvfb-run)";
    if (RunShell("command -v xvfb-run && command -v xdotool").code != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TempDir dir;
    // A player's window: PLAY with the mouse, then P mid-run and Escape on the pause screen.
    const std::string game = std::string(BOXBURST_EXE) + " --seed 5 --data-dir " + dir.File("data") +
                             " --record " + dir.File("record.txt");
    ShellResult run =
        RunShell("xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" + game +
                 " & pid=$!; w=$(xdotool search --sync --pid $pid | head -1); sleep 1.5; "
                 "xdotool windowfocus --sync $w; eval $(xdotool getwindowgeometry --shell $w); "
                 "xdotool mousemove --window $w $((WIDTH/2)) $((HEIGHT*62/100)) click 1; sleep 3; "
                 "xdotool key p; sleep 1; xdotool key Escape; sleep 1; kill -TERM $pid; wait $pid'");
    if (run.code == 1 && run.out.find("no display") != std::string::npos) GTEST_SKIP() << run.out;
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string record = FileBytes(dir.File("record.txt"));
    // The keys press with a pointer of their own, so the record replays them as presses.
    const size_t pause = record.find(" 99\nwait");
    ASSERT_NE(pause, std::string::npos) << record;
    const size_t resume = record.find(" 99\n", record.find("press", pause));
    ASSERT_NE(resume, std::string::npos) << "the second key made no press: " << record;
    EXPECT_TRUE(PausedAfter(record.substr(0, pause + 4) + "wait 0.5\n")) << "P paused: " << record;
    EXPECT_FALSE(PausedAfter(record)) << "Escape resumed: " << record;
}

} // namespace
} // namespace bb::test
