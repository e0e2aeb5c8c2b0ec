#include "app/GameSession.h"

#include <cmath>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "scene/GameScene.h"

namespace bb {

GameSession::GameSession(SessionOptions options, Services* services) : options_(std::move(options)) {
    if (!services) {
        ownServices_ = std::make_unique<Services>();
        services = ownServices_.get();
        ownLeaderboard_ = std::make_unique<LocalLeaderboard>(LeaderboardPath(options_.dataDir));
        services->leaderboard = ownLeaderboard_.get();
    }
    services_ = services;
    // The store reports problems before the engine exists; its lines go to the engine's log after.
    DebugLog startupLog;
    if (options_.dataDir.empty())
        prefs_ = std::make_unique<MemoryPreferenceStore>();
    else
        prefs_ = std::make_unique<SqlitePreferenceStore>(options_.dataDir + "/prefs.sqlite", startupLog);
    engine_ = std::make_unique<Engine>(*prefs_, *services_, options_.seed);
    for (const std::string& line : startupLog.Lines())
        engine_->log().Error(line);
    if (ownLeaderboard_) ownLeaderboard_->AttachLog(&engine_->log());
    RegisterGameScene(*engine_);
}

std::string GameSession::LeaderboardPath(const std::string& dataDir) {
    return dataDir.empty() ? std::string() : dataDir + "/leaderboard.json";
}

GameSession::~GameSession() {
    engine_.reset();
    prefs_.reset();
}

void GameSession::Start() {
    SetGameSceneOptions(GameSceneOptions{options_.initAllData});
    engine_->LoadScene(kGameSceneName);
}

void GameSession::Frame(float seconds) {
    engine_->Frame(seconds);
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
