// The preference store on disk for the builds without SQLite (the node runner): one JSON file, an
// object of keys and their values, {"i_coin":250,"isHapticOn":0}; a text value is a JSON string.
//
// It keeps the rules of the SQLite store (SqlitePreferenceStore.h) with a file of its own, so a
// data folder's progress is not shared between the two:
// - Values are kept in memory, so reads never touch the disk. Each change outside a batch writes the
//   file, a batch's changes once when it closes. The file is replaced through a temporary file and
//   a rename, so a crash leaves the old contents or the new ones, never half of a batch.
// - A file that is not such an object (not JSON, cut short, another layout) is never overwritten:
//   it is moved aside to "<name>.damaged-<n>" with one log line, and a fresh store starts.
// - A file that cannot be read (no permission, a folder, a named pipe, more than a megabyte, an I/O
//   error) is left as it is: this launch runs from memory with one log line. A folder the store
//   makes is its owner's only, as is the file.
// - An entry whose value is neither a 32-bit integer nor a string is skipped with one line: that
//   key reads as absent (its default) and stays in the file until the game writes the key; every
//   other entry is kept.
//
// A write that fails (disk full, a folder gone or read-only) leaves the file as it was. The values
// stay in memory; the first failure logs one line, and every later change tries again to write
// everything. When a write succeeds again, one line says so. Closing makes one last silent attempt.
#pragma once

#include <map>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace bb {

class DebugLog;

class JsonPreferenceStore : public PreferenceStore {
public:
    /// Its name in a data folder.
    static constexpr const char* kFileName = "prefs.json";

    /// Opens (or creates) the store at `path`, making its folder if needed. Problems are reported
    /// to `log`, which must outlive the store unless AttachLog replaces it.
    JsonPreferenceStore(std::string path, DebugLog& log);
    ~JsonPreferenceStore() override;
    JsonPreferenceStore(const JsonPreferenceStore&) = delete;
    JsonPreferenceStore& operator=(const JsonPreferenceStore&) = delete;

    int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    void AttachLog(DebugLog* log) override { log_ = log; }
    Keeping KeepStatus() const override;
    const std::string& KeepReason() const override { return keepReason_; }

    /// False when the store could not be kept on disk and lives in memory only.
    bool persistent() const { return persistent_; }
    /// True while some change has not reached the disk (a write failed and waits for the next one).
    bool HasUnsavedChanges() const { return unsaved_; }
    const std::string& path() const { return path_; }
    /// Where a damaged file was moved, or empty.
    const std::string& setAsidePath() const { return setAside_; }

protected:
    void CommitBatch() override { Flush(); }

private:
    void Open();
    void Load(const std::string& text);
    void Changed();
    /// Writes the whole store, unless a batch is open.
    void Flush();
    bool Write(std::string& why) const;
    void Report(const std::string& line);

    std::string path_;
    DebugLog* log_;
    std::map<std::string, int32_t> values_;
    std::map<std::string, std::string> texts_;
    /// Entries the game cannot read, as JSON text: written back until the game writes their key.
    std::map<std::string, std::string> unreadable_;
    std::string setAside_;
    bool persistent_ = false;
    bool unsaved_ = false;
    bool writeFailing_ = false;
    /// KeepReason: why the file could not be read, or why the last write failed.
    std::string keepReason_;
};

} // namespace bb
