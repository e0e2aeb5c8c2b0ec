#include "platform/web/WebPreferenceStore.h"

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

} // namespace

WebPreferenceStore::WebPreferenceStore(std::string prefix) : prefix_(std::move(prefix)) {
    // The probe's name is outside the prefix, so a probe left behind by a closed tab never loads.
    std::string reason;
    if (Take(bb_storage_open((prefix_ + "~probe").c_str()), reason)) {
        Report("Saved progress cannot be kept in this browser (" + reason +
               "); progress of this session will not be kept");
        return;
    }
    persistent_ = true;
    Load();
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

std::vector<std::string> WebPreferenceStore::PrefixedNames() const {
    std::vector<std::string> names;
    int length = bb_storage_length();
    for (int i = 0; i < length; ++i) {
        std::string name;
        if (Take(bb_storage_key(i), name) && name.compare(0, prefix_.size(), prefix_) == 0)
            names.push_back(std::move(name));
    }
    return names;
}

void WebPreferenceStore::Load() {
    for (const std::string& name : PrefixedNames()) {
        std::string text;
        if (!Take(bb_storage_get(name.c_str()), text)) continue;
        std::string key = name.substr(prefix_.size());
        int32_t value = 0;
        const std::string mark = kTextMark;
        if (text.compare(0, mark.size(), mark) == 0) {
            texts_[key] = text.substr(mark.size());
        } else if (ParseValue(text, value)) {
            values_[key] = value;
        } else {
            // Left for whoever can make sense of it: the key reads as its default until written.
            Report("Saved progress item " + name + " is unreadable (\"" + Shown(text) +
                   "\"); it reads as its default and is left as it is");
        }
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
    Changed(key);
}

void WebPreferenceStore::SetString(const std::string& key, const std::string& value) {
    texts_[key] = value;
    values_.erase(key);
    Changed(key);
}

void WebPreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    texts_.erase(key);
    Changed(key);
}

void WebPreferenceStore::DeleteAll() {
    values_.clear();
    texts_.clear();
    if (!persistent_) return;
    unsaved_.clear();
    wipePending_ = true;
    Flush();
}

void WebPreferenceStore::Changed(const std::string& key) {
    if (!persistent_) return;
    unsaved_.insert(key);
    Flush();
}

void WebPreferenceStore::CommitBatch() {
    Flush();
}

void WebPreferenceStore::Flush() {
    if (InBatch() || !HasUnsavedChanges()) return;
    std::string failure;
    bool written = (!wipePending_ || RemoveAllItems(failure)) && WriteUnsaved(failure);
    if (!written && !writeFailing_) {
        writeFailing_ = true;
        Report("Saved progress could not be written to this browser's storage (" + failure +
               "); it is kept for this session and written again at the next change");
    } else if (written && writeFailing_) {
        writeFailing_ = false;
        Report("Saved progress is written to this browser's storage again");
    }
}

bool WebPreferenceStore::RemoveAllItems(std::string& failure) {
    // Names first: removing while walking the items would shift the indices still to come.
    for (const std::string& name : PrefixedNames())
        if (Take(bb_storage_remove(name.c_str()), failure)) return false;
    wipePending_ = false;
    return true;
}

bool WebPreferenceStore::WriteUnsaved(std::string& failure) {
    while (!unsaved_.empty()) {
        const std::string& key = *unsaved_.begin();
        std::string name = prefix_ + key;
        auto it = values_.find(key);
        auto text = texts_.find(key);
        int refused = it != values_.end() ? bb_storage_set(name.c_str(), std::to_string(it->second).c_str())
                      : text != texts_.end()
                          ? bb_storage_set(name.c_str(), (kTextMark + text->second).c_str())
                          : bb_storage_remove(name.c_str());
        if (Take(refused, failure)) return false;
        unsaved_.erase(unsaved_.begin());
    }
    return true;
}

} // namespace bb
