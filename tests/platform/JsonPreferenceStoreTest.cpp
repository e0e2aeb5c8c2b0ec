// The data folder's store of the builds without SQLite (the node runner); it runs natively too.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <utime.h>
#endif

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DebugLog.h"
#include "platform/FileIo.h"
#include "platform/prefs/JsonPreferenceStore.h"
#include "platform/prefs/PreferenceBatch.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;

// Binary mode and the string's own length put the bytes on disk unchanged, zeros included. An
// existing file is cut to nothing first, so planting twice replaces the content.
void Plant(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The file as JSON, read past the store (null when there is none or it is not JSON).
nlohmann::json OnDisk(const std::string& path) {
    // The last argument turns exceptions off, so bad input gives a discarded value, returned here
    // as null. Looking up a key in null yields null and `contains` yields false, so a test fails
    // on its expectation instead of on a throw.
    nlohmann::json file = nlohmann::json::parse(FileBytes(path), nullptr, false);
    return file.is_discarded() ? nlohmann::json() : file;
}

/// Dates the file `seconds` back. The web build's utime is off by a factor of a thousand: there the
/// runner's own node sets it.
void WrittenAgo(const std::string& path, int seconds) {
#ifdef __EMSCRIPTEN__
    // Date.now() counts milliseconds, and utimesSync takes seconds, hence the division. $0 and $1
    // are the path and the age passed after the block.
    EM_ASM(
        {
            var t = Date.now() / 1000 - $1;
            require('fs').utimesSync(UTF8ToString($0), t, t);
        },
        path.c_str(), seconds);
#else
    const std::time_t t = std::time(nullptr) - seconds;
    struct utimbuf times {
        t, t
    };
    // An ASSERT may be used because the function returns void; on failure it returns to the
    // caller, which carries on.
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
#endif
}

bool Mentions(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

TEST(JsonPreferenceStore, ValuesSurviveReopeningAndABatchReachesTheFileWhenItCloses) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("sub/prefs.json");
    {
        // The folder `sub` does not exist yet, so the store has to make it before it can keep
        // anything. The inner block ends the store's life before the file is opened again.
        JsonPreferenceStore store(path, log);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.GetInt("i_coin", 1), 1);
        // Written as a subtraction because 2147483648 does not fit an int, so negating that
        // literal would not give an int. This is the lowest 32-bit value.
        store.SetInt("i_coin", -2147483647 - 1);
        store.SetInt("i_bestScore", 2147483647);
        store.SetBool("isHapticOn", false);
        store.SetInt("i_bombBallCount", 4);
        store.DeleteKey("i_bombBallCount");
        // The whole object is compared, so a key too many fails as well: the deleted
        // i_bombBallCount must be gone. A bool is stored as a number, false as 0.
        EXPECT_EQ(
            OnDisk(path),
            (nlohmann::json{{"i_bestScore", 2147483647}, {"i_coin", -2147483647 - 1}, {"isHapticOn", 0}}))
            << "each change outside a batch is in the file at once";
        {
            PreferenceBatch purchase(store);
            store.SetInt("i_coin", 300);
            {
                PreferenceBatch inner(store); // nested: only the outermost writes
                store.SetInt("i_bombBallCount", 1);
            }
            EXPECT_EQ(store.GetInt("i_bombBallCount", 0), 1) << "reads see the batch at once";
            // Checked after `inner` has closed and while `purchase` is still open: the file must
            // still hold the old coin value and no bomb count. Both changes appear together once
            // `purchase` ends.
            EXPECT_EQ(OnDisk(path)["i_coin"], -2147483647 - 1);
            EXPECT_FALSE(OnDisk(path).contains("i_bombBallCount"));
        }
        EXPECT_EQ(OnDisk(path)["i_coin"], 300);
        EXPECT_EQ(OnDisk(path)["i_bombBallCount"], 1);
    }
    {
        JsonPreferenceStore again(path, log);
        EXPECT_EQ(again.GetInt("i_coin", 1), 300);
        EXPECT_EQ(again.GetInt("i_bestScore", 0), 2147483647);
        // The default is the opposite of the stored value, so a lost key would show as true.
        EXPECT_FALSE(again.GetBool("isHapticOn", true));
        EXPECT_EQ(again.GetInt("i_bombBallCount", 0), 1);
        again.DeleteAll();
    }
    // A third store on the same path shows that DeleteAll reached the file and not just the memory
    // of `again`.
    JsonPreferenceStore wiped(path, log);
    EXPECT_FALSE(wiped.HasKey("i_coin"));
    EXPECT_TRUE(log.Lines().empty());
}

struct DamageCase {
    const char* name;
    // A std::string and not a C string, because the nativeStore case has zero bytes that would cut
    // it short.
    std::string bytes;
    const char* reason;
};

class DamagedJsonStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedJsonStore, IsMovedAsideWholeWithOneLineAndPlayStartsFromDefaults) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.json");
    const std::string& bytes = GetParam().bytes;
    Plant(path, bytes);
    {
        JsonPreferenceStore store(path, log);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.setAsidePath(), path + ".damaged-1");
        EXPECT_EQ(FileBytes(path + ".damaged-1"), bytes) << "the damaged file is kept as it was";
        EXPECT_EQ(store.GetInt("i_coin", 1), 1);
        // Must be an ASSERT: the next check indexes Lines()[0], which needs a line to be there.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(Mentions(log.Lines()[0], "(" + std::string(GetParam().reason) + "); moved it to " + path +
                                                 ".damaged-1 and started with defaults"))
            << log.Lines()[0];
        // The damaged file has left this path, so the write makes a new file under the original
        // name.
        store.SetInt("i_coin", 7);
    }
    JsonPreferenceStore reopened(path, log);
    EXPECT_EQ(reopened.GetInt("i_coin", 1), 7);
    // The log is shared by both stores, so a count still at 1 means that the reopened store found
    // nothing to report.
    EXPECT_EQ(log.Lines().size(), 1u);

    // Damaged again: the first one set aside stays as it was.
    Plant(path, bytes);
    // The planted bytes have replaced the good file that held 7. Since .damaged-1 is taken, this
    // copy must go to .damaged-2.
    JsonPreferenceStore second(path, log);
    EXPECT_EQ(second.setAsidePath(), path + ".damaged-2");
    EXPECT_EQ(FileBytes(path + ".damaged-1"), bytes);
    EXPECT_EQ(FileBytes(path + ".damaged-2"), bytes);
}

// The first four rows do not parse, an empty file among them; the last two are valid JSON whose
// top level is not an object. Each row's name becomes part of the test's name, so it may hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedJsonStore,
    ::testing::Values(DamageCase{"text", "this is not a store at all, just some text", "it is not JSON"},
                      DamageCase{"cutShort", "{\"i_coin\":250,\"i_bomb", "it is not JSON"},
                      DamageCase{"empty", "", "it is not JSON"},
                      DamageCase{"nativeStore", std::string("SQLite format 3\0\x10\0\x01\x01", 21),
                                 "it is not JSON"},
                      DamageCase{"list", "[[\"i_coin\", 250]]", "it is not an object of keys"},
                      DamageCase{"number", "250", "it is not an object of keys"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(JsonPreferenceStore, AnEntryThatIsNotA32BitIntegerCostsOnlyItsOwnKeyAndStaysInTheFile) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.json");
    // The numbers sit on both sides of the 32-bit limits: 2147483647 and -2147483648 are read,
    // while 2147483648 and -2147483649, one step further, are not.
    Plant(path, R"({"i_coin": 5, "i_bestScore": 2147483647, "i_normalBallCount": -2147483648,
                    "i_bombBallCount": 2147483648, "i_lazerAllBallCount": -2147483649,
                    "i_lazerHorizonBallCount": 1.5, "i_lazerVerticalBallCount": "3", "isHapticOn": true})");
    const char* unreadable[] = {"i_bombBallCount", "i_lazerAllBallCount", "i_lazerHorizonBallCount",
                                "isHapticOn"};
    {
        JsonPreferenceStore store(path, log);
        EXPECT_TRUE(store.persistent());
        // One bad entry does not make the file damaged: nothing is moved aside and the good keys
        // keep their values.
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_EQ(store.GetInt("i_coin", 1), 5);
        EXPECT_EQ(store.GetInt("i_bestScore", 0), 2147483647);
        EXPECT_EQ(store.GetInt("i_normalBallCount", 1), -2147483647 - 1);
        // A string is a text value: it is no number, but it is kept and read as text.
        EXPECT_EQ(store.GetInt("i_lazerVerticalBallCount", 42), 42);
        EXPECT_EQ(store.GetString("i_lazerVerticalBallCount", ""), "3");
        // One line for each key in `unreadable`; the text entry adds none.
        ASSERT_EQ(log.Lines().size(), 4u);
        for (const char* key : unreadable) {
            SCOPED_TRACE(key);
            // The key counts as absent for readers although its entry stays in the file, as the
            // check on isHapticOn below shows.
            EXPECT_FALSE(store.HasKey(key));
            EXPECT_EQ(store.GetInt(key, 42), 42) << "it reads as its default";
            EXPECT_EQ(log.Count("Saved progress at " + path + ": \"" + key +
                                "\" is neither a 32-bit integer nor a text; it reads as its default"),
                      1u);
        }
        // Writing one key replaces its entry; the others are written back as they were.
        store.SetInt("i_bombBallCount", 2);
    }
    EXPECT_EQ(OnDisk(path)["i_lazerVerticalBallCount"], "3");
    EXPECT_EQ(OnDisk(path)["isHapticOn"], true);
    // Cleared so that the count at the end belongs to the reopening alone.
    log.Clear();
    JsonPreferenceStore again(path, log);
    EXPECT_EQ(again.GetInt("i_bombBallCount", 0), 2);
    EXPECT_EQ(again.GetInt("i_coin", 1), 5);
    EXPECT_EQ(again.GetString("i_lazerVerticalBallCount", ""), "3");
    // i_bombBallCount now holds 2, so three of the four unreadable entries remain and each is
    // reported again on this opening.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(JsonPreferenceStore, OpeningRemovesTheTemporariesOfKilledWritesAndNothingElse) {
    TempDir dir;
    const std::string path = dir.File(JsonPreferenceStore::kFileName);
    Plant(path, R"({"i_coin":4})");
    // Left by writes killed before their rename, and what only looks like one.
    for (const char* name :
         {"prefs.json.Ab12Cd", "prefs.json.zzzzzz", "prefs.json.damaged-1", "prefs.json.abc",
          "prefs.json.abcdefg", "prefs.json.ab-cd_", "other.json.Ab12Cd"}) {
        Plant(dir.File(name), "{}");
        // Dated 300 seconds back so that age protects none of them and the name alone decides.
        // Just the two with exactly six letters or digits after "prefs.json." go; the others have
        // 3, 7 or 9 characters there, a dash and an underscore, or another base name.
        WrittenAgo(dir.File(name), 300);
    }
    // This name has the form of a temporary but was written just now, so its age is what keeps it.
    Plant(dir.File("prefs.json.Fresh1"), "{}"); // another runner's write in progress
    DebugLog log;
    JsonPreferenceStore store(path, log);
    EXPECT_EQ(store.GetInt("i_coin", 0), 4);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorting goes by character code, which puts capitals
    // first: Fresh1 comes before ab-cd_.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.json.Ab12Cd", "prefs.json", "prefs.json.Fresh1",
                                              "prefs.json.ab-cd_", "prefs.json.abc", "prefs.json.abcdefg",
                                              "prefs.json.damaged-1"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(JsonPreferenceStore, AFileThatCannotBeReadIsLeftAloneAndTheSessionPlaysFromMemory) {
    TempDir dir;
    DebugLog log;
    const std::string path = dir.File("prefs.json");
    // The folder is given content so that a removal or replacement of it would be noticed at the
    // end.
    fs::create_directories(path + "/inside");
    {
        JsonPreferenceStore store(path, log);
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.KeepStatus(), PreferenceStore::Keeping::NotLoaded);
        EXPECT_EQ(store.KeepReason(), "file unreadable");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(
            Mentions(log.Lines()[0], "Saved progress at " + path + " cannot be opened (it is a folder)"))
            << log.Lines()[0];
        EXPECT_TRUE(Mentions(log.Lines()[0], "the file is left as it is")) << log.Lines()[0];
        store.SetInt("i_coin", 5);
        EXPECT_EQ(store.GetInt("i_coin", 1), 5) << "play goes on from memory";
        // The coin value set above lives in memory alone. It must not count as unsaved, or a
        // caller waiting for the store to finish saving would wait without end.
        EXPECT_FALSE(store.HasUnsavedChanges()) << "nothing waits for a file this session never writes";
    }
    // Still one line after a change and the store's end: neither may report the same trouble
    // again.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    // Unlike a damaged file, one that cannot be read is not moved aside, so no numbered copy may
    // appear.
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

} // namespace
} // namespace bb::test
