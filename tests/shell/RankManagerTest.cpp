/*
 * Covers the leaderboard from two ends: how the booted game starts its service, and how the
 * file-backed board stores scores. The first test uses a recording service and raises its
 * completion handler by hand. The others write through one LocalLeaderboard and read through a
 * second one on the same path, so a score can only arrive by way of the file. A board is
 * initialised before its scores are read. A file it cannot read is renamed with a .damaged ending,
 * logged, and replaced by an empty board.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

    // A copy is needed because the first call clears board.handler; only the copy can be raised a
    // second time.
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
        // The inner scope destroys this board before the next one opens the same path, as between
        // two launches.
        LocalLeaderboard board(path);
        int completes = 0;
        board.SetInitializeCompleteHandler([&] {
            ++completes;
            board.SetInitializeCompleteHandler(nullptr); // unsubscribing from inside is safe
        });
        board.Initialize(false, true, true);
        // The completion is raised before Initialize returns, so no waiting is needed here.
        EXPECT_EQ(completes, 1);
        board.SubmitScore("b", 120, nullptr);
        // The lower score comes last, so a board that kept the latest score instead of the best
        // would give 90.
        board.SubmitScore("b", 90, nullptr);
    }
    LocalLeaderboard again(path);
    again.Initialize(false, true, true);
    EXPECT_EQ(again.Best("b"), 120);
}

TEST(LocalLeaderboard, AnUnreadableFileIsMovedAsideAndTheBoardStartsEmpty) {
    TempDir dir;
    const std::string path = dir.File("leaderboard.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // board reads it.
    std::ofstream(path) << "{ not json";
    DebugLog log;
    LocalLeaderboard board(path);
    board.AttachLog(&log);
    board.Initialize(false, true, true);
    EXPECT_EQ(board.Best("b"), 0);
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    EXPECT_EQ(log.Lines().size(), 1u);
    // The damaged file has been moved away, so the original path is free for a new file, and the
    // reopened board proves that it was written.
    board.SubmitScore("b", 5, nullptr);
    LocalLeaderboard reopened(path);
    reopened.Initialize(false, true, true);
    EXPECT_EQ(reopened.Best("b"), 5);
}

TEST(LocalLeaderboard, AFolderOrAFileWithoutPermissionIsTreatedAsADamagedBoard) {
    TempDir dir;
    const std::string folder = dir.File("folder/leaderboard.json");
    // The path that should be a file is a directory, and one with something in it, so it has to be
    // moved aside whole.
    std::filesystem::create_directories(folder + "/inside");
    const std::string locked = dir.File("locked/leaderboard.json");
    std::filesystem::create_directories(dir.File("locked"));
    std::ofstream(locked) << R"({"b": 40})";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    bool lockedReadable = static_cast<bool>(std::ifstream(locked)); // the superuser reads it anyway

    for (const std::string& path : {folder, locked}) {
        // If the permissions do not hold the reader back, the file is a good one with a score of
        // 40, and nothing would be damaged or logged.
        if (path == locked && lockedReadable) continue;
        DebugLog log;
        LocalLeaderboard board(path);
        board.AttachLog(&log);
        board.Initialize(false, true, true); // used to throw out of the game's start
        EXPECT_EQ(board.Best("b"), 0);
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_NE(log.Lines()[0].find("was unreadable"), std::string::npos) << log.Lines()[0];
        EXPECT_TRUE(std::filesystem::exists(path + ".damaged")) << "kept aside, not deleted";
        // Recovery must leave a path that can be written, even where a folder or a locked file
        // stood before.
        board.SubmitScore("b", 7, nullptr);
        LocalLeaderboard reopened(path);
        reopened.Initialize(false, true, true);
        EXPECT_EQ(reopened.Best("b"), 7) << path;
    }
}

} // namespace
} // namespace bb::test
