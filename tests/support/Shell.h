// Runs the real executable (or any command) the way a script or a bug report would.
#pragma once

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
/// Plays `script` with the real executable, headless with seed 3, keeping its data in `dataDir`.
ShellResult RunHeadlessScript(const std::string& script, const std::string& dataDir);
/// Every line of `out` that holds a JSON object (the state dumps), parsed, in order.
std::vector<nlohmann::json> JsonLines(const std::string& out);

} // namespace bb::test
