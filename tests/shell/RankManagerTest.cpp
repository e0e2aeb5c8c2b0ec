/*
 * Checks how the leaderboard service is started and how the board kept in a file survives bad
 * files. The first test goes through RankManager in a booted scene with a recording service, while
 * the others open LocalLeaderboard directly on paths in a temporary folder. Opening a second board
 * on the same path plays the part of the next launch. A file that can be read but holds bad
 * content is moved aside and a new board begins, whereas one that cannot be read stays untouched
 * and scores live only in memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/DebugLog.h"
#include "platform/services/LocalLeaderboard.h"
#include "shell/RankManager.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

TEST(RankManager, StartsTheServiceWithItsSwitchesAndLogsInitialisedOnce) {
    GameHarness game;
    game.Boot();
    RecordingLeaderboard& board = game.services().recordingLeaderboard;
    ASSERT_EQ(board.inits.size(), 1u);
    EXPECT_FALSE(board.inits[0].cloudSave);
    EXPECT_TRUE(board.inits[0].autoSignIn);
    EXPECT_TRUE(board.inits[0].autoCloudLoad);
    ASSERT_TRUE(board.handler);

    // A copy, because the manager clears board.handler while the handler runs. The second call
    // needs a callable that outlives that.
    auto handler = board.handler;
    handler();
    handler(); // raised again: the manager has unsubscribed and says nothing more
    EXPECT_EQ(game.log().Count("Initilized"), 1u);
    EXPECT_FALSE(board.handler);

    RankManager::Instance->UploadScore(77);
    ASSERT_EQ(board.submissions.size(), 1u);
    EXPECT_EQ(board.submissions[0].second, 77);
}

TEST(LocalLeaderboard, KeepsTheBestScorePerBoardAcrossLaunches) {
    TempDir dir;
    const std::string path = dir.File("leaderboard.json");
    {
        // The inner scope destroys the first board before the second opens, so the 120 read later
        // can only have come from the file.
        LocalLeaderboard board(path);
        int completes = 0;
        board.SetInitializeCompleteHandler([&] {
            ++completes;
            board.SetInitializeCompleteHandler(nullptr); // unsubscribing from inside is safe
        });
        board.Initialize(false, true, true);
        // Completion is reported from inside Initialize, with no frame or wait in between, and
        // once only.
        EXPECT_EQ(completes, 1);
        board.SubmitScore("b", 120, nullptr);
        // A lower score after a higher one must not replace it: 120 stays. Both calls pass a null
        // callback, which a submission has to accept.
        board.SubmitScore("b", 90, nullptr);
    }
    LocalLeaderboard again(path);
    again.Initialize(false, true, true);
    EXPECT_EQ(again.Best("b"), 120);
}

/// Opens the board at `path` with a log, as a launch does.
struct OpenedBoard {
    explicit OpenedBoard(const std::string& path) : board(path) {
        // Attached before Initialize, so that whatever is said about the file while opening
        // reaches the log.
        board.AttachLog(&log);
        board.Initialize(false, true, true); // used to throw out of the game's start
    }
    // Declared before the board so that it is built first and destroyed last, as the board holds a
    // pointer to it. That pointer also means an OpenedBoard should not be copied or moved.
    DebugLog log;
    LocalLeaderboard board;
};

TEST(LocalLeaderboard, ADamagedBoardGoesToAFreshNameAndANewBoardStarts) {
    struct Case {
        const char* text;
        const char* damage;
    };
    // The numbers sit just outside the allowed range or far beyond it: 2147483648 is one more than
    // a 32-bit signed integer holds, and 18446744073709551615 is the largest unsigned 64-bit
    // value, which would turn into -1 in a signed conversion. One bad score condemns the whole
    // file, even with a good one beside it.
    const Case cases[] = {
        {"{ not json", "it is not JSON"},
        {"[40]", "it is not an object of scores"},
        {R"({"b": -1})", "the score of \"b\" is not a whole number from 0 to 2147483647"},
        {R"({"b": 2147483648})", "the score of \"b\""},
        {R"({"b": 18446744073709551615})", "the score of \"b\""},
        {R"({"a": 3, "b": 4.5})", "the score of \"b\""},
        {R"({"b": "40"})", "the score of \"b\""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.File("leaderboard.json");
        // Takes the first free name in advance, so the board being opened has to be moved to
        // number 2.
        std::ofstream(path + ".damaged-1") << "an earlier damaged board";
        std::ofstream(path) << c.text;
        OpenedBoard opened(path);
        EXPECT_EQ(opened.board.Best("a"), 0) << c.text << ": nothing of a damaged board is taken";
        EXPECT_EQ(opened.board.Best("b"), 0) << c.text;
        // An ASSERT, since the lines below index the first entry.
        ASSERT_EQ(opened.log.Lines().size(), 1u) << c.text;
        EXPECT_NE(opened.log.Lines()[0].find(c.damage), std::string::npos) << opened.log.Lines()[0];
        EXPECT_NE(opened.log.Lines()[0].find("moved it to " + path + ".damaged-2"), std::string::npos)
            << opened.log.Lines()[0];
        EXPECT_EQ(FileBytes(path + ".damaged-1"), "an earlier damaged board") << "never overwritten";
        EXPECT_EQ(FileBytes(path + ".damaged-2"), c.text) << "kept as it was";
        bool saved = false;
        opened.board.SubmitScore("b", 5, [&](bool ok) { saved = ok; });
        EXPECT_TRUE(saved);
        // Reading back the 5 without a log line shows that the new file is itself a valid board.
        OpenedBoard reopened(path);
        EXPECT_EQ(reopened.board.Best("b"), 5) << c.text;
        EXPECT_TRUE(reopened.log.Lines().empty());
    }
}

TEST(LocalLeaderboard, TheEdgesOfAScoreAreKept) {
    TempDir dir;
    const std::string path = dir.File("leaderboard.json");
    std::ofstream(path) << R"({"low": 0, "high": 2147483647})";
    OpenedBoard opened(path);
    // The message is evaluated only when the check fails, and then there is a line to index.
    EXPECT_TRUE(opened.log.Lines().empty()) << opened.log.Lines()[0];
    EXPECT_EQ(opened.board.Best("low"), 0);
    EXPECT_EQ(opened.board.Best("high"), 2147483647);
}

TEST(LocalLeaderboard, AFileThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver) {
    TempDir dir;
    struct Case {
        const char* name;
        // Puts something unreadable at the path the board is about to open.
        std::function<void(const std::string&)> make;
        const char* why;
    };
    // Reading a pipe with no writer would block and /dev/zero never ends, so these have to be
    // refused by their type and not by trying to read them.
    const Case cases[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         "it is a folder"},
        {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is a named pipe"},
        {"zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "it is a device"},
        {"huge",
         [](const std::string& p) {
             std::ofstream(p) << R"({"b": 40})";
             // 1u << 20 is 1048576, so one byte more is the smallest size refused. The file starts
             // with a valid score of 40, and a best of 0 below shows it was not taken.
             std::filesystem::resize_file(p, (1u << 20) + 1);
         },
         "it is 1048577 bytes, more than 1048576"},
        {"locked",
         [](const std::string& p) {
             std::ofstream(p) << R"({"b": 40})";
             std::filesystem::permissions(p, std::filesystem::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        // A folder for each case, so that the count of entries at the end concerns this case
        // alone.
        const std::string path = dir.File(c.name) + "/leaderboard.json";
        std::filesystem::create_directories(dir.File(c.name));
        c.make(path);
        // The superuser reads a file without permission anyway.
        if (std::string(c.name) == "locked" && static_cast<bool>(std::ifstream(path))) continue;
        // symlink_status does not follow links, so for the device case this is the type of the
        // link itself, and the later comparison shows the link is still in place.
        const auto type = std::filesystem::symlink_status(path).type();
        OpenedBoard opened(path);
        EXPECT_EQ(opened.board.Best("b"), 0) << c.name;
        ASSERT_EQ(opened.log.Lines().size(), 1u) << c.name;
        EXPECT_NE(opened.log.Lines()[0].find(std::string("cannot be read (") + c.why), std::string::npos)
            << opened.log.Lines()[0];
        EXPECT_NE(opened.log.Lines()[0].find("left as it is"), std::string::npos) << opened.log.Lines()[0];
        // Starts as true, so a false afterwards proves that the callback ran and reported failure.
        bool saved = true;
        opened.board.SubmitScore("b", 7, [&](bool ok) { saved = ok; });
        EXPECT_FALSE(saved) << c.name << ": the score is not written over a file that was not read";
        EXPECT_EQ(opened.board.Best("b"), 7) << c.name << ": the session's board goes on in memory";
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1")) << c.name;
        // The iterator does not go into subfolders, so the one entry is the board's own path, also
        // in the case where that path is a folder with something inside.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File(c.name)),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name << ": no temporary file left beside it";
    }
}

} // namespace
} // namespace bb::test
