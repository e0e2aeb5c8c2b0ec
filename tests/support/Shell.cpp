#include "support/Shell.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bb::test {

ShellResult RunShell(const std::string& command) {
    ShellResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

ShellResult RunHeadlessScript(const std::string& script, const std::string& dataDir) {
    const std::string file = dataDir + "/script.txt";
    std::ofstream(file) << script;
    return RunShell(std::string(BOXBURST_EXE) + " --headless --seed 3 --data-dir " + dataDir + " --script " +
                    file);
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '{') dumps.push_back(nlohmann::json::parse(line));
    }
    return dumps;
}

} // namespace bb::test
