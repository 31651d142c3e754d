#pragma once

#include <chrono>

// A disk that stalls or fails under SQLite, as a network share, a slow
// stick, a laptop put to sleep or a full disk do: SQLite's default file
// system, wrapped and made the default for as long as the object lives.
// One at a time.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // The next lock of at least lockLevel (SQLITE_LOCK_SHARED to read,
    // SQLITE_LOCK_RESERVED to write) that SQLite takes on any file waits
    // this long first.
    void PauseAtNextLock(int lockLevel, std::chrono::milliseconds pause);
    // After the next `allowed` writes to database files, every write fails
    // with the SQLite code, the system reporting systemError.
    void FailWritesAfter(int allowed, int sqliteCode, int systemError);

    // How many locks paused, and how many writes failed.
    int Pauses() const;
    int FailedWrites() const;
};
