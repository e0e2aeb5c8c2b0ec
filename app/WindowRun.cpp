#include "app/WindowRun.h"

#include <iostream>

#include "app/WindowRunner.h"
#include "scene/Art.h"

namespace bb {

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
    WindowRunner runner(session, automated, options);
    if (int code = runner.Open(run)) return code;
    runner.Wire();
    return runner.TearDown(runner.Loop(script, run));
}

} // namespace bb
