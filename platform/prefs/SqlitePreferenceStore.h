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
// leaving on disk what was last committed, and is kept and tried again (KeptPreferenceStore.h). A
// write waits only briefly for another program's lock, and not at all while the last one was
// refused for it, so a lock held for long never stalls play.
#pragma once

#include <cstddef>
#include <string>

#include "platform/prefs/FilePreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

class DebugLog;

class SqlitePreferenceStore : public FilePreferenceStore {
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

private:
    /// Writes every changed key in one transaction.
    bool Write(std::string& reason, std::string& why) override;
    enum class OpenResult { kOk, kDamaged, kBusy, kUnavailable };

    void Open();
    OpenResult OpenAndCheck();
    OpenResult Classify(int code) const;
    void CloseDb();
    bool LoadAll();
    bool LoadTexts();
    bool PrepareTexts();
    void DropTextStatements();
    bool Step(sqlite3_stmt* stmt, const std::string& key, bool withValue);
    bool Exec(const char* sql);
    /// Rolls back the write that failed with `code`; the player's words for why.
    std::string Failed(int code);

    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* upsertText_ = nullptr;
    sqlite3_stmt* removeText_ = nullptr;
    std::string failure_;
    /// The last write was refused for another program's lock: the next ones do not wait.
    bool lockRefused_ = false;
};

} // namespace bb
