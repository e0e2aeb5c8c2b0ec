// The rules every preference store keeps, whatever it keeps the progress in: each rule is one test,
// run over every store this build has (natively SQLite, the JSON file and memory; under node the
// JSON file, memory and the browser's storage). A store that cannot show a rule (memory has no
// storage to damage or to refuse a write) skips it, saying why. What only one store does is tested
// beside that store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/DebugLog.h"
#include "platform/prefs/JsonPreferenceStore.h"
#include "platform/prefs/KeptPreferenceStore.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceBatch.h"
#include "support/TempDir.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPreferenceStore.h"
#include "web/FakeLocalStorage.h"
#else
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/RefusingDisk.h"
#endif

namespace bb::test {
namespace {

// Each row says how to open its store on its storage (again, for a reopen) and how to break that
// storage: refuse its writes, damage what it holds, or make it unreadable. Rows without storage
// set kLasting false and are never asked to.

/// The stores of a data folder: a file under a folder of its own, which can be taken away.
template <class Store> struct FileRow {
    static constexpr bool kLasting = true;
    TempDir dir;
    std::string folder = dir.File("data");
    std::string path = folder + "/prefs";

    std::unique_ptr<KeptPreferenceStore> Open(DebugLog& log) { return std::make_unique<Store>(path, log); }
    /// Where the log's lines say the progress goes.
    std::string Place() const { return path; }
    void Plant(const std::string& bytes) {
        std::filesystem::create_directories(folder);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    /// Bytes that are no store of either kind.
    std::string Damage() {
        const std::string bytes = "{\"i_coin\":250,\"i_bomb this is no store at all";
        Plant(bytes);
        return bytes;
    }
    std::string SetAside() const { return FileBytes(path + ".damaged-1"); }
    /// A folder where the file should be.
    void MakeUnreadable() { std::filesystem::create_directories(path + "/inside"); }
    static constexpr const char* kUnreadable = "file unreadable";
    std::string Stored() const { return std::filesystem::is_directory(path) ? "a folder" : FileBytes(path); }
};

#ifndef __EMSCRIPTEN__
struct SqliteRow : FileRow<SqlitePreferenceStore> {
    static constexpr const char* kName = "Sqlite";
    static constexpr const char* kRefused = "disk full";
    /// Every SQLite file the row opens goes through it.
    RefusingDisk disk;
    void RefuseWrites(bool refuse) { disk.Refuse(refuse); }
};
#endif

struct JsonRow : FileRow<JsonPreferenceStore> {
    static constexpr const char* kName = "Json";
    static constexpr const char* kRefused = "write failed";
    /// The folder taken away under the running game: no write can reach it.
    void RefuseWrites(bool refuse) {
        if (refuse)
            std::filesystem::rename(folder, dir.File("away"));
        else
            std::filesystem::rename(dir.File("away"), folder);
    }
};

struct MemoryRow {
    static constexpr const char* kName = "Memory";
    static constexpr bool kLasting = false;
    static constexpr const char* kRefused = "";
    static constexpr const char* kUnreadable = "";
    std::unique_ptr<KeptPreferenceStore> Open(DebugLog&) { return std::make_unique<MemoryPreferenceStore>(); }
    std::string Place() const { return {}; }
    void RefuseWrites(bool) {}
    std::string Damage() { return {}; }
    std::string SetAside() const { return {}; }
    void MakeUnreadable() {}
    std::string Stored() const { return {}; }
};

#ifdef __EMSCRIPTEN__
/// The page's store on the suite's fake localStorage.
struct WebRow {
    static constexpr const char* kName = "Web";
    static constexpr bool kLasting = true;
    static constexpr const char* kSave = "boxburst.save";
    WebRow() { ResetStorage(); }
    ~WebRow() { ResetStorage(); }

    static constexpr const char* kRefused = "browser storage full";
    static constexpr const char* kUnreadable = "browser storage off";

    std::unique_ptr<KeptPreferenceStore> Open(DebugLog& log) {
        auto store = std::make_unique<WebPreferenceStore>(WebPreferenceStore::kPrefix);
        store->AttachLog(&log);
        return store;
    }
    std::string Place() const { return "this browser's storage"; }
    /// A full quota.
    void RefuseWrites(bool refuse) { SetStorageQuota(refuse ? 0 : 1e9); }
    std::string Damage() {
        const std::string text = "{\"i_coin\":250,\"i_bomb this is no save at all";
        PutItem(kSave, text);
        return text;
    }
    std::string SetAside() const { return Item(std::string(kSave) + ".damaged-1").value_or(""); }
    /// Storage that throws at every touch (a blocked origin), over a save from an earlier visit.
    void MakeUnreadable() {
        PutItem(kSave, R"({"i_coin":40})");
        SetStorageMode(StorageMode::kThrows);
    }
    std::string Stored() const { return Item(kSave).value_or("none"); }
};
#endif

template <class Row> class StoreContract : public ::testing::Test {
protected:
    std::unique_ptr<KeptPreferenceStore> Open() { return row.Open(log); }
    /// The store opened again on the same storage, as the next launch or page load opens it.
    std::unique_ptr<KeptPreferenceStore> Reopen(std::unique_ptr<KeptPreferenceStore>& store) {
        store.reset();
        return Open();
    }
    /// A second store on the same storage while the first is open: what the storage holds now.
    std::unique_ptr<KeptPreferenceStore> Meanwhile() { return row.Open(otherLog); }

    Row row;
    DebugLog log;
    DebugLog otherLog;
};

#ifdef __EMSCRIPTEN__
using Rows = ::testing::Types<JsonRow, MemoryRow, WebRow>;
#else
using Rows = ::testing::Types<SqliteRow, JsonRow, MemoryRow>;
#endif

struct RowName {
    template <class Row> static std::string GetName(int) { return Row::kName; }
};

TYPED_TEST_SUITE(StoreContract, Rows, RowName);

#define SKIP_WITHOUT_STORAGE()                                                                               \
    if (!TypeParam::kLasting) GTEST_SKIP() << "a store in memory has no storage to reopen, refuse or damage"

// A record holds quotes, backslashes, line ends and characters beyond ASCII.
const std::string kText = "{\"a\":[1,2.5,\"x\\\\y\"]}\nline two \xc3\xa9";

TYPED_TEST(StoreContract, NumbersTextsAndBooleansReadBackAndAnAbsentKeyReadsItsDefault) {
    auto store = this->Open();
    EXPECT_EQ(store->KeepStatus(), PreferenceStore::Keeping::Kept);
    EXPECT_EQ(store->KeepReason(), "");
    EXPECT_FALSE(store->HasKey("i_coin"));
    EXPECT_EQ(store->GetInt("i_coin", 17), 17);
    EXPECT_EQ(store->GetString("keptRun", "none"), "none");
    store->SetInt("i_coin", -2147483647 - 1);
    store->SetInt("i_bestScore", 2147483647);
    store->SetBool("isHapticOn", false);
    store->SetInt("i_bombBallCount", 2);
    store->SetString("keptRun", kText);
    store->SetString("keptRun.setAside", "");
    EXPECT_EQ(store->GetInt("i_coin", 0), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("i_bestScore", 0), 2147483647);
    EXPECT_FALSE(store->GetBool("isHapticOn", true));
    EXPECT_EQ(store->GetInt("isHapticOn", 7), 0) << "a boolean is the number 0 or 1";
    EXPECT_TRUE(store->GetBool("i_bombBallCount", false)) << "any number but 0 reads as true";
    EXPECT_EQ(store->GetString("keptRun", ""), kText);
    EXPECT_TRUE(store->HasKey("keptRun.setAside")) << "an empty text is a value";
    EXPECT_EQ(store->GetString("keptRun.setAside", "none"), "");
    EXPECT_TRUE(this->log.Lines().empty()) << this->log.Lines().front();
}

TYPED_TEST(StoreContract, AKeyHoldsOneKindAtATimeAndTheOtherGetterReadsItsDefault) {
    auto store = this->Open();
    store->SetString("isHapticOn", "on");
    store->SetInt("isHapticOn", 0);
    EXPECT_EQ(store->GetString("isHapticOn", "none"), "none");
    EXPECT_EQ(store->GetInt("isHapticOn", 1), 0);
    store->SetInt("keptRun", 2);
    store->SetString("keptRun", kText);
    EXPECT_EQ(store->GetInt("keptRun", 7), 7) << "a text is no number";
    EXPECT_EQ(store->GetString("keptRun", ""), kText);
    if (TypeParam::kLasting) store = this->Reopen(store);
    EXPECT_EQ(store->GetString("isHapticOn", "none"), "none") << "the other kind's row is gone too";
    EXPECT_EQ(store->GetInt("isHapticOn", 1), 0);
    EXPECT_EQ(store->GetInt("keptRun", 7), 7);
    EXPECT_EQ(store->GetString("keptRun", ""), kText);
}

TYPED_TEST(StoreContract, DeleteKeyTakesEitherKindAndDeleteAllTakesEverything) {
    auto store = this->Open();
    store->SetInt("i_coin", 5);
    store->SetString("keptRun", kText);
    store->SetInt("i_bestScore", 40);
    store->DeleteKey("i_coin");
    store->DeleteKey("keptRun");
    store->DeleteKey("i_neverWritten");
    EXPECT_FALSE(store->HasKey("i_coin"));
    EXPECT_FALSE(store->HasKey("keptRun"));
    EXPECT_EQ(store->GetString("keptRun", "none"), "none");
    if (TypeParam::kLasting) store = this->Reopen(store);
    EXPECT_FALSE(store->HasKey("i_coin"));
    EXPECT_FALSE(store->HasKey("keptRun"));
    EXPECT_EQ(store->GetInt("i_bestScore", 0), 40);

    store->SetString("keptRun", kText);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("i_bestScore"));
    EXPECT_FALSE(store->HasKey("keptRun"));
    store->SetInt("i_coin", 3); // a store wiped goes on taking changes
    if (TypeParam::kLasting) store = this->Reopen(store);
    EXPECT_FALSE(store->HasKey("i_bestScore"));
    EXPECT_FALSE(store->HasKey("keptRun"));
    EXPECT_EQ(store->GetInt("i_coin", 0), 3);
    EXPECT_TRUE(this->log.Lines().empty()) << this->log.Lines().front();
}

TYPED_TEST(StoreContract, ValuesSurviveAReopenWithoutASaveStep) {
    SKIP_WITHOUT_STORAGE();
    auto store = this->Open();
    store->SetInt("i_coin", -2147483647 - 1);
    store->SetBool("isTutorialFinish", true);
    store->SetString("keptRun", kText);
    // What a second store on the same storage reads: each change is there at once, not at close.
    auto meanwhile = this->Meanwhile();
    EXPECT_EQ(meanwhile->GetInt("i_coin", 0), -2147483647 - 1);
    EXPECT_TRUE(meanwhile->GetBool("isTutorialFinish", false));
    EXPECT_EQ(meanwhile->GetString("keptRun", ""), kText);
    meanwhile.reset();
    store = this->Reopen(store);
    EXPECT_EQ(store->GetInt("i_coin", 0), -2147483647 - 1);
    EXPECT_EQ(store->GetString("keptRun", ""), kText);
    EXPECT_EQ(store->KeepStatus(), PreferenceStore::Keeping::Kept);
    EXPECT_TRUE(this->log.Lines().empty()) << this->log.Lines().front();
}

TYPED_TEST(StoreContract, ABatchIsReadAtOnceAndReachesTheStorageWholeWhenTheOutermostCloses) {
    auto store = this->Open();
    store->SetInt("i_coin", 500);
    {
        PreferenceBatch purchase(*store);
        store->SetInt("i_coin", 300);
        {
            PreferenceBatch inner(*store); // nested: only the outermost commits
            store->SetInt("i_bombBallCount", 1);
            store->SetString("keptRun", kText);
        }
        EXPECT_EQ(store->GetInt("i_coin", 0), 300) << "reads see the batch at once";
        EXPECT_EQ(store->GetString("keptRun", ""), kText);
        if (TypeParam::kLasting) {
            auto meanwhile = this->Meanwhile();
            EXPECT_EQ(meanwhile->GetInt("i_coin", 0), 500) << "nothing of an open batch is written";
            EXPECT_FALSE(meanwhile->HasKey("i_bombBallCount"));
            EXPECT_FALSE(meanwhile->HasKey("keptRun"));
        }
    }
    if (TypeParam::kLasting) {
        auto meanwhile = this->Meanwhile();
        EXPECT_EQ(meanwhile->GetInt("i_coin", 0), 300);
        EXPECT_EQ(meanwhile->GetInt("i_bombBallCount", 0), 1);
        EXPECT_EQ(meanwhile->GetString("keptRun", ""), kText);
    }
    EXPECT_EQ(store->GetInt("i_bombBallCount", 0), 1);
}

// A purchase whose write fails: the storage keeps both halves as they were, the game plays on with
// both changed, and the next change writes them together.
TYPED_TEST(StoreContract, AFailedBatchLeavesNothingOfItInTheStorageAndIsWrittenWholeLater) {
    SKIP_WITHOUT_STORAGE();
    auto store = this->Open();
    store->SetInt("i_coin", 500);
    store->SetInt("i_bombBallCount", 1);
    this->row.RefuseWrites(true);
    {
        PreferenceBatch purchase(*store);
        store->SetInt("i_coin", 300);
        store->SetInt("i_bombBallCount", 2);
        store->SetString("keptRun", kText);
    }
    EXPECT_EQ(store->GetInt("i_coin", 0), 300);
    EXPECT_EQ(store->GetInt("i_bombBallCount", 0), 2);
    EXPECT_EQ(store->KeepStatus(), PreferenceStore::Keeping::NotSaved);
    this->row.RefuseWrites(false);
    {
        auto meanwhile = this->Meanwhile();
        EXPECT_EQ(meanwhile->GetInt("i_coin", 0), 500) << "neither half of the failed purchase";
        EXPECT_EQ(meanwhile->GetInt("i_bombBallCount", 0), 1);
        EXPECT_FALSE(meanwhile->HasKey("keptRun"));
    }
    store->SetBool("isHapticOn", false);
    auto meanwhile = this->Meanwhile();
    EXPECT_EQ(meanwhile->GetInt("i_coin", 0), 300) << "both halves, with the next change";
    EXPECT_EQ(meanwhile->GetInt("i_bombBallCount", 0), 2);
    EXPECT_EQ(meanwhile->GetString("keptRun", ""), kText);
    EXPECT_FALSE(meanwhile->GetBool("isHapticOn", true));
}

TYPED_TEST(StoreContract, AFailedWriteIsKeptInMemoryLoggedOnceAndWrittenAtTheNextChangeThatGetsThrough) {
    SKIP_WITHOUT_STORAGE();
    auto store = this->Open();
    store->SetInt("i_coin", 7);
    store->SetBool("isHapticOn", true);

    this->row.RefuseWrites(true);
    store->SetInt("i_coin", 8);
    store->SetInt("i_coin", 9);
    store->DeleteKey("isHapticOn");
    store->SetString("keptRun", kText);
    EXPECT_TRUE(store->persistent()) << "a refused write is no damage";
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->KeepStatus(), PreferenceStore::Keeping::NotSaved);
    EXPECT_EQ(store->KeepReason(), TypeParam::kRefused) << "the home screen says why";
    EXPECT_EQ(store->GetInt("i_coin", 0), 9);
    EXPECT_FALSE(store->HasKey("isHapticOn"));
    EXPECT_EQ(store->GetString("keptRun", ""), kText);
    ASSERT_EQ(this->log.Lines().size(), 1u) << "one line for the whole failing stretch";
    EXPECT_NE(this->log.Lines()[0].find("Saved progress could not be written to " + this->row.Place() + " ("),
              std::string::npos)
        << this->log.Lines()[0];
    EXPECT_NE(this->log.Lines()[0].find("the game goes on with the values in memory"), std::string::npos);

    this->row.RefuseWrites(false);
    store->SetInt("i_bestScore", 3);
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(store->KeepStatus(), PreferenceStore::Keeping::Kept);
    EXPECT_EQ(store->KeepReason(), "");
    ASSERT_EQ(this->log.Lines().size(), 2u);
    EXPECT_EQ(this->log.Lines()[1], "Saved progress is written to " + this->row.Place() + " again");
    store = this->Reopen(store);
    EXPECT_EQ(store->GetInt("i_coin", 0), 9) << "the retry wrote every change that had failed";
    EXPECT_FALSE(store->HasKey("isHapticOn"));
    EXPECT_EQ(store->GetString("keptRun", ""), kText);
    EXPECT_EQ(store->GetInt("i_bestScore", 0), 3);
}

TYPED_TEST(StoreContract, DamagedStorageIsSetAsideWholeWithOneLineAndPlayStartsFromDefaults) {
    SKIP_WITHOUT_STORAGE();
    const std::string damaged = this->row.Damage();
    auto store = this->Open();
    EXPECT_EQ(store->KeepStatus(), PreferenceStore::Keeping::Kept) << "a fresh store starts beside it";
    EXPECT_FALSE(store->HasKey("i_coin"));
    EXPECT_EQ(store->GetInt("i_coin", 1), 1);
    ASSERT_EQ(this->log.Lines().size(), 1u);
    EXPECT_NE(this->log.Lines()[0].find(".damaged-1 and started with defaults"), std::string::npos)
        << this->log.Lines()[0];
    EXPECT_EQ(this->row.SetAside(), damaged) << "kept as it was, for whoever can make sense of it";

    store->SetInt("i_coin", 7);
    store = this->Reopen(store);
    EXPECT_EQ(store->GetInt("i_coin", 1), 7);
    EXPECT_EQ(this->log.Lines().size(), 1u);
    EXPECT_EQ(this->row.SetAside(), damaged);
}

TYPED_TEST(StoreContract, UnreadableStorageIsLeftAsItIsAndTheSessionPlaysFromMemory) {
    SKIP_WITHOUT_STORAGE();
    this->row.MakeUnreadable();
    const std::string before = this->row.Stored();
    {
        auto store = this->Open();
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->KeepStatus(), PreferenceStore::Keeping::NotLoaded);
        EXPECT_EQ(store->KeepReason(), TypeParam::kUnreadable) << "the home screen says why";
        EXPECT_EQ(store->GetInt("i_coin", 1), 1);
        store->SetInt("i_coin", 5);
        {
            PreferenceBatch batch(*store);
            store->SetString("keptRun", kText);
        }
        store->DeleteAll();
        store->SetInt("i_bestScore", 12);
        EXPECT_EQ(store->GetInt("i_bestScore", 0), 12) << "play goes on from memory";
        EXPECT_EQ(store->KeepStatus(), PreferenceStore::Keeping::NotLoaded);
        EXPECT_FALSE(store->HasUnsavedChanges()) << "nothing waits for a storage this session never writes";
        ASSERT_EQ(this->log.Lines().size(), 1u) << "one line, not one per change";
        EXPECT_NE(this->log.Lines()[0].find("will not be kept"), std::string::npos) << this->log.Lines()[0];
    }
    EXPECT_EQ(this->row.Stored(), before) << "never written over, not even when the store closes";
    EXPECT_EQ(this->log.Lines().size(), 1u);
}

} // namespace
} // namespace bb::test
