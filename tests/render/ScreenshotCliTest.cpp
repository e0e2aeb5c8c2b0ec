// --screenshot through the real executable: headless, in a window when a display is there, and the
// one clear line when there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

struct CliResult {
    int code = -1;
    std::string out;
};

// Passes the launcher through to RunGame, which lets a test change the environment the game starts
// in. It adds no data folder, so tests that play a run go through ScreenshotRun instead.
CliResult Shell(const std::string& args, const std::string& launcher = "") {
    ShellResult shell = RunGame(args, launcher);
    return CliResult{shell.code, shell.out};
}

/// Width and height from a PNG's header, or 0 x 0 when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const std::string& png) {
    // The signature takes 8 bytes, the first chunk's length and type 8 more, then width and height
    // 4 each, which makes 24. Checking the length first keeps the reads below inside the string.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    // PNG numbers are big-endian: 960 is stored as 00 00 03 C0, and 3 * 256 + 192 = 960. The cast
    // to unsigned char comes first because a signed char would turn C0 negative and fill the upper
    // bits.
    auto be = [&](size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    return {be(16), be(20)};
}

constexpr const char* kScript = "wait 1\nclick btn_playFirst\nwait 1.5\n";

// The order of the fields matters: script is built from dir, so dir must be declared before it.
struct ScreenshotRun {
    TempDir dir;
    std::string script = dir.File("script.txt");
    // The temporary stream closes at the end of the statement, so the script is fully on disk
    // before a launch reads it.
    ScreenshotRun() { std::ofstream(script) << kScript; }
    /// Each run in a data folder of its own: a run left in play is kept, and the next launch in
    /// the same folder would come back to it instead of the home screen.
    CliResult Boxburst(const std::string& args) {
        return Shell(args + " --data-dir " + dir.File("data" + std::to_string(runs++)));
    }
    int runs = 0;
};

TEST(Screenshot, HeadlessWritesThePortraitFrameAndRepeatsByteForByte) {
    ScreenshotRun s;
    std::string a = s.dir.File("a.png"), b = s.dir.File("b.png"), home = s.dir.File("home.png");
    ASSERT_EQ(s.Boxburst("--headless --seed 5 --script " + s.script + " --screenshot " + a).code, 0);
    ASSERT_EQ(s.Boxburst("--headless --seed 5 --script " + s.script + " --screenshot " + b).code, 0);
    ASSERT_EQ(s.Boxburst("--headless --seed 5 --seconds 1 --screenshot " + home).code, 0);
    std::string pa = FileBytes(a);
    // Also rules out two empty files passing as equal below, since those would give 0 x 0.
    EXPECT_EQ(PngSize(pa), (std::pair<unsigned, unsigned>{540, 960}));
    EXPECT_EQ(pa, FileBytes(b));
    EXPECT_NE(pa, FileBytes(home)) << "the home screen and a run in play are different pictures";
}

TEST(Screenshot, FrameTimeOverlayIsHiddenUnlessAskedForAndChangesOnlyThePicture) {
    ScreenshotRun s;
    std::string plain = s.dir.File("plain.png"), shown = s.dir.File("shown.png");
    CliResult a =
        s.Boxburst("--headless --seed 5 --script " + s.script + " --dump-state --screenshot " + plain);
    CliResult b = s.Boxburst("--headless --seed 5 --script " + s.script +
                             " --dump-state --show-fps --screenshot " + shown);
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_EQ(b.code, 0) << b.out;
    // Compared as a bool so that a failure does not print the bytes of both pictures.
    EXPECT_FALSE(FileBytes(plain) == FileBytes(shown)) << "--show-fps draws the overlay";
    EXPECT_EQ(a.out, b.out) << "the overlay is not part of the game's state";
}

TEST(Screenshot, UnwritablePathFailsWithOneMessage) {
    ScreenshotRun s;
    CliResult r = s.Boxburst("--headless --seconds 0.1 --screenshot " + s.dir.File("missing/dir/x.png"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("cannot write the screenshot"), std::string::npos) << r.out;
}

TEST(Screenshot, NoDisplayPrintsOneLinePointingToHeadless) {
    ScreenshotRun s;
    // The variables are removed for the child process only; this test's own DISPLAY stays as it
    // was.
    CliResult r = Shell("--seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    // The first line break must be the last character. With empty output both sides would be npos
    // and match, so the check for --headless above is what rejects that case.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "exactly one line: " << r.out;
}

TEST(Screenshot, WindowShowsTheSamePictureAsHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run the suite under xvfb-run for this check)";
    ScreenshotRun s;
    std::string window = s.dir.File("window.png"), headless = s.dir.File("headless.png");
    CliResult w = s.Boxburst("--seed 9 --script " + s.script + " --screenshot " + window);
    // DISPLAY can be set while no display answers. Only that message skips the test; another
    // failure with code 1 still stops at the assertion below.
    if (w.code == 1 && w.out.find("no display") != std::string::npos) GTEST_SKIP() << w.out;
    ASSERT_EQ(w.code, 0) << w.out;
    ASSERT_EQ(s.Boxburst("--headless --seed 9 --script " + s.script + " --screenshot " + headless).code, 0);
    std::string pw = FileBytes(window);
    EXPECT_EQ(PngSize(pw), (std::pair<unsigned, unsigned>{540, 960}));
    EXPECT_TRUE(pw == FileBytes(headless)) << "window and headless frames differ";
}

} // namespace
} // namespace bb::test
