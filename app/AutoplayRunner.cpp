/*
 * Drives a session with the bot until enough runs have ended, and turns the outcome into an exit
 * code. Each pass of the main loop takes one script line from the bot, parses it and plays it.
 * After each frame it plays, the session calls the journey checker and then the recorder, and the
 * loop stops when a rule breaks or a line cannot be played. The dump, the record's closing and the
 * summary follow, in that order.
 */
#include "app/AutoplayRunner.h"

#include <chrono>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "app/ScriptRecorder.h"
#include "autoplay/JourneyChecker.h"
#include "autoplay/PlayerBot.h"
#include "scene/StateDump.h"

namespace bb {

namespace {
/// A run with no volley and no ending for this long has hung.
constexpr double kStallSeconds = 600.0;
constexpr int kJourneyBroken = 3;
/// A record that cannot be written is refused before the game, as a bad option is.
constexpr int kRecordRefused = 2;
} // namespace

int RunAutoplay(GameSession& session, const AutoplayOptions& options, std::ostream& out, std::ostream& err,
                AutoplayFigures* figures) {
    ScriptRecorder recorder;
    if (!options.recordPath.empty()) {
        std::ostringstream head;
        head << "autoplay of " << options.runs << " runs, seed " << options.seed << "; replay with:";
        std::string why;
        if (!recorder.Open(options.recordPath,
                           {head.str(), "  boxburst --headless --seed " + std::to_string(options.seed) +
                                            options.replayOptions + " --script THIS_FILE"},
                           why)) {
            err << "boxburst: cannot write the record " << options.recordPath << ": " << why << "\n";
            // Returns before the session starts, so figures keeps whatever the caller put there.
            return kRecordRefused;
        }
    }

    Engine& engine = session.engine();
    // The bot reads the game between frames: the managers it finds are this session's.
    EngineScope running(engine);
    JourneyChecker checker(engine, options.seed);
    checker.stallSeconds = kStallSeconds;
    // The recorder is told of a frame even when its check has just failed, so the frame that broke
    // a rule is passed on too. A resume's frames bypass this watcher, as GameSession runs them on
    // the engine directly.
    session.SetFrameWatcher([&] {
        checker.Check();
        recorder.FrameDone();
    });
    const auto wallStart = std::chrono::steady_clock::now();
    session.Start();
    if (session.resumedRun()) checker.RunResumed();
    if (session.resumedRun())
        err << "autoplay: came back to the run kept in the data folder, at frame " << engine.time().frameCount
            << "\n";
    PlayerBot bot(engine, options.seed);
    ScriptRunner runner(session, out, err);
    runner.SetRecorder(&recorder);

    int code = 0;
    while (checker.ok() && checker.runsEnded() < options.runs && code == 0) {
        std::istringstream text(bot.Next());
        ScriptParseResult parsed = ParseScript(text);
        // Only the first action is played below, so a line must hold exactly one.
        if (!parsed.error.empty() || parsed.actions.size() != 1) {
            err << "boxburst: the autoplay made a line it cannot play: " << parsed.error << "\n";
            code = 2;
            break;
        }
        const ScriptAction& action = parsed.actions.front();
        // FramesFor rounds to the nearest frame, so a wait under half a frame plays none.
        if (action.kind == ScriptAction::Kind::Wait) {
            // Frame by frame, so a broken rule stops the game (and the record) on its frame.
            const int frames = GameSession::FramesFor(action.seconds);
            for (int i = 0; i < frames && checker.ok() && checker.runsEnded() < options.runs; ++i)
                session.Frame();
        } else if (!runner.Execute(action)) {
            code = 2;
        }
    }
    const auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The record ends on this frame, so its replay's --dump-state is this dump.
    if (options.dumpAtEnd) out << DumpState(engine).dump() << "\n";
    // The watcher refers to the local checker and recorder, and the session outlives this call, so
    // it must go before they do.
    session.SetFrameWatcher(nullptr);
    if (!recorder.Close()) {
        err << "boxburst: the record " << options.recordPath << " could not be written in full\n";
        // An earlier 2 is kept; only a run that was fine so far becomes 1.
        if (code == 0) code = 1;
    }
    if (!checker.ok()) {
        err << "boxburst: " << checker.message() << "\n";
        // Set last, so a broken rule replaces a 1 or 2 from above.
        code = kJourneyBroken;
    }
    // Filled after a failed run as well, with the counts reached when it stopped.
    if (figures) {
        figures->runs = checker.runsEnded();
        figures->turns = checker.turns();
        figures->frames = engine.time().frameCount;
        figures->gameSeconds = engine.time().time;
        figures->wallSeconds = wall;
    }
    std::ostringstream summary;
    summary << "autoplay: seed " << options.seed << ", " << checker.runsEnded() << " runs, "
            << checker.turns() << " turns, " << engine.time().frameCount << " frames, " << engine.time().time
            << " s of game time in " << wall << " s";
    // The speed is cut to a whole number: 605 s of game time in 2 s prints 302x. The test avoids
    // dividing by zero.
    if (wall > 0.0) summary << " (" << static_cast<long long>(engine.time().time / wall) << "x)";
    err << summary.str() << (code == 0 ? "" : " before it stopped") << "\n";
    return code;
}

} // namespace bb
