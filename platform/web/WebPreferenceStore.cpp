#include "platform/web/WebPreferenceStore.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/web/LocalStorage.h"

namespace bb {

namespace {

/// Takes the text a storage call kept, `length` bytes; false (and `out` left alone) for none.
bool Take(int length, std::string& out) {
    if (length < 0) return false;
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    bb_storage_take(buffer.data(), length + 1);
    out.assign(buffer.data(), static_cast<size_t>(length));
    return true;
}

/// A damaged item can hold anything: the log shows enough of it to recognise it.
std::string Shown(const std::string& text) {
    constexpr size_t kShown = 40;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

bool AsInt32(const nlohmann::json& v, int32_t& out) {
    if (v.is_number_unsigned()) {
        const auto n = v.get<uint64_t>();
        if (n > 2147483647u) return false;
        out = static_cast<int32_t>(n);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const auto n = v.get<int64_t>();
    if (n < -int64_t{2147483648} || n > 2147483647) return false;
    out = static_cast<int32_t>(n);
    return true;
}

/// The player's few words for a refused write.
std::string ReasonFor(const std::string& failure) {
    return failure.find("Quota") != std::string::npos ? "browser storage full" : "browser storage refused";
}

std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

WebPreferenceStore::WebPreferenceStore(std::string prefix)
    : prefix_(std::move(prefix)), saveItem_(prefix_ + kSaveName) {
    std::string reason;
    if (Take(bb_storage_check(), reason)) {
        notLoaded_ = true;
        keepReason_ = "browser storage off";
        Report("Saved progress cannot be read or kept in this browser (" + reason +
               "); progress of this session will not be kept");
        return;
    }
    if (!Load()) {
        notLoaded_ = true;
        keepReason_ = "saved game unreadable";
        return;
    }
    persistent_ = true;
    // Read first, then try a write: storage that takes no write (a full quota) still shows what
    // was saved. The probe's name is outside the prefix, so a probe left by a closed tab never loads.
    if (Take(bb_storage_open((prefix_ + "~probe").c_str()), reason)) {
        writeFailing_ = true;
        keepReason_ = ReasonFor(reason);
        Report("Saved progress cannot be kept in this browser (" + reason +
               "); the progress saved before is read, changes are kept for this session and tried again at "
               "each change");
        return;
    }
    // An earlier version's items become the one save at once.
    Flush();
}

PreferenceStore::Keeping WebPreferenceStore::KeepStatus() const {
    if (notLoaded_) return Keeping::NotLoaded;
    return writeFailing_ ? Keeping::NotSaved : Keeping::Kept;
}

void WebPreferenceStore::Report(const std::string& line) {
    if (log_)
        log_->Error(line);
    else
        kept_.push_back(line);
}

void WebPreferenceStore::AttachLog(DebugLog* log) {
    log_ = log;
    if (!log_) return;
    for (const std::string& line : kept_)
        log_->Error(line);
    kept_.clear();
}

bool WebPreferenceStore::ParseValue(const std::string& text, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size()) return false;
    // Accumulated as a negative number, whose range reaches the minimum of int32_t.
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        n = n * 10 - (c - '0');
        if (n < -int64_t{2147483648}) return false;
    }
    if (!negative) {
        if (n < -int64_t{2147483647}) return false;
        n = -n;
    }
    value = static_cast<int32_t>(n);
    return true;
}

std::vector<std::string> WebPreferenceStore::OtherItems() const {
    std::vector<std::string> names;
    int length = bb_storage_length();
    for (int i = 0; i < length; ++i) {
        std::string name;
        if (!Take(bb_storage_key(i), name) || name.compare(0, prefix_.size(), prefix_) != 0) continue;
        // The save and its damaged copies ("boxburst.save.damaged-1") are not an earlier version's.
        if (name == saveItem_ || name.compare(0, saveItem_.size() + 1, saveItem_ + ".") == 0) continue;
        names.push_back(std::move(name));
    }
    return names;
}

bool WebPreferenceStore::Load() {
    std::string text;
    if (Take(bb_storage_get(saveItem_.c_str()), text)) return LoadSave(text);
    LoadOldItems();
    return true;
}

bool WebPreferenceStore::LoadSave(const std::string& text) {
    const nlohmann::json save = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!save.is_object()) {
        const std::string reason = save.is_discarded() ? "it is not JSON" : "it is not an object of keys";
        if (!SetAside(text)) {
            // Written over, it would be lost for good: this visit keeps its progress in memory.
            Report("Saved progress " + saveItem_ + " is unreadable (" + reason + ", \"" + Shown(text) +
                   "\") and could not be copied aside; starting with defaults, progress of this session "
                   "will not be kept");
            return false;
        }
        return true;
    }
    for (auto it = save.begin(); it != save.end(); ++it) {
        int32_t value = 0;
        if (AsInt32(it.value(), value)) {
            values_[it.key()] = value;
        } else if (it.value().is_string()) {
            texts_[it.key()] = it.value().get<std::string>();
        } else {
            // One bad member costs only its own key: the rest of the progress is still good.
            unreadable_[it.key()] = Dump(it.value());
            Report("Saved progress " + saveItem_ + ": \"" + it.key() + "\" is not a 32-bit integer (" +
                   Shown(Dump(it.value())) + "); it reads as its default");
        }
    }
    return true;
}

bool WebPreferenceStore::SetAside(const std::string& text) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = saveItem_ + ".damaged-" + std::to_string(n);
        std::string existing, failure;
        if (Take(bb_storage_get(name.c_str()), existing)) continue;
        if (Take(bb_storage_set(name.c_str(), text.c_str()), failure)) return false;
        bb_storage_remove(saveItem_.c_str());
        Report("Saved progress " + saveItem_ + " was unreadable (\"" + Shown(text) + "\"); copied it to " +
               name + " and started with defaults");
        return true;
    }
    return false;
}

void WebPreferenceStore::LoadOldItems() {
    for (const std::string& name : OtherItems()) {
        std::string text;
        if (!Take(bb_storage_get(name.c_str()), text)) continue;
        const std::string key = name.substr(prefix_.size());
        const std::string mark = kTextMark;
        int32_t value = 0;
        if (text.compare(0, mark.size(), mark) == 0) {
            texts_[key] = text.substr(mark.size());
        } else if (ParseValue(text, value)) {
            values_[key] = value;
        } else {
            // Carried into the save as the text it was, so nothing of it is lost with the old item.
            unreadable_[key] = Dump(nlohmann::json(text));
            Report("Saved progress item " + name + " is unreadable (\"" + Shown(text) +
                   "\"); it reads as its default and is kept as it is");
        }
        unsaved_ = true;
        removeOthers_ = true;
    }
}

int32_t WebPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

std::string WebPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? defaultValue : it->second;
}

bool WebPreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0 || texts_.count(key) > 0;
}

void WebPreferenceStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    texts_.erase(key);
    unreadable_.erase(key);
    Changed();
}

void WebPreferenceStore::SetString(const std::string& key, const std::string& value) {
    texts_[key] = value;
    values_.erase(key);
    unreadable_.erase(key);
    Changed();
}

void WebPreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    texts_.erase(key);
    unreadable_.erase(key);
    Changed();
}

void WebPreferenceStore::DeleteAll() {
    values_.clear();
    texts_.clear();
    unreadable_.clear();
    removeOthers_ = persistent_;
    Changed();
}

void WebPreferenceStore::Changed() {
    unsaved_ = persistent_;
    Flush();
}

void WebPreferenceStore::Flush() {
    if (InBatch() || !unsaved_) return;
    nlohmann::json save = nlohmann::json::object();
    for (const auto& [key, text] : unreadable_)
        save[key] = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    for (const auto& [key, value] : values_)
        save[key] = value;
    for (const auto& [key, text] : texts_)
        save[key] = text;
    std::string failure;
    if (Take(bb_storage_set(saveItem_.c_str(), Dump(save).c_str()), failure)) {
        if (!writeFailing_) {
            writeFailing_ = true;
            keepReason_ = ReasonFor(failure);
            Report("Saved progress could not be written to this browser's storage (" + failure +
                   "); it is kept for this session and written again at the next change");
        }
        return;
    }
    unsaved_ = false;
    if (removeOthers_) {
        // Names first: removing while walking the items would shift the indices still to come. An
        // item that will not go is tried again after the next write; the save is read before it.
        bool removed = true;
        for (const std::string& name : OtherItems())
            if (Take(bb_storage_remove(name.c_str()), failure)) removed = false;
        removeOthers_ = !removed;
    }
    if (writeFailing_) {
        writeFailing_ = false;
        keepReason_.clear();
        Report("Saved progress is written to this browser's storage again");
    }
}

} // namespace bb
