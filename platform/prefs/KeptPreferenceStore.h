// What every store that keeps the progress somewhere lasting does alike (the SQLite file, the JSON
// file, the browser's storage); each store adds only how it reads and writes its storage.
//
// - Values are kept in memory (PreferenceTable), so reads never touch the storage. Each change
//   outside a batch is written at once, a batch's changes together when the outermost batch
//   closes: the storage takes all of them or none.
// - A write that fails keeps the values in memory and leaves the storage as it was last written.
//   The first failure of a stretch logs one line, and every later change tries again to write
//   everything not yet written; when a write gets through again, one line says so. The home
//   screen shows NotSaved meanwhile, with the store's few words why.
// - A store whose storage could not be read at all plays from memory (NotLoaded) and writes
//   nothing, so what is there is never written over.
// - What the store reports while no log is attached is kept until one is.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PreferenceTable.h"

namespace bb {

class KeptPreferenceStore : public PreferenceStore {
public:
    KeptPreferenceStore(const KeptPreferenceStore&) = delete;
    KeptPreferenceStore& operator=(const KeptPreferenceStore&) = delete;

    int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    void AttachLog(DebugLog* log) override;
    Keeping KeepStatus() const override;
    const std::string& KeepReason() const override { return keepReason_; }

    /// False when the store could not be kept and lives in memory only.
    bool persistent() const { return !notLoaded_; }
    /// True while some change has not reached the storage (a write failed and waits for the next one).
    bool HasUnsavedChanges() const { return wiped_ || unsaved_ > 0; }

protected:
    explicit KeptPreferenceStore(DebugLog* log) : log_(log) {}

    /// Writes what changed since the last write that got through (the keys changed() marks true,
    /// after everything if wiped()), or the whole table. On failure, `reason` has the player's few words
    /// ("disk full") and `why` the log's, and the storage must hold what it held before.
    virtual bool Write(std::string& reason, std::string& why) = 0;
    /// Where the log's lines say the progress is written ("to " and this): a path, or the browser's storage.
    virtual std::string Place() const = 0;

    void CommitBatch() override { Flush(); }
    /// Writes what is unsaved, unless a batch is open.
    void Flush();
    /// One last silent attempt for changes whose write failed, for a store's destructor.
    void LastTry();

    /// The storage cannot be read: this session plays from memory and keeps nothing.
    void RunFromMemory(const std::string& reason);
    /// The storage takes no write from the start (the store has said why in its own line).
    void RefusingWrites(const std::string& reason);
    /// A key read into memory that the storage does not hold yet: the next write takes it.
    void Unsaved(const std::string& key) { Mark(key); }
    void Report(const std::string& line);

    PreferenceTable& table() { return table_; }
    const PreferenceTable& table() const { return table_; }
    /// Every key changed while the store lived, true while its change is not written.
    const std::map<std::string, bool>& changed() const { return changed_; }
    /// DeleteAll came after the last write that got through.
    bool wiped() const { return wiped_; }

private:
    void Changed(const std::string& key);
    void Mark(const std::string& key);
    void MarkAllWritten();

    PreferenceTable table_;
    DebugLog* log_;
    /// Lines reported while no log was attached.
    std::vector<std::string> kept_;
    /// Kept when written (marked false), so a key changed again allocates nothing.
    std::map<std::string, bool> changed_;
    size_t unsaved_ = 0;
    bool wiped_ = false;
    bool notLoaded_ = false;
    bool writeFailing_ = false;
    /// For the home screen's line: why the storage could not be read, or why the last write failed.
    std::string keepReason_;
};

} // namespace bb
