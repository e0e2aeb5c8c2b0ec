#include "platform/prefs/JsonPreferenceStore.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/DebugLog.h"
#include "platform/FileIo.h"

namespace bb {

namespace {

/// The entry's value when it is a whole number that fits a 32-bit integer.
bool AsInt32(const nlohmann::json& value, int32_t& out) {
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

} // namespace

JsonPreferenceStore::JsonPreferenceStore(std::string path, DebugLog& log)
    : path_(std::move(path)), log_(&log) {
    Open();
}

JsonPreferenceStore::~JsonPreferenceStore() {
    // One last try for changes whose write failed: the disk may have room again by now.
    std::string why;
    if (persistent_ && unsaved_) Write(why);
}

void JsonPreferenceStore::Report(const std::string& line) {
    if (log_) log_->Error(line);
}

PreferenceStore::Keeping JsonPreferenceStore::KeepStatus() const {
    if (!persistent_) return Keeping::NotLoaded;
    return writeFailing_ ? Keeping::NotSaved : Keeping::Kept;
}

void JsonPreferenceStore::Open() {
    std::string text, why;
    const std::string parent = std::filesystem::path(path_).parent_path().string();
    // A folder that cannot be made shows in the first write, which names the file.
    if (!parent.empty()) FileIo::MakeFolders(parent, why);

    switch (FileIo::ReadAll(path_, text, why)) {
    case FileIo::Read::Missing:
        persistent_ = true;
        return;
    case FileIo::Read::Failed:
        keepReason_ = "file unreadable";
        Report("Saved progress at " + path_ + " cannot be opened (" + why +
               "); progress of this session will not be kept, the file is left as it is");
        return;
    case FileIo::Read::Ok:
        Load(text);
        return;
    }
}

void JsonPreferenceStore::Load(const std::string& text) {
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!file.is_object()) {
        const std::string reason = file.is_discarded() ? "it is not JSON" : "it is not an object of keys";
        std::string target, why;
        if (!FileIo::MoveAside(path_, target, why)) {
            // Written over, it would be lost for good: this launch keeps its progress in memory.
            keepReason_ = "file damaged";
            Report("Saved progress at " + path_ + " is unreadable (" + reason +
                   ") and could not be moved aside (" + why + "); starting with defaults in memory");
            return;
        }
        setAside_ = target;
        persistent_ = true;
        Report("Saved progress at " + path_ + " was unreadable (" + reason + "); moved it to " + target +
               " and started with defaults");
        return;
    }
    persistent_ = true;
    for (auto it = file.begin(); it != file.end(); ++it) {
        int32_t value = 0;
        if (AsInt32(it.value(), value)) {
            values_[it.key()] = value;
        } else if (it.value().is_string()) {
            texts_[it.key()] = it.value().get<std::string>();
        } else {
            // One bad entry costs only its own key: the rest of the progress is still good.
            unreadable_[it.key()] = it.value().dump();
            Report("Saved progress at " + path_ + ": \"" + it.key() +
                   "\" is neither a 32-bit integer nor a text; it reads as its default");
        }
    }
}

int32_t JsonPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

std::string JsonPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? defaultValue : it->second;
}

bool JsonPreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0 || texts_.count(key) > 0;
}

void JsonPreferenceStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    texts_.erase(key);
    unreadable_.erase(key);
    Changed();
}

void JsonPreferenceStore::SetString(const std::string& key, const std::string& value) {
    texts_[key] = value;
    values_.erase(key);
    unreadable_.erase(key);
    Changed();
}

void JsonPreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    texts_.erase(key);
    unreadable_.erase(key);
    Changed();
}

void JsonPreferenceStore::DeleteAll() {
    values_.clear();
    texts_.clear();
    unreadable_.clear();
    Changed();
}

void JsonPreferenceStore::Changed() {
    unsaved_ = persistent_;
    Flush();
}

void JsonPreferenceStore::Flush() {
    if (InBatch() || !unsaved_) return;
    std::string why;
    if (!Write(why)) {
        keepReason_ = why == std::strerror(ENOSPC) ? "disk full" : "write failed";
        if (!writeFailing_) {
            writeFailing_ = true;
            Report("Saved progress could not be written to " + path_ + " (" + why +
                   "); the game goes on with the values in memory and tries again at the next change");
        }
        return;
    }
    unsaved_ = false;
    keepReason_.clear();
    if (writeFailing_) {
        writeFailing_ = false;
        Report("Saved progress is written to " + path_ + " again");
    }
}

bool JsonPreferenceStore::Write(std::string& why) const {
    nlohmann::json file = nlohmann::json::object();
    for (const auto& [key, text] : unreadable_)
        file[key] = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    for (const auto& [key, value] : values_)
        file[key] = value;
    for (const auto& [key, text] : texts_)
        file[key] = text;
    // A text that is not UTF-8 is written with replacement characters rather than not at all.
    return FileIo::Replace(path_, file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                           why);
}

} // namespace bb
