// Saved progress: a key-value store of 32-bit integers, booleans and texts that survives restarts.
//
// Every Set writes through at once; there is no save step. A key that is absent yields the default
// the caller passes. Booleans are kept as integers 0 and 1, so either getter reads either kind. A
// key holds a number or a text, never both: setting one kind replaces the other, and the getter of
// the other kind reads the default. HasKey and DeleteKey take either kind.
//
// Changes that belong together (a purchase takes coins and adds a ball) are made inside one
// PreferenceBatch: the store holds them back until the outermost batch closes and then commits them
// in one transaction, so a crash keeps all of them or none.
#pragma once

#include <cstdint>
#include <string>

namespace bb {

class DebugLog;

class PreferenceStore {
public:
    /// Whether what the player has and gains is kept in lasting storage.
    enum class Keeping {
        /// Every change reaches the disk (or the browser's storage).
        Kept,
        /// The latest changes could not be stored (a full disk, another program's lock); they are
        /// kept in memory and tried again at the next change.
        NotSaved,
        /// The saved progress could not be read (locked, unreadable, storage refused): this session
        /// plays from memory with the defaults and keeps nothing.
        NotLoaded,
    };

    virtual ~PreferenceStore() = default;

    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    bool GetBool(const std::string& key, bool defaultValue) const {
        return GetInt(key, defaultValue ? 1 : 0) != 0;
    }
    void SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

    /// Where a store reports what goes wrong after it opened (a failed write); null drops it. A
    /// store with nothing to report ignores it.
    virtual void AttachLog(DebugLog* /*log*/) {}

    /// Asked every frame by the home screen, so it is cheap. A store that lives in memory on
    /// purpose (tests, a session without a data folder) has nothing to lose and is always Kept.
    virtual Keeping KeepStatus() const { return Keeping::Kept; }
    /// A few words for the player on why, while not Kept ("disk full", "file locked"); empty otherwise.
    virtual const std::string& KeepReason() const {
        static const std::string none;
        return none;
    }
    bool CanKeep() const { return KeepStatus() == Keeping::Kept; }

    /// Batches nest; only the outermost one commits. Use PreferenceBatch rather than these.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch() {
        if (batchDepth_ > 0 && --batchDepth_ == 0) CommitBatch();
    }
    bool InBatch() const { return batchDepth_ > 0; }

protected:
    /// Writes what the closed batch changed. Reads see batched values at once either way.
    virtual void CommitBatch() {}

private:
    int batchDepth_ = 0;
};

} // namespace bb
