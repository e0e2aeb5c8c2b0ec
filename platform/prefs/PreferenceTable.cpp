/*
 * Splits the keys over three maps, for numbers, texts and members that cannot be read, and turns
 * them into one JSON object and back. Each write of a single key first erases it from the other
 * two maps, so a getter needs to look in only one and Dump can merge all three without a clash.
 * Load fills the maps directly after clearing them, because a parsed object holds each key once.
 */
#include "platform/prefs/PreferenceTable.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace bb {

namespace {

/// The member's value when it is a whole number that fits a 32-bit integer.
bool AsInt32(const nlohmann::json& value, int32_t& out) {
    // Unsigned must be tested first, because is_number_integer is true for it as well:
    // 18446744073709551615 read as int64_t would wrap to -1 and pass the range check below. 250
    // parses as unsigned, -3 as signed, and 2.0 is a float, so it is refused.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (!value.is_number_integer()) return false;
    const int64_t v = value.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// By default dump throws on text that is not UTF-8; the replace handler prevents that.
std::string Dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

int32_t PreferenceTable::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

std::string PreferenceTable::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? defaultValue : it->second;
}

bool PreferenceTable::HasKey(const std::string& key) const {
    return values_.count(key) > 0 || texts_.count(key) > 0;
}

// A key written again keeps its node: setting a value the game already has allocates nothing.
void PreferenceTable::SetInt(const std::string& key, int32_t value) {
    texts_.erase(key);
    unreadable_.erase(key);
    values_[key] = value;
}

void PreferenceTable::SetString(const std::string& key, const std::string& value) {
    values_.erase(key);
    unreadable_.erase(key);
    texts_[key] = value;
}

void PreferenceTable::Delete(const std::string& key) {
    values_.erase(key);
    texts_.erase(key);
    unreadable_.erase(key);
}

void PreferenceTable::Clear() {
    values_.clear();
    texts_.clear();
    unreadable_.clear();
}

bool PreferenceTable::Load(const std::string& text, std::string& why, Unreadable& unreadable) {
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // A failed parse gives a discarded value, which is not an object either, so this one test
    // catches both "{" and "[1]". Clearing waits until it has passed.
    if (!object.is_object()) {
        why = object.is_discarded() ? "it is not JSON" : "it is not an object of keys";
        return false;
    }
    Clear();
    for (auto it = object.begin(); it != object.end(); ++it) {
        int32_t value = 0;
        if (AsInt32(it.value(), value)) {
            values_[it.key()] = value;
        } else if (it.value().is_string()) {
            texts_[it.key()] = it.value().get<std::string>();
        } else {
            // One bad member costs only its own key: the rest of the progress is still good.
            unreadable_[it.key()] = Dumped(it.value());
            unreadable.emplace_back(it.key(), unreadable_[it.key()]);
        }
    }
    return true;
}

void PreferenceTable::KeepUnreadable(const std::string& key, const std::string& json) {
    Delete(key);
    unreadable_[key] = json;
}

std::string PreferenceTable::Dump() const {
    // Made an object explicitly: a default json is null, so an empty table would dump as "null",
    // which Load refuses, instead of "{}".
    nlohmann::json object = nlohmann::json::object();
    // The kept JSON text is parsed again so that it goes back as a value: 3.5 returns as 3.5, not
    // as the string "3.5".
    for (const auto& [key, json] : unreadable_)
        object[key] = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    for (const auto& [key, value] : values_)
        object[key] = value;
    for (const auto& [key, text] : texts_)
        object[key] = text;
    return Dumped(object);
}

} // namespace bb
