// The run in progress survives the end of a session, in one process: two sessions one after the
// other over one player's saved progress end as one session playing A then B, at every moment of
// KeptRunMoments.h, as the executable's two launches do (KeptRunCliTest.cpp). Natively the progress
// is the data folder's; under node it is also the browser's storage (the suite's fake localStorage),
// which is where the page keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/KeptRunMoments.h"
#include "app/Script.h"
#include "platform/DebugLog.h"
#include "platform/prefs/DataFolderStore.h"
#include "shell/RunKeeper.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPreferenceStore.h"
#include "web/FakeLocalStorage.h"
#endif

namespace bb::test {
namespace {

enum class Keeping { kDataFolder, kBrowserStorage };

/// One player's saved progress across sessions: in a data folder of its own, or in the browser's
/// storage (one a process: one such player at a time), with the data folder for the other files.
class Player {
public:
    explicit Player(Keeping keeping) : keeping_(keeping) { ClearStorage(); }
    ~Player() { ClearStorage(); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const std::string& dir() const { return dir_.path(); }
    /// The store a session of this player is given; null: the session opens its data folder's.
    std::unique_ptr<PreferenceStore> SessionStore() const {
#ifdef __EMSCRIPTEN__
        if (keeping_ == Keeping::kBrowserStorage)
            return std::make_unique<WebPreferenceStore>(WebPreferenceStore::kPrefix);
#endif
        return nullptr;
    }
    void PlantRewardPlayer() {
        DebugLog log;
        std::unique_ptr<PreferenceStore> store = SessionStore();
        if (!store) store = std::make_unique<DataFolderStore>(dir() + "/" + DataFolderStore::kFileName, log);
        test::PlantRewardPlayer(*store);
    }

    /// Whether the player's saved progress holds a kept run, read past the game: the browser's item
    /// itself, or the data folder's store.
    bool HoldsAKeptRun() const {
#ifdef __EMSCRIPTEN__
        if (keeping_ == Keeping::kBrowserStorage) {
            const std::optional<std::string> save =
                Item(std::string(WebPreferenceStore::kPrefix) + WebPreferenceStore::kSaveName);
            return save && nlohmann::json::parse(*save).value(RunKeeper::kKey, "") != "";
        }
#endif
        DebugLog log;
        return DataFolderStore(dir() + "/" + DataFolderStore::kFileName, log).HasKey(RunKeeper::kKey);
    }

private:
    void ClearStorage() const {
#ifdef __EMSCRIPTEN__
        if (keeping_ == Keeping::kBrowserStorage) ResetStorage();
#endif
    }

    /// Read by the web build alone, which has the browser's storage.
    [[maybe_unused]] Keeping keeping_;
    TempDir dir_;
};

struct Session {
    int code = -1;
    std::string err;
    nlohmann::json last;
};

/// A session of `player` playing `script` headless, as the executable's launch with the player's
/// data folder does; it ends (and keeps the run as it stands) before this returns.
Session Play(const Player& player, const std::string& script, uint64_t seed) {
    std::istringstream in(script);
    const ScriptParseResult parsed = ParseScript(in);
    EXPECT_EQ(parsed.error, "");
    SessionOptions options;
    options.seed = seed;
    options.dataDir = player.dir();
    std::ostringstream out, err;
    Session played;
    {
        GameSession game(options, nullptr, player.SessionStore());
        game.Start();
        ScriptRunner runner(game, out, err);
        played.code = runner.Run(parsed.actions, RunOptions{});
    }
    played.err = err.str();
    const std::vector<nlohmann::json> dumps = JsonLines(out.str());
    if (!dumps.empty()) played.last = dumps.back();
    return played;
}

using Case = std::tuple<Moment, Keeping>;

class KeptRunInProcess : public ::testing::TestWithParam<Case> {};

TEST_P(KeptRunInProcess, TwoSessionsOverOneStoreEndAsOneSession) {
    const Moment& m = std::get<0>(GetParam());
    const Keeping keeping = std::get<1>(GetParam());
    Session whole;
    {
        Player one(keeping);
        if (m.rewardPlayer) one.PlantRewardPlayer();
        whole = Play(one, WholeScript(m), m.seed);
    }
    ASSERT_EQ(whole.code, 0) << whole.err;

    Player two(keeping);
    if (m.rewardPlayer) two.PlantRewardPlayer();
    const Session first = Play(two, FirstLaunchScript(m), m.seed);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(two.HoldsAKeptRun());
    const Session second = Play(two, SecondLaunchScript(m), SecondLaunchSeed(m));
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_TRUE(m.isTheMoment(first.last)) << first.last.dump();
    ASSERT_FALSE(second.last.is_null());
    EXPECT_EQ(GamePart(second.last), GamePart(whole.last));
    EXPECT_GE(second.last["frame"], first.last["frame"]);
    EXPECT_FALSE(SaysSetAside(second.last)) << second.last["log"].dump();
}

class KeptRunEnd : public ::testing::TestWithParam<Keeping> {};

TEST_P(KeptRunEnd, ARestartFromThePauseScreenAbandonsTheRunAndTheNextSessionOpensHome) {
    Player player(GetParam());
    const Session first =
        Play(player,
             kFirstTurn + "wait 0.3\nclick btn_pause\nwait 0.5\nclick btn_restart\nwait 0.5\n"
                          "click btn_restartYes\nwait 1\n",
             kKeptRunSeed);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_FALSE(player.HoldsAKeptRun());
    const Session next = Play(player, "wait 1\ndump\n", kKeptRunSeed);
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_FALSE(next.last["paused"].get<bool>());
    EXPECT_TRUE(next.last["BoxSpawnManager"]["boxes"].empty()) << next.last.dump();
    const nlohmann::json shown = ButtonsShown(next.last);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "btn_playFirst"), shown.end()) << shown.dump();
}

std::vector<Keeping> Keepings() {
#ifdef __EMSCRIPTEN__
    return {Keeping::kDataFolder, Keeping::kBrowserStorage};
#else
    return {Keeping::kDataFolder};
#endif
}

INSTANTIATE_TEST_SUITE_P(KeptRun, KeptRunInProcess,
                         ::testing::Combine(::testing::ValuesIn(KeptRunMoments()),
                                            ::testing::ValuesIn(Keepings())),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) == Keeping::kDataFolder
                                         ? "_InTheDataFolder"
                                         : "_InTheBrowsersStorage");
                         });

INSTANTIATE_TEST_SUITE_P(KeptRun, KeptRunEnd, ::testing::ValuesIn(Keepings()), [](const auto& param) {
    return std::string(param.param == Keeping::kDataFolder ? "InTheDataFolder" : "InTheBrowsersStorage");
});

} // namespace
} // namespace bb::test
