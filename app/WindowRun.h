// The game in a window: SDL window, each frame's draw list drawn on the GPU (or by our blitter and
// shown in the window's pixels when there is none), SDL_mixer sound, SDL rumble, mouse and touch.
// With a script or --seconds the run is automated: the game clock moves in the same 1/60 s steps as
// headless and the window has the headless frame's size (or --window-size), so its screenshot
// matches a headless one of the same seed and script. Without, the clock follows real time until
// the window is closed, and the window opens where the player left it (window.json in the data
// folder) or at the largest size that fits the display.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Script.h"

namespace bb {

struct WindowOptions {
    /// The size of an automated run's window, in points.
    int width = 540;
    int height = 960;
    /// Empty: no screenshot.
    std::string screenshotPath;
    /// Prints one line at the end: time from `started` to the first frame shown, frames, the
    /// longest frame and the process's CPU time per frame after the first.
    bool frameReport = false;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    /// The session's seed was drawn for this launch (no --seed): the log says which, for a replay.
    bool freshSeed = false;
    /// Empty: no record. Else the seed and every input, frame by frame, are written there as a
    /// script; the clock then moves in exact 1/60 s frames, as a replay's does.
    std::string recordPath;
    /// A scripted run pauses when the window loses the focus, as a player's window always does (a
    /// script otherwise says `background` itself, so windows of other runs cannot change it).
    bool followFocus = false;
};

/// Returns the exit code: 0, 1 when there is no display (with one line pointing to --headless) or
/// the screenshot or the record cannot be written in full, 2 when a script action fails or the
/// record cannot be written at all (refused before the window opens).
int RunInWindow(const SessionOptions& session, const std::vector<ScriptAction>& script, const RunOptions& run,
                bool automated, const WindowOptions& window);

/// Draws a headless session off-screen at the default window size, for --screenshot; the script's
/// actions go to `recorder` too when there is one. Returns the exit code as above.
int RunHeadlessWithScreenshot(GameSession& game, const std::vector<ScriptAction>& script,
                              const RunOptions& run, const std::string& screenshotPath,
                              ScriptRecorder* recorder = nullptr);

} // namespace bb
