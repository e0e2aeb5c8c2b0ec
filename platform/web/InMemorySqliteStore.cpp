// The web builds have no SQLite (Debian ships no amalgamation): the store the session makes for a
// data folder keeps the preferences in memory for the run, as the native store does when it cannot
// open its file (persistent() is false). A node replay therefore starts from fresh progress, like a
// native run with an empty --data-dir; the page brings its own store and never makes this one.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/prefs/SqlitePreferenceStore.h"

namespace bb {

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

} // namespace bb
