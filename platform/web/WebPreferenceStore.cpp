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
    // The call is offered one byte more than the text, and exactly `length` bytes are kept. A
    // length of 0 gives an empty string and still counts as a text.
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

/// The player's few words for a refused write.
std::string ReasonFor(const std::string& failure) {
    return failure.find("Quota") != std::string::npos ? "browser storage full" : "browser storage refused";
}

std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

WebPreferenceStore::WebPreferenceStore(std::string prefix)
    : KeptPreferenceStore(nullptr), prefix_(std::move(prefix)), saveItem_(prefix_ + kSaveName) {
    std::string reason;
    if (Take(bb_storage_check(), reason)) {
        RunFromMemory("browser storage off");
        Report("Saved progress cannot be read or kept in this browser (" + reason +
               "); progress of this session will not be kept");
        return;
    }
    if (!Load()) {
        RunFromMemory("saved game unreadable");
        return;
    }
    // Read first, then try a write: storage that takes no write (a full quota) still shows what
    // was saved. The probe's name is outside the prefix, so a probe left by a closed tab never loads.
    if (Take(bb_storage_open((prefix_ + "~probe").c_str()), reason)) {
        RefusingWrites(ReasonFor(reason));
        Report("Saved progress cannot be kept in this browser (" + reason +
               "); the progress saved before is read, changes are kept for this session and tried again at "
               "each change");
        return;
    }
    // An earlier version's items become the one save at once.
    Flush();
}

bool WebPreferenceStore::ParseValue(const std::string& text, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Rejects both an empty text and a lone minus sign.
    if (i == text.size()) return false;
    // Accumulated as a negative number, whose range reaches the minimum of int32_t.
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        n = n * 10 - (c - '0');
        // Checked after each digit, so n cannot overflow 64 bits however long the text is.
        if (n < -int64_t{2147483648}) return false;
    }
    if (!negative) {
        // "2147483648" arrives here as -2147483648 and is refused, having no positive int32_t;
        // "-2147483648" skips this test and is accepted.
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
    std::string reason;
    PreferenceTable::Unreadable unreadable;
    if (!table().Load(text, reason, unreadable)) {
        if (!SetAside(text)) {
            // Written over, it would be lost for good: this visit keeps its progress in memory.
            Report("Saved progress " + saveItem_ + " is unreadable (" + reason + ", \"" + Shown(text) +
                   "\") and could not be copied aside; starting with defaults, progress of this session "
                   "will not be kept");
            return false;
        }
        return true;
    }
    for (const auto& [key, json] : unreadable)
        Report("Saved progress " + saveItem_ + ": \"" + key + "\" is not a 32-bit integer (" + Shown(json) +
               "); it reads as its default");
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
            table().SetString(key, text.substr(mark.size()));
        } else if (ParseValue(text, value)) {
            table().SetInt(key, value);
        } else {
            // Carried into the save as the text it was, so nothing of it is lost with the old item.
            table().KeepUnreadable(key, Dump(nlohmann::json(text)));
            Report("Saved progress item " + name + " is unreadable (\"" + Shown(text) +
                   "\"); it reads as its default and is kept as it is");
        }
        Unsaved(key);
        removeOthers_ = true;
    }
}

void WebPreferenceStore::DeleteAll() {
    removeOthers_ = persistent();
    KeptPreferenceStore::DeleteAll();
}

bool WebPreferenceStore::Write(std::string& reason, std::string& why) {
    if (Take(bb_storage_set(saveItem_.c_str(), table().Dump().c_str()), why)) {
        reason = ReasonFor(why);
        return false;
    }
    if (removeOthers_) {
        // Names first: removing while walking the items would shift the indices still to come. An
        // item that will not go is tried again after the next write; the save is read before it.
        bool removed = true;
        std::string failure;
        for (const std::string& name : OtherItems())
            if (Take(bb_storage_remove(name.c_str()), failure)) removed = false;
        removeOthers_ = !removed;
    }
    return true;
}

} // namespace bb
