#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    // The next such lock runs action first, as if another program did
    // something at that moment.
    void RunAtNextLock(int lockLevel, std::function<void()> action);
    // The next opening of a database file whose path `which` accepts runs
    // action first, the same way.
    void RunAtNextOpen(std::function<bool(const std::string& path)> which, std::function<void()> action);
    // The same, but once SQLite has the file open.
    void RunAfterNextOpen(std::function<bool(const std::string& path)> which, std::function<void()> action);
    // After the next `allowed` writes to database files, every write fails
    // with the SQLite code, the system reporting systemError.
    void FailWritesAfter(int allowed, int sqliteCode, int systemError);
    // Every write that would reach past bytes into a database file fails
    // the same way, as on a disk that has filled up; the others succeed.
    void FailWritesPast(std::int64_t bytes, int sqliteCode, int systemError);
    // After the next `allowed` reads of the database file at path (as
    // SQLite names it), every read of it fails the same way. A disk that
    // fails a read with EIO makes SQLite's own file system answer
    // SQLITE_IOERR_CORRUPTFS.
    void FailReadsAfter(const std::string& path, int allowed, int sqliteCode, int systemError);
    // Every flush of a database file to disk (xSync) fails the same way.
    // Only a file being written is flushed: a save's new file.
    void FailSyncs(int sqliteCode, int systemError);
    // The next opening of a database file whose path `which` accepts fails
    // the same way, as a disk that fails as the file is opened.
    void FailNextOpen(std::function<bool(const std::string& path)> which, int sqliteCode, int systemError);
    // The same for every such opening from now on, as a file SQLite cannot
    // open at all.
    void FailOpens(std::function<bool(const std::string& path)> which, int sqliteCode, int systemError);

    // A write to a database file or a flush of one, as SQLite asked for it.
    struct Event {
        // The file as SQLite names it.
        std::string file;
        // A write at offset; else a flush.
        bool write = false;
        std::int64_t offset = 0;
    };
    // The writes and flushes of database files since the disk was made, in
    // their order, those that failed too.
    const std::vector<Event>& Events() const;

    // How many locks paused, and how many writes, reads and flushes failed.
    int Pauses() const;
    int FailedWrites() const;
    int FailedReads() const;
    int FailedSyncs() const;
    int FailedOpens() const;
};
