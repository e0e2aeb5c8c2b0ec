// boxburst: the game in a window, or headless for tests, replays and benchmarks.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "app/WindowRun.h"
#include "platform/prefs/DataDirectory.h"

namespace {

constexpr int kUsageError = 2;

/// Reads the script named on the command line ("-" for standard input); false with a message.
bool LoadScript(const std::string& scriptPath, bb::ScriptParseResult& script) {
    if (scriptPath.empty()) return true;
    if (scriptPath == "-") {
        script = bb::ParseScript(std::cin);
    } else {
        std::ifstream in(scriptPath);
        if (!in) {
            std::cerr << "boxburst: cannot read script " << scriptPath << "\n";
            return false;
        }
        script = bb::ParseScript(in);
    }
    if (!script.error.empty()) {
        std::cerr << "boxburst: " << script.error << "\n";
        return false;
    }
    return true;
}

int RunHeadless(const bb::SessionOptions& session, const std::vector<bb::ScriptAction>& script,
                const bb::RunOptions& run, const std::string& screenshotPath) {
    bb::GameSession game(session);
    if (!screenshotPath.empty()) return bb::RunHeadlessWithScreenshot(game, script, run, screenshotPath);
    game.Start();
    bb::ScriptRunner runner(game, std::cout, std::cerr);
    return runner.Run(script, run);
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    CLI::App app{
        "Boxburst: aim, fire a volley of balls, break the numbered boxes before they reach the line."};
    app.set_version_flag("--version", std::string("boxburst ") + BOXBURST_VERSION);

    bool headless = false;
    uint64_t seed = 0;
    std::string dataDir;
    double seconds = 0.0;
    std::string scriptPath;
    bool dumpState = false;
    bool physicsDebug = false;
    std::string screenshotPath;
    std::string windowSize;
    bool frameReport = false;
    app.add_flag("--headless", headless, "Run without a window (tests, replays, benchmarks)");
    app.add_option("--seed", seed, "Seed of the game's random numbers (default 0)");
    app.add_option("--data-dir", dataDir, "Folder for saved progress (default: the user's data folder)");
    app.add_option("--seconds", seconds, "Run at least this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--script", scriptPath, "Input script to play, or - for standard input");
    app.add_flag("--dump-state", dumpState, "Print the game state as JSON when the run ends");
    app.add_option("--screenshot", screenshotPath,
                   "Write the last frame as PNG to this file (window or headless)");
    app.add_option("--window-size", windowSize, "Window size in points, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& v) {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 180 ||
                h < 320 || w > 8192 || h > 8192)
                return std::string("expected WIDTHxHEIGHT, at least 180x320 and at most 8192x8192");
            return std::string();
        });
    app.add_flag("--frame-report", frameReport,
                 "In a window: print the time to the first frame, the longest frame and the CPU per frame");
    app.add_flag("--physics-debug", physicsDebug,
                 "Draw colliders, grid cells and ball velocities over the field (F3 toggles it in a window)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "boxburst: " << e.what() << "\nRun 'boxburst --help' for the options.\n";
        return kUsageError;
    }

    bb::SessionOptions session;
    session.seed = seed;
    session.dataDir = dataDir.empty() ? bb::DefaultDataDirectory() : dataDir;
    bb::RunOptions run;
    run.seconds = seconds;
    run.dumpAtEnd = dumpState;
    run.physicsDebug = physicsDebug;

    bb::ScriptParseResult script;
    if (!LoadScript(scriptPath, script)) return kUsageError;
    if (headless) return RunHeadless(session, script.actions, run, screenshotPath);
    bb::WindowOptions window;
    window.screenshotPath = screenshotPath;
    window.frameReport = frameReport;
    window.started = started;
    if (!windowSize.empty()) std::sscanf(windowSize.c_str(), "%dx%d", &window.width, &window.height);
    bool automated = !scriptPath.empty() || seconds > 0.0;
    return bb::RunInWindow(session, script.actions, run, automated, window);
}
