#include "app/WindowRunner.h"

#include <iostream>
#include <sstream>

#include "app/LockWaitCounter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowFile.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"
#include "shell/FrameChecker.h"
#include "shell/PauseManager.h"

namespace bb {

namespace {

constexpr int kDefaultFrameRate = 60;
/// The pointer the pause keys press with: apart from the mouse (0) and the fingers (from 1).
constexpr int kKeyPointer = 99;

std::string WindowFilePath(const SessionOptions& session) {
    return session.dataDir.empty() ? std::string() : session.dataDir + "/" + WindowFile::kFileName;
}

std::string Describe(const ScreenBox& b) {
    return std::to_string(b.width) + " x " + std::to_string(b.height) + " at " + std::to_string(b.x) + ", " +
           std::to_string(b.y);
}

/// F2: the overlay the scene keeps across reloads shows or hides.
void ToggleFrameTime(Engine& engine) {
    GameObject* go = engine.Find("FrameChecker");
    if (FrameChecker* overlay = go ? go->GetComponent<FrameChecker>() : nullptr)
        overlay->isShown = !overlay->isShown;
}

/// Hands the oldest waiting pointer action to the game for the next frame and records it. A run of
/// moves of one pointer goes as its last: the game only sees where a drag is when the frame runs.
void FeedOne(std::deque<EventSystem::Queued>& pending, EventSystem& events, ScriptRecorder& recorder) {
    if (pending.empty()) return;
    EventSystem::Queued next = pending.front();
    pending.pop_front();
    while (next.action == PointerAction::Move && !pending.empty() &&
           pending.front().action == PointerAction::Move && pending.front().pointerId == next.pointerId) {
        next = pending.front();
        pending.pop_front();
    }
    events.Queue(next.action, next.pointerId, next.position);
    std::ostringstream line;
    line.precision(9);
    line << (next.action == PointerAction::Down ? "press"
                                                : (next.action == PointerAction::Move ? "drag" : "release"))
         << ' ' << next.position.x << ' ' << next.position.y << ' ' << next.pointerId;
    recorder.Input(line.str());
}

/// Escape or P: presses the pause button, or RESUME while the pause screen shows, as a finger would,
/// so a record replays it. Nothing when neither is on top where it is.
void PressPauseKey(Engine& engine, std::deque<EventSystem::Queued>& pending, bool recording) {
    PauseManager* pause = PauseManager::Instance;
    GameObject* target = engine.Find(pause && pause->IsPaused() ? "btn_resume" : "btn_pause");
    RectTransform* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rect || !target->activeInHierarchy() || GroupAlpha(*target) <= 0.0f) return;
    const Vec2 centre = rect->CanvasRect().Center();
    GameObject* hit = engine.eventSystem().Raycast(centre);
    bool onTop = false;
    for (GameObject* o = hit; o && !onTop; o = o->parent())
        onTop = o == target;
    if (!onTop) return;
    const EventSystem::Queued press[] = {{PointerAction::Down, kKeyPointer, centre},
                                         {PointerAction::Up, kKeyPointer, centre}};
    for (const EventSystem::Queued& q : press) {
        if (recording)
            pending.push_back(q);
        else
            engine.eventSystem().Queue(q.action, q.pointerId, q.position);
    }
}

/// Focus lost, minimised or hidden: the game goes to the background through the session, as a
/// script's `background` does, and the record says so; back in focus, `foreground`.
void FollowFocus(GameSession& game, SdlWindow& window, ScriptRecorder& recorder) {
    if (window.TakeFocusLost() && !game.inBackground()) {
        game.Background();
        recorder.Instant("background");
    }
    if (window.focused() && game.inBackground()) {
        game.Foreground();
        recorder.Instant("foreground");
    }
}

} // namespace

int WriteScreenshot(SoftwareRenderer& renderer, const std::string& path) {
    if (path.empty()) return 0;
    std::string why;
    if (!renderer.SavePng(path, why)) {
        std::cerr << "boxburst: cannot write the screenshot " << path << ": " << why << "\n";
        return 1;
    }
    return 0;
}

WindowRunner::WindowRunner(const SessionOptions& session, bool automated, const WindowOptions& options)
    : session_(session), automated_(automated), options_(options), recording_(!options.recordPath.empty()),
      report_(options.started) {}

int WindowRunner::Open(const RunOptions& run) {
    if (int code = OpenRecord()) return code;
    if (int code = OpenWindow()) return code;
    // Before the saved progress opens, so that every wait for another program's lock is seen.
    if (options_.frameReport) LockWaitCounter::Install();
    OpenServices();
    return OpenRenderer(run);
}

int WindowRunner::OpenRecord() {
    // A record that cannot be written is refused before a window opens.
    if (!recording_) return 0;
    std::string why;
    if (recorder_.Open(options_.recordPath,
                       {"a window game, seed " + std::to_string(session_.seed) + "; replay with:",
                        "  boxburst --headless --seed " + std::to_string(session_.seed) +
                            " --data-dir COPY_OF_THE_DATA_FOLDER_AS_IT_WAS --script THIS_FILE"},
                       why))
        return 0;
    std::cerr << "boxburst: cannot write the record " << options_.recordPath << ": " << why << "\n";
    return 2;
}

int WindowRunner::OpenWindow() {
    // A player's window opens where it was left; a test's or a replay's neither reads nor moves that.
    WindowRequest request;
    if (automated_) {
        request.width = options_.width;
        request.height = options_.height;
    } else {
        windowFile_ = WindowFilePath(session_);
        request.aspect = layout::kStage.canvasSize;
        if (!windowFile_.empty()) request.remembered = WindowFile::Read(windowFile_, windowProblem_);
    }
    std::string why;
    window_ = SdlWindow::Open("Boxburst", request, why);
    if (window_) return 0;
    std::cerr << "boxburst: no display to open a window on (" << why
              << "); run with --headless to play without one\n";
    return 1;
}

void WindowRunner::OpenServices() {
    std::string audioError;
    audio_.emplace();
    const bool hasAudio = audio_->Open(layout::kEffectChannels, audioError);
    if (hasAudio) services_.audio = &*audio_;
    services_.vibrator = &vibrator_.emplace();
    services_.opener = &opener_.emplace();
    services_.leaderboard = &leaderboard_.emplace(GameSession::LeaderboardPath(session_.dataDir));

    Engine& engine = game_.emplace(session_, &services_).engine();
    engine.log().SetEcho(true);
    leaderboard_->AttachLog(&engine.log());
    if (!hasAudio) engine.log().Warning("No audio device (" + audioError + "); the game plays silently");
    if (options_.freshSeed) {
        const std::string seed = std::to_string(session_.seed);
        engine.log().Log("Seed " + seed + " (replay this run with --seed " + seed + ")");
    }
    if (!windowProblem_.empty()) engine.log().Warning(windowProblem_);
    if (!automated_)
        engine.log().Log("Window " + Describe(window_->Box()) + " in the usable area " +
                         Describe(window_->UsableArea()));
}

int WindowRunner::OpenRenderer(const RunOptions& run) {
    Engine& engine = game_->engine();
    SoftwareRenderer& renderer =
        renderer_.emplace(GameArt(), engine.stage(), services_.resourceRoot, engine.log());
    renderer.showPhysics = run.physicsDebug;
    // Painted art is kept per screen size, so the next start at this size reads it.
    renderer.SetArtCacheFolder(session_.dataDir + "/art-cache");
    // Without a kept file, the first size's art is painted as the first frames ask for it and the
    // rest behind them; later sizes are painted while frames go on. Not when a screenshot is asked
    // for: it must show the finished art.
    renderer.SetPaintArtInBackground(options_.screenshotPath.empty());
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    if (!renderer.Resize(w, h)) {
        std::cerr << "boxburst: cannot draw the window's frames\n";
        return 1;
    }
    engine.SetDrawer(&renderer);
    // With a GPU the frame's list is drawn there and our blitter stays idle; the physics view draws
    // with SDL's line drawing into the software frame, so it is shown the software way.
    if (window_->accelerated()) gpu_ = std::make_unique<GpuRenderer>(window_->renderer());
    return 0;
}

void WindowRunner::Wire() {
    if (recording_) game_->SetFrameWatcher([this] { recorder_.FrameDone(); });
    pacer_.emplace();
    // Waits before the first frame (the store's opening) are the start's, not a frame's.
    paintingHoldsSeen_ = renderer_->pictures().holds();
    lockWaitSeen_ = LockWaitCounter::askedMicroseconds();
    game_->SetAfterFrame([this] { AfterFrame(); });
}

void WindowRunner::CountFrame() {
    const uint64_t holds = renderer_->pictures().holds();
    const uint64_t asked = LockWaitCounter::askedMicroseconds();
    report_.Held(holds != paintingHoldsSeen_, static_cast<double>(asked - lockWaitSeen_) / 1000.0);
    paintingHoldsSeen_ = holds;
    lockWaitSeen_ = asked;
    // However long the pause, the first frame after RESUME goes one frame on.
    const Engine& engine = game_->engine();
    const double played = engine.time().playedUnscaledTime;
    if (playedAtResume_ >= 0) {
        report_.ResumeMoved((played - playedAtResume_) / static_cast<double>(GameSession::kFrameSeconds));
        playedAtResume_ = -1;
    }
    if (wasPaused_ && !engine.paused()) {
        report_.Resumed();
        playedAtResume_ = played;
    }
    wasPaused_ = engine.paused();
}

void WindowRunner::AfterFrame() {
    // Once closed, an automated run finishes without showing or waiting.
    if (window_->closed()) return;
    Engine& engine = game_->engine();
    SoftwareRenderer& renderer = *renderer_;
    CountFrame();
    const bool onGpu = gpu_ && !renderer.showPhysics;
    renderer.rasterise = !onGpu;
    if (onGpu) {
        gpu_->Draw(renderer.drawList());
        window_->PresentDrawn();
    } else {
        renderer.Flush();
        window_->Present(renderer.surface());
    }
    report_.Shown();
    int fps = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : kDefaultFrameRate;
    pacer_->Pace(fps);
    report_.Paced();
    window_->PollEvents(engine.eventSystem(), renderer.viewport());
    // A scripted run records its script; the pointer would add inputs the script has not.
    if (recording_) TakeQueued(!automated_);
    if (window_->TakeDebugToggle()) renderer.showPhysics = !renderer.showPhysics;
    if (window_->TakeFrameTimeToggle()) ToggleFrameTime(engine);
    // A scripted run's keys would add inputs its script has not.
    if (window_->TakePauseKey() && !automated_) PressPauseKey(engine, pending_, recording_);
    if (!automated_ || options_.followFocus) FollowFocus(*game_, *window_, recorder_);
    int dw = 0, dh = 0;
    window_->DrawableSize(dw, dh);
    renderer.Resize(dw, dh);
}

void WindowRunner::TakeQueued(bool keep) {
    taken_.clear();
    game_->engine().eventSystem().TakeQueued(taken_);
    if (keep) pending_.insert(pending_.end(), taken_.begin(), taken_.end());
}

int WindowRunner::Loop(const std::vector<ScriptAction>& script, const RunOptions& run) {
    game_->Start();
    if (!automated_) {
        PlayUntilClosed();
        return 0;
    }
    ScriptRunner runner(*game_, std::cout, std::cerr);
    if (recording_) runner.SetRecorder(&recorder_);
    return runner.Run(script, run);
}

void WindowRunner::PlayUntilClosed() {
    window_->PollEvents(game_->engine().eventSystem(), renderer_->viewport());
    if (recording_) TakeQueued(true);
    while (!window_->closed()) {
        if (recording_) FeedOne(pending_, game_->engine().eventSystem(), recorder_);
        // The game's clock moves in exact frames of 1/60 s, paced to the display: the run in
        // progress is kept as actions by frame, and comes back at the next launch only if its frames
        // replay to the bit.
        game_->Frame(GameSession::kFrameSeconds);
    }
}

int WindowRunner::TearDown(int code) {
    game_->SetAfterFrame(nullptr);
    const SdlWindow::FullscreenCounts& full = window_->fullscreenCounts();
    report_.SetFullscreen(full.changes, full.mostInAFrame, full.displayCovered);
    if (options_.frameReport)
        std::cout << report_.Line(gpu_ ? window_->rendererName()
                                       : "our blitter, shown in " + window_->rendererName())
                  << "\n";
    // The screenshot is the last frame's list drawn by the blitter, whichever backend showed it.
    renderer_->rasterise = true;
    if (!windowFile_.empty()) {
        std::string problem;
        if (!WindowFile::Write(windowFile_, window_->Placement(), problem) && !problem.empty())
            game_->engine().log().Warning(problem);
    }
    game_->SetFrameWatcher(nullptr);
    if (recording_ && !recorder_.Close()) {
        std::cerr << "boxburst: the record " << options_.recordPath << " could not be written in full\n";
        if (code == 0) code = 1;
    }
    int shot = WriteScreenshot(*renderer_, options_.screenshotPath);
    game_->engine().SetDrawer(nullptr);
    return code != 0 ? code : shot;
}

} // namespace bb
