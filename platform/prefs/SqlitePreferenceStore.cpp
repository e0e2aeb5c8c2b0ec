#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/FileIo.h"

namespace bb {

namespace fs = std::filesystem;

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, DebugLog& log)
    : SqlitePreferenceStore(std::move(path), log, Options{}) {}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, DebugLog& log, Options options)
    : FilePreferenceStore(std::move(path), log), options_(options) {
    Open();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // One last try for changes whose write failed: the disk may have room again by now, or the
    // other program done with the file (this one may wait: play is over).
    if (db_) {
        sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
        LastTry();
    }
    CloseDb();
}

void SqlitePreferenceStore::Open() {
    MakeFolder();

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
        RunFromMemory("file locked");
        // The file is someone else's to finish with: writing beside them could undo their work or
        // ours, and setting it aside would make the progress look lost.
        Report("Saved progress at " + path() + " is locked by another program (" + failure_ +
               "); progress of this session will not be kept, the file is left as it is");
        break;
    case OpenResult::kDamaged: {
        std::error_code ec;
        const bool there = fs::exists(path(), ec);
        CloseDb();
        if (there) {
            if (!SetAside(failure_)) break;
            // A journal left beside the damaged file belongs to it, not to the fresh store.
            for (const char* suffix : {"-journal", "-wal", "-shm"}) {
                if (fs::exists(path() + suffix, ec)) fs::rename(path() + suffix, setAsidePath() + suffix, ec);
            }
            if (OpenAndCheck() == OpenResult::kOk) {
                sqlite3_busy_timeout(db_, options_.writeWaitMs);
                return;
            }
        }
        RunFromMemory("file damaged");
        Report("Saved progress cannot be stored at " + path() + " (" + failure_ +
               "); progress of this session will not be kept");
        break;
    }
    case OpenResult::kUnavailable:
        CannotOpen("file unreadable", failure_);
        break;
    }
    CloseDb();
    table().Clear();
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
    // Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff = 5, which is SQLITE_BUSY.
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
    table().Clear();
    failure_.clear();
    auto fail = [this](int code) {
        failure_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        CloseDb();
        return Classify(code);
    };
    // SQLite would open a named pipe and wait on its first read, or take a link to a device for
    // an empty store; only a regular file of a store's size is its to open. A store it makes is
    // the owner's only (SQLite's journals take the permissions of their store).
    switch (FileIo::Inspect(path(), kMaxFileBytes, failure_)) {
    case FileIo::Read::Failed:
        return OpenResult::kUnavailable;
    case FileIo::Read::Missing:
        if (!FileIo::CreateOwnerOnly(path(), failure_)) return OpenResult::kUnavailable;
        break;
    case FileIo::Read::Ok:
        break;
    }
    const int openRc =
        sqlite3_open_v2(path().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
            skipped.push_back("Saved progress at " + path() +
                              " has a row whose key is not text; it is ignored");
            continue;
        }
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const sqlite3_int64 v = sqlite3_column_int64(select, 1);
        if (sqlite3_column_type(select, 1) != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max()) {
            // One bad row costs only its own key: the rest of the progress is still good.
            skipped.push_back("Saved progress at " + path() + ": \"" + key +
                              "\" is not a 32-bit integer; it reads as its default");
            continue;
        }
        table().SetInt(key, static_cast<int32_t>(v));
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
        if (table().HasKey(key)) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        table().SetString(
            key, std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1))));
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

std::string SqlitePreferenceStore::Failed(int code) {
    lockRefused_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    // Refused for a lock, the next changes try again at once, without waiting for it.
    sqlite3_busy_timeout(db_, lockRefused_ ? 0 : options_.writeWaitMs);
    return lockRefused_              ? "file locked"
           : code == SQLITE_FULL     ? "disk full"
           : code == SQLITE_READONLY ? "file read-only"
                                     : "write failed";
}

bool SqlitePreferenceStore::Write(std::string& reason, std::string& why) {
    // The first text the file is given makes its table, in the same transaction.
    const bool makeTexts =
        !upsertText_ && std::any_of(changed().begin(), changed().end(),
                                    [this](const auto& e) { return e.second && table().IsText(e.first); });
    auto fail = [&] {
        // The message first: rolling back replaces it.
        why = failure_ = sqlite3_errmsg(db_);
        const int code = sqlite3_extended_errcode(db_) & 0xff;
        for (sqlite3_stmt* stmt : {upsert_, remove_, upsertText_, removeText_})
            if (stmt) sqlite3_reset(stmt);
        reason = Failed(code);
        // Rolled back, a new table of texts is gone with the rest.
        if (makeTexts) DropTextStatements();
        return false;
    };
    if (!Exec("BEGIN IMMEDIATE")) return fail();
    if (makeTexts &&
        (!Exec("CREATE TABLE IF NOT EXISTS texts (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)") ||
         !PrepareTexts()))
        return fail();
    if (wiped() && (!Exec("DELETE FROM prefs") || (upsertText_ && !Exec("DELETE FROM texts")))) return fail();
    for (const auto& [key, pending] : changed()) {
        if (!pending) continue;
        // A key is one kind at a time: the row of the other kind goes in the same transaction.
        const bool text = table().IsText(key);
        const bool number = table().HasKey(key) && !text;
        if (!Step(number ? upsert_ : remove_, key, number) ||
            !Step(text ? upsertText_ : removeText_, key, text))
            return fail();
    }
    if (!Exec("COMMIT")) return fail();
    if (lockRefused_) {
        lockRefused_ = false;
        sqlite3_busy_timeout(db_, options_.writeWaitMs);
    }
    return true;
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* stmt, const std::string& key, bool withValue) {
    // No table of texts yet: there is no text row to remove.
    if (!stmt) return true;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (withValue && table().IsText(key)) {
        const std::string text = table().GetString(key, "");
        sqlite3_bind_text(stmt, 2, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else if (withValue) {
        sqlite3_bind_int(stmt, 2, table().GetInt(key, 0));
    }
    // A failed statement is reset with the others, after its message is read.
    if (sqlite3_step(stmt) != SQLITE_DONE) return false;
    sqlite3_reset(stmt);
    return true;
}

} // namespace bb
