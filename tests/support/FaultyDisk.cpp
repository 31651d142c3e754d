/*
 * Wraps SQLite's default file system in one that passes every call through, but can stall, run a
 * test's action, or fail opens, reads, writes and flushes when a test arms it through FaultyDisk's
 * methods. All armed faults, counters and the event log live in one heap Disk reached through a
 * global pointer, which is why only one FaultyDisk may exist at a time. The constructor registers
 * the wrapper as SQLite's default, and the destructor unregisters it. Each file SQLite opens
 * through it is a File header followed directly by the real file system's own file, and every
 * forwarding call reaches that file through Real(). Faults and logging apply only to main database
 * files, except lock actions, which fire on any file.
 */
#include "FaultyDisk.h"

#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "document/DocumentFileSystem.h"

namespace {

// The state shared by every callback. A count of -1 means unarmed, and a lock level of 0 means no
// lock action is waiting.
struct Disk {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    int lockLevel = 0;  // none armed
    // Each hook runs once and is cleared before it runs, so an action that itself locks or opens a
    // file cannot fire it again.
    std::function<void()> atLock;
    std::function<bool(const std::string& path)> opening;
    std::function<void()> atOpen;
    std::function<bool(const std::string& path)> opened;
    std::function<void()> afterOpen;
    int pauses = 0;
    // Each database write that passes lowers this count. At 0, every later database write fails
    // until the disk is rearmed.
    int writesAllowed = -1;       // writes never fail
    // Checked only while writesAllowed is 0 or more. FailWritesPast arranges that.
    std::int64_t mostBytes = -1;  // no write is too far
    int failCode = SQLITE_OK;
    int systemError = 0;
    int failedWrites = 0;
    // Compared with SQLite's name for the file exactly as text, with no path normalising.
    std::string readPath;
    int readsAllowed = -1;  // reads never fail
    int readFailCode = SQLITE_OK;
    int readSystemError = 0;
    int failedReads = 0;
    // Nothing here clears it, so once set, every later database flush fails.
    bool syncsFail = false;
    int syncFailCode = SQLITE_OK;
    int syncSystemError = 0;
    int failedSyncs = 0;
    // Cleared after its first match unless everyOpenFailing is set.
    std::function<bool(const std::string& path)> openFailing;
    bool everyOpenFailing = false;
    int openFailCode = SQLITE_OK;
    int openSystemError = 0;
    int failedOpens = 0;
    std::vector<FaultyDisk::Event> events;
};

// Set by the constructor and reset to null by the destructor. Callbacks dereference it unchecked,
// so SQLite must not call them while no FaultyDisk exists.
Disk* disk = nullptr;

// SQLite's file as the real file system opened it follows ours in the
// memory SQLite gives for one.
struct File {
    // Must stay first: SQLite hands each method a sqlite3_file*, and the methods cast it back to
    // File*.
    sqlite3_file base;
    // Set from SQLITE_OPEN_MAIN_DB, so journals, WAL and temporary files are never faulted or
    // logged.
    bool database;
    // SQLite keeps the name until the file is closed.
    const char* name;
    // The system's error of the last read or write that failed here, as
    // SQLite's own file system keeps it.
    int lastError;
    // The constructor sizes each file as sizeof(File) plus the real system's szOsFile, so the real
    // file starts right after this header.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Only main database files are logged. A file without a name is logged under an empty name.
void Note(const File* file, bool write, sqlite3_int64 offset)
{
    if (file->database) disk->events.push_back({file->name ? file->name : "", write, offset});
}

sqlite3_file* RealOf(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->Real();
}

// Our methods pointer is set only when the real open succeeded. Clearing it afterwards leaves this
// file marked as closed.
int Close(sqlite3_file* f)
{
    sqlite3_file* real = RealOf(f);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}

// Reads of other paths always pass. For example, FailReadsAfter(path, 2, …) lets two reads of that
// path through and fails the third and every later one. Setting both lastError and errno lets
// FileControl and GetLastError report the armed system error.
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    auto* file = reinterpret_cast<File*>(f);
    if (file->database && disk->readsAllowed >= 0 && file->name && disk->readPath == file->name) {
        if (disk->readsAllowed == 0) {
            ++disk->failedReads;
            file->lastError = errno = disk->readSystemError;
            return disk->readFailCode;
        }
        --disk->readsAllowed;
    }
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xRead(real, buffer, amount, offset);
}

// The write is logged before the check, so failed writes also appear in Events. With mostBytes
// 4096, a 4096-byte write at offset 0 ends at 4096 and passes. The same write at offset 4096 ends
// at 8192 and fails.
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    Note(reinterpret_cast<File*>(f), true, offset);
    if (reinterpret_cast<File*>(f)->database && disk->writesAllowed >= 0) {
        if (disk->writesAllowed == 0 || (disk->mostBytes >= 0 && offset + amount > disk->mostBytes)) {
            ++disk->failedWrites;
            reinterpret_cast<File*>(f)->lastError = errno = disk->systemError;
            return disk->failCode;
        }
        --disk->writesAllowed;
    }
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xWrite(real, buffer, amount, offset);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xTruncate(real, size);
}

// A flush is logged as a non-write event at offset 0, whether or not it then fails.
int Sync(sqlite3_file* f, int flags)
{
    auto* file = reinterpret_cast<File*>(f);
    Note(file, false, 0);
    if (file->database && disk->syncsFail) {
        ++disk->failedSyncs;
        file->lastError = errno = disk->syncSystemError;
        return disk->syncFailCode;
    }
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xSync(real, flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xFileSize(real, size);
}

// SQLite's lock levels rise from SHARED through RESERVED and PENDING to EXCLUSIVE, so arming
// SHARED fires at the first lock of any level. The hook is disarmed before the action runs. The
// action runs before the real lock is taken.
int Lock(sqlite3_file* f, int level)
{
    if (disk->lockLevel != 0 && level >= disk->lockLevel) {
        disk->lockLevel = 0;
        std::exchange(disk->atLock, nullptr)();
    }
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xLock(real, level);
}

int Unlock(sqlite3_file* f, int level)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xUnlock(real, level);
}

int CheckReservedLock(sqlite3_file* f, int* reserved)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xCheckReservedLock(real, reserved);
}

// Answers SQLite's last-errno query from the injected error. Nothing resets lastError while the
// file stays open, so later queries keep getting it. Every other operation goes to the real file.
int FileControl(sqlite3_file* f, int op, void* argument)
{
    const int lastError = reinterpret_cast<File*>(f)->lastError;
    if (op == SQLITE_FCNTL_LAST_ERRNO && lastError != 0) {
        *static_cast<int*>(argument) = lastError;
        return SQLITE_OK;
    }
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xFileControl(real, op, argument);
}

int SectorSize(sqlite3_file* f)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xSectorSize(real);
}

int DeviceCharacteristics(sqlite3_file* f)
{
    sqlite3_file* real = RealOf(f);
    return real->pMethods->xDeviceCharacteristics(real);
}

// Our methods declare version 3, so SQLite may call the shared-memory and fetch entries even when
// the real file's methods are older. Each of those entries checks the real version first.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** mapped)
{
    sqlite3_file* real = RealOf(f);
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR;
    return real->pMethods->xShmMap(real, region, size, extend, mapped);
}

int ShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    sqlite3_file* real = RealOf(f);
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR;
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void ShmBarrier(sqlite3_file* f)
{
    sqlite3_file* real = RealOf(f);
    if (real->pMethods->iVersion >= 2) real->pMethods->xShmBarrier(real);
}

int ShmUnmap(sqlite3_file* f, int deleteFlag)
{
    sqlite3_file* real = RealOf(f);
    if (real->pMethods->iVersion < 2) return SQLITE_OK;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

// With no memory mapping available, a null page makes SQLite read the data normally instead.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** pages)
{
    sqlite3_file* real = RealOf(f);
    if (real->pMethods->iVersion < 3) {
        *pages = nullptr;
        return SQLITE_OK;
    }
    return real->pMethods->xFetch(real, offset, amount, pages);
}

int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    sqlite3_file* real = RealOf(f);
    if (real->pMethods->iVersion < 3) return SQLITE_OK;
    return real->pMethods->xUnfetch(real, offset, page);
}

// The steps run in order: the opening hook, then any injected failure, then the real open, then
// the after-open hook. On an injected failure the real open is skipped and pMethods stays null, so
// SQLite never calls Close. The real methods pointer is cleared first so that a failed real open
// is detectable. The after-open hook runs only on success.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<File*>(f);
    file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (file->database && name && disk->opening && disk->opening(name)) {
        disk->opening = nullptr;
        std::exchange(disk->atOpen, nullptr)();
    }
    file->name = name;
    file->lastError = 0;
    if (file->database && name && disk->openFailing && disk->openFailing(name)) {
        if (!disk->everyOpenFailing) disk->openFailing = nullptr;
        ++disk->failedOpens;
        errno = disk->openSystemError;
        f->pMethods = nullptr;
        return disk->openFailCode;
    }
    sqlite3_file* real = file->Real();
    real->pMethods = nullptr;
    const int rc = disk->real->xOpen(disk->real, name, real, flags, outFlags);
    f->pMethods = real->pMethods ? &disk->methods : nullptr;
    if (rc == SQLITE_OK && file->database && name && disk->opened && disk->opened(name)) {
        disk->opened = nullptr;
        std::exchange(disk->afterOpen, nullptr)();
    }
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder)
{
    return disk->real->xDelete(disk->real, name, syncFolder);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return disk->real->xAccess(disk->real, name, flags, result);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return disk->real->xFullPathname(disk->real, name, size, out);
}

int Randomness(sqlite3_vfs*, int size, char* out)
{
    return disk->real->xRandomness(disk->real, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds)
{
    return disk->real->xSleep(disk->real, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* now)
{
    return disk->real->xCurrentTime(disk->real, now);
}

// Kinds that failed are checked in a fixed order: writes, reads, syncs, then opens. The first kind
// found returns its armed system error. Counters reset only on rearming, so after one failed write
// this keeps answering the write error.
int GetLastError(sqlite3_vfs*, int size, char* out)
{
    if (disk->failedWrites > 0) return disk->systemError;
    if (disk->failedReads > 0) return disk->readSystemError;
    if (disk->failedSyncs > 0) return disk->syncSystemError;
    if (disk->failedOpens > 0) return disk->openSystemError;
    return disk->real->xGetLastError(disk->real, size, out);
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return disk->real->xCurrentTimeInt64(disk->real, now);
}

}  // namespace

// The default is found after Install, so the program's own file system lies below this wrapper.
FaultyDisk::FaultyDisk()
{
    if (disk) throw std::logic_error("one faulty disk at a time");
    // Below it lies the program's own, never the other way round: it
    // outlives every faulty disk.
    DocumentFileSystem::Install();
    disk = new Disk;
    disk->real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = disk->vfs;
    // Version 2 of the structure adds xCurrentTimeInt64 and has no system-call hooks.
    vfs.iVersion = 2;
    // Makes SQLite allocate room for the File header plus the real file behind it.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + disk->real->szOsFile;
    vfs.mxPathname = disk->real->mxPathname;
    vfs.zName = "kalvon-faulty-disk";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;

    sqlite3_io_methods& m = disk->methods;
    m.iVersion = 3;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    m.xShmMap = ShmMap;
    m.xShmLock = ShmLock;
    m.xShmBarrier = ShmBarrier;
    m.xShmUnmap = ShmUnmap;
    m.xFetch = Fetch;
    m.xUnfetch = Unfetch;

    // The second argument makes this the default file system, so connections that name none open
    // through it.
    sqlite3_vfs_register(&vfs, 1);
}

// The wrapper is unregistered before Disk is freed, so that after this no connection can reach its
// callbacks.
FaultyDisk::~FaultyDisk()
{
    sqlite3_vfs_unregister(&disk->vfs);
    delete disk;
    disk = nullptr;
}

// The pause is counted first. The sleep then runs on whichever thread called SQLite's lock, before
// the real lock is taken.
void FaultyDisk::PauseAtNextLock(int lockLevel, std::chrono::milliseconds pause)
{
    RunAtNextLock(lockLevel, [pause] {
        ++disk->pauses;
        std::this_thread::sleep_for(pause);
    });
}

// Arming again replaces any action that has not fired yet.
void FaultyDisk::RunAtNextLock(int lockLevel, std::function<void()> action)
{
    disk->lockLevel = lockLevel;
    disk->atLock = std::move(action);
}

void FaultyDisk::RunAtNextOpen(std::function<bool(const std::string& path)> which, std::function<void()> action)
{
    disk->opening = std::move(which);
    disk->atOpen = std::move(action);
}

void FaultyDisk::RunAfterNextOpen(std::function<bool(const std::string& path)> which, std::function<void()> action)
{
    disk->opened = std::move(which);
    disk->afterOpen = std::move(action);
}

// Resets the failure count but not mostBytes, so a limit set earlier by FailWritesPast still
// applies.
void FaultyDisk::FailWritesAfter(int allowed, int sqliteCode, int systemError)
{
    disk->writesAllowed = allowed;
    disk->failCode = sqliteCode;
    disk->systemError = systemError;
    disk->failedWrites = 0;
}

// The allowed count starts at the largest int, so in practice only the size limit fails writes.
void FaultyDisk::FailWritesPast(std::int64_t bytes, int sqliteCode, int systemError)
{
    FailWritesAfter(std::numeric_limits<int>::max(), sqliteCode, systemError);
    disk->mostBytes = bytes;
}

void FaultyDisk::FailReadsAfter(const std::string& path, int allowed, int sqliteCode, int systemError)
{
    disk->readPath = path;
    disk->readsAllowed = allowed;
    disk->readFailCode = sqliteCode;
    disk->readSystemError = systemError;
    disk->failedReads = 0;
}

void FaultyDisk::FailSyncs(int sqliteCode, int systemError)
{
    disk->syncsFail = true;
    disk->syncFailCode = sqliteCode;
    disk->syncSystemError = systemError;
    disk->failedSyncs = 0;
}

// The reference is valid only while this disk lives.
const std::vector<FaultyDisk::Event>& FaultyDisk::Events() const
{
    return disk->events;
}

int FaultyDisk::Pauses() const
{
    return disk->pauses;
}

int FaultyDisk::FailedWrites() const
{
    return disk->failedWrites;
}

int FaultyDisk::FailedReads() const
{
    return disk->failedReads;
}

int FaultyDisk::FailedSyncs() const
{
    return disk->failedSyncs;
}

// Fails one matching open, then disarms itself.
void FaultyDisk::FailNextOpen(std::function<bool(const std::string& path)> which, int sqliteCode, int systemError)
{
    disk->openFailing = std::move(which);
    disk->everyOpenFailing = false;
    disk->openFailCode = sqliteCode;
    disk->openSystemError = systemError;
    disk->failedOpens = 0;
}

void FaultyDisk::FailOpens(std::function<bool(const std::string& path)> which, int sqliteCode, int systemError)
{
    FailNextOpen(std::move(which), sqliteCode, systemError);
    disk->everyOpenFailing = true;
}

int FaultyDisk::FailedOpens() const
{
    return disk->failedOpens;
}
