/*
 * Moves whole files between memory and disk through POSIX descriptors and turns failures into a
 * result plus a text in why. The three writers share one path: open a descriptor, push the bytes
 * through a loop that copes with short writes, then close it with a check, reporting the first
 * error met. They differ in what a failure leaves behind: Replace drops its temporary file, Write
 * removes a cut regular file, and Append keeps whatever part went in. Nothing is shared between
 * calls.
 */
#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace bb {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kUsual = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// Reads errno, so it has to run before another system call, such as close, can overwrite the
// value.
std::string Reason() {
    return std::strerror(errno);
}

// One write may take only part of the data: if 6 of 10 bytes go in, data moves on by 6 and the
// loop tries the other 4. An interrupted call is simply repeated.
bool WriteFully(int fd, const char* data, size_t size, std::string& why) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? Reason() : "nothing was written";
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Close errors count: some file systems report a failed write only there.
bool CloseChecked(int fd, std::string& why) {
    if (::close(fd) != 0) {
        why = Reason();
        return false;
    }
    return true;
}

} // namespace

FileIo::Read FileIo::ReadAll(const std::string& path, std::string& bytes, std::string& why) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Read::Missing;
        why = Reason();
        return Read::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // info starts zeroed, so after a failed fstat the folder test is false and errno still
        // holds the cause.
        why = S_ISDIR(info.st_mode) ? "it is a folder" : Reason();
        ::close(fd);
        return Read::Failed;
    }
    std::vector<char> chunk(16384);
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = Reason();
            ::close(fd);
            // Drops the part already read, so a failed read never hands over half a file.
            bytes.clear();
            return Read::Failed;
        }
        if (n == 0) break;
        bytes.append(chunk.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    return Read::Ok;
}

bool FileIo::Replace(const std::string& path, const std::string& bytes, std::string& why) {
    // mkstemp makes a name nobody has used, opened with O_CREAT | O_EXCL (so a link left under that
    // name fails the open instead of being followed) and mode 0600.
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    // sizeof counts the closing zero, which mkstemp needs: the path "save" becomes 4 + 8 = 12
    // bytes.
    temp.insert(temp.end(), suffix, suffix + sizeof(suffix));
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = Reason();
        return false;
    }
    bool ok = WriteFully(fd, bytes.data(), bytes.size(), why);
    // Flushed before the rename, or a crash could leave the final name on content that never
    // reached the disk.
    if (ok && ::fsync(fd) != 0) {
        why = Reason();
        ok = false;
    }
    std::string closeWhy;
    // The close stands first in the condition so that it runs even after a failed write; its own
    // reason is used only if nothing failed earlier.
    if (!CloseChecked(fd, closeWhy) && ok) {
        why = closeWhy;
        ok = false;
    }
    if (ok && std::rename(temp.data(), path.c_str()) != 0) {
        why = Reason();
        ok = false;
    }
    if (!ok) ::unlink(temp.data());
    return ok;
}

bool FileIo::Write(const std::string& path, const void* data, size_t size, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kUsual);
    if (fd < 0) {
        why = Reason();
        return false;
    }
    bool ok = WriteFully(fd, static_cast<const char*>(data), size, why);
    // Asked while the descriptor is still open, so that a failed write to a device or pipe does
    // not unlink it.
    struct stat info {};
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string closeWhy;
    if (!CloseChecked(fd, closeWhy) && ok) {
        why = closeWhy;
        ok = false;
    }
    if (!ok && regular) ::unlink(path.c_str());
    return ok;
}

bool FileIo::Append(const std::string& path, const std::string& bytes, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        why = Reason();
        return false;
    }
    bool ok = WriteFully(fd, bytes.data(), bytes.size(), why);
    std::string closeWhy;
    if (!CloseChecked(fd, closeWhy) && ok) {
        why = closeWhy;
        ok = false;
    }
    return ok;
}

bool FileIo::MoveAside(const std::string& path, std::string& target, std::string& why) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        target = path + ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(target, ec)) break;
    }
    std::filesystem::rename(path, target, ec);
    if (ec) why = ec.message();
    return !ec;
}

} // namespace bb
