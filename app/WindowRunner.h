// One game in a window, in four steps: open (the record, the window, the services, the game and its
// renderer), wire (what each frame's end does: show, pace, take the window's input), loop (a script,
// or frames until the window closes) and tear down (the frame report, the window's place, the record,
// the screenshot). The members are made in that order and go in reverse.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/ScriptRecorder.h"
#include "app/WindowRun.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/SdlUrlOpener.h"
#include "platform/services/SdlVibrator.h"
#include "platform/window/FramePacer.h"
#include "platform/window/FrameReport.h"
#include "platform/window/GpuRenderer.h"
#include "platform/window/SdlWindow.h"

namespace bb {

/// Writes the frame drawn last as a PNG (nothing when `path` is empty): 0, or 1 with one line on
/// the error stream.
int WriteScreenshot(SoftwareRenderer& renderer, const std::string& path);

class WindowRunner {
public:
    WindowRunner(const SessionOptions& session, bool automated, const WindowOptions& options);
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    /// 0, or the exit code when something cannot be opened (nothing after it is).
    int Open(const RunOptions& run);
    void Wire();
    /// Starts the game; the script's exit code, or 0 when the player closed the window.
    int Loop(const std::vector<ScriptAction>& script, const RunOptions& run);
    /// Returns the exit code: `code` unless it is 0 and the record or the screenshot failed.
    int TearDown(int code);

private:
    int OpenRecord();
    int OpenWindow();
    void OpenServices();
    int OpenRenderer(const RunOptions& run);
    void AfterFrame();
    /// The frame report's counts of the frame about to be shown: what held it, and a resume.
    void CountFrame();
    /// Takes the pointer's actions from the game while recording; kept, they wait in `pending_`.
    void TakeQueued(bool keep);
    void PlayUntilClosed();

    const SessionOptions& session_;
    const bool automated_;
    const WindowOptions& options_;
    const bool recording_;
    ScriptRecorder recorder_;
    /// Empty for a test or a replay: neither reads nor moves where the player's window was.
    std::string windowFile_;
    std::string windowProblem_;
    std::unique_ptr<SdlWindow> window_;
    Services services_;
    std::optional<SdlAudioOutput> audio_;
    std::optional<SdlVibrator> vibrator_;
    std::optional<SdlUrlOpener> opener_;
    std::optional<LocalLeaderboard> leaderboard_;
    std::optional<GameSession> game_;
    std::optional<SoftwareRenderer> renderer_;
    std::unique_ptr<GpuRenderer> gpu_;
    /// While recording, the pointer's actions wait here and go in one per frame: a script line is
    /// one action in one frame.
    std::vector<EventSystem::Queued> taken_;
    std::deque<EventSystem::Queued> pending_;
    std::optional<FramePacer> pacer_;
    FrameReport report_;
    bool wasPaused_ = false;
    /// What the counts stood at when the last frame was counted.
    uint64_t paintingHoldsSeen_ = 0;
    uint64_t lockWaitSeen_ = 0;
    /// The game's played time when a frame resumed it, until the next frame has moved it; else -1.
    double playedAtResume_ = -1;
};

} // namespace bb
