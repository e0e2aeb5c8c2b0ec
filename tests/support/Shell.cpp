/*
 * Runs commands through popen and gathers their output and exit code, with helpers for playing
 * scripts in the game. PlayScript makes a folder and calls RunHeadlessScript, which writes the
 * script and goes through RunGame to RunShell; the JSON lines are then picked out of the output
 * and parsed.
 */
#include "support/Shell.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/CaseRecorder.h"
#include "support/TempDir.h"

namespace bb::test {

ShellResult RunShell(const std::string& command) {
    ShellResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // The untouched result reports the failure: code -1 and no output.
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    // An end by signal has no exit status, so it also gives -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

ShellResult RunGame(const std::string& args, const std::string& launcher) {
    CaseRecorder recorder(args);
    ShellResult r = RunShell((launcher.empty() ? "" : launcher + " ") + BOXBURST_EXE + " " + args);
    recorder.Finish(r);
    return r;
}

ShellResult RunHeadlessScript(const std::string& script, const std::string& dataDir, uint64_t seed) {
    const std::string file = dataDir + "/script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(file) << script;
    return RunGame("--headless --seed " + std::to_string(seed) + " --data-dir " + dataDir + " --script " +
                   file);
}

std::vector<std::string> JsonLineTexts(const std::string& out) {
    std::vector<std::string> texts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '{') texts.push_back(line);
    }
    return texts;
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> dumps;
    // A line that starts with a brace but is not valid JSON makes parse throw.
    for (const std::string& text : JsonLineTexts(out))
        dumps.push_back(nlohmann::json::parse(text));
    return dumps;
}

ScriptRun PlayScript(const std::string& script, uint64_t seed) {
    // Must outlive the run, which keeps its data and script there.
    TempDir scratch;
    ShellResult shell = RunHeadlessScript(script, scratch.path(), seed);
    return ScriptRun{shell.code, shell.out, JsonLines(shell.out)};
}

std::string ScriptToGameOver() {
    std::string script = "wait 0.3\nclick btn_playFirst\n";
    for (int turn = 0; turn < 7; ++turn)
        script += "waitfor touch 10\npress 540 1000\ndrag 540 1150\ndrag 540 1300\nrelease 540 1300\n";
    return script + "wait 6\n";
}

} // namespace bb::test
