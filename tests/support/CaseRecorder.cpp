#include "support/CaseRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFile = "settings.json";

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

/// What the game finds at its data folder's path before it starts.
std::string FolderState(const std::string& dir) {
    std::error_code ec;
    if (IsFolder(dir)) return "folder";
    if (fs::exists(fs::symlink_status(dir, ec))) return "blocked";
    // Missing: the game makes it, unless a plain file stands where a parent folder should be.
    for (fs::path p = fs::path(dir).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (fs::exists(fs::symlink_status(p, ec))) return IsFolder(p.string()) ? "absent" : "blocked";
    }
    return "absent";
}

/// Every entry under `dir` but the ones in `skip`, relative, sorted; folders end with "/".
nlohmann::json Entries(const std::string& dir, const std::vector<std::string>& skip) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string path = it->path().string();
        bool skipped = false;
        for (const std::string& s : skip)
            skipped = skipped || fs::path(path) == fs::path(s);
        if (skipped) continue;
        std::string name = fs::relative(it->path(), dir, ec).generic_string();
        if (it->is_directory(ec)) name += "/";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// The running test's full name, and how many runs it made so far (this one included).
std::string RunName() {
    static std::map<std::string, int> runs;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
    const int n = ++runs[name];
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name + "." + std::to_string(n);
}

} // namespace

std::vector<std::string> CaseRecorder::Words(const std::string& args) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            const size_t end = args.find('\'', i + 1);
            word += args.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? args.size() : end;
            inWord = true;
        } else if (c == '"') {
            for (++i; i < args.size() && args[i] != '"'; ++i) {
                if (args[i] == '\\' && i + 1 < args.size()) ++i;
                word += args[i];
            }
            inWord = true;
        } else {
            if (c == '\\' && i + 1 < args.size()) ++i;
            word += args[i];
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

CaseRecorder::CaseRecorder(const std::string& args) {
    const char* folder = std::getenv("BOXBURST_CASE_DIR");
    const std::vector<std::string> words = Words(args);
    if (!folder || !*folder || std::find(words.begin(), words.end(), "--headless") == words.end()) return;
    folder_ = folder;

    std::string dataDir, script;
    bool hasDataDir = false, hasScript = false;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        // An empty name is the game's to refuse: it stays an option, as given.
        if (words[i] == "--data-dir" && !words[i + 1].empty()) hasDataDir = true, dataDir = words[i + 1];
        if (words[i] == "--script") hasScript = true, script = words[i + 1];
    }
    // A script that is a file of its own is kept as its text; any other (a folder, a device, a
    // missing file) stays an option for the replay to give as it is.
    const bool scriptText = hasScript && IsRegularFile(script);
    auto inData = [&](const std::string& word) {
        if (dataDir.empty() || word.compare(0, dataDir.size(), dataDir) != 0) return word;
        const std::string rest = word.substr(dataDir.size());
        return rest.empty() || rest.front() == '/' ? "@DATA@" + rest : word;
    };
    nlohmann::json options = nlohmann::json::array();
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--headless") continue;
        if ((w == "--data-dir" && hasDataDir) || (w == "--script" && scriptText)) {
            ++i;
            continue;
        }
        options.push_back(inData(w));
        if ((w == "--record" || w == "--screenshot") && i + 1 < words.size()) {
            // A file the run writes: where the replay keeps its own, when the folder is there. A
            // device (/dev/full) is given to the replay as it is.
            const fs::path out(words[++i]);
            std::error_code error;
            const fs::file_status status = fs::status(out, error);
            const bool device = fs::is_character_file(status) || fs::is_block_file(status);
            const bool writable = !device && inData(words[i]) == words[i] && out.has_parent_path() &&
                                  IsFolder(out.parent_path().string());
            options.push_back(writable ? "@OUT@/" + out.filename().string() : inData(words[i]));
            if (writable) paths_.emplace_back(out.parent_path().string(), "@OUT@");
        }
    }
    // The output names these paths; the replay's are elsewhere. The script is often in the data
    // folder: its own path goes first.
    if (scriptText) paths_.emplace(paths_.begin(), script, "@SCRIPT@");
    if (hasDataDir) paths_.emplace_back(dataDir, "@DATA@");
    record_["test"] = RunName();
    record_["options"] = options;
    record_["script"] = scriptText ? nlohmann::json(FileBytes(script)) : nlohmann::json(nullptr);
    const bool dataDirOption = std::find(words.begin(), words.end(), "--data-dir") != words.end();
    record_["dataFolder"] = hasDataDir ? FolderState(dataDir) : dataDirOption ? "options" : "none";
    record_["settings"] = nullptr;
    record_["files"] = nlohmann::json::array();
    if (hasDataDir && IsFolder(dataDir)) {
        const std::string settings = dataDir + "/" + kSettingsFile;
        std::vector<std::string> skip{scriptText ? script : std::string()};
        if (IsRegularFile(settings)) {
            record_["settings"] = FileBytes(settings);
            skip.push_back(settings);
        }
        record_["files"] = Entries(dataDir, skip);
    }
}

void CaseRecorder::Finish(const ShellResult& result) {
    if (folder_.empty()) return;
    record_["code"] = result.code;
    std::string out = result.out;
    for (const auto& [path, name] : paths_) {
        for (size_t at = out.find(path); !path.empty() && at != std::string::npos;
             at = out.find(path, at + name.size()))
            out.replace(at, path.size(), name);
    }
    record_["output"] = out;
    const std::string name = record_["test"].get<std::string>();
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Bytes that are not UTF-8 are replaced rather than thrown over: a record never fails a test.
    std::ofstream(folder_ + "/" + name + ".json")
        << record_.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

} // namespace bb::test
