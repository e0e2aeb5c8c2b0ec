// boxburst: the game in a window, or headless for tests, replays and benchmarks.
#include <CLI/CLI.hpp>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayRunner.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "app/ScriptRecorder.h"
#include "app/WindowRun.h"
#include "platform/Random.h"
#include "platform/prefs/DataDirectory.h"

namespace {

// Also returned when the script cannot be read or parsed, and equal to what ScriptRunner::Run
// returns for a failed action.
constexpr int kUsageError = 2;

// A seed is written in decimal digits, or in hexadecimal after 0x: no sign, no space, nothing past
// 64 bits (the option parser's own reading took a sign, a space and octal, and wrapped a minus to
// another seed without a word).
std::string ParseSeed(const std::string& text, uint64_t& seed) {
    const std::string range = "expected a whole number from 0 to 18446744073709551615";
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const int base = hex ? 16 : 10;
    const size_t first = hex ? 2 : 0;
    if (text.size() <= first) return range;
    uint64_t value = 0;
    for (size_t i = first; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return range;
        const auto d = static_cast<uint64_t>(digit);
        if (value > (UINT64_MAX - d) / static_cast<uint64_t>(base)) return range;
        value = value * static_cast<uint64_t>(base) + d;
    }
    seed = value;
    return "";
}

std::string CheckSeed(const std::string& text) {
    uint64_t ignored = 0;
    return ParseSeed(text, ignored);
}

// A plain decimal number: no sign, no space before it and no hexadecimal form.
std::string CheckSeconds(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    const bool plain = !text.empty() &&
                       (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.') &&
                       text.find_first_of("xX") == std::string::npos;
    if (!plain || errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 ||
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

std::string CheckFileName(const std::string& text) {
    return text.empty() ? "the file name is empty" : "";
}

// Decimal digits only, with no sign or space: what the option parser's reading of a number would
// otherwise take in more forms than the help says.
std::string CheckRuns(const std::string& text) {
    const std::string range = "expected a whole number of runs from 1 to 1000000";
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return range;
    const long runs = std::strtol(text.c_str(), nullptr, 10);
    return runs >= 1 && runs <= 1000000 ? "" : range;
}

std::string CheckWindowSize(const std::string& text) {
    const std::string form = "expected WIDTHxHEIGHT, at least 180x320 and at most 8192x8192";
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || x > 4 || text.size() - x - 1 > 4 ||
        text.find_first_not_of("0123456789x") != std::string::npos ||
        text.find('x', x + 1) != std::string::npos)
        return form;
    const int w = std::atoi(text.substr(0, x).c_str());
    const int h = std::atoi(text.substr(x + 1).c_str());
    return w >= 180 && h >= 320 && w <= 8192 && h <= 8192 ? "" : form;
}

/// `--name=` with nothing after the sign names an empty value: the parser would take the next word
/// instead (`--data-dir= X` would keep its progress in X). It is split into the option and an empty
/// word, which the option's own check then refuses with its message.
std::vector<std::string> SplitEmptyValues(int argc, char** argv) {
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i];
        if (i > 0 && word.size() > 3 && word.compare(0, 2, "--") == 0 && word.back() == '=' &&
            word.find('=') == word.size() - 1) {
            words.push_back(word.substr(0, word.size() - 1));
            words.emplace_back();
        } else {
            words.push_back(std::move(word));
        }
    }
    return words;
}

/// Reads the script named on the command line ("-" for standard input); false with a message.
bool LoadScript(const std::string& scriptPath, bb::ScriptParseResult& script) {
    // Having no script is valid: the action list stays empty and the run goes on without one.
    if (scriptPath.empty()) return true;
    if (scriptPath == "-") {
        script = bb::ParseScript(std::cin);
    } else {
        std::error_code ec;
        // On some platforms a folder opens as a stream without complaint and fails only when read,
        // so it is caught here for a clear message. With the error code argument a failed query
        // returns false instead of throwing, and the open below then reports the reason.
        if (std::filesystem::is_directory(scriptPath, ec)) {
            std::cerr << "boxburst: cannot read script " << scriptPath << ": it is a folder\n";
            return false;
        }
        // Binary mode keeps the bytes as they are. A '\r' before the line end does no harm, since
        // ParseScript trims it as a space.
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
                const bb::RunOptions& run, const std::string& screenshotPath, const std::string& recordPath,
                const std::string& replayOptions) {
    // The script's actions as they ran, with the frames between them as waits: the record replays
    // to the same game, as a window run's does.
    bb::ScriptRecorder recorder;
    if (!recordPath.empty()) {
        const std::string seed = std::to_string(session.seed);
        std::string why;
        if (!recorder.Open(recordPath,
                           {"a scripted game, seed " + seed + "; replay with:",
                            "  boxburst --headless --seed " + seed + replayOptions + " --script THIS_FILE"},
                           why)) {
            std::cerr << "boxburst: cannot write the record " << recordPath << ": " << why << "\n";
            return kUsageError;
        }
    }
    bb::ScriptRecorder* recording = recorder.isOpen() ? &recorder : nullptr;
    bb::GameSession game(session);
    if (recording) game.SetFrameWatcher([recording] { recording->FrameDone(); });
    int code = 0;
    if (!screenshotPath.empty()) {
        code = bb::RunHeadlessWithScreenshot(game, script, run, screenshotPath, recording);
    } else {
        game.Start();
        bb::ScriptRunner runner(game, std::cout, std::cerr);
        runner.SetRecorder(recording);
        code = runner.Run(script, run);
    }
    game.SetFrameWatcher(nullptr);
    if (!recorder.Close()) {
        std::cerr << "boxburst: the record " << recordPath << " could not be written in full\n";
        if (code == 0) code = 1;
    }
    return code;
}

// `dataDir` is the folder as given on the command line, not session.dataDir, which main may have
// pointed at a temporary folder. It stays empty in that case, so the replay options name an empty
// folder and not one that is about to be deleted.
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
    // Room for the longest option that shares its line with its description ("--seconds
    // FLOAT:0..35791394"), so two spaces always part the two (the manual page is made from this).
    app.get_formatter()->column_width(32);

    bool headless = false;
    std::string seedText;
    std::string dataDir;
    double seconds = 0.0;
    std::string scriptPath;
    bool dumpState = false;
    bool physicsDebug = false;
    bool showFps = false;
    std::string screenshotPath;
    std::string windowSize;
    bool frameReport = false;
    std::string autoplayText;
    std::string recordPath;
    std::string adFill;
    bool followFocus = false;
    app.add_flag("--headless", headless, "Run without a window (tests, replays, benchmarks)");
    app.add_option("--seed", seedText,
                   "Seed of the game's random numbers (default: 0 headless, a fresh one in a window, which "
                   "the log shows)")
        ->check(CLI::Validator(CheckSeed, "0..18446744073709551615"));
    app.add_option("--data-dir", dataDir, "Folder for saved progress (default: the user's data folder)")
        ->check(CLI::Validator(CheckDataDir, "DIR"));
    app.add_option("--seconds", seconds, "Run at least this many seconds of game time")
        ->check(CLI::Validator(CheckSeconds, "0..35791394"));
    app.add_option("--script", scriptPath, "Input script to play, or - for standard input")
        ->check(CLI::Validator(CheckFileName, "FILE"));
    app.add_flag("--dump-state", dumpState, "Print the game state as JSON when the run ends");
    app.add_option("--screenshot", screenshotPath,
                   "Write the last frame as PNG to this file (window or headless)")
        ->check(CLI::Validator(CheckFileName, "FILE.png"));
    app.add_option("--window-size", windowSize, "Window size in points, WIDTHxHEIGHT (default 540x960)")
        ->check(CLI::Validator(CheckWindowSize, "WxH"));
    app.add_flag("--frame-report", frameReport,
                 "In a window: print the time to the first frame, the longest frame and the CPU per frame");
    app.add_flag("--follow-focus", followFocus,
                 "In a scripted window run: losing the focus pauses the game, as it always does a player's");
    app.add_flag("--physics-debug", physicsDebug,
                 "Draw colliders, grid cells and ball velocities over the field (F3 toggles it in a window)");

    app.add_flag("--show-fps", showFps,
                 "Show the frame-time overlay from the start (F2 toggles it in a window)");
    app.add_option("--autoplay", autoplayText,
                   "Headless: a seeded player bot plays this many runs while every frame is checked")
        ->check(CLI::Validator(CheckRuns, "1..1000000"));
    app.add_option("--record", recordPath,
                   "Write what was played (the bot's inputs, the script's actions or the window's pointer) "
                   "as a script to this file")
        ->check(CLI::Validator(CheckFileName, "FILE"));
    app.add_option("--ad-fill", adFill, "Whether the local ad service fills (default: the settings file)")
        ->check(CLI::IsMember({"on", "off"}));

    const std::vector<std::string> words = SplitEmptyValues(argc, argv);
    std::vector<const char*> wordPointers;
    for (const std::string& w : words)
        wordPointers.push_back(w.c_str());
    try {
        app.parse(static_cast<int>(wordPointers.size()), wordPointers.data());
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "boxburst: " << e.what() << "\nRun 'boxburst --help' for the options.\n";
        return kUsageError;
    }

    uint64_t seed = 0;
    if (!seedText.empty()) ParseSeed(seedText, seed);
    const int autoplayRuns = autoplayText.empty() ? 0 : std::atoi(autoplayText.c_str());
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
        // The bot's game has no picture, no window and no end of its own but its runs: these would go
        // unheard.
        for (const char* unused : {"--seconds", "--screenshot", "--physics-debug", "--show-fps",
                                   "--window-size", "--frame-report", "--follow-focus"}) {
            if (app.count(unused) > 0) {
                std::cerr << "boxburst: --autoplay takes no " << unused << "\n";
                return kUsageError;
            }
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
    if (headless) {
        std::string replayOptions = " --data-dir COPY_OF_THE_DATA_FOLDER_AS_IT_WAS";
        if (!adFill.empty()) replayOptions += " --ad-fill " + adFill;
        return RunHeadless(session, script.actions, run, screenshotPath, recordPath, replayOptions);
    }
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
