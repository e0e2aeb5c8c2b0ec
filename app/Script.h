// The script language of headless runs: one timed input action per line, '#' starts a comment.
//
//   wait S              advance game time by S seconds
//   waitfor touch S     advance until the aiming panel is active, at most S seconds
//   click NAME          press and release on the centre of the visible interface object NAME
//   press X Y [ID]      pointer ID (default 0) goes down at canvas point X Y
//   drag X Y [ID]       canvas: 1080 x 1920, origin at the top left, y downward
//   release X Y [ID]
//   dump                print the state now, as one line of JSON
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace bb {

struct ScriptAction {
    enum class Kind { Wait, WaitForTouch, Click, Press, Drag, Release, Dump };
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
