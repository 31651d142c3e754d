#include "document/DocumentFileSystem.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "document/BoundUse.h"
#include "document/SqliteFileFormats.h"

namespace {

using SqliteFileFormats::JournalMagic;

sqlite3_vfs* underlying = nullptr;
sqlite3_vfs fileSystem{};

// The methods of an open journal: the underlying file system's, but for
// reading. They follow the underlying file in the memory SQLite gives for
// one, which the underlying methods alone use.
struct JournalMethods {
    sqlite3_io_methods methods;
    int (*read)(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset);
};

// The methods of an open main database file, in the same place: the
// underlying file system's, but for reading, mapping and file controls; and
// the bytes read of the file, and the most it may read (0 for no bound).
struct MainFileMethods {
    sqlite3_io_methods methods;
    const sqlite3_io_methods* underlying;
    std::uint64_t bytesRead;
    std::uint64_t mostBytes;
};

// The file control by which BoundReading sets a file's bound; a number no
// file system of SQLite's uses.
constexpr int BoundReadingControl = 0x4B4C5642;

std::atomic<std::uint64_t> bytesRead{0};

std::size_t MethodsOffset()
{
    constexpr std::size_t align = std::max(alignof(JournalMethods), alignof(MainFileMethods));
    const auto size = static_cast<std::size_t>(underlying->szOsFile);
    return (size + align - 1) / align * align;
}

JournalMethods* MethodsOf(sqlite3_file* file)
{
    return reinterpret_cast<JournalMethods*>(reinterpret_cast<char*>(file) + MethodsOffset());
}

MainFileMethods* MainMethodsOf(sqlite3_file* file)
{
    return reinterpret_cast<MainFileMethods*>(reinterpret_cast<char*>(file) + MethodsOffset());
}

// SQLite reads a super-journal record's magic number on its own, as the
// last eight bytes of the journal, and takes the record for absent when
// they differ: that read alone finds them zeros.
int ReadJournal(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    const int result = MethodsOf(file)->read(file, buffer, amount, offset);
    sqlite3_int64 size = 0;
    if (result == SQLITE_OK && amount == sizeof JournalMagic && std::memcmp(buffer, JournalMagic, amount) == 0 &&
        file->pMethods->xFileSize(file, &size) == SQLITE_OK && offset + amount == size)
        std::memset(buffer, 0, sizeof JournalMagic);
    return result;
}

// A read of a main database file, counted; past the file's bound it fails
// as a read of a damaged file, which SQLite reports as such.
int ReadMain(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    MainFileMethods* own = MainMethodsOf(file);
    const auto bytes = static_cast<std::uint64_t>(std::max(amount, 0));
    if (own->mostBytes != 0 && bytes > own->mostBytes - std::min(own->bytesRead, own->mostBytes)) {
        own->bytesRead = own->mostBytes;
        return SQLITE_CORRUPT;
    }
    own->bytesRead += bytes;
    bytesRead.fetch_add(bytes, std::memory_order_relaxed);
    return own->underlying->xRead(file, buffer, amount, offset);
}

// A page of a bounded file is never mapped: it is read, and counted.
int FetchMain(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page)
{
    const MainFileMethods* own = MainMethodsOf(file);
    if (own->mostBytes != 0) {
        *page = nullptr;
        return SQLITE_OK;
    }
    return own->underlying->xFetch(file, offset, amount, page);
}

// Closes a main database file, counting what was read of it against its
// bound (BoundUse).
int CloseMain(sqlite3_file* file)
{
    const MainFileMethods* own = MainMethodsOf(file);
    if (own->mostBytes != 0) BoundUse::Record(BoundUse::Bound::BytesRead, own->bytesRead, own->mostBytes);
    return own->underlying->xClose(file);
}

int FileControlMain(sqlite3_file* file, int op, void* argument)
{
    MainFileMethods* own = MainMethodsOf(file);
    if (op != BoundReadingControl) return own->underlying->xFileControl(file, op, argument);
    own->mostBytes = *static_cast<const std::uint64_t*>(argument);
    return SQLITE_OK;
}

int Open(sqlite3_vfs* /*self*/, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const int result = underlying->xOpen(underlying, name, file, flags, outFlags);
    if (result != SQLITE_OK || file->pMethods == nullptr) return result;
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
        MainFileMethods* own = MainMethodsOf(file);
        own->underlying = file->pMethods;
        own->methods = *file->pMethods;
        own->methods.xRead = ReadMain;
        own->methods.xFileControl = FileControlMain;
        own->methods.xClose = CloseMain;
        if (own->methods.iVersion >= 3 && own->methods.xFetch != nullptr) own->methods.xFetch = FetchMain;
        own->bytesRead = 0;
        own->mostBytes = 0;
        file->pMethods = &own->methods;
        return result;
    }
    // A log or a temporary file ends in no super-journal record: its
    // reading is left as it was.
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) == 0) return result;
    JournalMethods* own = MethodsOf(file);
    own->methods = *file->pMethods;
    own->read = own->methods.xRead;
    own->methods.xRead = ReadJournal;
    file->pMethods = &own->methods;
    return result;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder)
{
    return underlying->xDelete(underlying, name, syncFolder);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return underlying->xAccess(underlying, name, flags, result);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return underlying->xFullPathname(underlying, name, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* name)
{
    return underlying->xDlOpen(underlying, name);
}

void DlError(sqlite3_vfs*, int size, char* out)
{
    underlying->xDlError(underlying, size, out);
}

void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))()
{
    return underlying->xDlSym(underlying, library, symbol);
}

void DlClose(sqlite3_vfs*, void* library)
{
    underlying->xDlClose(underlying, library);
}

int Randomness(sqlite3_vfs*, int size, char* out)
{
    return underlying->xRandomness(underlying, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds)
{
    return underlying->xSleep(underlying, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* now)
{
    return underlying->xCurrentTime(underlying, now);
}

int GetLastError(sqlite3_vfs*, int size, char* out)
{
    return underlying->xGetLastError(underlying, size, out);
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return underlying->xCurrentTimeInt64(underlying, now);
}

bool Register()
{
    if (const DocumentFileSystem::Registering::Handler& standIn = DocumentFileSystem::Registering::Current())
        return standIn();
    underlying = sqlite3_vfs_find(nullptr);
    if (underlying == nullptr || underlying == &fileSystem) return false;
    sqlite3_vfs& vfs = fileSystem;
    vfs.iVersion = std::min(underlying->iVersion, 2);
    vfs.szOsFile = static_cast<int>(MethodsOffset() + std::max(sizeof(JournalMethods), sizeof(MainFileMethods)));
    vfs.mxPathname = underlying->mxPathname;
    vfs.zName = DocumentFileSystem::Name;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

}  // namespace

bool DocumentFileSystem::Install()
{
    return sqlite3_vfs_find(Name) == &fileSystem || Register();
}

bool DocumentFileSystem::BoundReading(sqlite3* db, const char* schema, std::uint64_t bytes)
{
    // Only a file of this file system's knows the control, also beneath
    // another file system that passes it on: any other answers that it
    // does not.
    return sqlite3_file_control(db, schema, BoundReadingControl, &bytes) == SQLITE_OK;
}

std::uint64_t DocumentFileSystem::HeldBytes(sqlite3* db, const char* schema)
{
    // Without a name (a temporary file), or where the file does not open,
    // the data is 0.
    const char* path = sqlite3_db_filename(db, schema);
    if (path == nullptr || *path == '\0') return 0;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 0;
    const std::uint64_t held = SqliteFileFormats::HeldBytes(fd);
    ::close(fd);
    // The file opened here is the one SQLite reads only while the name
    // still leads to it.
    int moved = 1;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0) return 0;
    return held;
}

std::uint64_t DocumentFileSystem::BytesRead()
{
    return bytesRead.load(std::memory_order_relaxed);
}
