/*
 * Answers reads from an in-memory table and hands changes to the derived store's Write. A setter
 * updates the table, marks the key and calls Flush, which does nothing while a batch is open and
 * otherwise writes what is still marked. A failed write leaves the marks in place, so the next
 * change carries the earlier ones with it. After RunFromMemory the setters mark nothing, so Flush
 * returns before Write.
 */
#include "platform/prefs/KeptPreferenceStore.h"

#include "platform/DebugLog.h"

namespace bb {

int32_t KeptPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    return table_.GetInt(key, defaultValue);
}

std::string KeptPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return table_.GetString(key, defaultValue);
}

bool KeptPreferenceStore::HasKey(const std::string& key) const {
    return table_.HasKey(key);
}

void KeptPreferenceStore::SetInt(const std::string& key, int32_t value) {
    table_.SetInt(key, value);
    Changed(key);
}

void KeptPreferenceStore::SetString(const std::string& key, const std::string& value) {
    table_.SetString(key, value);
    Changed(key);
}

void KeptPreferenceStore::DeleteKey(const std::string& key) {
    // Also for a key not in memory: what the storage holds under it that the game could not read goes.
    table_.Delete(key);
    Changed(key);
}

void KeptPreferenceStore::DeleteAll() {
    table_.Clear();
    if (!notLoaded_) {
        // The wipe covers every earlier change, so their marks go. wiped_ alone then counts as
        // unsaved, and keys set later in the same batch are marked afresh, to be written after the
        // wipe.
        MarkAllWritten();
        wiped_ = true;
    }
    Flush();
}

void KeptPreferenceStore::Changed(const std::string& key) {
    // A store in memory only has nothing to write, ever.
    if (!notLoaded_) Mark(key);
    Flush();
}

void KeptPreferenceStore::Mark(const std::string& key) {
    bool& pending = changed_[key];
    // A key counts once however often it changes: two SetInt calls on a clean key in one batch add
    // 1 to unsaved_.
    if (!pending) ++unsaved_;
    pending = true;
}

void KeptPreferenceStore::MarkAllWritten() {
    for (auto& entry : changed_)
        entry.second = false;
    unsaved_ = 0;
}

void KeptPreferenceStore::Flush() {
    if (InBatch() || !HasUnsavedChanges()) return;
    std::string reason, why;
    if (!Write(reason, why)) {
        keepReason_ = reason;
        if (!writeFailing_) {
            writeFailing_ = true;
            Report("Saved progress could not be written to " + Place() + " (" + why +
                   "); the game goes on with the values in memory and tries again at the next change");
        }
        return;
    }
    MarkAllWritten();
    wiped_ = false;
    keepReason_.clear();
    if (writeFailing_) {
        writeFailing_ = false;
        Report("Saved progress is written to " + Place() + " again");
    }
}

void KeptPreferenceStore::LastTry() {
    std::string reason, why;
    // Runs even with a batch open. Call it from the derived destructor: once this base class is
    // being destroyed, the override of Write can no longer be reached.
    if (HasUnsavedChanges()) Write(reason, why);
}

void KeptPreferenceStore::RunFromMemory(const std::string& reason) {
    notLoaded_ = true;
    keepReason_ = reason;
    MarkAllWritten();
    wiped_ = false;
}

void KeptPreferenceStore::RefusingWrites(const std::string& reason) {
    // Set in advance, so the first failed write logs no second line and the first success reports
    // that writing works again.
    writeFailing_ = true;
    keepReason_ = reason;
}

PreferenceStore::Keeping KeptPreferenceStore::KeepStatus() const {
    if (notLoaded_) return Keeping::NotLoaded;
    return writeFailing_ ? Keeping::NotSaved : Keeping::Kept;
}

void KeptPreferenceStore::Report(const std::string& line) {
    if (log_)
        log_->Error(line);
    else
        kept_.push_back(line);
}

void KeptPreferenceStore::AttachLog(DebugLog* log) {
    log_ = log;
    if (!log_) return;
    for (const std::string& line : kept_)
        log_->Error(line);
    kept_.clear();
}

} // namespace bb
