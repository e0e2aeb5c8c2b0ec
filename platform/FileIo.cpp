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

/// What a name that is not a regular file is, for a log line.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

} // namespace

FileIo::Read FileIo::OpenRegular(const std::string& path, size_t maxBytes, int& fd, std::string& why) {
    fd = -1;
    // A name that is not a regular file is refused before it is opened: the node runner's file
    // system does not keep O_NONBLOCK, and its open of a named pipe waits for a writer.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        why = KindOf(named.st_mode);
        return Read::Failed;
    }
    // Without O_NONBLOCK a named pipe put there meanwhile would hold the open until someone writes.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Read::Missing;
        why = errno == ENXIO ? "it is a socket" : Reason();
        return Read::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = Reason();
    } else if (!S_ISREG(info.st_mode)) {
        why = KindOf(info.st_mode);
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        why = "it is " + std::to_string(info.st_size) + " bytes, more than " + std::to_string(maxBytes);
    } else {
        // A regular file's reads never wait; the flag goes so that reads behave as usual anyway.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return Read::Ok;
    }
    ::close(fd);
    fd = -1;
    return Read::Failed;
}

FileIo::Read FileIo::Inspect(const std::string& path, size_t maxBytes, std::string& why) {
    int fd = -1;
    const Read read = OpenRegular(path, maxBytes, fd, why);
    if (read == Read::Ok) ::close(fd);
    return read;
}

FileIo::Read FileIo::ReadAll(const std::string& path, std::string& bytes, std::string& why, size_t maxBytes) {
    bytes.clear();
    int fd = -1;
    const Read opened = OpenRegular(path, maxBytes, fd, why);
    if (opened != Read::Ok) return opened;
    std::vector<char> chunk(16384);
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = Reason();
            ::close(fd);
            bytes.clear();
            return Read::Failed;
        }
        if (n == 0) break;
        bytes.append(chunk.data(), static_cast<size_t>(n));
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() > maxBytes) {
            why = "it grew past " + std::to_string(maxBytes) + " bytes while it was read";
            ::close(fd);
            bytes.clear();
            return Read::Failed;
        }
    }
    ::close(fd);
    return Read::Ok;
}

bool FileIo::MakeFolders(const std::string& path, std::string& why) {
    std::string prefix;
    size_t at = 0;
    while (at < path.size()) {
        size_t slash = path.find('/', at + 1);
        if (slash == std::string::npos) slash = path.size();
        prefix = path.substr(0, slash);
        at = slash;
        if (prefix.empty() || prefix.back() == '/') continue; // "/" itself, or a doubled slash
        if (::mkdir(prefix.c_str(), S_IRWXU) == 0) continue;
        if (errno != EEXIST) {
            why = "cannot make " + prefix + ": " + Reason();
            return false;
        }
        struct stat info {};
        if (::stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            why = prefix + " is not a folder";
            return false;
        }
    }
    return true;
}

bool FileIo::CreateOwnerOnly(const std::string& path, std::string& why) {
    int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        why = Reason();
        return false;
    }
    return CloseChecked(fd, why);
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
    // Refused before the open, as in OpenRegular; a link is refused by the open itself.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISLNK(named.st_mode)) {
        why = KindOf(named.st_mode);
        return false;
    }
    // O_NONBLOCK: a named pipe nobody reads fails the open at once instead of holding it.
    int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        why = errno == ENXIO ? "it is a named pipe or a socket" : Reason();
        return false;
    }
    struct stat info {};
    const bool stated = ::fstat(fd, &info) == 0;
    if (!stated || !S_ISREG(info.st_mode)) {
        why = stated ? KindOf(info.st_mode) : Reason();
        ::close(fd);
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
    // A hard link never takes a name that exists, so two moves at once cannot land on one name.
    // Where there are no hard links (some file systems, folders), a checked rename does.
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        target = path + ".damaged-" + std::to_string(n);
        if (::link(path.c_str(), target.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0) return true;
            why = Reason();
            ::unlink(target.c_str());
            return false;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != ENOSYS && errno != EMLINK) {
            why = Reason();
            return false;
        }
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
        std::filesystem::rename(path, target, ec);
        if (ec) why = ec.message();
        return !ec;
    }
    why = "every name for it is taken";
    return false;
}

} // namespace bb
