#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/FileIo.h"

namespace bb {

namespace fs = std::filesystem;

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, DebugLog& log)
    : SqlitePreferenceStore(std::move(path), log, Options{}) {}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, DebugLog& log, Options options)
    : path_(std::move(path)), options_(options), log_(&log) {
    Open();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // One last try for changes whose write failed: the disk may have room again by now, or the
    // other program done with the file (this one may wait: play is over).
    if (db_ && HasUnsavedChanges()) {
        sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
        WriteDirty();
    }
    CloseDb();
}

PreferenceStore::Keeping SqlitePreferenceStore::KeepStatus() const {
    if (!db_) return Keeping::NotLoaded;
    return writeFailing_ ? Keeping::NotSaved : Keeping::Kept;
}

void SqlitePreferenceStore::Report(const std::string& line) {
    if (log_) log_->Error(line);
}

void SqlitePreferenceStore::Open() {
    std::error_code ec;
    const std::string parent = fs::path(path_).parent_path().string();
    std::string why;
    // A folder that cannot be made shows in the open below, which names the file.
    if (!parent.empty()) FileIo::MakeFolders(parent, why);

    OpenResult result = OpenResult::kUnavailable;
    for (int attempt = 0; attempt < std::max(1, options_.openAttempts); ++attempt) {
        result = OpenAndCheck();
        // Each attempt has already waited out the busy timeout; anything else will not change.
        if (result != OpenResult::kBusy) break;
    }
    switch (result) {
    case OpenResult::kOk:
        // Play goes on while another program holds the file: a write waits briefly, then not again.
        sqlite3_busy_timeout(db_, options_.writeWaitMs);
        return;
    case OpenResult::kBusy:
        keepReason_ = "file locked";
        // The file is someone else's to finish with: writing beside them could undo their work or
        // ours, and setting it aside would make the progress look lost.
        Report("Saved progress at " + path_ + " is locked by another program (" + failure_ +
               "); progress of this session will not be kept, the file is left as it is");
        break;
    case OpenResult::kDamaged:
        if (fs::exists(path_, ec)) {
            SetAside(failure_);
            if (OpenAndCheck() == OpenResult::kOk) {
                sqlite3_busy_timeout(db_, options_.writeWaitMs);
                return;
            }
        }
        keepReason_ = "file damaged";
        Report("Saved progress cannot be stored at " + path_ + " (" + failure_ +
               "); progress of this session will not be kept");
        break;
    case OpenResult::kUnavailable:
        keepReason_ = "file unreadable";
        Report("Saved progress at " + path_ + " cannot be opened (" + failure_ +
               "); progress of this session will not be kept, the file is left as it is");
        break;
    }
    CloseDb();
    entries_.clear();
}

void SqlitePreferenceStore::CloseDb() {
    for (sqlite3_stmt** stmt : {&upsert_, &remove_, &upsertText_, &removeText_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqlitePreferenceStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Classify(int code) const {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OpenResult::kBusy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // our statements are fixed, so this is a table of another layout
        return OpenResult::kDamaged;
    default:
        return OpenResult::kUnavailable;
    }
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenAndCheck() {
    CloseDb();
    entries_.clear();
    failure_.clear();
    auto fail = [this](int code) {
        failure_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        CloseDb();
        return Classify(code);
    };
    // SQLite would open a named pipe and wait on its first read, or take a link to a device for
    // an empty store; only a regular file of a store's size is its to open. A store it makes is
    // the owner's only (SQLite's journals take the permissions of their store).
    switch (FileIo::Inspect(path_, kMaxFileBytes, failure_)) {
    case FileIo::Read::Failed:
        return OpenResult::kUnavailable;
    case FileIo::Read::Missing:
        if (!FileIo::CreateOwnerOnly(path_, failure_)) return OpenResult::kUnavailable;
        break;
    case FileIo::Read::Ok:
        break;
    }
    const int openRc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openRc != SQLITE_OK) return fail(openRc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);

    // quick_check reads every page: a file that is not a database or is torn fails here.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(db_));
    if (sqlite3_step(check) != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(db_);
        failure_ = sqlite3_errmsg(db_);
        sqlite3_finalize(check);
        CloseDb();
        return Classify(code);
    }
    const bool healthy = std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) {
        CloseDb();
        failure_ = "failed integrity check";
        return OpenResult::kDamaged;
    }
    if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)") ||
        !LoadAll() || !LoadTexts())
        return fail(sqlite3_errcode(db_));
    if (sqlite3_prepare_v2(
            db_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2",
            -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(db_));
    return OpenResult::kOk;
}

bool SqlitePreferenceStore::LoadAll() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        return false;
    // Reported only once the whole file has been read, so a retried open does not repeat them.
    std::vector<std::string> skipped;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            skipped.push_back("Saved progress at " + path_ +
                              " has a row whose key is not text; it is ignored");
            continue;
        }
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const sqlite3_int64 v = sqlite3_column_int64(select, 1);
        if (sqlite3_column_type(select, 1) != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max()) {
            // One bad row costs only its own key: the rest of the progress is still good.
            skipped.push_back("Saved progress at " + path_ + ": \"" + key +
                              "\" is not a 32-bit integer; it reads as its default");
            continue;
        }
        Entry& e = entries_[key];
        e.value = static_cast<int32_t>(v);
        e.present = true;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return false;
    for (const std::string& line : skipped)
        Report(line);
    return true;
}

bool SqlitePreferenceStore::PrepareTexts() {
    return sqlite3_prepare_v2(
               db_,
               "INSERT INTO texts (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2", -1,
               &upsertText_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM texts WHERE key = ?1", -1, &removeText_, nullptr) ==
               SQLITE_OK;
}

void SqlitePreferenceStore::DropTextStatements() {
    sqlite3_finalize(upsertText_);
    sqlite3_finalize(removeText_);
    upsertText_ = nullptr;
    removeText_ = nullptr;
}

bool SqlitePreferenceStore::LoadTexts() {
    // The table of texts is made by the first text written: opening a file of numbers only writes
    // nothing, so it opens under another program's write lock too.
    sqlite3_stmt* exists = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'texts'", -1,
                           &exists, nullptr) != SQLITE_OK)
        return false;
    const int found = sqlite3_step(exists);
    sqlite3_finalize(exists);
    if (found == SQLITE_DONE) return true;
    if (found != SQLITE_ROW || !PrepareTexts()) return false;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM texts", -1, &select, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // A key is one kind: a number of the same name (written by hand) gives way to nothing here.
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) continue;
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (entries_.count(key) > 0) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        Entry& e = entries_[key];
        e.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
        e.isText = true;
        e.present = true;
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

void SqlitePreferenceStore::SetAside(const std::string& reason) {
    CloseDb();
    std::string target, why;
    if (!FileIo::MoveAside(path_, target, why)) {
        Report("Saved progress at " + path_ + " is unreadable (" + reason +
               ") and could not be moved aside (" + why + "); starting with defaults in memory");
        return;
    }
    // A journal left beside the damaged file belongs to it, not to the fresh store.
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, target + suffix, ec);
    }
    setAside_ = target;
    Report("Saved progress at " + path_ + " was unreadable (" + reason + "); moved it to " + target +
           " and started with defaults");
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = entries_.find(key);
    return it == entries_.end() || !it->second.present || it->second.isText ? defaultValue : it->second.value;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = entries_.find(key);
    return it == entries_.end() || !it->second.present || !it->second.isText ? defaultValue : it->second.text;
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Entry& e = entries_[key];
    e.text = value;
    e.isText = true;
    e.present = true;
    e.dirty = true;
    Flush();
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.present;
}

bool SqlitePreferenceStore::HasUnsavedChanges() const {
    if (wipePending_) return true;
    for (const auto& [key, entry] : entries_) {
        if (entry.dirty) return true;
    }
    return false;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    Entry& e = entries_[key];
    e.value = value;
    e.text.clear();
    e.isText = false;
    e.present = true;
    e.dirty = true;
    Flush();
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    // Also for a key not in memory: a skipped row of that name is still in the file.
    Entry& e = entries_[key];
    e.present = false;
    e.dirty = true;
    Flush();
}

void SqlitePreferenceStore::DeleteAll() {
    entries_.clear();
    wipePending_ = true;
    Flush();
}

void SqlitePreferenceStore::CommitBatch() {
    Flush();
}

void SqlitePreferenceStore::Flush() {
    if (InBatch() || !HasUnsavedChanges()) return;
    if (db_ && !WriteDirty()) {
        if (!writeFailing_) {
            writeFailing_ = true;
            Report("Saved progress could not be written to " + path_ + " (" + failure_ +
                   "); the game goes on with the values in memory and tries again at the next change");
        }
        return;
    }
    if (db_ && writeFailing_) {
        writeFailing_ = false;
        Report("Saved progress is written to " + path_ + " again");
    }
    // On disk now (or never to be, in memory only): forget what was deleted, keep the rest clean.
    wipePending_ = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.present) {
            it = entries_.erase(it);
        } else {
            it->second.dirty = false;
            ++it;
        }
    }
}

bool SqlitePreferenceStore::WriteDirty() {
    auto fail = [this] {
        // The message first: rolling back replaces it.
        failure_ = sqlite3_errmsg(db_);
        const int code = sqlite3_extended_errcode(db_) & 0xff;
        lockRefused_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        keepReason_ = lockRefused_              ? "file locked"
                      : code == SQLITE_FULL     ? "disk full"
                      : code == SQLITE_READONLY ? "file read-only"
                                                : "write failed";
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
        // Refused for a lock, the next changes try again at once, without waiting for it.
        sqlite3_busy_timeout(db_, lockRefused_ ? 0 : options_.writeWaitMs);
        return false;
    };
    if (!Exec("BEGIN IMMEDIATE")) return fail();
    // The first text the file is given makes its table, in the same transaction.
    const bool makeTexts = !upsertText_ && std::any_of(entries_.begin(), entries_.end(), [](const auto& e) {
        return e.second.dirty && e.second.present && e.second.isText;
    });
    if (makeTexts &&
        (!Exec("CREATE TABLE IF NOT EXISTS texts (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)") ||
         !PrepareTexts())) {
        const bool failed = fail();
        DropTextStatements();
        return failed;
    }
    auto failMade = [&] {
        const bool failed = fail();
        // Rolled back, the new table is gone with the rest.
        if (makeTexts) DropTextStatements();
        return failed;
    };
    if (wipePending_ && (!Exec("DELETE FROM prefs") || (upsertText_ && !Exec("DELETE FROM texts"))))
        return failMade();
    for (const auto& [key, entry] : entries_) {
        if (!entry.dirty) continue;
        // A key is one kind at a time: the row of the other kind goes in the same transaction.
        const bool number = entry.present && !entry.isText;
        const bool text = entry.present && entry.isText;
        if (!Step(number ? upsert_ : remove_, key, number ? &entry : nullptr) ||
            !Step(text ? upsertText_ : removeText_, key, text ? &entry : nullptr)) {
            sqlite3_reset(upsert_);
            sqlite3_reset(remove_);
            if (upsertText_) sqlite3_reset(upsertText_);
            if (removeText_) sqlite3_reset(removeText_);
            return failMade();
        }
    }
    if (!Exec("COMMIT")) return failMade();
    if (lockRefused_) {
        lockRefused_ = false;
        sqlite3_busy_timeout(db_, options_.writeWaitMs);
    }
    keepReason_.clear();
    return true;
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* stmt, const std::string& key, const Entry* entry) {
    // No table of texts yet: there is no text row to remove.
    if (!stmt) return true;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (entry && entry->isText)
        sqlite3_bind_text(stmt, 2, entry->text.c_str(), static_cast<int>(entry->text.size()), SQLITE_STATIC);
    else if (entry)
        sqlite3_bind_int(stmt, 2, entry->value);
    // A failed statement is reset by the caller, after it has read the message.
    if (sqlite3_step(stmt) != SQLITE_DONE) return false;
    sqlite3_reset(stmt);
    return true;
}

} // namespace bb
