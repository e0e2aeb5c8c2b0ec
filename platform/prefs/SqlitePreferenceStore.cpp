#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/DebugLog.h"

namespace bb {

namespace fs = std::filesystem;

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, DebugLog& log)
    : path_(std::move(path)), log_(log) {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    if (OpenAndCheck()) return;
    if (fs::exists(path_, ec)) {
        SetAside(failure_);
        if (OpenAndCheck()) return;
    }
    CloseDb();
    values_.clear();
    log_.Error("Saved progress cannot be stored at " + path_ + "; progress of this session will not be kept");
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    CloseDb();
}

void SqlitePreferenceStore::CloseDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = nullptr;
    remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqlitePreferenceStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlitePreferenceStore::OpenAndCheck() {
    CloseDb();
    values_.clear();
    failure_.clear();
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        failure_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
        CloseDb();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // quick_check reads every page: a file that is not a database or is torn fails here.
    sqlite3_stmt* check = nullptr;
    bool healthy = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                   sqlite3_step(check) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)") ||
        !LoadAll()) {
        failure_ = healthy ? (failure_.empty() ? std::string("unexpected contents") : failure_)
                           : sqlite3_errmsg(db_);
        if (failure_ == "not an error") failure_ = "failed integrity check";
        CloseDb();
        return false;
    }
    if (sqlite3_prepare_v2(
            db_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2",
            -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
        failure_ = sqlite3_errmsg(db_);
        CloseDb();
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::LoadAll() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // Anything but a 32-bit integer under a text key is not ours: treat the file as damaged.
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT ||
            sqlite3_column_type(select, 1) != SQLITE_INTEGER) {
            ok = false;
            break;
        }
        sqlite3_int64 v = sqlite3_column_int64(select, 1);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            ok = false;
            break;
        }
        values_[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = static_cast<int32_t>(v);
    }
    if (ok && rc != SQLITE_DONE) {
        ok = false;
        failure_ = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(select);
    return ok;
}

void SqlitePreferenceStore::SetAside(const std::string& reason) {
    CloseDb();
    std::error_code ec;
    std::string target;
    for (int n = 1; n < 10000; ++n) {
        target = path_ + ".damaged-" + std::to_string(n);
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(path_, target, ec);
    if (ec) {
        log_.Error("Saved progress at " + path_ + " is unreadable (" + reason +
                   ") and could not be moved aside (" + ec.message() + "); starting with defaults in memory");
        return;
    }
    // A journal left beside the damaged file belongs to it, not to the fresh store.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, target + suffix, ec);
    }
    setAside_ = target;
    log_.Error("Saved progress at " + path_ + " was unreadable (" + reason + "); moved it to " + target +
               " and started with defaults");
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void SqlitePreferenceStore::ReportWriteFailure(const std::string& key) {
    if (writeFailureLogged_) return;
    writeFailureLogged_ = true;
    log_.Error("Saved progress could not write \"" + key + "\" to " + path_ + ": " + sqlite3_errmsg(db_) +
               "; the value is kept for this session only");
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    if (!db_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) ReportWriteFailure(key);
    sqlite3_reset(upsert_);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (!db_) return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove_) != SQLITE_DONE) ReportWriteFailure(key);
    sqlite3_reset(remove_);
}

void SqlitePreferenceStore::DeleteAll() {
    values_.clear();
    if (db_ && !Exec("DELETE FROM prefs")) ReportWriteFailure("*");
}

} // namespace bb
