// A disk that refuses to take any more bytes, for the tests of failed saves: while it is alive,
// every SQLite file opened in this process goes through it, and while it refuses, every write and
// truncation fails as on a full disk. Reads and locks work as usual.
//
//   RefusingDisk disk;      // opened stores now use it
//   disk.Refuse(true);      // the next commit fails with "database or disk is full"
#pragma once

namespace bb::test {

class RefusingDisk {
public:
    RefusingDisk();
    ~RefusingDisk();
    RefusingDisk(const RefusingDisk&) = delete;
    RefusingDisk& operator=(const RefusingDisk&) = delete;

    void Refuse(bool refuse);
    /// Writes refused so far.
    int refusedWrites() const;
    /// Syncs of a main database file: one for every transaction that commits.
    int commits() const;
};

} // namespace bb::test
