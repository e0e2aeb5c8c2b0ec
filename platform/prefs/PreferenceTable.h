// The values of a store as the game sees them, held in memory: a key holds a number or a text, never
// both, and a key that is absent reads as the caller's default.
//
// A store that keeps its values as one JSON object (the data folder's JSON file, the page's save
// item) reads and writes that object here: {"i_coin":250,"keptRun":"{...}"}, a number for an
// integer and a string for a text. A member that is neither a 32-bit integer nor a string is not a
// value the game can read: its key reads as absent, and the member is written back as it was until
// the game writes or deletes that key, so nothing the game cannot read is lost by writing around it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bb {

class PreferenceTable {
public:
    /// Members the game cannot read: each key and its value as JSON text.
    using Unreadable = std::vector<std::pair<std::string, std::string>>;

    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    bool HasKey(const std::string& key) const;
    /// True when the key holds a text (false for a number or nothing).
    bool IsText(const std::string& key) const { return texts_.count(key) > 0; }
    void SetInt(const std::string& key, int32_t value);
    void SetString(const std::string& key, const std::string& value);
    void Delete(const std::string& key);
    void Clear();

    /// Reads `text` as a JSON object of keys into the table, which it replaces. False, with the
    /// reason in `why` ("it is not JSON", "it is not an object of keys") and the table left as it
    /// was, for anything else. The members it cannot read are kept and listed in `unreadable`.
    bool Load(const std::string& text, std::string& why, Unreadable& unreadable);
    /// Keeps a member the game cannot read, its value given as JSON text.
    void KeepUnreadable(const std::string& key, const std::string& json);
    /// The whole table as one JSON object, its keys in order. A text that is not UTF-8 is written
    /// with replacement characters rather than not at all.
    std::string Dump() const;

private:
    std::map<std::string, int32_t> values_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::string> unreadable_;
};

} // namespace bb
