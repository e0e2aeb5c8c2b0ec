/*
 * Feeds arbitrary bytes to the script parser, the service settings parser and the preferences
 * store, and checks rules that must hold whatever the input. Each target returns an empty string
 * when the rules hold and otherwise a message naming the broken one. Rejected input is not a
 * failure in itself; what counts is the state the parser or store leaves behind. The two parser
 * targets work purely in memory, while the store target writes its input to a real file and opens
 * the store on it, in a folder that it empties first and removes at the end.
 */
#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/Script.h"
#include "platform/DebugLog.h"
#include "platform/prefs/DataFolderStore.h"
#include "platform/services/ServiceSettingsFile.h"

namespace bb::test {

namespace {

namespace fs = std::filesystem;

// Compares against six fixed characters, so the result does not depend on the locale and bytes
// above 0x7f need no cast, as they would with std::isspace.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Returns the first broken rule of one action, or an empty string. Lines must strictly rise, so
// two actions can never share a line, and since the caller starts at 0 the first line is at least
// 1.
std::string CheckAction(const ScriptAction& a, int previousLine) {
    if (a.line <= previousLine) return "action lines out of order";
    // The empty test must come first, because front() and back() below are undefined on an empty
    // string.
    if (a.text.empty() || a.text.size() > kMaxScriptLineLength) return "action text empty or too long";
    if (IsSpace(a.text.front()) || IsSpace(a.text.back()) || a.text.find('#') != std::string::npos)
        return "action text not trimmed of spaces and comment";
    switch (a.kind) {
    case ScriptAction::Kind::Wait:
    case ScriptAction::Kind::WaitForTouch:
        // isfinite is needed beside the range test: a NaN compares false with both limits and
        // would otherwise pass.
        if (!std::isfinite(a.seconds) || a.seconds < 0 || a.seconds > kMaxScriptSeconds)
            return "seconds outside 0 to the frame-count limit";
        break;
    case ScriptAction::Kind::Click:
        if (a.name.empty()) return "click without a name";
        break;
    case ScriptAction::Kind::Press:
    case ScriptAction::Kind::Drag:
    case ScriptAction::Kind::Release:
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || a.pointerId < 0 || a.pointerId > 1000)
            return "pointer action with a point or id the canvas cannot take";
        break;
    case ScriptAction::Kind::Background:
    case ScriptAction::Kind::Foreground:
    case ScriptAction::Kind::Dump:
        break;
    }
    return "";
}

// The ten keys of the saved progress and a few the store has never seen.
const char* const kKeys[] = {"i_coin",
                             "i_normalBallCount",
                             "i_bombBallCount",
                             "i_lazerHorizonBallCount",
                             "i_lazerVerticalBallCount",
                             "i_lazerAllBallCount",
                             "i_bestScore",
                             "isTutorialFinish",
                             "isHapticOn",
                             "isEffectOn",
                             "",
                             "no such key"};

// Binary mode keeps line endings untouched for the byte comparison. A file that cannot be opened
// reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::string FuzzTargets::Script(const uint8_t* data, size_t size) {
    // Built with an explicit size so that zero bytes inside the input do not end the text early.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    ScriptParseResult r = ParseScript(in);
    if (!r.error.empty()) {
        // Rejection is all or nothing: an error on a late line must also discard the actions
        // parsed before it.
        if (!r.actions.empty()) return "a rejected script kept actions";
        if (r.error.rfind("script line ", 0) != 0) return "the message names no line: " + r.error;
        return "";
    }
    int previous = 0;
    for (const ScriptAction& a : r.actions) {
        std::string why = CheckAction(a, previous);
        if (!why.empty()) return why + " (line " + std::to_string(a.line) + ")";
        previous = a.line;
    }
    return "";
}

std::string FuzzTargets::Settings(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    ServiceSettings s = ServiceSettingsFile::Parse(text, lines);
    // Default settings, for comparison: a store address equal to the default is accepted without
    // looking at its scheme.
    const ServiceSettings d;
    // A missing key is allowed, a malformed one is not. The ad unit ids below get no such
    // exception.
    if (!s.adSdkKey.empty() && !ServiceSettingsFile::IsSdkKey(s.adSdkKey))
        return "ad service key of the wrong form";
    for (const std::string* id : {&s.bannerAdUnitId, &s.interstitialAdUnitId, &s.rewardedAdUnitId}) {
        if (!ServiceSettingsFile::IsAdUnitId(*id)) return "ad unit id of the wrong form";
    }
    if (s.leaderboardId.empty()) return "empty leaderboard id";
    if (s.storeUrl != d.storeUrl && s.storeUrl.rfind("https://", 0) != 0 &&
        s.storeUrl.rfind("http://", 0) != 0)
        return "store address that is not http or https";
    for (float seconds : {s.localAdLoadSeconds, s.localAdCountdownSeconds}) {
        if (!std::isfinite(seconds) || seconds < 0.0f || seconds > 60.0f)
            return "local ad seconds out of range";
    }
    for (const std::string& line : lines) {
        // The check for an empty key matters because find() locates an empty string in every line
        // and would report them all.
        if (!s.adSdkKey.empty() && line.find(s.adSdkKey) != std::string::npos)
            return "a log line holds the key";
        if (line.rfind(ServiceSettingsFile::kFileName, 0) != 0)
            return "a log line that names no file: " + line;
    }
    return "";
}

std::string FuzzTargets::PrefsStore(const uint8_t* data, size_t size) {
    // One folder per process, emptied for every input: the store may leave set-aside files there. In
    // memory where the system has such a folder: every input is a store open with its disk syncs.
    static const fs::path dir = [] {
        // Runs once, on first use. The process id in the name keeps fuzzers running side by side
        // out of each other's folder.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("boxburst-fuzz-prefs-" + std::to_string(::getpid()));
    }();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const std::string path = (dir / DataFolderStore::kFileName).string();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The temporary stream is destroyed at the end of this statement, so the file is closed before
    // the store opens it.
    std::ofstream(path, std::ios::binary) << bytes;

    // Failures are recorded here instead of returned at once, so that the folder is still removed
    // at the end.
    std::string broken;
    DebugLog log;
    bool persistent = false;
    {
        // The inner scope destroys this store before a second one opens the same file.
        DataFolderStore store(path, log);
        if (!store.setAsidePath().empty() && Slurp(store.setAsidePath()) != bytes)
            broken = "the file set aside is not the file that was there";
        for (const char* key : kKeys) {
            int32_t value = store.GetInt(key, 12345);
            // Only absent keys are held to the default; for a key the input did supply, any value
            // is accepted.
            if (!store.HasKey(key) && value != 12345)
                broken = std::string("a missing key without its default: ") + key;
        }
        store.SetInt("i_coin", 777);
        if (store.GetInt("i_coin", 0) != 777) broken = "a value written is not read back";
        persistent = store.persistent();
    }
    if (broken.empty() && persistent && log.Lines().empty()) {
        // Nothing went wrong that the store reported: the write must have reached the file.
        DataFolderStore again(path, log);
        // The default of 0 differs from the 777 written, so a lost write cannot look like a kept
        // one.
        if (again.GetInt("i_coin", 0) != 777) broken = "a value written after the open was lost";
    }
    fs::remove_all(dir, ec);
    return broken;
}

} // namespace bb::test
