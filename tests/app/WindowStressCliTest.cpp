// The window under stress, through tools/window_stress.sh on a virtual display of its own: F11
// twenty times a second for 15 s, a resize twenty times a second for 10 s, and sessions while another program
// holds the saved progress locked. Each frame stays short and the game goes at once when asked to.
//
// They need xvfb-run, xdotool and sqlite3 (tools/setup.sh) and skip without them; they skip in a
// sanitizer build too, whose frames are not the game's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

/// The longest frame of every frame report in `out`, in order.
std::vector<double> LongestFrames(const std::string& out) {
    std::vector<double> found;
    for (size_t at = out.find("longest frame "); at != std::string::npos;
         at = out.find("longest frame ", at + 1)) {
        double ms = 0;
        if (std::sscanf(out.c_str() + at, "longest frame %lf ms", &ms) == 1) found.push_back(ms);
    }
    return found;
}

TEST(WindowStress, FullScreenTwentyTimesASecondKeepsFramesShortAndTheGameGoesAtOnce) {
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
    EXPECT_LT(exitMs, 1000) << "SIGTERM used to take 21 s while changes were stacked: " << r.out;
    const std::vector<double> longest = LongestFrames(r.out);
    ASSERT_EQ(longest.size(), 1u) << r.out;
    EXPECT_LT(longest[0], 100.0) << r.out;
}

TEST(WindowStress, ResizingTwentyTimesASecondNeverStallsAFrame) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    const ShellResult r = Stress("resize 10");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("exit code 0"), std::string::npos) << r.out;
    const std::vector<double> longest = LongestFrames(r.out);
    ASSERT_EQ(longest.size(), 1u) << r.out;
    // Each new size used to wait for the painting of the one before: 315-459 ms frames.
    EXPECT_LT(longest[0], 100.0) << r.out;
}

TEST(WindowStress, AStoreLockedByAnotherProgramNeverStallsAFrame) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    const ShellResult r = Stress("locked");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("locked (BEGIN IMMEDIATE): exit code 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("locked (BEGIN EXCLUSIVE): exit code 0"), std::string::npos) << r.out;
    const std::vector<double> longest = LongestFrames(r.out);
    ASSERT_EQ(longest.size(), 2u) << r.out;
    // A write waited half a second for the lock on every coin change: 505 ms frames.
    EXPECT_LT(longest[0], 50.0) << "a write lock held the whole session: " << r.out;
    EXPECT_LT(longest[1], 50.0) << "the store held exclusively from the start: " << r.out;
}

} // namespace
} // namespace bb::test
