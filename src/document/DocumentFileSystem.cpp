#include "document/DocumentFileSystem.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"
#include "document/DocumentPageCache.h"
#include "document/SqliteFileFormats.h"

// A copy read through (ReadThrough): which file it is, where SQLite reads
// what it has not written of it, and the parts it wrote, start to end, and
// the least size it cut the file to since, all under mutex, as every
// connection to the copy shares them.
struct DocumentFileSystem::ReadThroughFile {
    dev_t device = 0;
    ino_t inode = 0;
    int original = -1;
    std::int64_t length = 0;
    std::mutex mutex;
    std::map<std::int64_t, std::int64_t> written;
    std::int64_t cut = 0;
};

namespace {

using DocumentFileSystem::ReadThroughFile;
using SqliteFileFormats::JournalMagic;

// The copies read through, as they are made and until they go.
std::mutex copiesMutex;
std::vector<std::shared_ptr<ReadThroughFile>> copies;

std::shared_ptr<ReadThroughFile> CopyAt(dev_t device, ino_t inode)
{
    const std::lock_guard lock(copiesMutex);
    for (const auto& copy : copies)
        if (copy->device == device && copy->inode == inode) return copy;
    return nullptr;
}

// The copy read through that the file SQLite opens by name is; the file is
// looked at only while there is any.
std::shared_ptr<ReadThroughFile> CopyNamed(const char* name)
{
    {
        const std::lock_guard lock(copiesMutex);
        if (copies.empty()) return nullptr;
    }
    struct stat st {};
    if (name == nullptr || ::stat(name, &st) != 0) return nullptr;
    return CopyAt(st.st_dev, st.st_ino);
}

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
// underlying file system's, but for reading, mapping, closing and file
// controls; where the file is bounded, the account of what SQLite fetches
// of it, the bytes read of it and the largest share of their bound they
// took; where it is a copy read through, what it reads through.
struct MainFileMethods {
    sqlite3_io_methods methods{};
    const sqlite3_io_methods* underlying = nullptr;
    DocumentPageCache::Account* account = nullptr;
    std::uint64_t bytesRead = 0;
    // The bound on the bytes read, for the data SQLite had read of the file
    // when it was last set.
    std::uint64_t dataRead = 0;
    std::uint64_t bound = DocumentBounds::BytesRead.For(0);
    // Once a read passed the bound, every later read fails too.
    bool passed = false;
    BoundUse::Peak peak;
    std::shared_ptr<ReadThroughFile> through;
};

// The file control by which BoundReading asks whether a file is bounded; a
// number no file system of SQLite's uses.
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

// Reads size bytes at offset of the original of a copy read through into
// out: what the original no longer holds reads as zeros. False where the
// system fails the read.
bool ReadOriginal(const ReadThroughFile& through, char* out, std::int64_t size, std::int64_t offset)
{
    while (size > 0) {
        const ssize_t got = SqliteFileFormats::Read(through.original, out, static_cast<std::size_t>(size), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) {
            std::memset(out, 0, static_cast<std::size_t>(size));
            return true;
        }
        out += got;
        offset += got;
        size -= got;
    }
    return true;
}

// A read of a copy read through: of the parts SQLite wrote, from the copy;
// of the others within what the original gives, from the original; of the
// rest, zeros, as the copy holds there; past the copy's end, zeros and a
// short read, as SQLite's own file system answers.
int ReadThroughCopy(MainFileMethods& own, sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    ReadThroughFile& through = *own.through;
    sqlite3_int64 size = 0;
    if (own.underlying->xFileSize(file, &size) != SQLITE_OK) return SQLITE_IOERR_READ;
    auto* out = static_cast<char*>(buffer);
    const std::int64_t end = offset + std::clamp<std::int64_t>(size - offset, 0, amount);
    const std::lock_guard lock(through.mutex);
    const std::int64_t originalEnd = std::min(through.length, through.cut);
    for (std::int64_t at = offset; at < end;) {
        auto next = through.written.upper_bound(at);
        if (next != through.written.begin() && std::prev(next)->second > at) {
            const std::int64_t stop = std::min(std::prev(next)->second, end);
            const int result = own.underlying->xRead(file, out + (at - offset), static_cast<int>(stop - at), at);
            if (result != SQLITE_OK) return result;
            at = stop;
            continue;
        }
        const std::int64_t stop = next == through.written.end() ? end : std::min(next->first, end);
        const std::int64_t fromOriginal = std::clamp<std::int64_t>(originalEnd, at, stop);
        if (!ReadOriginal(through, out + (at - offset), fromOriginal - at, at)) return SQLITE_IOERR_READ;
        std::memset(out + (fromOriginal - offset), 0, static_cast<std::size_t>(stop - fromOriginal));
        at = stop;
    }
    if (end - offset == amount) return SQLITE_OK;
    std::memset(out + (end - offset), 0, static_cast<std::size_t>(amount - (end - offset)));
    return SQLITE_IOERR_SHORT_READ;
}

// A write into a copy read through, whose part written reads from the copy
// from then on (also where the write failed: SQLite then gives the copy up).
// Zeros where no part written lies, where the copy holds zeros, are not
// written: the file is made as long at most, so that pages of zeros a
// journal or log puts back take no room.
int WriteThroughCopy(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    MainFileMethods& own = *MainMethodsOf(file);
    if (amount <= 0) return own.underlying->xWrite(file, buffer, amount, offset);
    ReadThroughFile& through = *own.through;
    const std::lock_guard lock(through.mutex);
    const auto after = through.written.lower_bound(offset + amount);
    const auto* bytes = static_cast<const char*>(buffer);
    const bool zerosOnZeros = (after == through.written.begin() || std::prev(after)->second <= offset) &&
                              bytes[0] == 0 && std::memcmp(bytes, bytes + 1, amount - 1) == 0;
    sqlite3_int64 size = 0;
    int result = zerosOnZeros ? own.underlying->xFileSize(file, &size)
                              : own.underlying->xWrite(file, buffer, amount, offset);
    if (zerosOnZeros && result == SQLITE_OK && size < offset + amount)
        result = own.underlying->xTruncate(file, offset + amount);
    std::int64_t start = offset;
    std::int64_t stop = offset + amount;
    // Joined with the parts it touches.
    auto touched = through.written.upper_bound(start);
    if (touched != through.written.begin() && std::prev(touched)->second >= start) --touched;
    while (touched != through.written.end() && touched->first <= stop) {
        start = std::min(start, touched->first);
        stop = std::max(stop, touched->second);
        touched = through.written.erase(touched);
    }
    through.written.emplace(start, stop);
    return result;
}

// A copy read through cut to size: nothing past it reads from the original
// again, should SQLite make the file longer later.
int TruncateThroughCopy(sqlite3_file* file, sqlite3_int64 size)
{
    MainFileMethods& own = *MainMethodsOf(file);
    const int result = own.underlying->xTruncate(file, size);
    ReadThroughFile& through = *own.through;
    const std::lock_guard lock(through.mutex);
    through.cut = std::min<std::int64_t>(through.cut, size);
    for (auto part = through.written.begin(); part != through.written.end();) {
        if (part->first >= size) part = through.written.erase(part);
        else {
            part->second = std::min<std::int64_t>(part->second, size);
            ++part;
        }
    }
    return result;
}

// A read of a main database file, counted; past the file's bound it fails
// as a read of a damaged file, which SQLite reports as such.
int ReadMain(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    MainFileMethods* own = MainMethodsOf(file);
    const auto bytes = static_cast<std::uint64_t>(std::max(amount, 0));
    if (own->account) {
        // The bound moves only as SQLite reads more of the file: the share
        // of it read is at its most just before it does.
        if (const std::uint64_t read = own->account->DataRead(); read != own->dataRead) {
            own->peak.Note(own->bytesRead, own->bound);
            own->dataRead = read;
            own->bound = DocumentBounds::BytesRead.For(read);
        }
        if (own->passed || bytes > own->bound - std::min(own->bytesRead, own->bound)) {
            own->passed = true;
            return SQLITE_CORRUPT;
        }
    }
    own->bytesRead += bytes;
    bytesRead.fetch_add(bytes, std::memory_order_relaxed);
    if (own->through) return ReadThroughCopy(*own, file, buffer, amount, offset);
    return own->underlying->xRead(file, buffer, amount, offset);
}

// A page of a bounded file is never mapped: it is read, and counted.
int FetchMain(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page)
{
    const MainFileMethods* own = MainMethodsOf(file);
    if (own->account || own->through) {
        *page = nullptr;
        return SQLITE_OK;
    }
    return own->underlying->xFetch(file, offset, amount, page);
}

// Closes a main database file, counting what was read of it against its
// bound (BoundUse).
int CloseMain(sqlite3_file* file)
{
    MainFileMethods* own = MainMethodsOf(file);
    if (own->account) {
        own->peak.Note(own->bytesRead, own->bound);
        own->peak.RecordAs(BoundUse::Bound::BytesRead);
    }
    const int result = own->underlying->xClose(file);
    own->~MainFileMethods();
    return result;
}

int FileControlMain(sqlite3_file* file, int op, void* argument)
{
    MainFileMethods* own = MainMethodsOf(file);
    if (op != BoundReadingControl) return own->underlying->xFileControl(file, op, argument);
    *static_cast<bool*>(argument) = own->account != nullptr;
    return SQLITE_OK;
}

int Open(sqlite3_vfs* /*self*/, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const int result = underlying->xOpen(underlying, name, file, flags, outFlags);
    if (result != SQLITE_OK || file->pMethods == nullptr) return result;
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
        // Made in the memory SQLite gives the file beyond the underlying
        // file system's own, and destroyed as the file closes.
        MainFileMethods* own = new (MainMethodsOf(file)) MainFileMethods{};
        own->underlying = file->pMethods;
        own->methods = *file->pMethods;
        own->methods.xRead = ReadMain;
        own->methods.xFileControl = FileControlMain;
        own->methods.xClose = CloseMain;
        if (own->methods.iVersion >= 3 && own->methods.xFetch != nullptr) own->methods.xFetch = FetchMain;
        // The file SQLite opens while a bounded account's opening lives is
        // that account's: the connection's own file, or the file it
        // attaches.
        if (DocumentPageCache::Account* account = DocumentPageCache::Current(); account && account->Bounded())
            own->account = account;
        // A copy read through is known by its file, which is in a folder of
        // this process's alone.
        own->through = CopyNamed(name);
        if (own->through) {
            own->methods.xWrite = WriteThroughCopy;
            own->methods.xTruncate = TruncateThroughCopy;
        }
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

bool DocumentFileSystem::BoundReading(sqlite3* db, const char* schema)
{
    // Only a file of this file system's knows the control, also beneath
    // another file system that passes it on: any other answers that it
    // does not.
    bool bounded = false;
    return sqlite3_file_control(db, schema, BoundReadingControl, &bounded) == SQLITE_OK && bounded;
}

std::uint64_t DocumentFileSystem::BytesRead()
{
    return bytesRead.load(std::memory_order_relaxed);
}

DocumentFileSystem::ReadThrough::ReadThrough(const std::string& copy, int original, std::int64_t length)
{
    struct stat st {};
    if (original < 0 || ::stat(copy.c_str(), &st) != 0) return;
    auto file = std::make_shared<ReadThroughFile>();
    file->device = st.st_dev;
    file->inode = st.st_ino;
    file->original = original;
    file->length = length;
    file->cut = length;
    const std::lock_guard lock(copiesMutex);
    copies.push_back(file);
    file_ = std::move(file);
}

DocumentFileSystem::ReadThrough::~ReadThrough()
{
    const std::lock_guard lock(copiesMutex);
    std::erase(copies, file_);
}
