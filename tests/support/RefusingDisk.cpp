/*
 * Puts a thin SQLite file system in front of the default one, so that a test can make writes fail
 * on demand. Open pairs each file with a ShimFile, whose method table passes calls on to the real
 * file; Write and Truncate look at the refusing flag first. The flag and the counters are
 * file-level variables shared by all open files, and the constructor resets them. Only one
 * RefusingDisk may live at a time, because a second would find the shim as the default and wrap it
 * in itself.
 */
#include "support/RefusingDisk.h"

#include <sqlite3.h>

#include <cstddef>

namespace bb::test {
namespace {

// The file as SQLite sees it: our methods first, the real file right behind.
struct ShimFile {
    // Must stay the first member: SQLite holds a sqlite3_file pointer, and the methods cast it
    // back to ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDb;
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs shimVfs;
bool refusing = false;
int refused = 0;
int commitCount = 0;

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (refusing) {
        ++refused;
        // Returns before the real file is touched, so a refused write leaves the bytes on disk as
        // they were.
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (refusing) {
        ++refused;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // Only the main database counts. A commit also syncs its rollback journal, and counting that
    // would give more than one per transaction.
    if (reinterpret_cast<ShimFile*>(f)->mainDb) ++commitCount;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// Version 1: no shared memory, so no write-ahead log; the store uses a rollback journal anyway.
const sqlite3_io_methods kMethods = {1,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // SQLite allocates szOsFile bytes for both parts, so the real file begins right after the
    // ShimFile in the same block.
    shim->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(ShimFile));
    shim->base.pMethods = nullptr;
    shim->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    // Left null when the open fails, which tells SQLite not to call xClose on this file.
    if (rc == SQLITE_OK) shim->base.pMethods = &kMethods;
    return rc;
}

} // namespace

RefusingDisk::RefusingDisk() {
    realVfs = sqlite3_vfs_find(nullptr);
    // The copy keeps the default's other callbacks, such as deleting files and checking access, so
    // only opening is replaced.
    shimVfs = *realVfs;
    shimVfs.iVersion = realVfs->iVersion;
    // Room for both files: if ShimFile took 24 bytes and the real file 120, SQLite would allocate
    // 144.
    shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.pNext = nullptr;
    shimVfs.zName = "refusing-disk";
    shimVfs.xOpen = Open;
    refusing = false;
    refused = 0;
    commitCount = 0;
    // The 1 makes the shim the default, so stores that name no file system use it.
    sqlite3_vfs_register(&shimVfs, 1);
}

RefusingDisk::~RefusingDisk() {
    sqlite3_vfs_unregister(&shimVfs);
    sqlite3_vfs_register(realVfs, 1);
    refusing = false;
}

void RefusingDisk::Refuse(bool refuse) {
    refusing = refuse;
}

int RefusingDisk::refusedWrites() const {
    return refused;
}

int RefusingDisk::commits() const {
    return commitCount;
}

} // namespace bb::test
