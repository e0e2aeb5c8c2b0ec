#include "app/GameSession.h"

#include <cmath>

#include "core/InGameManager.h"
#include "platform/FileIo.h"
#include "platform/prefs/DataFolderStore.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/FileAnalyticsLogger.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/ServiceSettingsFile.h"
#include "scene/GameScene.h"
#include "scene/SceneLayout.h"
#include "shell/PauseManager.h"
#include "shell/RunKeeper.h"

namespace bb {

namespace {

// The data folder holds the player's progress and logs: every folder the game makes on the way to
// it is the owner's only. A folder that already exists (one named with --data-dir) keeps the
// permissions it has. One that cannot be made shows in the files' own lines.
void MakeDataFolder(const std::string& dir) {
    std::string why;
    if (!dir.empty()) FileIo::MakeFolders(dir, why);
}

} // namespace

GameSession::GameSession(SessionOptions options, Services* services, std::unique_ptr<PreferenceStore> prefs)
    : options_(std::move(options)), prefs_(std::move(prefs)) {
    MakeDataFolder(options_.dataDir);
    if (!services) {
        ownServices_ = std::make_unique<Services>();
        services = ownServices_.get();
        ownLeaderboard_ = std::make_unique<LocalLeaderboard>(LeaderboardPath(options_.dataDir));
        services->leaderboard = ownLeaderboard_.get();
    }
    services_ = services;
    // The store reports problems before the engine exists; its lines go to the engine's log after.
    DebugLog startupLog;
    if (services_->HasNullAds()) UseLocalAdsAndAnalytics(startupLog);
    // A store the caller brought keeps its start-up problems until it is given the engine's log.
    if (!prefs_ && options_.dataDir.empty())
        prefs_ = std::make_unique<MemoryPreferenceStore>();
    else if (!prefs_)
        prefs_ = std::make_unique<DataFolderStore>(options_.dataDir + "/" + DataFolderStore::kFileName,
                                                   startupLog);
    engine_ = std::make_unique<Engine>(*prefs_, *services_, options_.seed, layout::kStage);
    for (const std::string& line : startupLog.Lines())
        engine_->log().Error(line);
    // The start-up log ends with this constructor; a write that fails in play reports to the engine.
    prefs_->AttachLog(&engine_->log());
    if (ownLeaderboard_) ownLeaderboard_->AttachLog(&engine_->log());
    RegisterGameScene(*engine_, GameSceneOptions{options_.initAllData, options_.showFrameTime});
}

std::string GameSession::LeaderboardPath(const std::string& dataDir) {
    return dataDir.empty() ? std::string() : dataDir + "/leaderboard.json";
}

void GameSession::UseLocalAdsAndAnalytics(DebugLog& startupLog) {
    // A bundle without an ad service is the app's own: it reads the settings file and plays local ads.
    // Tests bring their fakes and set their settings themselves.
    std::vector<std::string> lines;
    if (options_.settingsText)
        services_->settings = ServiceSettingsFile::Parse(*options_.settingsText, lines);
    else if (!options_.dataDir.empty())
        services_->settings =
            ServiceSettingsFile::Read(options_.dataDir + "/" + ServiceSettingsFile::kFileName, lines);
    for (const std::string& line : lines)
        startupLog.Warning(line);
    if (options_.adFill >= 0) services_->settings.localAdFill = options_.adFill == 1;
    const ServiceSettings& s = services_->settings;
    localAds_ = std::make_unique<LocalAdService>(
        LocalAdSettings{s.localAdFill, s.localAdLoadSeconds, s.localAdCountdownSeconds});
    services_->ads = localAds_.get();
    if (services_->HasNullAnalytics()) {
        localAnalytics_ = std::make_unique<FileAnalyticsLogger>(AnalyticsPath(options_.dataDir));
        services_->analytics = localAnalytics_.get();
    }
}

std::string GameSession::AnalyticsPath(const std::string& dataDir) {
    return dataDir.empty() ? std::string() : dataDir + "/analytics.jsonl";
}

GameSession::~GameSession() {
    Leave();
    // The analytics start-up check writes to the engine's log: it finishes before the log goes.
    if (localAnalytics_) localAnalytics_->WaitForCheck();
    // The store outlives the engine and its log: whatever it says while closing goes nowhere.
    prefs_->AttachLog(nullptr);
    engine_.reset();
    prefs_.reset();
}

void GameSession::Start() {
    engine_->LoadScene(kGameSceneName);
    ResumeKeptRun();
}

void GameSession::ResumeKeptRun() {
    EngineScope running(*engine_);
    RunKeeper* keeper = RunKeeper::Instance;
    if (!keeper || !keeper->HasKeptRun()) return;
    // The managers start one per frame; the run comes back once the last of them is up. The frames
    // of a resume are the game's alone: nothing watches, draws or paces them.
    for (int i = 0; i < kMaxStartFrames && !InGameManager::Instance; ++i)
        engine_->Frame(kFrameSeconds);
    resumedRun_ = keeper->Resume([this] { engine_->Frame(kFrameSeconds); });
    if (!resumedRun_) {
        // Set aside: the launch opens home, with the saved progress as the store holds it.
        engine_->LoadScene(kGameSceneName);
        return;
    }
    // Behind the pause screen: the player picks the run up when ready. The screen is up when the
    // launch hands over; the game's clock stands still meanwhile.
    if (PauseManager* pause = PauseManager::Instance) pause->Pause();
    for (int i = 0; i < kPauseOpenFrames; ++i)
        engine_->Frame(kFrameSeconds);
}

void GameSession::Leave() {
    EngineScope running(*engine_);
    if (RunKeeper::Instance) RunKeeper::Instance->Left();
}

void GameSession::Background() {
    inBackground_ = true;
    EngineScope running(*engine_);
    if (PauseManager* pause = PauseManager::Instance) pause->Pause();
    // A phone may end a game in the background without a word: the run is kept as it stands now.
    if (RunKeeper::Instance) RunKeeper::Instance->WentToBackground();
}

void GameSession::Foreground() {
    // Coming back shows the pause screen; only the player's RESUME lets the game go on.
    inBackground_ = false;
}

void GameSession::Frame(float seconds) {
    engine_->Frame(seconds);
    // What watches the game reads it between frames: its Instance pointers are this game's.
    EngineScope running(*engine_);
    // The frame's saves and the kept run commit together, before anything else looks.
    if (RunKeeper::Instance) RunKeeper::Instance->FrameEnded();
    if (watcher_) watcher_();
    if (afterFrame_) afterFrame_();
}

void GameSession::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame();
}

int GameSession::FramesFor(double seconds) {
    return static_cast<int>(std::llround(seconds / static_cast<double>(kFrameSeconds)));
}

void GameSession::RunSeconds(double seconds) {
    RunFrames(FramesFor(seconds));
}

} // namespace bb
