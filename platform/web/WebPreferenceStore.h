// The page's saved progress: the browser's localStorage, one item per key.
//
// Every item is the key with the store's prefix in front ("boxburst.i_coin"), holding the value as
// decimal text (a text value as "text:" and the text), so the page shares its origin's storage with anything
// else there and delete-all takes only the game's items.
//
// Values are kept in memory, so reads never touch the browser. All items are read once, when the
// store is made; each change outside a batch is written through at once, a batch's changes together
// when it closes (localStorage has no transactions: they go in one uninterrupted run of writes).
//
// Opening:
// - Storage that is absent, throws when touched (switched off, a blocked origin) or takes no write
//   (a quota of nothing) is found out at once: one log line, and the session plays from memory.
// - An item whose text is not a 32-bit integer is left as it is, with one line: that key reads as
//   absent (its default) until the game writes it again.
//
// A write that fails later (the quota is full) keeps the value in memory; the first failure logs one
// line, and every later change tries again to write everything not yet stored. When a write
// succeeds again, one line says so.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace bb {

class DebugLog;

class WebPreferenceStore : public PreferenceStore {
public:
    /// The page's prefix for its items.
    static constexpr const char* kPrefix = "boxburst.";
    /// What an item of a text value starts with, before the text.
    static constexpr const char* kTextMark = "text:";

    /// Reads every item under `prefix`. The page makes its store before the game's log exists:
    /// what the store has to report is kept until a log is attached, and then goes there.
    explicit WebPreferenceStore(std::string prefix);

    int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void AttachLog(DebugLog* log) override;

    /// False when the browser refused its storage and the progress lives in memory only.
    bool persistent() const { return persistent_; }
    /// True while some change has not reached the browser's storage.
    bool HasUnsavedChanges() const { return wipePending_ || !unsaved_.empty(); }

    /// The value text of a stored item, or false when it is not a 32-bit integer written as decimal
    /// digits with an optional minus sign.
    static bool ParseValue(const std::string& text, int32_t& value);

protected:
    void CommitBatch() override;

private:
    void Load();
    /// The names of every item under the prefix, read before anything is removed.
    std::vector<std::string> PrefixedNames() const;
    /// Marks `key` for writing and writes it unless a batch is open.
    void Changed(const std::string& key);
    /// Writes every change not yet stored, unless a batch is open.
    void Flush();
    bool WriteUnsaved(std::string& failure);
    bool RemoveAllItems(std::string& failure);
    void Report(const std::string& line);

    std::string prefix_;
    DebugLog* log_ = nullptr;
    /// Lines reported while no log was attached.
    std::vector<std::string> kept_;
    bool persistent_ = false;
    std::map<std::string, int32_t> values_;
    std::map<std::string, std::string> texts_;
    /// Keys whose last change (a value, or its removal) is not in the browser's storage yet.
    std::set<std::string> unsaved_;
    /// DeleteAll has not reached the browser's storage yet.
    bool wipePending_ = false;
    bool writeFailing_ = false;
};

} // namespace bb
