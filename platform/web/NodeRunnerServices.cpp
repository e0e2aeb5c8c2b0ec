// What the node runner has in place of the native services it is built without: no window, no
// SDL, no SQLite. The runner replays scripts headless; the paths it cannot take (the window, a
// screenshot) end with a clear error rather than an abort.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <emscripten.h>

#include "app/HeadlessRunner.h"
#include "app/WindowRun.h"
#include "platform/prefs/ResourceDirectory.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace bb {

std::string DefaultResourceDirectory() {
    // Next to the runner's script, as natively next to the executable: node knows its path.
    static const std::string dir = [] {
        // wasm32: a pointer fits the int the call returns.
        char* folder = reinterpret_cast<char*>(EM_ASM_INT({
            var path = require("path");
            return allocateUTF8(path.join(path.dirname(process.argv[1]), "resources"));
        }));
        std::string found = folder ? folder : "resources";
        std::free(folder);
        return found;
    }();
    return dir;
}

namespace {
[[noreturn]] void Unavailable(const char* what) {
    std::fprintf(stderr, "error: %s is not available in the node runner\n", what);
    std::exit(2);
}
} // namespace

// The node runner has no SQLite: its store keeps the preferences in memory for the run, as the
// native store does when it cannot open its file (persistent() is false). A replay therefore
// starts from fresh progress, like a native run with an empty --data-dir.
SqlitePreferenceStore::SqlitePreferenceStore(std::string path, DebugLog& log)
    : path_(std::move(path)), log_(&log) {}
SqlitePreferenceStore::~SqlitePreferenceStore() = default;
bool SqlitePreferenceStore::HasUnsavedChanges() const {
    return false;
}
int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.present ? it->second.value : defaultValue;
}
void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    Entry& e = entries_[key];
    e.value = value;
    e.present = true;
}
bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.present;
}
void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    entries_.erase(key);
}
void SqlitePreferenceStore::DeleteAll() {
    entries_.clear();
}
void SqlitePreferenceStore::CommitBatch() {}

int RunInWindow(const SessionOptions&, const std::vector<ScriptAction>&, const RunOptions&, bool,
                const WindowOptions&) {
    Unavailable("the window");
}

int RunHeadlessWithScreenshot(GameSession&, const std::vector<ScriptAction>&, const RunOptions&,
                              const std::string&) {
    Unavailable("--screenshot");
}

} // namespace bb
