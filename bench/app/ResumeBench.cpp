// A launch that comes back to a kept run, from the session's creation to the pause screen up: the
// store opened, the scene built, the turn's snapshot restored and the turn played again at full
// speed. The turn is the longest the bot plays: a volley of 200 balls, a minute of game time at 1x
// from the shot (one ball every 0.3 s), left a minute after the shot. The target is 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "core/InGameManager.h"
#include "platform/DebugLog.h"
#include "platform/EngineScope.h"
#include "platform/prefs/DataFolderStore.h"
#include "platform/ui/RectTransform.h"
#include "shell/PauseManager.h"
#include "shell/RunKeeper.h"

namespace bb::bench {
namespace {

constexpr int kBalls = 200;
constexpr double kVolleySeconds = 60.0;

SessionOptions In(const std::string& dir) {
    SessionOptions options;
    options.seed = 7;
    options.dataDir = dir;
    return options;
}

bool Aiming(GameSession& game) {
    EngineScope running(game.engine());
    InGameManager* run = InGameManager::Instance;
    return run && run->touchPanel && run->touchPanel->activeInHierarchy();
}

/// Plays to a minute into the first volley of a player with kBalls balls, and leaves the game there.
void LeaveAMinuteOfVolley(const std::string& dir) {
    {
        DebugLog log;
        DataFolderStore store(dir + "/" + DataFolderStore::kFileName, log);
        store.SetInt("i_normalBallCount", kBalls);
        store.SetBool("isTutorialFinish", true);
    }
    GameSession game(In(dir));
    game.Start();
    game.RunSeconds(0.3);
    {
        EngineScope running(game.engine());
        GameObject* play = game.engine().Find("btn_playFirst");
        Vec2 centre = play->GetComponent<RectTransform>()->CanvasRect().Center();
        game.engine().eventSystem().Queue(PointerAction::Down, 0, centre);
        game.engine().eventSystem().Queue(PointerAction::Up, 0, centre);
    }
    game.Frame();
    for (int i = 0; i < 600 && !Aiming(game); ++i)
        game.Frame();
    EventSystem& events = game.engine().eventSystem();
    events.Queue(PointerAction::Down, 0, Vec2{540.0f, 1000.0f});
    game.Frame();
    events.Queue(PointerAction::Move, 0, Vec2{560.0f, 1300.0f});
    game.Frame();
    events.Queue(PointerAction::Up, 0, Vec2{560.0f, 1300.0f});
    game.Frame();
    game.RunSeconds(kVolleySeconds);
}

/// A fresh folder under the temporary folder, removed with the benchmark.
struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "boxburst-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

void BM_ResumeALongTurn(benchmark::State& state) {
    Folder dir;
    LeaveAMinuteOfVolley(dir.path);
    bool resumed = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GameSession game(In(dir.path));
        game.Start();
        const auto end = std::chrono::steady_clock::now();
        EngineScope running(game.engine());
        resumed =
            resumed && game.resumedRun() && PauseManager::Instance && PauseManager::Instance->IsPaused();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (!resumed) state.SkipWithError("the kept run did not come back behind the pause screen");
    state.counters["turn_seconds"] = kVolleySeconds;
    state.counters["target_ms"] = 200.0;
}
BENCHMARK(BM_ResumeALongTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace bb::bench
