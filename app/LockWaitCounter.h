// Counts the waits SQLite makes for another program's lock on a file, for the window's frame
// report. A wait for a lock is always a sleep through SQLite's file-system layer, so a layer put in
// front of the real one that counts its sleeps, and passes everything on, sees every one of them,
// whichever store or connection made it. Install it before the saved progress is opened; it stays
// for the rest of the process.
#pragma once

#include <cstdint>

namespace bb {

class LockWaitCounter {
public:
    /// Puts the counting layer in front of the default one (once; later calls do nothing).
    static void Install();
    /// Sleeps asked for so far, and their total length in microseconds, as asked (not measured).
    static uint64_t waits();
    static uint64_t askedMicroseconds();
};

} // namespace bb
