// Whole-file reads and checked writes for the files the game keeps and the pictures it saves.
//
// Every write is checked to its last byte and through the close, so a full disk or a read-only
// folder is an error the caller reports, never a cut file taken for a good one. Files of the data
// folder are replaced through a fresh temporary file beside them, created exclusively (never
// through a link an attacker left under the temporary name) and readable by their owner only.
#pragma once

#include <cstddef>
#include <string>

namespace bb {

class FileIo {
public:
    enum class Read { Ok, Missing, Failed };

    /// The whole content of the file at `path`. Missing when there is nothing of that name; Failed,
    /// with the reason in `why`, for a folder, a file that cannot be opened or a read that fails.
    static Read ReadAll(const std::string& path, std::string& bytes, std::string& why);

    /// Replaces the file at `path` with `bytes`, owner-only: written to a fresh temporary name beside
    /// it, flushed to disk, then renamed over it, so a crash or a failure leaves the old file whole.
    static bool Replace(const std::string& path, const std::string& bytes, std::string& why);

    /// Writes `size` bytes to `path`, created or truncated with the usual permissions (a picture the
    /// player asked for). A cut regular file is removed again.
    static bool Write(const std::string& path, const void* data, size_t size, std::string& why);

    /// Appends `bytes` to `path`, creating it owner-only; a link at `path` is not followed.
    static bool Append(const std::string& path, const std::string& bytes, std::string& why);

    /// Moves a file the game cannot read out of its way, to the first of `path`.damaged-1,
    /// .damaged-2, ... that is free, so that it is kept for whoever can make sense of it and never
    /// overwritten. `target` is that name; false, with the reason in `why`, when it could not move.
    static bool MoveAside(const std::string& path, std::string& target, std::string& why);
};

} // namespace bb
