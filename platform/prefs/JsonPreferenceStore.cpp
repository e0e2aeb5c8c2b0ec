#include "platform/prefs/JsonPreferenceStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/FileIo.h"

namespace bb {

namespace {

/// A write's temporary file: the store's name, a dot and the six letters or digits mkstemp chose.
bool IsTemporaryOf(const std::string& name, const std::string& file) {
    constexpr size_t kTail = 7;
    if (name.size() != file.size() + kTail || name.compare(0, file.size(), file) != 0 ||
        name[file.size()] != '.')
        return false;
    for (size_t i = file.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

/// Removes the temporaries that writes killed before their rename left beside `path`. One younger
/// than a few seconds may be another runner's write in progress on the same folder, and stays. Ages
/// come from stat and the wall clock (the web build's file clock is not the system's).
void RemoveStaleTemporaries(const std::filesystem::path& path) {
    constexpr std::time_t kStaleSeconds = 10;
    std::error_code ec;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string file = path.filename().string();
    const std::time_t now = std::time(nullptr);
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsTemporaryOf(it->path().filename().string(), file)) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < kStaleSeconds)
            continue;
        std::error_code removeEc;
        std::filesystem::remove(it->path(), removeEc);
    }
}

} // namespace

JsonPreferenceStore::JsonPreferenceStore(std::string path, DebugLog& log)
    : FilePreferenceStore(std::move(path), log) {
    Open();
}

JsonPreferenceStore::~JsonPreferenceStore() {
    // One last try for changes whose write failed: the disk may have room again by now.
    LastTry();
}

void JsonPreferenceStore::Open() {
    MakeFolder();
    RemoveStaleTemporaries(path());
    std::string text, why;
    switch (FileIo::ReadAll(path(), text, why)) {
    case FileIo::Read::Missing:
        return;
    case FileIo::Read::Failed:
        CannotOpen("file unreadable", why);
        return;
    case FileIo::Read::Ok:
        Load(text);
        return;
    }
}

void JsonPreferenceStore::Load(const std::string& text) {
    std::string why;
    PreferenceTable::Unreadable unreadable;
    if (!table().Load(text, why, unreadable)) {
        SetAside(why);
        return;
    }
    for (const auto& entry : unreadable)
        Report("Saved progress at " + path() + ": \"" + entry.first +
               "\" is neither a 32-bit integer nor a text; it reads as its default");
}

bool JsonPreferenceStore::Write(std::string& reason, std::string& why) {
    if (FileIo::Replace(path(), table().Dump() + "\n", why)) return true;
    reason = why == std::strerror(ENOSPC) ? "disk full" : "write failed";
    return false;
}

} // namespace bb
