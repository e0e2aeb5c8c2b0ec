// One running game: saved progress, services, the engine and the "Game" scene. The window, the
// headless runner and the tests all drive the game through this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/Services.h"

namespace bb {

class FileAnalyticsLogger;
class LocalAdService;

struct SessionOptions {
    uint64_t seed = 0;
    /// Folder for saved progress and service files; empty keeps the progress in memory only.
    std::string dataDir;
    /// Wipes the saved progress at start.
    bool initAllData = false;
    /// Shows the frame-time overlay from the start.
    bool showFrameTime = false;
    /// Overrides the settings file's fill of the local ad service: 1 every load fills, 0 none does;
    /// -1 keeps the setting.
    int adFill = -1;
    /// The settings file's text, read in place of the data folder's settings.json (the test page,
    /// which has no files, takes it from its address).
    std::optional<std::string> settingsText;
};

class GameSession {
public:
    /// The length of one headless frame: the virtual clock moves in steps of 1/60 s.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    /// Uses `services` when given (tests pass recording fakes, the window its devices), else its own:
    /// null services but for a local leaderboard in the data folder. `prefs`, when given, is the
    /// saved progress (the web page's store) in place of the data folder's or memory's.
    explicit GameSession(SessionOptions options, Services* services = nullptr,
                         std::unique_ptr<PreferenceStore> prefs = nullptr);
    ~GameSession();

    /// Loads "Game", and brings back the run kept in the saved progress when there is one (see
    /// RunKeeper): the game then stands at the very frame that run was left at.
    void Start();
    /// The run came back at Start.
    bool resumedRun() const { return resumedRun_; }
    /// The game is closing or going to the background: the run in progress is written as it stands.
    void Leave();
    void Frame(float seconds = kFrameSeconds);
    void RunFrames(int frames);
    void RunSeconds(double seconds);

    /// The window lost focus or was minimised, the page was hidden, or a script said `background`:
    /// the game pauses behind its pause screen, sound and all. Already paused, nothing changes.
    void Background();
    /// Back in front (`foreground`): the pause screen stays until the player resumes.
    void Foreground();
    /// Between a Background and the next Foreground.
    bool inBackground() const { return inBackground_; }

    /// Called after every frame, wherever it was run from (the window presents and paces there).
    void SetAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
    /// Called after every frame before the after-frame hook: what watches the game (the journey
    /// checker, the recorder) sees each frame before the window takes the next input.
    void SetFrameWatcher(std::function<void()> watcher) { watcher_ = std::move(watcher); }

    Engine& engine() { return *engine_; }
    Services& services() { return *services_; }
    PreferenceStore& prefs() { return *prefs_; }
    const SessionOptions& options() const { return options_; }

    /// Where a session keeps its local leaderboard (empty: in memory).
    static std::string LeaderboardPath(const std::string& dataDir);
    /// Where a session's local analytics logger appends its events (empty: nowhere).
    static std::string AnalyticsPath(const std::string& dataDir);
    /// Frames in `seconds` of game time, rounded to the nearest frame.
    static int FramesFor(double seconds);

private:
    /// Frames a launch waits at most for its managers before giving up on a kept run.
    static constexpr int kMaxStartFrames = 600;
    /// Frames of a resume's pause screen opening, before the launch hands over.
    static constexpr int kPauseOpenFrames = 18;
    void ResumeKeptRun();
    void UseLocalAdsAndAnalytics(DebugLog& startupLog);

    SessionOptions options_;
    std::unique_ptr<Services> ownServices_;
    /// The leaderboard of a session that brought no services of its own: a file in the data folder.
    std::unique_ptr<LocalLeaderboard> ownLeaderboard_;
    /// Ads and analytics of a session whose services have none: the local ones, with the settings file.
    std::unique_ptr<LocalAdService> localAds_;
    std::unique_ptr<FileAnalyticsLogger> localAnalytics_;
    Services* services_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Engine> engine_;
    std::function<void()> afterFrame_;
    std::function<void()> watcher_;
    bool resumedRun_ = false;
    bool inBackground_ = false;
};

} // namespace bb
