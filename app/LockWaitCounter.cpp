#include "app/LockWaitCounter.h"

#include <sqlite3.h>

#include <atomic>

namespace bb {

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;
std::atomic<uint64_t> sleeps{0};
std::atomic<uint64_t> asked{0};

int Sleep(sqlite3_vfs*, int microseconds) {
    ++sleeps;
    asked += static_cast<uint64_t>(microseconds > 0 ? microseconds : 0);
    return realVfs->xSleep(realVfs, microseconds);
}

} // namespace

void LockWaitCounter::Install() {
    if (realVfs) return;
    sqlite3_vfs* found = sqlite3_vfs_find(nullptr);
    if (!found) return;
    realVfs = found;
    // Everything but the sleep is the real layer's own, with its own data: files it opens through
    // this copy are its files.
    countingVfs = *realVfs;
    countingVfs.pNext = nullptr;
    countingVfs.zName = "lock-wait-counter";
    countingVfs.xSleep = Sleep;
    sqlite3_vfs_register(&countingVfs, 1);
}

uint64_t LockWaitCounter::waits() {
    return sleeps;
}

uint64_t LockWaitCounter::askedMicroseconds() {
    return asked;
}

} // namespace bb
