// The preference store on disk: one SQLite file, one row per key.
//
// Each write is its own transaction, so a crash leaves either the old or the new value. Values are
// also kept in memory, so reads never touch the disk.
//
// A file that is damaged, not a database, of another layout or unreadable is never overwritten:
// Open() moves it aside to "<name>.damaged-<n>", writes one line to the log, and starts a fresh
// store. If even that fails, the store runs from memory for this session and says so in the log.
// A write that fails later (disk full, file removed) is logged once per key; the value stays in
// memory for the session.
#pragma once

#include <map>
#include <string>

#include "platform/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

class DebugLog;

class SqlitePreferenceStore : public PreferenceStore {
public:
    /// Opens (or creates) the store at `path`, making its folder if needed.
    SqlitePreferenceStore(std::string path, DebugLog& log);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
    void SetInt(const std::string& key, int32_t value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    /// False when the store could not be kept on disk and lives in memory only.
    bool persistent() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    /// Where a damaged file was moved, or empty.
    const std::string& setAsidePath() const { return setAside_; }

private:
    bool OpenAndCheck();
    void CloseDb();
    bool LoadAll();
    void SetAside(const std::string& reason);
    bool Exec(const char* sql);
    void ReportWriteFailure(const std::string& key);

    std::string path_;
    DebugLog& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::map<std::string, int32_t> values_;
    std::string setAside_;
    std::string failure_;
    bool writeFailureLogged_ = false;
};

} // namespace bb
