// What the stores in one file of a data folder do alike (SQLite natively, JSON in the builds without
// SQLite), beside the rules of every lasting store (KeptPreferenceStore.h):
// - The store makes its folder, and a folder it makes is its owner's only.
// - A file whose contents are not a store is never overwritten: it is moved aside to
//   "<name>.damaged-<n>" with one log line, and a fresh store starts with the defaults. If it
//   cannot be moved, this launch plays from memory and the file stays as it is.
// - A file that cannot be opened at all (no permission, not a regular file, an I/O error) is left
//   as it is: this launch plays from memory, with one log line.
#pragma once

#include <string>

#include "platform/prefs/KeptPreferenceStore.h"

namespace bb {

class FilePreferenceStore : public KeptPreferenceStore {
public:
    const std::string& path() const { return path_; }
    /// Where a damaged file was moved, or empty.
    const std::string& setAsidePath() const { return setAside_; }

protected:
    /// Problems are reported to `log`, which must outlive the store unless AttachLog replaces it.
    FilePreferenceStore(std::string path, DebugLog& log);

    std::string Place() const override { return path_; }
    /// Makes the file's folder where it is missing. One that cannot be made shows at the first
    /// open or write, which names the file.
    void MakeFolder() const;
    /// Moves the damaged file out of the way, `reason` saying what is wrong with it. False when it
    /// could not be moved: the session then plays from memory.
    bool SetAside(const std::string& reason);
    /// The file cannot be opened (`why`): the session plays from memory and leaves it as it is.
    void CannotOpen(const std::string& keepReason, const std::string& why);

private:
    std::string path_;
    std::string setAside_;
};

} // namespace bb
