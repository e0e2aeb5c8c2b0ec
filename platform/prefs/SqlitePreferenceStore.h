// The preference store on disk: one SQLite file, one row per key; numbers in the table "prefs",
// texts in the table "texts".
//
// Values are kept in memory, so reads never touch the disk. Each change outside a batch is its own
// transaction, a batch's changes one transaction together, so a crash leaves the old values or the
// new ones, never half of a batch.
//
// Opening:
// - A file whose contents are not a store (not a database, damaged, a table of another layout) is
//   never overwritten: it is moved aside to "<name>.damaged-<n>" with one log line, and a fresh store
//   starts.
// - A file that another program holds locked is tried again for a while; if it stays locked, this
//   launch runs from memory with one log line and the file is left exactly as it is.
// - Any other failure to open (no permission, not a regular file, far too big, an I/O error) also
//   runs from memory and leaves the file alone.
// - A file the store creates is readable by its owner only, and so are the folders it makes.
// - A row whose value is not a 32-bit integer is skipped with one line: that key reads as absent
//   (its default), every other row is kept.
//
// A write that fails later (disk full, a read-only file, another program's lock) rolls back,
// leaving on disk what was last committed. The values stay in memory; the first failure logs one
// line, and every later change tries again to write everything not yet on disk. When a write
// succeeds again, one line says so. A write waits only briefly for another program's lock, and not
// at all while the last one was refused for it, so a lock held for long never stalls play.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "platform/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

class DebugLog;

class SqlitePreferenceStore : public PreferenceStore {
public:
    struct Options {
        /// How long one attempt at opening waits for another program's lock, in milliseconds; the
        /// last write when the store closes waits as long.
        int busyTimeoutMs = 500;
        /// Attempts to read a locked file at opening before giving up for this launch.
        int openAttempts = 4;
        /// How long a write during play waits for another program's lock, in milliseconds: well
        /// inside a frame. After a write refused for a lock, the next ones do not wait at all
        /// until one gets through.
        int writeWaitMs = 20;
    };

    /// Its name in a data folder.
    static constexpr const char* kFileName = "prefs.sqlite";
    /// The largest file the store opens: a store of the game's keys is a few pages.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    /// Opens (or creates) the store at `path`, making its folder if needed. Problems are reported
    /// to `log`, which must outlive the store unless AttachLog replaces it.
    SqlitePreferenceStore(std::string path, DebugLog& log);
    SqlitePreferenceStore(std::string path, DebugLog& log, Options options);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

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
    bool persistent() const { return db_ != nullptr; }
    /// True while some change has not reached the disk (a write failed and waits for the next one).
    bool HasUnsavedChanges() const;
    const std::string& path() const { return path_; }
    /// Where a damaged file was moved, or empty.
    const std::string& setAsidePath() const { return setAside_; }

protected:
    void CommitBatch() override;

private:
    enum class OpenResult { kOk, kDamaged, kBusy, kUnavailable };
    /// A key's value as the game sees it; `dirty` while that differs from the file.
    struct Entry {
        int32_t value = 0;
        std::string text;
        bool isText = false;
        bool present = false;
        bool dirty = false;
    };

    void Open();
    OpenResult OpenAndCheck();
    OpenResult Classify(int code) const;
    void CloseDb();
    bool LoadAll();
    bool LoadTexts();
    bool PrepareTexts();
    void DropTextStatements();
    bool Step(sqlite3_stmt* stmt, const std::string& key, const Entry* entry);
    void SetAside(const std::string& reason);
    bool Exec(const char* sql);
    /// Writes every dirty entry in one transaction, unless a batch is open.
    void Flush();
    bool WriteDirty();
    void Report(const std::string& line);

    std::string path_;
    Options options_;
    DebugLog* log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* upsertText_ = nullptr;
    sqlite3_stmt* removeText_ = nullptr;
    std::map<std::string, Entry> entries_;
    /// DeleteAll has not reached the file yet.
    bool wipePending_ = false;
    std::string setAside_;
    std::string failure_;
    /// KeepReason: why the file could not be opened, or why the last write failed.
    std::string keepReason_;
    bool writeFailing_ = false;
    /// The last write was refused for another program's lock: the next ones do not wait.
    bool lockRefused_ = false;
};

} // namespace bb
