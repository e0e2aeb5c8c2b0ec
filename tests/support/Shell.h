// Runs the real executable (or any command) the way a script or a bug report would.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bb::test {

struct ShellResult {
    int code = -1;
    /// Standard output and standard error, together.
    std::string out;
};

/// Runs `command` through the shell with standard error joined to standard output.
ShellResult RunShell(const std::string& command);
/// Runs the real executable with `args` (shell words), after `launcher` when given (`env -u DISPLAY`).
/// Every headless run of the executable goes through here, so that it can be recorded (CaseRecorder).
ShellResult RunGame(const std::string& args, const std::string& launcher = "");
/// Plays `script` with the real executable, headless with `seed`, keeping its data in `dataDir`.
ShellResult RunHeadlessScript(const std::string& script, const std::string& dataDir, uint64_t seed = 3);
/// Every line of `out` that holds a JSON object (the state dumps), as printed, in order.
std::vector<std::string> JsonLineTexts(const std::string& out);
/// The same lines, parsed.
std::vector<nlohmann::json> JsonLines(const std::string& out);

/// A script played by the real executable in a fresh folder of its own, removed afterwards.
struct ScriptRun {
    int code = -1;
    /// Standard output and standard error, together.
    std::string out;
    std::vector<nlohmann::json> dumps;
};
ScriptRun PlayScript(const std::string& script, uint64_t seed = 3);

/// A script of straight-up shots to the first game over: they clear only the middle column, and with
/// seed 3 the seventh turn's row ends the run. It ends 6 s after the last shot, with the popup up.
std::string ScriptToGameOver();

} // namespace bb::test
