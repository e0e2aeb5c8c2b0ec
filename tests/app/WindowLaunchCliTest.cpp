// Launches in a window through the real executable: a fresh seed per launch, and a first window that
// fits a small laptop screen and is remembered. They need an X display (the suite runs under
// xvfb-run in CI) and skip without one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

/// The seed a launch wrote to its log, or -1.
long long LoggedSeed(const std::string& out) {
    size_t at = out.find("Seed ");
    if (at == std::string::npos) return -1;
    unsigned long long seed = 0, again = 1;
    if (std::sscanf(out.c_str() + at, "Seed %llu (replay this run with --seed %llu)", &seed, &again) != 2 ||
        seed != again)
        return -1;
    return static_cast<long long>(seed);
}

TEST(WindowLaunch, WithoutSeedEveryLaunchTakesAFreshSeedAndLogsIt) {
    if (!HasDisplay()) GTEST_SKIP() << "no X display (run the suite under xvfb-run for this check)";
    TempDir dir;
    const std::string launch = std::string(BOXBURST_EXE) + " --seconds 0.2 --data-dir " + dir.path();
    ShellResult a = RunShell(launch), b = RunShell(launch);
    if (a.code == 1 && a.out.find("no display") != std::string::npos) GTEST_SKIP() << a.out;
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_EQ(b.code, 0) << b.out;
    ASSERT_GE(LoggedSeed(a.out), 0) << a.out;
    ASSERT_GE(LoggedSeed(b.out), 0) << b.out;
    EXPECT_NE(LoggedSeed(a.out), LoggedSeed(b.out));

    ShellResult given = RunShell(launch + " --seed 4");
    ASSERT_EQ(given.code, 0) << given.out;
    EXPECT_EQ(LoggedSeed(given.out), -1) << "a given seed is the player's own: nothing to report";
}

TEST(WindowLaunch, HeadlessWithoutSeedKeepsSeedZero) {
    TempDir a, b;
    const std::string run = "--headless --seconds 1 --dump-state --data-dir ";
    ShellResult unseeded = RunGame(run + a.path());
    ShellResult zero = RunGame(run + b.path() + " --seed 0");
    ASSERT_EQ(unseeded.code, 0) << unseeded.out;
    EXPECT_EQ(unseeded.out, zero.out);
    EXPECT_EQ(LoggedSeed(unseeded.out), -1);
}

/// A player's launch (no script) on its own 1280 x 720 virtual screen, closed after a moment the
/// way a desktop closes it (SIGTERM); returns its output.
ShellResult LaunchOnLaptopScreen(const std::string& dataDir) {
    const std::string game = std::string(BOXBURST_EXE) + " --data-dir " + dataDir;
    return RunShell("xvfb-run -a -s '-screen 0 1280x720x24' sh -c '" + game +
                    " & pid=$!; sleep 1.5; kill -TERM $pid; wait $pid'");
}

struct Box {
    int w = 0, h = 0, x = 0, y = 0;
};
/// The window and the usable area the launch logged.
bool LoggedWindow(const std::string& out, Box& window, Box& usable) {
    size_t at = out.find("Window ");
    if (at == std::string::npos) return false;
    return std::sscanf(out.c_str() + at, "Window %d x %d at %d, %d in the usable area %d x %d at %d, %d",
                       &window.w, &window.h, &window.x, &window.y, &usable.w, &usable.h, &usable.x,
                       &usable.y) == 8;
}

TEST(WindowLaunch, FirstWindowOnA1280x720ScreenLiesWhollyOnScreenAndIsRemembered) {
    if (!HasDisplay()) GTEST_SKIP() << "no X display (run the suite under xvfb-run for this check)";
    if (RunShell("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    ShellResult first = LaunchOnLaptopScreen(dir.path());
    Box w, usable;
    ASSERT_TRUE(LoggedWindow(first.out, w, usable)) << first.out;
    EXPECT_EQ(usable.w, 1280);
    EXPECT_EQ(usable.h, 720);
    EXPECT_GE(w.x, 0);
    EXPECT_GE(w.y, 0);
    EXPECT_LE(w.x + w.w, 1280);
    EXPECT_LE(w.y + w.h, 720);
    EXPECT_GE(w.h, 600) << "the largest portrait window that fits, not a small one";
    EXPECT_NEAR(w.w * 16.0 / w.h, 9.0, 0.05);

    // The size the player leaves is the size of the next launch.
    const std::string json = FileBytes(dir.File("window.json"));
    EXPECT_NE(json.find("\"width\":" + std::to_string(w.w)), std::string::npos) << json;
    std::ofstream(dir.File("window.json")) << R"({"width": 300, "height": 533, "fullscreen": false})";
    Box again;
    ASSERT_TRUE(LoggedWindow(LaunchOnLaptopScreen(dir.path()).out, again, usable));
    EXPECT_EQ(again.w, 300);
    EXPECT_EQ(again.h, 533);

    // A damaged file: one line, and the first size again.
    std::ofstream(dir.File("window.json")) << "{\"width\": 3";
    ShellResult damaged = LaunchOnLaptopScreen(dir.path());
    ASSERT_TRUE(LoggedWindow(damaged.out, again, usable)) << damaged.out;
    EXPECT_EQ(again.w, w.w);
    EXPECT_EQ(again.h, w.h);
    size_t at = damaged.out.find("is damaged");
    ASSERT_NE(at, std::string::npos) << damaged.out;
    EXPECT_EQ(damaged.out.find("is damaged", at + 1), std::string::npos) << "one line";
}

} // namespace
} // namespace bb::test
