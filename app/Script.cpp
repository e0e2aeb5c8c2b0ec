/*
 * Turns script text into a list of actions, one line at a time: read up to a length cap, cut at
 * the comment, trimmed, split into words and checked by its verb. Numbers are range-checked here,
 * so the later conversions to floats, pointer IDs and frame counts fit. The first bad line empties
 * the list and leaves one message, so a caller gets either the whole script or none of it.
 */
#include "app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace bb {

namespace {

// The whole word must be a number: "1.5s" fails because strtod stops before its end. errno is
// cleared first since strtod sets it on a range error but does not reset it, and the finite test
// turns away "inf" and "nan", which strtod accepts. On failure `out` is left as it was.
bool ParseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseSeconds(const std::string& word, double& out) {
    return ParseNumber(word, out) && out >= 0 && out <= kMaxScriptSeconds;
}

// A canvas coordinate is kept as a float: a number past the float range would become infinite.
bool ParseCoordinate(const std::string& word, double& out) {
    return ParseNumber(word, out) && std::isfinite(static_cast<float>(out));
}

// Goes through ParseNumber, so "2.0" and "1e2" (100) pass while "1.5" and "-1" do not. The range
// is tested before the cast, which therefore cannot overflow.
bool ParseInt(const std::string& word, int& out) {
    double v = 0;
    if (!ParseNumber(word, v) || v != std::floor(v) || v < 0 || v > 1000) return false;
    out = static_cast<int>(v);
    return true;
}

// Every character the C library counts as a space: a line of form feeds is as blank as a line of
// spaces, and words split where they do.
constexpr const char* kSpace = " \t\r\n\f\v";

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(kSpace);
    // Without this return, substr would throw on a blank line.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(kSpace);
    return s.substr(a, b - a + 1);
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t start = line.find_first_not_of(kSpace);
    while (start != std::string::npos) {
        size_t end = line.find_first_of(kSpace, start);
        words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : line.find_first_not_of(kSpace, end);
    }
    return words;
}

// A blank line is Line with empty text; End means that the input held nothing more.
enum class LineRead { Line, End, TooLong };

// One line without its end; stops reading at the cap, so input without line ends cannot fill memory.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n') return LineRead::Line;
        // Tested after the line end and before the character is added: 4096 characters and then a
        // newline pass, a 4097th character fails.
        if (line.size() == kMaxScriptLineLength) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts as a line; the next call then reports End.
    return line.empty() ? LineRead::End : LineRead::Line;
}

std::string SecondsRange() {
    // The cast drops the decimals that to_string would print for a double.
    return "a number from 0 to " + std::to_string(static_cast<long long>(kMaxScriptSeconds));
}

} // namespace

ScriptParseResult ParseScript(std::istream& in) {
    ScriptParseResult result;
    std::string raw;
    int lineNo = 0;
    for (LineRead read = ReadLine(in, raw); read != LineRead::End; read = ReadLine(in, raw)) {
        // Blank and comment lines count too, so messages give the line's place in the script.
        ++lineNo;
        if (read == LineRead::TooLong) {
            result.error = "script line " + std::to_string(lineNo) + ": longer than " +
                           std::to_string(kMaxScriptLineLength) + " characters";
            result.actions.clear();
            return result;
        }
        std::string line = raw;
        // Cuts at the first '#' wherever it stands, even inside a word, so a name cannot contain
        // one.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        std::vector<std::string> w = Words(line);

        ScriptAction a;
        a.line = lineNo;
        a.text = line;
        // Hands back a copy of the emptied result, so each check below can refuse the script in
        // one statement.
        auto fail = [&](const std::string& why) {
            result.error = "script line " + std::to_string(lineNo) + ": \"" + line + "\": " + why;
            result.actions.clear();
            return result;
        };

        // There is a first word, since blank lines were skipped above.
        const std::string& verb = w[0];
        if (verb == "wait") {
            if (w.size() != 2 || !ParseSeconds(w[1], a.seconds))
                return fail("expected: wait SECONDS (" + SecondsRange() + ")");
            a.kind = ScriptAction::Kind::Wait;
        } else if (verb == "waitfor") {
            if (w.size() != 3 || w[1] != "touch" || !ParseSeconds(w[2], a.seconds))
                return fail("expected: waitfor touch SECONDS (" + SecondsRange() + ")");
            a.kind = ScriptAction::Kind::WaitForTouch;
        } else if (verb == "click") {
            // Names are single words: one with a space in it gives three words and is refused.
            // Whether the object exists is only found out when the action runs.
            if (w.size() != 2) return fail("expected: click NAME");
            a.kind = ScriptAction::Kind::Click;
            a.name = w[1];
        } else if (verb == "press" || verb == "drag" || verb == "release") {
            double x = 0, y = 0;
            // The word count is tested first, so w[1] to w[3] are read only when they exist. With
            // three words the pointer ID keeps its default of 0.
            if (w.size() < 3 || w.size() > 4 || !ParseCoordinate(w[1], x) || !ParseCoordinate(w[2], y) ||
                (w.size() == 4 && !ParseInt(w[3], a.pointerId)))
                return fail("expected: " + verb + " X Y [ID] (canvas units; ID a whole number from 0)");
            a.kind = verb == "press"
                         ? ScriptAction::Kind::Press
                         : (verb == "drag" ? ScriptAction::Kind::Drag : ScriptAction::Kind::Release);
            a.x = static_cast<float>(x);
            a.y = static_cast<float>(y);
        } else if (verb == "dump") {
            if (w.size() != 1) return fail("expected: dump");
            a.kind = ScriptAction::Kind::Dump;
        } else if (verb == "background" || verb == "foreground") {
            if (w.size() != 1) return fail("expected: " + verb);
            a.kind = verb == "background" ? ScriptAction::Kind::Background : ScriptAction::Kind::Foreground;
        } else {
            return fail("unknown action \"" + verb +
                        "\" (wait, waitfor, click, press, drag, release, background, foreground, dump)");
        }
        result.actions.push_back(std::move(a));
    }
    // A read that failed part way (a folder, an I/O error) must not pass for a short script.
    if (in.bad()) {
        // An ordinary end of input sets the stream's eof and fail bits but not bad, so complete
        // scripts do not land here.
        result.error = "the script could not be read after line " + std::to_string(lineNo);
        result.actions.clear();
    }
    // A script with no actions is valid: the list and the error are both empty.
    return result;
}

} // namespace bb
