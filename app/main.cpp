// boxburst: the game in a window, or headless for tests, replays and benchmarks.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AutoplayRunner.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "app/WindowRun.h"
#include "platform/Random.h"
#include "platform/prefs/DataDirectory.h"

namespace {

constexpr int kUsageError = 2;

// The seed takes every form the option parser reads as a whole number, but no sign and nothing past
// 64 bits: those used to wrap or clamp to another seed without a word.
std::string CheckSeed(const std::string& text) {
    const std::string range = "expected a whole number from 0 to 18446744073709551615";
    size_t first = text.find_first_not_of(" \t");
    if (text.empty() || first == std::string::npos || text[first] == '-') return range;
    errno = 0;
    char* end = nullptr;
    std::strtoull(text.c_str(), &end, 0);
    if (errno == ERANGE || end != text.c_str() + text.size()) return range;
    return "";
}

std::string CheckSeconds(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 ||
        v > bb::kMaxScriptSeconds)
        return "expected a number of seconds from 0 to " +
               std::to_string(static_cast<long long>(bb::kMaxScriptSeconds));
    return "";
}

// An empty folder name would fall back to the player's own data folder, which a test or a replay
// given "" by mistake must never touch.
std::string CheckDataDir(const std::string& text) {
    return text.empty() ? "the folder name is empty (leave the option out for the default folder)" : "";
}

/// Reads the script named on the command line ("-" for standard input); false with a message.
bool LoadScript(const std::string& scriptPath, bb::ScriptParseResult& script) {
    if (scriptPath.empty()) return true;
    if (scriptPath == "-") {
        script = bb::ParseScript(std::cin);
    } else {
        std::error_code ec;
        if (std::filesystem::is_directory(scriptPath, ec)) {
            std::cerr << "boxburst: cannot read script " << scriptPath << ": it is a folder\n";
            return false;
        }
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            std::cerr << "boxburst: cannot read script " << scriptPath << ": " << std::strerror(errno)
                      << "\n";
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

int RunAutoplay(const bb::SessionOptions& session, int runs, const std::string& recordPath, bool dumpState,
                const std::string& dataDir, const std::string& adFill) {
    bb::GameSession game(session);
    bb::AutoplayOptions options;
    options.runs = runs;
    options.seed = session.seed;
    options.recordPath = recordPath;
    options.dumpAtEnd = dumpState;
    // The replay starts from the same saved data: an empty folder for a game kept in memory.
    options.replayOptions =
        " --data-dir " + (dataDir.empty() ? std::string("EMPTY_FOLDER") : "COPY_OF_" + dataDir);
    if (!adFill.empty()) options.replayOptions += " --ad-fill " + adFill;
    return bb::RunAutoplay(game, options, std::cout, std::cerr);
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
    bool showFps = false;
    std::string screenshotPath;
    std::string windowSize;
    bool frameReport = false;
    int autoplayRuns = 0;
    std::string recordPath;
    std::string adFill;
    bool followFocus = false;
    app.add_flag("--headless", headless, "Run without a window (tests, replays, benchmarks)");
    app.add_option("--seed", seed,
                   "Seed of the game's random numbers (default: 0 headless, a fresh one in a window, which "
                   "the log shows)")
        ->check(CLI::Validator(CheckSeed, "0..18446744073709551615"));
    app.add_option("--data-dir", dataDir, "Folder for saved progress (default: the user's data folder)")
        ->check(CLI::Validator(CheckDataDir, "DIR"));
    app.add_option("--seconds", seconds, "Run at least this many seconds of game time")
        ->check(CLI::Validator(CheckSeconds, "0..35791394"));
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
    app.add_flag("--follow-focus", followFocus,
                 "In a scripted window run: losing the focus pauses the game, as it always does a player's");
    app.add_flag("--physics-debug", physicsDebug,
                 "Draw colliders, grid cells and ball velocities over the field (F3 toggles it in a window)");

    app.add_flag("--show-fps", showFps,
                 "Show the frame-time overlay from the start (F2 toggles it in a window)");
    app.add_option("--autoplay", autoplayRuns,
                   "Headless: a seeded player bot plays this many runs while every frame is checked")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--record", recordPath,
                   "Write what was played (the bot's or the window's inputs) as a script to this file");
    app.add_option("--ad-fill", adFill, "Whether the local ad service fills (default: the settings file)")
        ->check(CLI::IsMember({"on", "off"}));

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

    // A player's launch deals new fields every time; a headless run is a test or a replay, seed 0.
    const bool freshSeed = !headless && app.count("--seed") == 0;
    bb::SessionOptions session;
    session.seed = freshSeed ? bb::Random::FreshSeed() : seed;
    session.showFrameTime = showFps;
    session.dataDir = dataDir.empty() ? bb::DefaultDataDirectory() : dataDir;
    session.adFill = adFill.empty() ? -1 : (adFill == "on" ? 1 : 0);
    if (autoplayRuns > 0) {
        if (!headless || !scriptPath.empty()) {
            std::cerr << "boxburst: --autoplay plays headless and without a script; add --headless and drop "
                         "--script\n";
            return kUsageError;
        }
        // The bot's games are not the player's: without --data-dir they start from fresh progress in a
        // folder of their own, removed afterwards, as a replay does in an empty folder.
        std::string scratch;
        if (dataDir.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "boxburst-autoplay-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::cerr << "boxburst: cannot make a folder for the autoplay's progress\n";
                return 1;
            }
            scratch = pattern;
            session.dataDir = scratch;
        }
        int code = RunAutoplay(session, autoplayRuns, recordPath, dumpState, dataDir, adFill);
        std::error_code ignored;
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
        return code;
    }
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
    window.freshSeed = freshSeed;
    window.recordPath = recordPath;
    window.followFocus = followFocus;
    bool automated = !scriptPath.empty() || seconds > 0.0;
    return bb::RunInWindow(session, script.actions, run, automated, window);
}
