/*
 * Prepares the folder for a store's file and settles what happens when that file is damaged or
 * cannot be opened: either it is moved away and its path is free for a new one, or the base class
 * is switched to memory and the file is left alone.
 */
#include "platform/prefs/FilePreferenceStore.h"

#include <filesystem>
#include <utility>

#include "platform/FileIo.h"

namespace bb {

FilePreferenceStore::FilePreferenceStore(std::string path, DebugLog& log)
    : KeptPreferenceStore(&log), path_(std::move(path)) {}

void FilePreferenceStore::MakeFolder() const {
    // A bare file name such as prefs.json has an empty parent, so there is no folder to make.
    const std::string parent = std::filesystem::path(path_).parent_path().string();
    std::string why;
    if (!parent.empty()) FileIo::MakeFolders(parent, why);
}

bool FilePreferenceStore::SetAside(const std::string& reason) {
    std::string target, why;
    if (!FileIo::MoveAside(path_, target, why)) {
        // Written over, it would be lost for good: this launch keeps its progress in memory.
        RunFromMemory("file damaged");
        Report("Saved progress at " + path_ + " is unreadable (" + reason +
               ") and could not be moved aside (" + why + "); starting with defaults in memory");
        return false;
    }
    // RunFromMemory is not called on this path, so the store stays persistent.
    setAside_ = target;
    Report("Saved progress at " + path_ + " was unreadable (" + reason + "); moved it to " + target +
           " and started with defaults");
    return true;
}

void FilePreferenceStore::CannotOpen(const std::string& keepReason, const std::string& why) {
    RunFromMemory(keepReason);
    Report("Saved progress at " + path_ + " cannot be opened (" + why +
           "); progress of this session will not be kept, the file is left as it is");
}

} // namespace bb
