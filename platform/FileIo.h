// Whole-file reads and checked writes for the files the game keeps and the pictures it saves.
//
// Every write is checked to its last byte and through the close, so a full disk or a read-only
// folder is an error the caller reports, never a cut file taken for a good one. Files of the data
// folder are replaced through a fresh temporary file beside them, created exclusively (never
// through a link an attacker left under the temporary name) and readable by their owner only.
//
// Every data file is opened without waiting on it and read only if it is a regular file of a
// bounded size: a named pipe, a device (a link to /dev/zero), a folder or a file far larger than
// any the game writes is refused with its reason, so a start never hangs or fills the memory on a
// file that is not one of ours.
#pragma once

#include <cstddef>
#include <string>

namespace bb {

class FileIo {
public:
    enum class Read { Ok, Missing, Failed };

    /// The most a settings file, a board or a window file may hold: far more than the game writes.
    static constexpr size_t kMaxDataFile = size_t{1} << 20;

    /// Opens `path` for reading without waiting on it. Ok, with `fd` open for the caller to close,
    /// only for a regular file of at most `maxBytes`; Missing when there is nothing of that name;
    /// Failed, with the reason in `why` ("it is a named pipe", "it is 2000000 bytes, more than
    /// 1048576"), for anything else, which is left as it is.
    static Read OpenRegular(const std::string& path, size_t maxBytes, int& fd, std::string& why);

    /// OpenRegular without keeping the file open: what a library that opens the file itself is
    /// given once the name is known to be a file it can read.
    static Read Inspect(const std::string& path, size_t maxBytes, std::string& why);

    /// The whole content of the file at `path`, opened as OpenRegular opens it. Missing when there
    /// is nothing of that name; Failed, with the reason in `why`, for what OpenRegular refuses, a file
    /// that cannot be opened or a read that fails.
    static Read ReadAll(const std::string& path, std::string& bytes, std::string& why,
                        size_t maxBytes = kMaxDataFile);

    /// Makes the folder `path` and every missing folder above it, each readable by its owner only
    /// (folders that exist keep their permissions). False, with the reason in `why`, when one
    /// cannot be made or something that is not a folder is in the way.
    static bool MakeFolders(const std::string& path, std::string& why);

    /// Makes an empty file at `path`, owner-only, unless something of that name exists (which is
    /// left alone, a link included): for a library that would otherwise create it with the usual
    /// permissions. False, with the reason in `why`, when it could not be made.
    static bool CreateOwnerOnly(const std::string& path, std::string& why);

    /// Replaces the file at `path` with `bytes`, owner-only: written to a fresh temporary name beside
    /// it, flushed to disk, then renamed over it, so a crash or a failure leaves the old file whole.
    static bool Replace(const std::string& path, const std::string& bytes, std::string& why);

    /// Writes `size` bytes to `path`, created or truncated with the usual permissions (a picture the
    /// player asked for). A cut regular file is removed again.
    static bool Write(const std::string& path, const void* data, size_t size, std::string& why);

    /// Appends `bytes` to `path`, creating it owner-only; a link at `path` is not followed, and
    /// anything that is not a regular file (a named pipe, a device) is refused without waiting.
    static bool Append(const std::string& path, const std::string& bytes, std::string& why);

    /// Moves a file the game cannot read out of its way, to the first of `path`.damaged-1,
    /// .damaged-2, ... that is free, so that it is kept for whoever can make sense of it and never
    /// overwritten, even by another program taking the same name at the same moment. `target` is that
    /// name; false, with the reason in `why`, when it could not move.
    static bool MoveAside(const std::string& path, std::string& target, std::string& why);
};

} // namespace bb
