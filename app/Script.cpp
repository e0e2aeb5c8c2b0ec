#include "app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace bb {

namespace {

bool ParseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseInt(const std::string& word, int& out) {
    double v = 0;
    if (!ParseNumber(word, v) || v != std::floor(v) || v < 0 || v > 1000) return false;
    out = static_cast<int>(v);
    return true;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

ScriptParseResult ParseScript(std::istream& in) {
    ScriptParseResult result;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;

        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);

        ScriptAction a;
        a.line = lineNo;
        a.text = line;
        auto fail = [&](const std::string& why) {
            result.error = "script line " + std::to_string(lineNo) + ": \"" + line + "\": " + why;
            result.actions.clear();
            return result;
        };

        const std::string& verb = w[0];
        if (verb == "wait") {
            if (w.size() != 2 || !ParseNumber(w[1], a.seconds) || a.seconds < 0)
                return fail("expected: wait SECONDS (a number of 0 or more)");
            a.kind = ScriptAction::Kind::Wait;
        } else if (verb == "waitfor") {
            if (w.size() != 3 || w[1] != "touch" || !ParseNumber(w[2], a.seconds) || a.seconds < 0)
                return fail("expected: waitfor touch SECONDS");
            a.kind = ScriptAction::Kind::WaitForTouch;
        } else if (verb == "click") {
            if (w.size() != 2) return fail("expected: click NAME");
            a.kind = ScriptAction::Kind::Click;
            a.name = w[1];
        } else if (verb == "press" || verb == "drag" || verb == "release") {
            double x = 0, y = 0;
            if (w.size() < 3 || w.size() > 4 || !ParseNumber(w[1], x) || !ParseNumber(w[2], y) ||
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
        } else {
            return fail("unknown action \"" + verb + "\" (wait, waitfor, click, press, drag, release, dump)");
        }
        result.actions.push_back(std::move(a));
    }
    return result;
}

} // namespace bb
