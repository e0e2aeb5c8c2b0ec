// The page's store on the browser's localStorage, against the suite's fake storage under node.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "platform/DebugLog.h"
#include "platform/EngineScope.h"
#include "platform/GameObject.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/ui/Text.h"
#include "platform/web/WebPreferenceStore.h"
#include "support/RecordingServices.h"
#include "web/FakeLocalStorage.h"

namespace bb::test {
namespace {

// The tests below spell item names out as "boxburst." and a key, so a change of the store's prefix
// has to be made in those texts too.
constexpr const char* kPrefix = WebPreferenceStore::kPrefix;

// The fake storage outlives each store and each test, so it is reset on both sides of every test,
// quota and mode included. The log is a member and the stores are locals of the test bodies, so a
// store never outlives the log it reports to.
class WebStore : public ::testing::Test {
protected:
    void SetUp() override { ResetStorage(); }
    void TearDown() override { ResetStorage(); }
    /// A store whose reports go to `log`, as the session attaches it.
    std::unique_ptr<WebPreferenceStore> Open() {
        auto store = std::make_unique<WebPreferenceStore>(kPrefix);
        // The log is attached after construction, yet what the store found while loading still
        // reaches it: the store reports that on attaching.
        store->AttachLog(&log);
        return store;
    }
    DebugLog log;
};

constexpr const char* kSave = "boxburst.save";

TEST_F(WebStore, TheProgressIsOneItemWrittenWholeAtEachChangeAndReadAfterAReload) {
    {
        // Owned by this block, so the store is destroyed before the next one opens and the second
        // can know only what the storage holds.
        auto storeOwned = Open();
        WebPreferenceStore& store = *storeOwned;
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.CanKeep());
        EXPECT_EQ(store.GetInt("i_coin", 1), 1);
        // The lowest 32-bit value, written as a subtraction because 2147483648 does not fit in an
        // int before the minus sign applies.
        store.SetInt("i_coin", -2147483647 - 1);
        EXPECT_EQ(Item(kSave), R"({"i_coin":-2147483648})") << "written at once, not at close";
        store.SetBool("isHapticOn", false);
        store.SetInt("i_bestScore", 120);
        store.DeleteKey("i_bestScore");
        // A bool is stored as 0 or 1, and the deleted score leaves no member behind, not even a
        // null.
        EXPECT_EQ(Item(kSave), R"({"i_coin":-2147483648,"isHapticOn":0})");
    }
    EXPECT_EQ(ItemCount(), 1) << "no probe or other item left behind";
    auto againOwned = Open();
    WebPreferenceStore& again = *againOwned;
    EXPECT_EQ(again.GetInt("i_coin", 1), -2147483647 - 1);
    EXPECT_FALSE(again.GetBool("isHapticOn", true));
    EXPECT_FALSE(again.HasKey("i_bestScore"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WebStore, AnEarlierVersionsItemsAreReadIntoTheSaveAndThenRemoved) {
    PutItem("boxburst.i_coin", "1500");
    PutItem("boxburst.i_normalBallCount", "9");
    // Not a whole number, so it stands for a damaged item among good ones.
    PutItem("boxburst.i_bestScore", "1.5");
    PutItem("other.i_coin", "5");
    {
        auto storeOwned = Open();
        WebPreferenceStore& store = *storeOwned;
        EXPECT_EQ(store.GetInt("i_coin", 0), 1500);
        EXPECT_EQ(store.GetInt("i_normalBallCount", 0), 9);
        EXPECT_EQ(store.GetInt("i_bestScore", 7), 7) << "a damaged old item reads as its default";
        EXPECT_EQ(
            log.Count("Saved progress item boxburst.i_bestScore is unreadable (\"1.5\"); it reads as its "
                      "default and is kept as it is"),
            1u);
        EXPECT_FALSE(store.HasUnsavedChanges()) << "the first whole save is written at once";
    }
    // Members come out in name order, whatever order they were set or found in. The unreadable
    // value becomes a JSON string, while the two good ones become numbers.
    EXPECT_EQ(Item(kSave), R"({"i_bestScore":"1.5","i_coin":1500,"i_normalBallCount":9})")
        << "even the damaged one is carried over as its text";
    EXPECT_EQ(Item("boxburst.i_coin"), std::nullopt);
    EXPECT_EQ(Item("boxburst.i_bestScore"), std::nullopt);
    EXPECT_EQ(Item("other.i_coin"), "5") << "nothing outside the prefix is touched";
    // With the save there, an old item that comes back (a tab of the old page) is never read.
    PutItem("boxburst.i_coin", "3");
    // The save says 1500 and the returned item says 3; reading 1500 shows that the old items count
    // only while there is no save.
    auto againOwned = Open();
    EXPECT_EQ(againOwned->GetInt("i_coin", 0), 1500);
}

TEST_F(WebStore, OldItemsStayUntilTheSaveIsWritten) {
    PutItem("boxburst.i_coin", "40");
    // "boxburst.i_coin" has 15 characters and "40" has 2, which makes exactly 17, so any further
    // item throws.
    SetStorageQuota(17); // room for the old item alone: neither the probe nor the save fits
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    EXPECT_EQ(store.GetInt("i_coin", 0), 40);
    EXPECT_FALSE(store.CanKeep());
    // Removing the old item before the save is written would lose the 40 coins for good, as the
    // save does not fit here.
    EXPECT_EQ(Item("boxburst.i_coin"), "40");
    EXPECT_EQ(Item(kSave), std::nullopt);
}

TEST_F(WebStore, DeleteAllTakesOnlyTheGamesItems) {
    PutItem(kSave, R"({"i_coin":40})");
    PutItem("boxburst.i_bestScore", "12");
    // Begins with the same letters but lacks the dot of the prefix, so it belongs to someone else
    // and has to survive.
    PutItem("boxburstish", "7");
    PutItem("other.i_coin", "5");
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    store.DeleteAll();
    // The save becomes an empty object rather than vanishing, and later changes are written into
    // it as usual.
    EXPECT_EQ(Item(kSave), "{}");
    EXPECT_EQ(Item("boxburst.i_bestScore"), std::nullopt) << "an old item of the game goes too";
    EXPECT_EQ(Item("boxburstish"), "7");
    EXPECT_EQ(Item("other.i_coin"), "5");
    EXPECT_EQ(store.GetInt("i_coin", 1), 1);
    store.SetInt("i_coin", 3);
    EXPECT_EQ(Item(kSave), R"({"i_coin":3})");
}

TEST_F(WebStore, OnlyWholeThirtyTwoBitNumbersAreRead) {
    struct Case {
        const char* text;
        bool readable;
        int32_t value;
    };
    // The limits are tried on both sides: 2147483647 and -2147483648 are read, one step beyond
    // either is not. Leading zeros are accepted, while a plus sign, spaces, fractions, exponents,
    // hex and words are refused.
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
        // A starting value that no case contains: a refused text must leave the output untouched,
        // not set it to 0.
        int32_t value = 12345;
        EXPECT_EQ(WebPreferenceStore::ParseValue(c.text, value), c.readable) << '"' << c.text << '"';
        EXPECT_EQ(value, c.readable ? c.value : 12345) << '"' << c.text << '"';
    }
}

TEST_F(WebStore, ADamagedMemberReadsAsItsDefaultAndIsWrittenBackUntilTheGameWritesIt) {
    // Three ways to be damaged: a list, a number written with a fraction part although it is
    // whole, and 2147483648, one more than the largest 32-bit value.
    PutItem(kSave, R"({"i_coin":[5],"isHapticOn":1.0,"i_bestScore":2147483648,"i_bombBallCount":2})");
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("i_coin", 1), 1);
    // A damaged member counts as absent for the game, although its text is still held for writing
    // back.
    EXPECT_FALSE(store.HasKey("i_coin"));
    EXPECT_TRUE(store.GetBool("isHapticOn", true));
    EXPECT_EQ(store.GetInt("i_bestScore", 0), 0);
    EXPECT_EQ(store.GetInt("i_bombBallCount", 0), 2) << "the good member beside them loads";
    EXPECT_EQ(log.Lines().size(), 3u) << "one line each";
    EXPECT_EQ(log.Count("Saved progress boxburst.save: \"i_coin\" is not a 32-bit integer ([5]); it "
                        "reads as its default"),
              1u);
    store.SetInt("i_bombBallCount", 3);
    // Each change writes the whole save, so the damaged members have to be written again with
    // their exact text, `1.0` included, or they would be lost at the first change of another key.
    EXPECT_EQ(Item(kSave), R"({"i_bestScore":2147483648,"i_bombBallCount":3,"i_coin":[5],"isHapticOn":1.0})");
    store.SetInt("i_coin", 9);
    // Once the game sets the key itself, its value replaces the damaged text; the other two stay.
    EXPECT_EQ(Item(kSave), R"({"i_bestScore":2147483648,"i_bombBallCount":3,"i_coin":9,"isHapticOn":1.0})");
}

// A text value (the kept run) is a string member of the same save, so it is written whole with the
// progress of its moment; an earlier version's text item ("text:" and the text) is carried over.
TEST_F(WebStore, ATextValueIsAStringMemberOfTheSaveWrittenWithTheProgressOfItsMoment) {
    PutItem("boxburst.keptRun.setAside", "text:{\"version\":0}");
    {
        auto store = Open();
        EXPECT_EQ(store->GetString("keptRun.setAside", ""), R"({"version":0})");
        {
            // Holds back the writes of both changes until it goes out of scope, so no stored save
            // ever has the coins of one moment and the run of another.
            PreferenceBatch batch(*store);
            store->SetInt("i_coin", 40);
            store->SetString("keptRun", R"({"version":1,"left":3})");
            // Only the old item carried over at opening is in the save so far; neither change made
            // in the batch is there yet.
            EXPECT_EQ(Item(kSave), R"({"keptRun.setAside":"{\"version\":0}"})")
                << "a batch writes when it closes";
        }
        EXPECT_EQ(
            Item(kSave),
            R"({"i_coin":40,"keptRun":"{\"version\":1,\"left\":3}","keptRun.setAside":"{\"version\":0}"})");
        EXPECT_EQ(Item("boxburst.keptRun.setAside"), std::nullopt)
            << "the old item goes once the save is whole";
        // Setting a number drops the text under the same key, and setting a text then drops the
        // number. After the reload GetInt therefore gives its default of 7, not 2.
        store->SetInt("keptRun", 2);
        EXPECT_EQ(store->GetString("keptRun", "none"), "none") << "a key holds one kind at a time";
        store->SetString("keptRun", "again");
    }
    auto reloaded = Open();
    EXPECT_EQ(reloaded->GetString("keptRun", ""), "again");
    EXPECT_EQ(reloaded->GetInt("keptRun", 7), 7);
    EXPECT_EQ(reloaded->GetInt("i_coin", 0), 40);
    EXPECT_TRUE(reloaded->HasKey("keptRun"));
    reloaded->DeleteKey("keptRun");
    EXPECT_FALSE(reloaded->HasKey("keptRun"));
    // The streamed `front()` is evaluated only if the check fails, and then there is a line to
    // show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(WebStore, ASaveThatIsNotAnObjectIsCopiedAsideAndPlayStartsFresh) {
    // A cut-off object, valid JSON of the wrong kind, and text that is not JSON: all three are
    // treated alike.
    for (const char* damaged : {"{\"i_coin\":4", "[1,2]", "not json at all"}) {
        SCOPED_TRACE(damaged);
        ResetStorage();
        // The fixture's log is shared by the passes of this loop, so without clearing it the count
        // of one line would fail from the second pass on.
        log.Clear();
        PutItem(kSave, damaged);
        // Takes the first number, so the copy has to find the next free one instead of overwriting
        // it.
        PutItem("boxburst.save.damaged-1", "an earlier one");
        PutItem("boxburst.i_coin", "77"); // an old item beside it is not the save
        auto storeOwned = Open();
        WebPreferenceStore& store = *storeOwned;
        EXPECT_TRUE(store.CanKeep());
        // The default of 1, not 77: a damaged save still counts as a save, so old items are not
        // used in its place.
        EXPECT_EQ(store.GetInt("i_coin", 1), 1);
        EXPECT_EQ(Item("boxburst.save.damaged-2"), damaged) << "kept whole, beside the earlier copy";
        EXPECT_EQ(Item("boxburst.save.damaged-1"), "an earlier one");
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("copied it to boxburst.save.damaged-2"), std::string::npos)
            << log.Lines()[0];
        store.SetInt("i_coin", 5);
        EXPECT_EQ(Item(kSave), R"({"i_coin":5})");
        EXPECT_EQ(Item("boxburst.save.damaged-2"), damaged);
    }
}

TEST_F(WebStore, ADamagedSaveThatCannotBeCopiedIsLeftAndNothingIsWritten) {
    PutItem(kSave, "[]");
    // The save takes 15 of the 17 characters. The name "boxburst.save.damaged-1" alone needs 23,
    // so the copy cannot be made.
    SetStorageQuota(17);
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    EXPECT_FALSE(store.CanKeep());
    store.SetInt("i_coin", 5);
    // Room returns, but this store still writes nothing: the only copy of the damaged save would
    // be overwritten. This differs from a sound save under a full quota, where writing is tried
    // again.
    SetStorageQuota(1e9);
    store.SetInt("i_coin", 6);
    EXPECT_EQ(Item(kSave), "[]") << "never written over";
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(WebStore, ARefusedStorageIsFoundAtStartAndTheSessionPlaysFromMemory) {
    using Keeping = PreferenceStore::Keeping;
    struct Case {
        const char* name;
        StorageMode mode;
        double quota;
        const char* reason;
        int32_t coinsRead;
        Keeping status;
        const char* forThePlayer;
    };
    // A storage that cannot be read gives defaults and keeps nothing; one that is read but takes no
    // write (a full quota) gives what it holds and tries every change again.
    const std::vector<Case> cases = {
        {"absent", StorageMode::kAbsent, 1e9, "no localStorage in this browser", 1, Keeping::NotLoaded,
         "browser storage off"},
        {"throws", StorageMode::kThrows, 1e9, "SecurityError: The operation is insecure.", 1,
         Keeping::NotLoaded, "browser storage off"},
        {"full", StorageMode::kWorks, 0, "QuotaExceededError", 40, Keeping::NotSaved, "browser storage full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStorage();
        // Stored while the storage still works and has room; the mode and quota set next would
        // refuse it.
        PutItem(kSave, R"({"i_coin":40})");
        SetStorageMode(c.mode);
        SetStorageQuota(c.quota);
        // Built directly rather than through `Open`, so the status can be checked before any log
        // is attached and each case gets its own log.
        WebPreferenceStore store(kPrefix);
        EXPECT_EQ(store.KeepStatus(), c.status);
        EXPECT_EQ(store.KeepReason(), c.forThePlayer);
        DebugLog startLog;
        store.AttachLog(&startLog);
        ASSERT_EQ(startLog.Lines().size(), 1u);
        const std::string line = startLog.Lines()[0];
        EXPECT_EQ(line.rfind("Saved progress cannot be ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(store.GetInt("i_coin", 1), c.coinsRead);
        // All three changes take effect in memory only. Even DeleteAll must not reach the stored
        // item, and the score set after it reads back as 12.
        store.SetInt("i_coin", 7);
        store.DeleteAll();
        store.SetInt("i_bestScore", 12);
        EXPECT_EQ(store.GetInt("i_bestScore", 0), 12);
        EXPECT_EQ(startLog.Lines().size(), 1u) << "one line, not one per change";
        EXPECT_FALSE(store.CanKeep());
        // The storage is made to work again before its items are looked at. No store call follows,
        // so this cannot trigger a write.
        SetStorageMode(StorageMode::kWorks);
        EXPECT_EQ(Item(kSave), R"({"i_coin":40})") << "the item is left exactly as it was";
        EXPECT_EQ(ItemCount(), 1);
    }
}

TEST_F(WebStore, StorageFullAtLoadKeepsTheProgressOnceThereIsRoomAgain) {
    PutItem(kSave, R"({"i_coin":40})");
    SetStorageQuota(0);
    auto storeOwned = Open();
    WebPreferenceStore& store = *storeOwned;
    // The write is refused, but 55 stays in memory as an unsaved change.
    store.SetInt("i_coin", 55);
    EXPECT_EQ(Item(kSave), R"({"i_coin":40})");
    SetStorageQuota(1e9); // another tab made room
    store.SetInt("i_bestScore", 3);
    EXPECT_TRUE(store.CanKeep());
    // The write made for the score carries the coins as well, because it holds everything in
    // memory: 55 replaces the 40 read at load without being set again.
    EXPECT_EQ(Item(kSave), R"({"i_bestScore":3,"i_coin":55})");
    EXPECT_EQ(log.Lines().back(), "Saved progress is written to this browser's storage again");
}

// The page's session opens this store: the scene reads what the browser kept, a damaged item's
// line reaches the game's log, and a change the game makes is there for the next page load.
TEST_F(WebStore, TheGamesProgressSurvivesAReloadOfThePage) {
    PutItem("boxburst.save", R"({"i_coin":250,"i_bestScore":[8]})");
    // Each call builds a session with a store of its own, so two calls act like two loads of the
    // page. The services are static because a session only gets a pointer to them and they must
    // outlive it.
    auto session = [] {
        static RecordingServices services;
        SessionOptions options;
        options.seed = 1;
        return std::make_unique<GameSession>(options, &services,
                                             std::make_unique<WebPreferenceStore>(kPrefix));
    };
    {
        auto page = session();
        // Declared after the session, so it is destroyed before the engine it refers to.
        EngineScope current(page->engine());
        page->Start();
        page->RunFrames(12);
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_EQ(GameManager::Instance->i_coin, 250);
        EXPECT_EQ(GameManager::Instance->i_bestScore, 0);
        EXPECT_TRUE(page->engine().log().Contains(
            "Saved progress boxburst.save: \"i_bestScore\" is not a 32-bit integer ([8]); it reads as "
            "its default"));
        // The save has no such member yet, so this is the default. HapticONOFF toggles, and the 0
        // expected below holds only if it starts from true.
        ASSERT_TRUE(GameManager::Instance->isHapticOn);
        GameManager::Instance->HapticONOFF();
        // The toggle wrote the whole save, with the damaged score still in its original text.
        EXPECT_EQ(Item("boxburst.save"), R"({"i_bestScore":[8],"i_coin":250,"isHapticOn":0})");
    }
    auto reloaded = session();
    EngineScope current(reloaded->engine());
    reloaded->Start();
    reloaded->RunFrames(12);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_FALSE(GameManager::Instance->isHapticOn);
    EXPECT_EQ(GameManager::Instance->i_coin, 250);
}

// Storage full when the page loads: the player sees the coins saved before, and the home screen
// says that this visit's progress cannot be kept.
TEST_F(WebStore, WithTheStorageFullAtLoadTheSavedProgressShowsAndTheHomeScreenSaysSo) {
    PutItem("boxburst.save", R"({"i_coin":1500,"isTutorialFinish":1})");
    // Set after the item is stored: a quota of 0 refuses new writes but leaves what is there
    // readable.
    SetStorageQuota(0);
    RecordingServices services;
    SessionOptions options;
    options.seed = 2;
    GameSession page(options, &services, std::make_unique<WebPreferenceStore>(kPrefix));
    EngineScope current(page.engine());
    page.Start();
    page.RunSeconds(1.0);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->i_coin, 1500);
    GameObject* notice = page.engine().Find("go_keepStatus");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    auto* line = page.engine().Find("tmp_keepStatus")->GetComponent<Text>();
    // The ending is the store's reason for the player, "browser storage full", in capitals.
    EXPECT_EQ(line->text(), "PROGRESS NOT SAVED: BROWSER STORAGE FULL");
    EXPECT_EQ(Item("boxburst.save"), R"({"i_coin":1500,"isTutorialFinish":1})");
}

} // namespace
} // namespace bb::test
