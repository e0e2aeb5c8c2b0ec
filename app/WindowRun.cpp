#include "app/WindowRun.h"

#include <iostream>

#include "platform/audio/SdlAudioOutput.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/SdlUrlOpener.h"
#include "platform/services/SdlVibrator.h"
#include "platform/window/FramePacer.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowFile.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"
#include "shell/FrameChecker.h"

namespace bb {

namespace {

constexpr int kDefaultFrameRate = 60;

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

} // namespace

int RunHeadlessWithScreenshot(GameSession& game, const std::vector<ScriptAction>& script,
                              const RunOptions& run, const std::string& screenshotPath) {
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
    int code = runner.Run(script, run);
    int shot = WriteScreenshot(renderer, screenshotPath);
    engine.SetDrawer(nullptr);
    return code != 0 ? code : shot;
}

int RunInWindow(const SessionOptions& session, const std::vector<ScriptAction>& script, const RunOptions& run,
                bool automated, const WindowOptions& options) {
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
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    if (!renderer.Resize(w, h)) {
        std::cerr << "boxburst: cannot draw the window's frames\n";
        return 1;
    }
    engine.SetDrawer(&renderer);

    FramePacer pacer;
    float lastFrameSeconds = GameSession::kFrameSeconds;
    game.SetAfterFrame([&] {
        // Once closed, an automated run finishes without showing or waiting.
        if (window->closed()) return;
        renderer.Flush();
        window->Present(renderer.surface());
        int fps = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : kDefaultFrameRate;
        lastFrameSeconds = pacer.Pace(fps);
        window->PollEvents(engine.eventSystem(), renderer.viewport());
        if (window->TakeDebugToggle()) renderer.showPhysics = !renderer.showPhysics;
        if (window->TakeFrameTimeToggle()) ToggleFrameTime(engine);
        int dw = 0, dh = 0;
        window->DrawableSize(dw, dh);
        renderer.Resize(dw, dh);
    });

    game.Start();
    int code = 0;
    if (automated) {
        ScriptRunner runner(game, std::cout, std::cerr);
        code = runner.Run(script, run);
    } else {
        window->PollEvents(engine.eventSystem(), renderer.viewport());
        while (!window->closed())
            game.Frame(lastFrameSeconds);
    }
    game.SetAfterFrame(nullptr);
    if (!windowFile.empty()) {
        std::string problem;
        if (!WindowFile::Write(windowFile, window->Placement(), problem)) engine.log().Warning(problem);
    }
    int shot = WriteScreenshot(renderer, options.screenshotPath);
    engine.SetDrawer(nullptr);
    return code != 0 ? code : shot;
}

} // namespace bb
