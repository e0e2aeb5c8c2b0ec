// Saved progress when the disk lets the game down: a save that refuses every write, and the
// purchase that must reach the disk whole.
#include <gtest/gtest.h>

#include <string>

#include <sqlite3.h>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/FieldProbe.h"
#include "platform/DebugLog.h"
#include "platform/GameObject.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/RefusingDisk.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

size_t LinesWith(DebugLog& log, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : log.Lines())
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

void Seed(const std::string& dataDir, int32_t coins) {
    DebugLog log;
    SqlitePreferenceStore store(dataDir + "/prefs.sqlite", log);
    store.SetInt("i_coin", coins);
}

TEST(FailedSave, ASaveThatRefusesEveryWriteLetsPlayGoOnSaysSoOnceAndKeepsWhatWasCommitted) {
    TempDir dir;
    Seed(dir.path(), 1000);
    {
        GameHarness game(1, dir.path());
        game.Boot();
        game.Click("btn_upgrade1"); // a bomb ball for 200: committed
    }

    RefusingDisk disk;
    {
        GameHarness game(1, dir.path());
        game.Boot();
        disk.Refuse(true);
        GameManager& gm = *GameManager::Instance;
        game.Click("btn_upgrade1"); // the second bomb ball costs 400
        EXPECT_EQ(gm.i_coin, 400);
        EXPECT_EQ(gm.i_bombBallCount, 2);
        gm.HapticONOFF();
        // A whole turn: the first volley also finishes the tutorial, one more write that fails.
        game.Click("btn_playFirst");
        ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
        game.Press(540, 1000);
        game.Drag(540, 1300);
        game.Release(540, 1300);
        EXPECT_TRUE(gm.isTutorialFinish);
        ASSERT_TRUE(game.RunUntil(TouchPanelOn, 30.0)) << "the turn ends and the next one opens";
        EXPECT_GT(disk.refusedWrites(), 0);
        EXPECT_EQ(LinesWith(game.log(), "could not be written"), 1u);
        EXPECT_EQ(LinesWith(game.log(), "Saved progress"), 1u) << "nothing is set aside or reset";
        EXPECT_EQ(gm.i_coin, 400) << "play goes on with the values in memory";
    }

    disk.Refuse(false);
    GameHarness next(1, dir.path());
    next.Boot();
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.i_coin, 800);
    EXPECT_EQ(gm.i_bombBallCount, 1);
    EXPECT_TRUE(gm.isHapticOn);
    EXPECT_FALSE(gm.isTutorialFinish);
    EXPECT_EQ(LinesWith(next.log(), "Saved progress"), 0u);
}

TEST(FailedSave, APurchaseCommitsItsCoinsAndItsBallInOneTransaction) {
    TempDir dir;
    Seed(dir.path(), 1000);
    RefusingDisk disk;
    GameHarness game(1, dir.path());
    game.Boot();
    const int before = disk.commits();
    game.Click("btn_upgrade2");
    EXPECT_EQ(disk.commits() - before, 1);

    // And when that one transaction fails, neither half reaches the disk.
    disk.Refuse(true);
    game.Click("btn_upgrade0");
    disk.Refuse(false);
    DebugLog log;
    SqlitePreferenceStore file(dir.path() + "/prefs.sqlite", log);
    EXPECT_EQ(file.GetInt("i_coin", 1), 700);
    EXPECT_EQ(file.GetInt("i_lazerHorizonBallCount", 0), 1);
    EXPECT_EQ(file.GetInt("i_normalBallCount", 1), 1);
}

/// The home screen's line about progress that is not kept, or empty while it is hidden.
std::string KeepLine(GameHarness& game) {
    GameObject* pill = game.engine().Find("go_keepStatus");
    GameObject* text = game.engine().Find("tmp_keepStatus");
    if (!pill || !text || !pill->activeInHierarchy()) return "";
    return text->GetComponent<Text>()->text();
}

TEST(FailedSave, TheHomeScreenSaysSoWhileChangesCannotBeWrittenAndNoMoreOnceOneIs) {
    TempDir dir;
    Seed(dir.path(), 1000);
    RefusingDisk disk;
    GameHarness game(1, dir.path());
    game.Boot();
    EXPECT_EQ(KeepLine(game), "");
    disk.Refuse(true);
    game.Click("btn_upgrade1");
    game.RunFrames(1);
    EXPECT_EQ(KeepLine(game), "PROGRESS NOT SAVED: DISK FULL");

    // Another change that cannot be written leaves the line as it is.
    GameManager& gm = *GameManager::Instance;
    gm.HapticONOFF();
    game.RunFrames(1);
    EXPECT_EQ(KeepLine(game), "PROGRESS NOT SAVED: DISK FULL");

    disk.Refuse(false);
    gm.HapticONOFF();
    game.RunFrames(1);
    EXPECT_EQ(KeepLine(game), "") << "the next change wrote everything";
}

TEST(FailedSave, AStoreHeldExclusivelyAtStartIsSaidOnTheHomeScreenNotOnlyInTheLog) {
    TempDir dir;
    Seed(dir.path(), 1234);
    sqlite3* other = nullptr;
    const std::string path = dir.path() + "/prefs.sqlite";
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        GameHarness game(1, dir.path());
        game.Boot();
        EXPECT_EQ(GameManager::Instance->i_coin, 1) << "the saved 1,234 cannot be read";
        EXPECT_EQ(KeepLine(game), "PROGRESS NOT LOADED OR SAVED: FILE LOCKED");
        game.Click("btn_setting"); // the settings popup over the home screen and back
        game.RunSeconds(1.0);
        EXPECT_EQ(KeepLine(game), "PROGRESS NOT LOADED OR SAVED: FILE LOCKED");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    GameHarness later(1, dir.path());
    later.Boot();
    EXPECT_EQ(GameManager::Instance->i_coin, 1234) << "the file was left as it was";
    EXPECT_EQ(KeepLine(later), "");
}

} // namespace
} // namespace bb::test
