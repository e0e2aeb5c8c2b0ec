// The script language of headless runs: one timed input action per line, '#' starts a comment.
//
//   wait S              advance game time by S seconds
//   waitfor touch S     advance until the aiming panel is active, at most S seconds
//   click NAME          press and release on the centre of the visible interface object NAME
//   press X Y [ID]      pointer ID (default 0) goes down at canvas point X Y
//   drag X Y [ID]       canvas: 1080 x 1920, origin at the top left, y downward
//   release X Y [ID]
//   background          the window or page loses focus: the game pauses (takes no frame)
//   foreground          it comes back; the pause screen stays until RESUME (takes no frame)
//   dump                print the state now, as one line of JSON
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace bb {

/// The longest span of game time one action (or --seconds) may ask for: its frames are counted in a
/// 32-bit integer, so anything longer would wrap to nothing. 35,791,394 s at 60 frames a second.
constexpr double kMaxScriptSeconds = 35791394.0;
/// A script line longer than this is an error: reading stops there instead of growing without end
/// (a binary file, or /dev/zero, has no line ends).
constexpr size_t kMaxScriptLineLength = 4096;

struct ScriptAction {
    enum class Kind { Wait, WaitForTouch, Click, Press, Drag, Release, Background, Foreground, Dump };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string text;   // the line as written, for messages
    double seconds = 0; // wait, waitfor
    std::string name;   // click
    float x = 0, y = 0; // press, drag, release
    int pointerId = 0;
};

struct ScriptParseResult {
    std::vector<ScriptAction> actions;
    /// Empty when the whole script is valid; else one message naming the first bad line.
    std::string error;
};

ScriptParseResult ParseScript(std::istream& in);

} // namespace bb
