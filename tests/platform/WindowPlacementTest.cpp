/*
 * Checks where the game's window opens and how its size is kept between launches. The placement
 * tests work on plain rectangles: FirstWindow picks a size for a display's usable area, and
 * PlaceWindow prefers a remembered size while it fits. The file tests write and read real files,
 * mostly in a temporary folder, and look at the problem text handed back. A default
 * WindowPlacement stands for no window kept in both halves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/window/WindowFile.h"
#include "platform/window/WindowPlacement.h"
#include "support/TempDir.h"

namespace bb {
// GoogleTest looks for PrintTo in the argument's own namespace, so both overloads must stay in bb
// to be used when a comparison fails.
void PrintTo(const ScreenBox& b, std::ostream* os) {
    *os << b.width << " x " << b.height << " at " << b.x << ", " << b.y;
}
void PrintTo(const WindowPlacement& p, std::ostream* os) {
    *os << p.width << " x " << p.height << (p.fullscreen ? " full screen" : "");
}
} // namespace bb

namespace bb::test {
namespace {

constexpr Vec2 kPortrait{9.0f, 16.0f};

bool Inside(const ScreenBox& w, const ScreenBox& area) {
    return w.x >= area.x && w.y >= area.y && w.x + w.width <= area.x + area.width &&
           w.y + w.height <= area.y + area.height;
}

TEST(WindowPlacement, FirstWindowIsTheLargestPortraitThatFitsWithAMarginCentred) {
    // The expected boxes fit a margin of a twentieth of the usable height, cut to whole points and
    // at least 32. For 1280 x 720 that is 36: the height is 720 - 72 = 648, the width 648 * 9 / 16
    // = 364.5, cut to 364, and x is (1280 - 364) / 2 = 458. The 600-high display takes 32 instead
    // of 30. On 1080 x 1920 the width runs out first: 1080 - 2 * 96 = 888.
    struct Case {
        const char* display;
        ScreenBox usable;
        ScreenBox expected;
    } cases[] = {
        {"1280 x 720 laptop", {0, 0, 1280, 720}, {458, 36, 364, 648}},
        {"1366 x 768 laptop", {0, 0, 1366, 768}, {488, 38, 389, 692}},
        {"1920 x 1080 under a 27-point panel", {0, 27, 1920, 1053}, {693, 79, 533, 949}},
        {"small 800 x 600", {0, 0, 800, 600}, {249, 32, 301, 536}},
        {"portrait phone-like 1080 x 1920, width-bound", {0, 0, 1080, 1920}, {96, 171, 888, 1578}},
        {"second display to the right", {1920, 0, 1280, 720}, {2378, 36, 364, 648}},
    };
    for (const Case& c : cases) {
        ScreenBox w = FirstWindow(c.usable, kPortrait);
        EXPECT_EQ(w, c.expected) << c.display;
        EXPECT_TRUE(Inside(w, c.usable)) << c.display;
        // Whole points bend the ratio a little: at 888 x 1578 the left side is 14208 but 1578 * 9
        // is 14202, so the extra 16, one point of width, is needed.
        EXPECT_LE(w.width * 16, w.height * 9 + 16) << c.display << ": 9:16 within a point";
    }
}

TEST(WindowPlacement, ARememberedWindowIsKeptOnlyWhileItFits) {
    const ScreenBox laptop{0, 0, 1280, 720};
    // The size given carries no position, so the window is centred anew: (1280 - 300) / 2 = 490
    // and (720 - 600) / 2 = 60.
    EXPECT_EQ(PlaceWindow(laptop, kPortrait, {300, 600, false}), (ScreenBox{490, 60, 300, 600}));
    EXPECT_EQ(PlaceWindow(laptop, kPortrait, {540, 960, false}), FirstWindow(laptop, kPortrait))
        << "a window from a taller display";
    EXPECT_EQ(PlaceWindow(laptop, kPortrait, {}), FirstWindow(laptop, kPortrait)) << "none kept";
}

TEST(WindowFile, KeepsSizeAndFullScreenAcrossLaunches) {
    TempDir dir;
    std::string problem;
    EXPECT_EQ(WindowFile::Read(dir.File("window.json"), problem), WindowPlacement{}) << "none kept yet";
    EXPECT_EQ(problem, "");
    ASSERT_TRUE(WindowFile::Write(dir.File("window.json"), {405, 720, true}, problem)) << problem;
    EXPECT_EQ(WindowFile::Read(dir.File("window.json"), problem), (WindowPlacement{405, 720, true}));
    EXPECT_EQ(problem, "");
}

TEST(WindowFile, ADamagedFileGivesOneLineAndNoWindowKept) {
    const char* damaged[] = {
        "{\"width\": 405, \"height\": 7",                               // cut short
        "[405, 720]",                                                   // not an object
        "{\"width\": \"405\", \"height\": 720, \"fullscreen\": false}", // a number as text
        "{\"width\": -5, \"height\": 720, \"fullscreen\": false}",
        "{\"width\": 405, \"height\": 99999999999, \"fullscreen\": false}",
        "{\"width\": 405.5, \"height\": 720, \"fullscreen\": false}",
        "{\"width\": 405, \"height\": 720}", // no full-screen choice
        "\x01\x02garbage",
    };
    for (const char* text : damaged) {
        TempDir dir;
        std::ofstream(dir.File("window.json"), std::ios::binary) << text;
        std::string problem;
        EXPECT_EQ(WindowFile::Read(dir.File("window.json"), problem), WindowPlacement{}) << text;
        EXPECT_NE(problem.find("is damaged"), std::string::npos) << text;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
    }
}

TEST(WindowFile, IsWrittenOwnerOnlyNeverThroughALinkAndItsFolderIsMadeOwnerOnly) {
    TempDir dir;
    // Holds the text that would change if Write followed either link made below.
    const std::string victim = dir.File("victim");
    std::ofstream(victim) << "keep";
    const std::string path = dir.File("data/window.json");
    std::filesystem::create_directories(dir.File("data"));
    // Links under the file's name and under the fixed temporary name an older build wrote through.
    std::filesystem::create_symlink(victim, path);
    std::filesystem::create_symlink(victim, path + ".tmp");
    std::string problem;
    ASSERT_TRUE(WindowFile::Write(path, {405, 720, false}, problem)) << problem;
    EXPECT_EQ(FileBytes(victim), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(path)) << "the link itself is replaced, not renamed in";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777u, 0600u);
    EXPECT_EQ(WindowFile::Read(path, problem), (WindowPlacement{405, 720, false}));

    const std::string deeper = dir.File("new/folders/window.json");
    ASSERT_TRUE(WindowFile::Write(deeper, {405, 720, false}, problem)) << problem;
    // Neither level existed, so Write makes both, and each must be closed to group and others, not
    // just the innermost.
    for (const char* folder : {"new", "new/folders"}) {
        ASSERT_EQ(::stat(dir.File(folder).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777u, 0700u) << folder;
    }
}

TEST(WindowFile, ANameThatIsNotAFileGivesOneLineAndTheFirstSizeAndIsLeftAsItIs) {
    TempDir dir;
    const std::string pipe = dir.File("pipe.json");
    // Opening a pipe to read normally waits for a writer, and /dev/zero has no end, so a reader
    // that did not check the kind of file first would hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = dir.File("zero.json");
    std::filesystem::create_symlink("/dev/zero", zero);
    for (const std::string& path : {pipe, zero}) {
        std::string problem;
        EXPECT_EQ(WindowFile::Read(path, problem), WindowPlacement{}) << path;
        EXPECT_NE(problem.find("cannot be read (it is a"), std::string::npos) << problem;
        problem.clear();
        // The link to a regular file in the test above is replaced, but a path that leads to a
        // pipe or a device is refused.
        EXPECT_FALSE(WindowFile::Write(path, {405, 720, false}, problem)) << path;
        EXPECT_EQ(problem, "") << "said once, when it was read";
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << "left as it is";
    EXPECT_TRUE(std::filesystem::is_symlink(zero)) << "left as it is";
}

TEST(WindowFile, AnUnwritableFolderIsReportedNotThrown) {
    // /proc takes no new folders, even from root, so making the parent folder fails whoever runs
    // the test.
    std::string problem;
    EXPECT_FALSE(WindowFile::Write("/proc/boxburst-no-such/window.json", {405, 720, false}, problem));
    EXPECT_NE(problem.find("Cannot write"), std::string::npos);
}

} // namespace
} // namespace bb::test
