#include "app/WindowRun.h"

#include <deque>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/ScriptRecorder.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/SdlUrlOpener.h"
#include "platform/services/SdlVibrator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/FramePacer.h"
#include "platform/window/FrameReport.h"
#include "platform/window/GpuRenderer.h"
#include "platform/window/SdlWindow.h"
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

int WriteScreenshot(SoftwareRenderer& renderer, const std::string& path) {
    if (path.empty()) return 0;
    std::string why;
    if (!renderer.SavePng(path, why)) {
        std::cerr << "boxburst: cannot write the screenshot " << path << ": " << why << "\n";
        return 1;
    }
    return 0;
}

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

int RunHeadlessWithScreenshot(GameSession& game, const std::vector<ScriptAction>& script,
                              const RunOptions& run, const std::string& screenshotPath,
                              ScriptRecorder* recorder) {
    Engine& engine = game.engine();
    SoftwareRenderer renderer(GameArt(), engine.stage(), game.services().resourceRoot, engine.log());
    renderer.showPhysics = run.physicsDebug;
    if (!renderer.Resize(SoftwareRenderer::kDefaultWidth, SoftwareRenderer::kDefaultHeight)) {
        std::cerr << "boxburst: cannot draw off-screen for the screenshot\n";
        return 1;
    }
    engine.SetDrawer(&renderer);
    game.Start();
    ScriptRunner runner(game, std::cout, std::cerr);
    runner.SetRecorder(recorder);
    int code = runner.Run(script, run);
    int shot = WriteScreenshot(renderer, screenshotPath);
    engine.SetDrawer(nullptr);
    return code != 0 ? code : shot;
}

int RunInWindow(const SessionOptions& session, const std::vector<ScriptAction>& script, const RunOptions& run,
                bool automated, const WindowOptions& options) {
    // A record that cannot be written is refused before a window opens.
    ScriptRecorder recorder;
    const bool recording = !options.recordPath.empty();
    if (recording) {
        std::string why;
        if (!recorder.Open(options.recordPath,
                           {"a window game, seed " + std::to_string(session.seed) + "; replay with:",
                            "  boxburst --headless --seed " + std::to_string(session.seed) +
                                " --data-dir COPY_OF_THE_DATA_FOLDER_AS_IT_WAS --script THIS_FILE"},
                           why)) {
            std::cerr << "boxburst: cannot write the record " << options.recordPath << ": " << why << "\n";
            return 2;
        }
    }
    // A player's window opens where it was left; a test's or a replay's neither reads nor moves that.
    WindowRequest request;
    std::string windowProblem;
    const std::string windowFile = automated ? std::string() : WindowFilePath(session);
    if (automated) {
        request.width = options.width;
        request.height = options.height;
    } else {
        request.aspect = layout::kStage.canvasSize;
        if (!windowFile.empty()) request.remembered = WindowFile::Read(windowFile, windowProblem);
    }
    std::string why;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open("Boxburst", request, why);
    if (!window) {
        std::cerr << "boxburst: no display to open a window on (" << why
                  << "); run with --headless to play without one\n";
        return 1;
    }

    Services services;
    SdlAudioOutput audio;
    std::string audioError;
    bool hasAudio = audio.Open(layout::kEffectChannels, audioError);
    if (hasAudio) services.audio = &audio;
    SdlVibrator vibrator;
    services.vibrator = &vibrator;
    SdlUrlOpener opener;
    services.opener = &opener;
    LocalLeaderboard leaderboard(GameSession::LeaderboardPath(session.dataDir));
    services.leaderboard = &leaderboard;

    GameSession game(session, &services);
    Engine& engine = game.engine();
    engine.log().SetEcho(true);
    leaderboard.AttachLog(&engine.log());
    if (!hasAudio) engine.log().Warning("No audio device (" + audioError + "); the game plays silently");
    if (options.freshSeed) {
        const std::string seed = std::to_string(session.seed);
        engine.log().Log("Seed " + seed + " (replay this run with --seed " + seed + ")");
    }
    if (!windowProblem.empty()) engine.log().Warning(windowProblem);
    if (!automated)
        engine.log().Log("Window " + Describe(window->Box()) + " in the usable area " +
                         Describe(window->UsableArea()));

    SoftwareRenderer renderer(GameArt(), engine.stage(), services.resourceRoot, engine.log());
    renderer.showPhysics = run.physicsDebug;
    // Painted art is kept per screen size, so the next start at this size reads it.
    renderer.SetArtCacheFolder(session.dataDir + "/art-cache");
    // Without a kept file, the first size's art is painted as the first frames ask for it and the
    // rest behind them; later sizes are painted while frames go on. Not when a screenshot is asked
    // for: it must show the finished art.
    renderer.SetPaintArtInBackground(options.screenshotPath.empty());
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    if (!renderer.Resize(w, h)) {
        std::cerr << "boxburst: cannot draw the window's frames\n";
        return 1;
    }
    engine.SetDrawer(&renderer);
    // With a GPU the frame's list is drawn there and our blitter stays idle; the physics view draws
    // with SDL's line drawing into the software frame, so it is shown the software way.
    std::unique_ptr<GpuRenderer> gpu;
    if (window->accelerated()) gpu = std::make_unique<GpuRenderer>(window->renderer());

    if (recording) game.SetFrameWatcher([&recorder] { recorder.FrameDone(); });
    // While recording, the pointer's actions wait here and go in one per frame: a script line is one
    // action in one frame.
    std::vector<EventSystem::Queued> taken;
    std::deque<EventSystem::Queued> pending;

    FramePacer pacer;
    FrameReport report(options.started);
    const bool followFocus = !automated || options.followFocus;
    bool wasPaused = false;
    game.SetAfterFrame([&] {
        // Once closed, an automated run finishes without showing or waiting.
        if (window->closed()) return;
        if (wasPaused && !engine.paused()) report.Resumed();
        wasPaused = engine.paused();
        const bool onGpu = gpu && !renderer.showPhysics;
        renderer.rasterise = !onGpu;
        if (onGpu) {
            gpu->Draw(renderer.drawList());
            window->PresentDrawn();
        } else {
            renderer.Flush();
            window->Present(renderer.surface());
        }
        report.Shown();
        int fps = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : kDefaultFrameRate;
        pacer.Pace(fps);
        report.Paced();
        window->PollEvents(engine.eventSystem(), renderer.viewport());
        if (recording) {
            taken.clear();
            engine.eventSystem().TakeQueued(taken);
            // A scripted run records its script; the pointer would add inputs the script has not.
            if (!automated) pending.insert(pending.end(), taken.begin(), taken.end());
        }
        if (window->TakeDebugToggle()) renderer.showPhysics = !renderer.showPhysics;
        if (window->TakeFrameTimeToggle()) ToggleFrameTime(engine);
        // A scripted run's keys would add inputs its script has not.
        if (window->TakePauseKey() && !automated) PressPauseKey(engine, pending, recording);
        if (followFocus) FollowFocus(game, *window, recorder);
        int dw = 0, dh = 0;
        window->DrawableSize(dw, dh);
        renderer.Resize(dw, dh);
    });

    game.Start();
    int code = 0;
    if (automated) {
        ScriptRunner runner(game, std::cout, std::cerr);
        if (recording) runner.SetRecorder(&recorder);
        code = runner.Run(script, run);
    } else {
        window->PollEvents(engine.eventSystem(), renderer.viewport());
        if (recording) {
            taken.clear();
            engine.eventSystem().TakeQueued(taken);
            pending.insert(pending.end(), taken.begin(), taken.end());
        }
        while (!window->closed()) {
            if (recording) {
                FeedOne(pending, engine.eventSystem(), recorder);
                game.Frame(GameSession::kFrameSeconds);
            } else {
                // The game's clock moves in exact frames of 1/60 s, paced to the display as before:
                // the run in progress is kept as actions by frame, and comes back at the next
                // launch only if its frames replay to the bit.
                game.Frame(GameSession::kFrameSeconds);
            }
        }
    }
    game.SetAfterFrame(nullptr);
    if (options.frameReport)
        std::cout << report.Line(gpu ? window->rendererName()
                                     : "our blitter, shown in " + window->rendererName())
                  << "\n";
    // The screenshot is the last frame's list drawn by the blitter, whichever backend showed it.
    renderer.rasterise = true;
    if (!windowFile.empty()) {
        std::string problem;
        if (!WindowFile::Write(windowFile, window->Placement(), problem) && !problem.empty())
            engine.log().Warning(problem);
    }
    game.SetFrameWatcher(nullptr);
    if (recording && !recorder.Close()) {
        std::cerr << "boxburst: the record " << options.recordPath << " could not be written in full\n";
        if (code == 0) code = 1;
    }
    int shot = WriteScreenshot(renderer, options.screenshotPath);
    engine.SetDrawer(nullptr);
    return code != 0 ? code : shot;
}

} // namespace bb
