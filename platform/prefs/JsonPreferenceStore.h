// The preference store on disk for the builds without SQLite (the node runner): one JSON file, an
// object of keys and their values, {"i_coin":250,"isHapticOn":0}; a text value is a JSON string.
//
// It keeps the rules of the SQLite store (FilePreferenceStore.h, KeptPreferenceStore.h) with a file
// of its own, so a data folder's progress is not shared between the two:
// - Values are kept in memory, so reads never touch the disk. Each change outside a batch writes the
//   file, a batch's changes once when it closes. The file is replaced through a temporary file and
//   a rename, so a crash leaves the old contents or the new ones, never half of a batch.
// - A file that is not such an object (not JSON, cut short, another layout) is never overwritten:
//   it is moved aside to "<name>.damaged-<n>" with one log line, and a fresh store starts.
// - A file that cannot be read (no permission, a folder, a named pipe, more than a megabyte, an I/O
//   error) is left as it is: this launch runs from memory with one log line. A folder the store
//   makes is its owner's only, as is the file.
// - An entry whose value is neither a 32-bit integer nor a string is skipped with one line: that
//   key reads as absent (its default) and stays in the file until the game writes the key; every
//   other entry is kept.
//
// A write killed before its rename leaves its temporary file ("prefs.json.Ab12Cd"): opening removes
// those older than a few seconds.
//
// A write that fails (disk full, a folder gone or read-only) leaves the file as it was, and is kept
// and tried again (KeptPreferenceStore.h). Closing makes one last silent attempt.
#pragma once

#include <string>

#include "platform/prefs/FilePreferenceStore.h"

namespace bb {

class DebugLog;

class JsonPreferenceStore : public FilePreferenceStore {
public:
    /// Its name in a data folder.
    static constexpr const char* kFileName = "prefs.json";

    /// Opens (or creates) the store at `path`, making its folder if needed. Problems are reported
    /// to `log`, which must outlive the store unless AttachLog replaces it.
    JsonPreferenceStore(std::string path, DebugLog& log);
    ~JsonPreferenceStore() override;

private:
    /// Writes the whole store, through a temporary file and a rename.
    bool Write(std::string& reason, std::string& why) override;
    void Open();
    void Load(const std::string& text);
};

} // namespace bb
