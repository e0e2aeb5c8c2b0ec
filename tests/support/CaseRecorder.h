// Keeps a record of every headless run of the real executable, for the web build's tests: with
// BOXBURST_CASE_DIR set, each run writes one JSON file there (named by the running test and a
// counter, so parallel test processes never share a file) that says what the run was given and what
// it gave. tools/web-cases.js replays the records in the node runner and on the test page.
//
// A record holds the options (the data folder's path as "@DATA@", a file the run writes in a folder
// that exists as "@OUT@/NAME"), the script's text, the data folder's settings.json as text, every
// other entry prepared in the data folder (a folder ends with "/"), and the exit code and output
// (the paths in it named as in the options, the script's as "@SCRIPT@").
// Without the variable nothing is read or written: recording never changes what a test does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace bb::test {

struct ShellResult;

class CaseRecorder {
public:
    /// Looks at what the run `args` (the words after the executable, as a shell reads them) is given,
    /// before it runs. Records only runs with --headless.
    explicit CaseRecorder(const std::string& args);
    /// Writes the record with the run's result.
    void Finish(const ShellResult& result);

    /// `args` split into words as a shell splits them (spaces, single and double quotes).
    static std::vector<std::string> Words(const std::string& args);

private:
    std::string folder_;
    nlohmann::json record_;
    /// Paths of this run and the names the record gives them (its output is written with the names).
    std::vector<std::pair<std::string, std::string>> paths_;
};

} // namespace bb::test
