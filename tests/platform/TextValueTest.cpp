// Text values beside the numbers, in every store that keeps a data folder or memory: what the run in
// progress is kept as.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/DebugLog.h"
#include "platform/prefs/JsonPreferenceStore.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

struct StoreKind {
    const char* name;
    /// Opens the store at `path` (a memory store ignores it and is made once).
    std::function<std::unique_ptr<PreferenceStore>(const std::string& path, DebugLog& log)> open;
    bool persistent;
};

class TextValues : public ::testing::TestWithParam<StoreKind> {};

// A record holds quotes, backslashes, line ends and characters beyond ASCII.
const std::string kText = "{\"a\":[1,2.5,\"x\\\\y\"]}\nline two \xc3\xa9";

TEST_P(TextValues, AreKeptBesideNumbersAndComeBackAtTheNextOpening) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("store");
    std::unique_ptr<PreferenceStore> store = GetParam().open(path, log);
    EXPECT_EQ(store->GetString("keptRun", "none"), "none");
    {
        // A text and a number that belong together commit together.
        PreferenceBatch batch(*store);
        store->SetString("keptRun", kText);
        store->SetInt("i_coin", 250);
    }
    EXPECT_EQ(store->GetString("keptRun", ""), kText);
    EXPECT_TRUE(store->HasKey("keptRun"));
    EXPECT_EQ(store->GetInt("keptRun", 7), 7) << "a text is no number";
    EXPECT_EQ(store->GetString("i_coin", "none"), "none") << "a number is no text";
    // A key is one kind at a time.
    store->SetString("isHapticOn", "on");
    store->SetInt("isHapticOn", 0);
    EXPECT_EQ(store->GetString("isHapticOn", "none"), "none");
    store->SetString("spare", "gone soon");
    store->DeleteKey("spare");
    if (GetParam().persistent) {
        store.reset();
        store = GetParam().open(path, log);
    }
    EXPECT_EQ(store->GetString("keptRun", ""), kText);
    EXPECT_EQ(store->GetInt("i_coin", 1), 250);
    EXPECT_EQ(store->GetInt("isHapticOn", 1), 0);
    EXPECT_FALSE(store->HasKey("spare"));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    store->DeleteAll();
    if (GetParam().persistent) {
        store.reset();
        store = GetParam().open(path, log);
    }
    EXPECT_FALSE(store->HasKey("keptRun"));
    EXPECT_EQ(store->GetString("keptRun", "none"), "none");
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, TextValues,
    ::testing::Values(
        StoreKind{"Sqlite",
                  [](const std::string& path, DebugLog& log) -> std::unique_ptr<PreferenceStore> {
                      return std::make_unique<SqlitePreferenceStore>(path + ".sqlite", log);
                  },
                  true},
        StoreKind{"Json",
                  [](const std::string& path, DebugLog& log) -> std::unique_ptr<PreferenceStore> {
                      return std::make_unique<JsonPreferenceStore>(path + ".json", log);
                  },
                  true},
        StoreKind{"Memory",
                  [](const std::string&, DebugLog&) -> std::unique_ptr<PreferenceStore> {
                      return std::make_unique<MemoryPreferenceStore>();
                  },
                  false}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace bb::test
