// The window under stress, through tools/window_stress.sh on a virtual display of its own: F11
// twenty times a second for 15 s, a resize twenty times a second for 10 s, and sessions while another
// program holds the saved progress locked. No frame is held by what used to hold them (a painting,
// another program's lock, stacked full-screen changes), and the game goes when asked to.
//
// The tests read the counts of the frame report, never its times: those change with the machine's
// load and are the script's figures (docs/performance.md). They need xvfb-run, xdotool and sqlite3
// (tools/setup.sh) and skip without them; they skip in a sanitizer build too, whose frames are not
// the game's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/FrameReportLines.h"
#include "support/Shell.h"

namespace bb::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::string Missing() {
    if (kSanitized) return "a sanitizer build";
    for (const char* tool : {"xvfb-run", "xdotool", "sqlite3"}) {
        if (RunShell(std::string("command -v ") + tool).code != 0) return std::string("no ") + tool;
    }
    return "";
}

ShellResult Stress(const std::string& mode) {
    return RunShell(std::string("timeout 120 ") + BOXBURST_TOOLS_DIR + "/window_stress.sh " + BOXBURST_EXE +
                    " " + mode);
}

/// Frames that waited for another program's lock on the store, and the waits they asked for (ms).
struct LockWaits {
    int frames = -1;
    double askedMs = -1;
};
LockWaits LockWaitsOf(const std::string& report) {
    LockWaits w;
    const std::string label = "frames waiting for the store's lock ";
    const size_t at = report.find(label);
    if (at == std::string::npos ||
        std::sscanf(report.c_str() + at + label.size(), "%d (%lf ms asked)", &w.frames, &w.askedMs) != 2)
        return {};
    return w;
}

TEST(WindowStress, FullScreenTwentyTimesASecondMakesOneChangeAtATimeAndTheGameGoesWhenAsked) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    const ShellResult r = Stress("fullscreen 15");
    ASSERT_EQ(r.code, 0) << r.out;
    int presses = 0, code = -1, exitMs = -1, pressMs = 0;
    const size_t at = r.out.find("fullscreen: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "fullscreen: %d presses of F11 in %d ms; exit code %d %d ms",
                          &presses, &pressMs, &code, &exitMs),
              4)
        << r.out;
    EXPECT_EQ(presses, 300);
    EXPECT_EQ(code, 0) << r.out;
    // A hang guard, not a time to meet: SIGTERM took 21 s while the changes of every press were
    // stacked up, each waiting inside SDL for a window manager that never answered.
    EXPECT_LT(exitMs, 10000) << r.out;
    const std::vector<std::string> reports = FrameReportLines(r.out);
    ASSERT_EQ(reports.size(), 1u) << r.out;
    const std::string& report = reports[0];
    // Every press of a frame's events made its own change: frames of 1.5 to 3.1 s.
    EXPECT_EQ(ReportFigure(report, "most in a frame"), 1.0) << report;
    const double changes = ReportFigure(report, "full-screen changes");
    EXPECT_GE(changes, 2.0) << "the presses changed nothing: " << report;
    // Every other change goes into full screen, and each covers the display (a few may be missed by
    // a frame that comes late). With no window manager to act on SDL's request, the window is made
    // full screen by hand: left to SDL, each change waited inside it for an answer, and the window
    // stayed as it was.
    EXPECT_GE(ReportFigure(report, "whole display covered") * 4.0, changes) << report;
    EXPECT_EQ(ReportFigure(report, "frames held for painting"), 0.0) << report;
}

TEST(WindowStress, ResizingTwentyTimesASecondNeverHoldsAFrameForAPainting) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    const ShellResult r = Stress("resize 10");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("exit code 0"), std::string::npos) << r.out;
    const std::vector<std::string> reports = FrameReportLines(r.out);
    ASSERT_EQ(reports.size(), 1u) << r.out;
    // Each new size used to wait for the painting of the one before: 315-459 ms frames. The frames
    // go on with the art at hand, and only the latest size is painted next.
    EXPECT_EQ(ReportFigure(reports[0], "frames held for painting"), 0.0) << reports[0];
}

TEST(WindowStress, AStoreLockedByAnotherProgramHoldsAFrameOnceAtMost) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    const ShellResult r = Stress("locked");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("locked (BEGIN IMMEDIATE): exit code 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("locked (BEGIN EXCLUSIVE): exit code 0"), std::string::npos) << r.out;
    const std::vector<std::string> reports = FrameReportLines(r.out);
    ASSERT_EQ(reports.size(), 2u) << r.out;
    // A write waited half a second for the lock on every coin change: 505 ms frames. Now the first
    // refused write waits briefly, well inside a frame, and the next ones not at all until a write
    // gets through.
    const LockWaits held = LockWaitsOf(reports[0]);
    EXPECT_GE(held.frames, 0) << reports[0];
    EXPECT_LE(held.frames, 1) << "a write lock held the whole session: " << reports[0];
    EXPECT_LE(held.askedMs, SqlitePreferenceStore::Options{}.writeWaitMs) << reports[0];
    // Held exclusively from the start, the progress was never opened: the session has nothing to
    // write there, and waits for nothing.
    const LockWaits exclusive = LockWaitsOf(reports[1]);
    EXPECT_EQ(exclusive.frames, 0) << "the store held exclusively from the start: " << reports[1];
}

} // namespace
} // namespace bb::test
