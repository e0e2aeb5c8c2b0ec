/*
 * Checks what the SQLite store does when its file is damaged, laid out differently, locked or no
 * regular file, and which permissions it gives a new one. Each test prepares a path in its own
 * TempDir, opens a store there and judges by the getters, the DebugLog lines and the file seen
 * from outside. Sql and OnDisk use connections of their own, so a value held only in memory cannot
 * pass for a written one. Three outcomes are told apart: the file is moved aside for a fresh
 * store, one row is passed over, or the file is left alone and the session runs from memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "platform/DebugLog.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

// Returns the first code that is not SQLITE_OK. The file is created if missing, and the handle is
// closed on failure too, so no lock stays behind for the store under test.
int Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open(path.c_str(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

unsigned Mode(const std::string& path) {
    struct stat info {};
    // lstat looks at the name itself and does not follow a link. The mask leaves only the
    // permission bits, to compare with values like 0600; 0 also stands for a name that is not
    // there.
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 0777u) : 0u;
}

/// The value in the file, read past the store (-1: no such row).
int64_t OnDisk(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    int64_t value = -1;
    // Read-only, so that looking cannot create the file; -1 also stays when it does not open.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int64(q, 0);
        // The statement goes first: sqlite3_close refuses a connection that still has one.
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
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
        // The scope closes the stream, so the bytes are in the file before its size is taken and
        // the store opens it.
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
    // The first store is still open, so the 7 must already be in the file and not wait for the
    // close.
    SqlitePreferenceStore reopened(path, log);
    EXPECT_EQ(reopened.GetInt("i_coin", 1), 7);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore,
                         ::testing::Values(DamageCase{"truncatedHeader", "SQLite format 3\0\x10\0\x01\x01"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PreferenceStore, ForeignTableLayoutIsSetAsideNotOverwritten) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.sqlite");
    // Someone else's table under our name.
    ASSERT_EQ(Sql(path, "CREATE TABLE prefs (name TEXT, amount REAL); INSERT INTO prefs VALUES ('x', 1.5)"),
              SQLITE_OK);
    // The file is sound SQLite, but its columns are name and amount; the layout alone is enough to
    // have it moved.
    SqlitePreferenceStore store(path, log);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-1"));
}

struct BadRowCase {
    const char* name;
    const char* insert;
    const char* mentions;
};

class BadRow : public ::testing::TestWithParam<BadRowCase> {};

TEST_P(BadRow, CostsOnlyItsOwnKeyWithOneLine) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.sqlite");
    {
        // The store makes the table and two good rows, then closes, so the insert below lands
        // beside rows that must survive it.
        SqlitePreferenceStore store(path, log);
        store.SetInt("i_coin", 5);
        store.SetInt("i_bestScore", 40);
    }
    ASSERT_EQ(Sql(path, GetParam().insert), SQLITE_OK);

    {
        SqlitePreferenceStore store(path, log);
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
        EXPECT_EQ(store.GetInt("i_coin", 1), 5);
        EXPECT_EQ(store.GetInt("i_bestScore", 0), 40);
        EXPECT_EQ(store.GetInt("i_bombBallCount", 0), 0) << "the bad row reads as its default";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(GetParam().mentions), std::string::npos) << log.Lines()[0];
        // Writing the key again replaces the bad row.
        store.SetInt("i_bombBallCount", 2);
    }
    log.Clear();
    SqlitePreferenceStore again(path, log);
    EXPECT_EQ(again.GetInt("i_bombBallCount", 0), 2);
    EXPECT_EQ(again.GetInt("i_coin", 1), 5);
    // A row under no key of ours stays in the file and is mentioned again; a bad value is gone.
    const bool foreignKey = std::string(GetParam().name) == "keyNotText";
    EXPECT_EQ(log.Lines().size(), foreignKey ? 1u : 0u);
}

// The two numbers do not fit 32 bits: -2147483649 is one below the least int, 99999999999 far
// above 2147483647. The last case has a good value under a blob key, so its log line is looked up
// by the complaint and not by a key name.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadRow,
    ::testing::Values(
        BadRowCase{"beyondInt32", "INSERT INTO prefs VALUES ('i_bombBallCount', 99999999999)",
                   "\"i_bombBallCount\""},
        BadRowCase{"belowInt32", "INSERT INTO prefs VALUES ('i_bombBallCount', -2147483649)",
                   "\"i_bombBallCount\""},
        BadRowCase{"text", "INSERT INTO prefs VALUES ('i_bombBallCount', 'lots')", "\"i_bombBallCount\""},
        BadRowCase{"real", "INSERT INTO prefs VALUES ('i_bombBallCount', 1.5)", "\"i_bombBallCount\""},
        BadRowCase{"blob", "INSERT INTO prefs VALUES ('i_bombBallCount', X'0102')", "\"i_bombBallCount\""},
        BadRowCase{"keyNotText", "INSERT INTO prefs VALUES (X'07', 3)", "key is not text"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PreferenceStore, AStoreLockedByAnotherProgramIsLeftAsItIsAndThisSessionRunsFromMemory) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.sqlite");
    {
        SqlitePreferenceStore store(path, log);
        store.SetInt("i_coin", 1234);
    }
    const auto size = std::filesystem::file_size(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps readers out too, so the store cannot even load, unlike under
    // the write lock in the next test.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Three attempts of 20 ms each make the 60 ms asked for below; the time is taken right after
    // the constructor, so it covers the opening alone.
    const SqlitePreferenceStore::Options quick{20, 3};
    const auto started = std::chrono::steady_clock::now();
    {
        SqlitePreferenceStore locked(path, log, quick);
        const auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_GE(waited, std::chrono::milliseconds(60)) << "each attempt waits for the lock";
        EXPECT_FALSE(locked.persistent());
        EXPECT_EQ(locked.KeepStatus(), PreferenceStore::Keeping::NotLoaded) << "said, not only logged";
        EXPECT_EQ(locked.KeepReason(), "file locked");
        EXPECT_EQ(locked.GetInt("i_coin", 1), 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("locked by another program"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("will not be kept"), std::string::npos);
        locked.SetInt("i_coin", 5);
        EXPECT_EQ(locked.GetInt("i_coin", 1), 5) << "play goes on from memory";
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1")) << "a busy store is never set aside";
    EXPECT_EQ(std::filesystem::file_size(path), size);
    log.Clear();
    SqlitePreferenceStore later(path, log);
    // 1234, not the 5 set while locked: that value ended with its session.
    EXPECT_EQ(later.GetInt("i_coin", 1), 1234);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PreferenceStore, AWriteRefusedForALockWaitsOnceThenNotAgainAndIsKeptForTheNextChange) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.sqlite");
    // Made by hand in the layout the store accepts, so the row is there before the lock is taken.
    Sql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
              "INSERT INTO prefs VALUES ('i_coin', 1234)");
    // Another program's write lock: the store reads, but no write of its gets through.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // A long wait for the first write, so that one more of it in a later write cannot go unseen.
    SqlitePreferenceStore::Options options;
    options.writeWaitMs = 300;
    SqlitePreferenceStore store(path, log, options);
    EXPECT_EQ(store.GetInt("i_coin", 1), 1234);
    auto started = std::chrono::steady_clock::now();
    store.SetInt("i_coin", 1235);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ(store.KeepStatus(), PreferenceStore::Keeping::NotSaved);
    EXPECT_EQ(store.KeepReason(), "file locked");

    // The clock restarts for all six writes together; a single further 300 ms wait among them
    // would already reach the limit.
    started = std::chrono::steady_clock::now();
    for (int coins = 1236; coins <= 1240; ++coins)
        store.SetInt("i_coin", coins);
    store.SetInt("i_bombBallCount", 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300))
        << "six refused writes, none of them waited for the lock";
    EXPECT_EQ(store.GetInt("i_coin", 1), 1240);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("(database is locked)"), std::string::npos) << log.Lines()[0];
    // Memory is at 1240 while the file still has 1234; this read gets through because the other
    // connection holds only a write lock.
    EXPECT_EQ(OnDisk(path, "i_coin"), 1234);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone, this one change takes the waiting ones along. Its own 0 on disk is a
    // stored false, whereas -1 would mean no row.
    store.SetBool("isHapticOn", false);
    EXPECT_TRUE(store.CanKeep());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(OnDisk(path, "i_coin"), 1240) << "every change kept while refused is written";
    EXPECT_EQ(OnDisk(path, "i_bombBallCount"), 1);
    EXPECT_EQ(OnDisk(path, "isHapticOn"), 0);
}

TEST(PreferenceStore, AFileItCreatesIsOwnerOnlyInAnExistingFolderAndSoAreTheFoldersItMakes) {
    TempDir dir;
    DebugLog log;
    // Under this mask files are commonly created as 0644 and folders as 0755, so the 0600 and 0700
    // below show that the store sets its own. The mask belongs to the whole process and has to be
    // put back.
    const mode_t old = ::umask(022);
    {
        SqlitePreferenceStore inExisting(dir.File("prefs.sqlite"), log);
        inExisting.SetInt("i_coin", 5);
        SqlitePreferenceStore inNew(dir.File("a/b/prefs.sqlite"), log);
        inNew.SetInt("i_coin", 5);
    }
    ::umask(old);
    EXPECT_TRUE(log.Lines().empty());
    for (const char* name : {"prefs.sqlite", "a/b/prefs.sqlite"})
        EXPECT_EQ(Mode(dir.File(name)), 0600u) << name;
    for (const char* name : {"a", "a/b"})
        EXPECT_EQ(Mode(dir.File(name)), 0700u) << name;
}

TEST(PreferenceStore, ANameThatIsNotAFileIsLeftAloneAndTheSessionPlaysFromMemory) {
    TempDir dir;
    const std::string pipe = dir.File("pipe.sqlite");
    // Nothing opens the other end, so a plain blocking open for reading would wait without end.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = dir.File("zero.sqlite");
    // A device that never runs out of bytes, behind a name that looks like an ordinary store.
    std::filesystem::create_symlink("/dev/zero", zero);
    for (const std::string& path : {pipe, zero}) {
        DebugLog log;
        SqlitePreferenceStore store(path, log); // a pipe used to hold the start for ever
        EXPECT_EQ(store.KeepStatus(), PreferenceStore::Keeping::NotLoaded) << path;
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_NE(log.Lines()[0].find("cannot be opened (it is a"), std::string::npos) << log.Lines()[0];
        store.SetInt("i_coin", 5);
        EXPECT_EQ(store.GetInt("i_coin", 1), 5);
    }
    // Both names are still what they were: neither was moved aside or replaced by a new store.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_symlink(zero));
}

TEST(PreferenceStore, SecondDamageGetsItsOwnName) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.sqlite");
    for (int i = 0; i < 2; ++i) {
        // The temporary stream closes at the end of this statement, before the store opens. In the
        // second round .damaged-1 is taken, so the new garbage must go to .damaged-2 and leave the
        // earlier file standing.
        std::ofstream(path, std::ios::binary) << "garbage garbage garbage garbage";
        SqlitePreferenceStore store(path, log);
    }
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-1"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-2"));
}

} // namespace
} // namespace bb::test
