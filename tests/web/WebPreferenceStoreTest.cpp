// The page's store on the browser's localStorage, against the suite's fake storage under node.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "platform/DebugLog.h"
#include "platform/EngineScope.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/web/WebPreferenceStore.h"
#include "support/RecordingServices.h"
#include "web/FakeLocalStorage.h"

namespace bb::test {
namespace {

constexpr const char* kPrefix = WebPreferenceStore::kPrefix;

// The fake storage is one global object shared by the tests, so it is reset on both sides of each
// one; a mode or quota left behind would otherwise change the next test.
class WebStore : public ::testing::Test {
protected:
    void SetUp() override { ResetStorage(); }
    void TearDown() override { ResetStorage(); }
    /// A store whose reports go to `log`, as the session attaches it.
    std::unique_ptr<WebPreferenceStore> Open() {
        auto store = std::make_unique<WebPreferenceStore>(kPrefix);
        // The log is attached after construction, yet problems found while opening still reach it:
        // the store holds them until then.
        store->AttachLog(&log);
        return store;
    }
    // Being a fixture member, it outlives the stores that test bodies hold as locals and that
    // report to it.
    DebugLog log;
};

TEST_F(WebStore, EachKeyIsOneItemWrittenThroughAndReadAfterAReload) {
    {
        auto storeOwned = Open();
        WebPreferenceStore& store = *storeOwned;
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.GetInt("i_coin", 1), 1);
        // The lowest 32-bit value is written as a subtraction because 2147483648 alone does not
        // fit an int.
        store.SetInt("i_coin", -2147483647 - 1);
        EXPECT_EQ(Item("boxburst.i_coin"), "-2147483648") << "written at once, not at close";
        store.SetBool("isHapticOn", false);
        store.SetInt("i_bestScore", 120);
        store.DeleteKey("i_bestScore");
        EXPECT_EQ(Item("boxburst.i_bestScore"), std::nullopt);
    }
    // The two are i_coin and isHapticOn; i_bestScore was deleted again.
    EXPECT_EQ(ItemCount(), 2) << "no probe or other item left behind";
    // The first store is destroyed by now, so these values can only come from the storage itself.
    auto againOwned = Open();
    WebPreferenceStore& again = *againOwned;
    EXPECT_EQ(again.GetInt("i_coin", 1), -2147483647 - 1);
    EXPECT_FALSE(again.GetBool("isHapticOn", true));
    EXPECT_FALSE(again.HasKey("i_bestScore"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WebStore, DeleteAllTakesOnlyTheGamesItems) {
    PutItem("boxburst.i_coin", "40");
    PutItem("boxburst.i_bestScore", "not a number");
    // This name shares the game's letters but not the dot that ends the prefix, so a looser match
    // would delete it.
    PutItem("boxburstish", "7");
    PutItem("other.i_coin", "5");
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    store.DeleteAll();
    EXPECT_EQ(Item("boxburst.i_coin"), std::nullopt);
    EXPECT_EQ(Item("boxburst.i_bestScore"), std::nullopt) << "a damaged item of the game goes too";
    EXPECT_EQ(Item("boxburstish"), "7");
    EXPECT_EQ(Item("other.i_coin"), "5");
    // The values held in memory are cleared along with the items, and the store stays usable for
    // the write that follows.
    EXPECT_EQ(store.GetInt("i_coin", 1), 1);
    store.SetInt("i_coin", 3);
    EXPECT_EQ(Item("boxburst.i_coin"), "3");
}

// The limits are tested on both sides: 2147483647 is read and 2147483648 refused. The twenty-digit
// row would overflow even a 64-bit total. Leading zeros are accepted, but a plus sign, spaces and
// other notations are not.
TEST_F(WebStore, OnlyWholeThirtyTwoBitNumbersAreRead) {
    struct Case {
        const char* text;
        bool readable;
        int32_t value;
    };
    const std::vector<Case> cases = {
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"007", true, 7},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+3", false, 0},
        {" 7", false, 0},
        {"7 ", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"true", false, 0},
        {"1e3", false, 0},
    };
    for (const Case& c : cases) {
        // A marker value that shows whether a refused text left the output untouched.
        int32_t value = 12345;
        EXPECT_EQ(WebPreferenceStore::ParseValue(c.text, value), c.readable) << '"' << c.text << '"';
        EXPECT_EQ(value, c.readable ? c.value : 12345) << '"' << c.text << '"';
    }
}

TEST_F(WebStore, ADamagedItemReadsAsItsDefaultAndIsLeftAsItIs) {
    const std::string damaged(100, 'x');
    // Longer than the 40 characters the log line quotes, so the cut and its trailing dots are
    // tested too.
    PutItem("boxburst.i_coin", damaged);
    PutItem("boxburst.isHapticOn", "1.0");
    PutItem("boxburst.i_bombBallCount", "2");
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    // Damaged items do not count as a refusing storage; the store still saves.
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("i_coin", 1), 1);
    EXPECT_FALSE(store.HasKey("i_coin"));
    EXPECT_TRUE(store.GetBool("isHapticOn", true));
    EXPECT_EQ(store.GetInt("i_bombBallCount", 0), 2) << "the good item beside them loads";
    // Saving one key must not write the others back, or the damaged texts would be replaced by
    // defaults.
    store.SetInt("i_bombBallCount", 3);
    EXPECT_EQ(Item("boxburst.i_coin"), damaged);
    EXPECT_EQ(Item("boxburst.isHapticOn"), "1.0");
    // One line each, naming the item and showing the start of what it holds.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Count("Saved progress item boxburst.i_coin is unreadable (\"" + damaged.substr(0, 40) +
                        "...\"); it reads as its default and is left as it is"),
              1u);
    // The game's next write of that key replaces it with a value of its own.
    store.SetInt("i_coin", 9);
    EXPECT_EQ(Item("boxburst.i_coin"), "9");
}

TEST_F(WebStore, ARefusedStorageIsFoundAtStartAndTheSessionPlaysFromMemory) {
    struct Case {
        const char* name;
        StorageMode mode;
        double quota;
        const char* reason;
    };
    // In the last row the storage itself works but has no room. The store must treat that as a
    // refusal too and not even load the 40 it could read.
    const std::vector<Case> cases = {
        {"absent", StorageMode::kAbsent, 1e9, "no localStorage in this browser"},
        {"throws", StorageMode::kThrows, 1e9, "SecurityError: The operation is insecure."},
        {"no quota", StorageMode::kWorks, 0, "QuotaExceededError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the mode and quota of the row before, so that the item can be put in place before
        // the storage starts to refuse.
        ResetStorage();
        PutItem("boxburst.i_coin", "40");
        SetStorageMode(c.mode);
        SetStorageQuota(c.quota);
        // Built without Open so that each row has a log of its own, attached only after the
        // refusal was found.
        WebPreferenceStore store(kPrefix);
        EXPECT_FALSE(store.persistent());
        DebugLog startLog;
        store.AttachLog(&startLog);
        ASSERT_EQ(startLog.Lines().size(), 1u);
        const std::string line = startLog.Lines()[0];
        EXPECT_EQ(line.rfind("Saved progress cannot be kept in this browser (", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(store.GetInt("i_coin", 1), 1) << "nothing is read from a storage that refused";
        store.SetInt("i_coin", 7);
        // In the quota row removal would succeed, so the item still being there afterwards shows
        // that the store stays away from a storage it has given up on.
        store.DeleteAll();
        store.SetInt("i_bestScore", 12);
        EXPECT_EQ(store.GetInt("i_bestScore", 0), 12);
        EXPECT_EQ(startLog.Lines().size(), 1u) << "one line, not one per change";
        SetStorageMode(StorageMode::kWorks);
        EXPECT_EQ(Item("boxburst.i_coin"), "40") << "the item is left exactly as it was";
        EXPECT_EQ(ItemCount(), 1);
    }
}

TEST_F(WebStore, AFullQuotaInPlayKeepsTheValuesAndWritesThemWhenThereIsRoom) {
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    store.SetInt("i_coin", 5);
    // Unlike a refusal at start, this one comes after a successful opening, so the store keeps the
    // changes as pending and goes on trying.
    SetStorageQuota(0);
    store.SetInt("i_coin", 250);
    store.SetInt("i_bombBallCount", 2);
    EXPECT_EQ(store.GetInt("i_coin", 1), 250);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(Item("boxburst.i_coin"), "5") << "what was stored stays";
    ASSERT_EQ(log.Lines().size(), 1u) << "one line for the whole failing stretch";
    EXPECT_NE(log.Lines()[0].find("QuotaExceededError"), std::string::npos) << log.Lines()[0];
    SetStorageQuota(1e9);
    // The quota was raised without telling the store. This next change is what writes all three
    // values: 250, 2 and the flag as 0.
    store.SetBool("isHapticOn", false);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(Item("boxburst.i_coin"), "250") << "the earlier change is written with the next one";
    EXPECT_EQ(Item("boxburst.i_bombBallCount"), "2");
    EXPECT_EQ(Item("boxburst.isHapticOn"), "0");
    EXPECT_EQ(log.Lines().back(), "Saved progress is written to this browser's storage again");
}

TEST_F(WebStore, ABatchIsWrittenWhenItCloses) {
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    {
        // The inner scope matters: the batch writes when it is destroyed, so the items are checked
        // before and after the closing brace.
        PreferenceBatch batch(store);
        store.SetInt("i_coin", 20);
        store.SetInt("i_bombBallCount", 1);
        EXPECT_EQ(store.GetInt("i_coin", 1), 20) << "reads see the batch at once";
        EXPECT_EQ(ItemCount(), 0);
    }
    EXPECT_EQ(Item("boxburst.i_coin"), "20");
    EXPECT_EQ(Item("boxburst.i_bombBallCount"), "1");
}

// The page's session opens this store: the scene reads what the browser kept, a damaged item's
// line reaches the game's log, and a change the game makes is there for the next page load.
TEST_F(WebStore, TheGamesProgressSurvivesAReloadOfThePage) {
    PutItem("boxburst.i_coin", "250");
    PutItem("boxburst.i_bestScore", "oops");
    // Each call makes a new session with a new store over the same fake storage, which is what a
    // page load amounts to. The services are static because the sessions keep using the pointer
    // after the lambda returns.
    auto session = [] {
        static RecordingServices services;
        SessionOptions options;
        options.seed = 1;
        return std::make_unique<GameSession>(options, &services,
                                             std::make_unique<WebPreferenceStore>(kPrefix));
    };
    {
        auto page = session();
        // Declared after the session, so it is destroyed first and the engine it refers to is
        // still alive.
        EngineScope current(page->engine());
        page->Start();
        page->RunFrames(12);
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_EQ(GameManager::Instance->i_coin, 250);
        // The damaged item reads as its default, while the good one beside it loads.
        EXPECT_EQ(GameManager::Instance->i_bestScore, 0);
        EXPECT_TRUE(page->engine().log().Contains(
            "Saved progress item boxburst.i_bestScore is unreadable (\"oops\"); it reads as its default and "
            "is left as it is"));
        // The toggle below must start from on; otherwise it would store 1 and the reload would
        // prove nothing.
        ASSERT_TRUE(GameManager::Instance->isHapticOn);
        GameManager::Instance->HapticONOFF();
        // Checked while the page still runs, so the save does not depend on the session being torn
        // down.
        EXPECT_EQ(Item("boxburst.isHapticOn"), "0");
    }
    auto reloaded = session();
    EngineScope current(reloaded->engine());
    reloaded->Start();
    reloaded->RunFrames(12);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_FALSE(GameManager::Instance->isHapticOn);
    EXPECT_EQ(GameManager::Instance->i_coin, 250);
}

} // namespace
} // namespace bb::test
