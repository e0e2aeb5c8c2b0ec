#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "platform/DebugLog.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

TEST(PreferenceStore, ValuesSurviveReopeningAndDefaultsFillTheGaps) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("sub/prefs.sqlite");
    {
        SqlitePreferenceStore store(path, log);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.GetInt("i_coin", 1), 1);
        EXPECT_FALSE(store.HasKey("i_coin"));
        store.SetInt("i_coin", -2147483647 - 1);
        store.SetBool("isHapticOn", false);
        store.SetInt("i_bestScore", 120);
        store.DeleteKey("i_bestScore");
    }
    SqlitePreferenceStore again(path, log);
    EXPECT_EQ(again.GetInt("i_coin", 1), -2147483647 - 1);
    EXPECT_FALSE(again.GetBool("isHapticOn", true));
    EXPECT_FALSE(again.HasKey("i_bestScore"));
    again.DeleteAll();
    SqlitePreferenceStore wiped(path, log);
    EXPECT_FALSE(wiped.HasKey("i_coin"));
    EXPECT_TRUE(log.Lines().empty());
}

struct DamageCase {
    const char* name;
    const char* bytes;
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsSetAsideWithOneLogLineAndTheGameStartsWithDefaults) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.sqlite");
    {
        std::ofstream out(path, std::ios::binary);
        out << GetParam().bytes;
    }
    const auto originalSize = std::filesystem::file_size(path);

    SqlitePreferenceStore store(path, log);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("i_coin", 1), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("moved it to " + path + ".damaged-1"), std::string::npos) << log.Lines()[0];
    ASSERT_TRUE(std::filesystem::exists(path + ".damaged-1"));
    EXPECT_EQ(std::filesystem::file_size(path + ".damaged-1"), originalSize)
        << "the damaged file is kept as it was";

    store.SetInt("i_coin", 7);
    SqlitePreferenceStore reopened(path, log);
    EXPECT_EQ(reopened.GetInt("i_coin", 1), 7);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore,
                         ::testing::Values(DamageCase{"text",
                                                      "this is not a database at all, just some text"},
                                           DamageCase{"truncatedHeader", "SQLite format 3\0\x10\0\x01\x01"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PreferenceStore, ForeignTableLayoutIsSetAsideNotOverwritten) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.sqlite");
    {
        SqlitePreferenceStore store(path, log);
        store.SetInt("i_coin", 5);
    }
    // Someone else's data under our name: a value that is not a 32-bit integer.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "INSERT INTO prefs (key, value) VALUES ('big', 99999999999)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    SqlitePreferenceStore store(path, log);
    EXPECT_EQ(store.GetInt("i_coin", 1), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-1"));
}

TEST(PreferenceStore, SecondDamageGetsItsOwnName) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.sqlite");
    for (int i = 0; i < 2; ++i) {
        std::ofstream(path, std::ios::binary) << "garbage garbage garbage garbage";
        SqlitePreferenceStore store(path, log);
    }
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-1"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-2"));
}

} // namespace
} // namespace bb::test
