#include "document/DocumentFileSystem.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"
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
    std::uint64_t heldBytes = 0;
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

// What tells one state of a main database file from another, as the
// program last measured it: its size, and the bytes of its header that
// every commit in a rollback journal changes (the change counter and the
// page count). A commit in a log changes the log's index instead (LogPages).
struct FileState {
    std::int64_t size = -1;
    std::array<unsigned char, 8> counters{};
    bool operator==(const FileState&) const = default;
};

// The methods of an open main database file, in the same place: the
// underlying file system's, but for reading, locking, mapping and file
// controls; SQLite's own descriptor of the file and the name SQLite opened
// it by (which SQLite keeps until it closes the file); the bytes read of
// the file, and the most it may read (0 for no bound); and, for a bounded
// file, its state and data when last measured, and whom to tell of a new
// measure.
struct MainFileMethods {
    sqlite3_io_methods methods{};
    const sqlite3_io_methods* underlying = nullptr;
    int fd = -1;
    const char* name = nullptr;
    std::uint64_t bytesRead = 0;
    std::uint64_t mostBytes = 0;
    bool bounded = false;
    // The bytes read before the file was last measured anew.
    std::uint64_t readBefore = 0;
    FileState state;
    // The data of the file itself, and the pages of the document its log's
    // index counted at a read mark, as last measured; the larger is what
    // the file holds.
    std::uint64_t fileBytes = 0;
    std::uint64_t logBytes = 0;
    std::uint64_t heldBytes = 0;
    DocumentFileSystem::Measured measured;
    // Where the file is a copy read through, what it reads through.
    std::shared_ptr<ReadThroughFile> through;
};

// The file controls by which BoundReading sets a file's bound and HeldBytes
// asks what it holds; numbers no file system of SQLite's uses.
constexpr int BoundReadingControl = 0x4B4C5642;
constexpr int HeldBytesControl = 0x4B4C5643;

// What BoundReadingControl takes, and gives back.
struct Bounding {
    DocumentFileSystem::Measured measured;
    std::uint64_t heldBytes = 0;
};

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

// The system's own "open", which the underlying file system calls for every
// file it opens, and the call the program puts in its place: it notes the
// descriptor SQLite gets for the main database file being opened on this
// thread, so that the program measures that very file through it.
using OpenCall = int (*)(const char* path, int flags, int mode);
OpenCall systemOpen = nullptr;
thread_local const char* namedOpening = nullptr;
thread_local int openedDescriptor = -1;

int OpenNoting(const char* path, int flags, int mode)
{
    const int fd = systemOpen(path, flags, mode);
    if (fd >= 0 && namedOpening != nullptr && std::strcmp(path, namedOpening) == 0) openedDescriptor = fd;
    return fd;
}

// Takes over the underlying file system's "open" where it lets a program do
// so (SQLite's unix file systems do); else no descriptor is noted, and a
// file is measured through SQLite's own reads only.
void NoteOpenings()
{
    if (systemOpen != nullptr || underlying->iVersion < 3 || underlying->xGetSystemCall == nullptr ||
        underlying->xSetSystemCall == nullptr)
        return;
    const sqlite3_syscall_ptr current = underlying->xGetSystemCall(underlying, "open");
    if (current == nullptr) return;
    systemOpen = reinterpret_cast<OpenCall>(current);
    if (underlying->xSetSystemCall(underlying, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenNoting)) != SQLITE_OK)
        systemOpen = nullptr;
}

// The state of the file as it stands: measured through SQLite's own
// descriptor, or, where none was noted, through SQLite's own reads; the log
// beside it by its name, as SQLite finds it.
FileState StateNow(const MainFileMethods& own, sqlite3_file* file)
{
    FileState state;
    struct stat st {};
    if (own.fd >= 0) {
        if (::fstat(own.fd, &st) == 0) state.size = st.st_size;
        if (!SqliteFileFormats::ReadAt(own.fd, state.counters.data(), state.counters.size(), 24)) state.counters = {};
    } else {
        sqlite3_int64 size = -1;
        if (own.underlying->xFileSize(file, &size) == SQLITE_OK) state.size = size;
        if (own.underlying->xRead(file, state.counters.data(), static_cast<int>(state.counters.size()), 24) !=
            SQLITE_OK)
            state.counters = {};
    }
    return state;
}

// The bytes of data the file itself holds (SqliteFileFormats::HeldBytes).
// Where no descriptor was noted, every page SQLite counts is data.
// What a copy read through holds: its original's data, and what SQLite
// wrote into it.
std::uint64_t HeldByCopy(ReadThroughFile& through)
{
    const std::lock_guard lock(through.mutex);
    std::uint64_t bytes = through.heldBytes;
    for (const auto& [start, end] : through.written) bytes += static_cast<std::uint64_t>(end - start);
    return bytes;
}

std::uint64_t DataOf(const MainFileMethods& own, sqlite3_file* file)
{
    if (own.through) return HeldByCopy(*own.through);
    if (own.fd >= 0) return SqliteFileFormats::HeldBytes(own.fd);
    std::array<unsigned char, SqliteFileFormats::HeaderBytes> header{};
    sqlite3_int64 size = 0;
    if (own.underlying->xFileSize(file, &size) != SQLITE_OK ||
        own.underlying->xRead(file, header.data(), static_cast<int>(header.size()), 0) != SQLITE_OK)
        return 0;
    return SqliteFileFormats::CountedBytes(SqliteFileFormats::HeaderOf(header.data()), size);
}

// The bytes of the document as the index of its log counts them: its pages
// at the last commit, in their size (SQLite's index header, in the first
// page of the index's memory, which SQLite has mapped by the time it takes
// a read mark: the page size in bytes 14-15, 1 for 64 KB, and the pages in
// bytes 20-23, in the machine's byte order). A document in a log holds no
// page past them; within them, each page is in the log or in the file.
std::uint64_t LogPages(const MainFileMethods& own, sqlite3_file* file)
{
    constexpr int IndexPageBytes = 32 * 1024;
    volatile void* mapped = nullptr;
    if (own.underlying->xShmMap == nullptr ||
        own.underlying->xShmMap(file, 0, IndexPageBytes, 0, &mapped) != SQLITE_OK || mapped == nullptr)
        return 0;
    const auto* header = static_cast<const volatile unsigned char*>(mapped);
    std::uint16_t pageSize = 0;
    std::uint32_t pages = 0;
    std::memcpy(&pageSize, const_cast<const unsigned char*>(header + 14), sizeof pageSize);
    std::memcpy(&pages, const_cast<const unsigned char*>(header + 20), sizeof pages);
    const std::uint64_t bytes = std::uint64_t{pages} * (pageSize == 1 ? 65536u : pageSize);
    return std::min(bytes, DocumentBounds::LargestFileBytes);
}

// Measures a bounded file anew where it changed since it was last measured
// (or at first), with what the index of its log counts (logBytes, where
// SQLite reads it through a log): where what it holds changed, the bound on
// what SQLite reads of it starts afresh from that, and whoever asked is
// told. What a log counts only ever raises the measure, so that a commit
// that shrinks the document just after SQLite took its read mark lowers no
// bound it reads by.
void Measure(sqlite3_file* file, bool first, std::optional<std::uint64_t> logBytes = std::nullopt)
{
    MainFileMethods& own = *MainMethodsOf(file);
    const FileState now = StateNow(own, file);
    const bool changed = first || !(now == own.state);
    if (changed) {
        own.state = now;
        own.fileBytes = DataOf(own, file);
    }
    if (logBytes) own.logBytes = std::max(own.logBytes, *logBytes);
    const std::uint64_t held = std::max(own.fileBytes, own.logBytes);
    if (!first && held == own.heldBytes && !changed) return;
    own.heldBytes = held;
    own.readBefore = own.bytesRead;
    own.mostBytes = own.bytesRead + DocumentBounds::BytesRead.For(own.heldBytes);
    if (!first && own.measured.call != nullptr) own.measured.call(own.measured.context, own.heldBytes);
}

// SQLite takes its read lock of a file from no lock: while it holds it, no
// other program commits to the file in a rollback journal. A bounded file
// is measured again there.
int LockMain(sqlite3_file* file, int level)
{
    MainFileMethods& own = *MainMethodsOf(file);
    const int result = own.underlying->xLock(file, level);
    if (result == SQLITE_OK && level == SQLITE_LOCK_SHARED && own.bounded) Measure(file, false);
    return result;
}

// The first of the locks of a log's index by which a reader keeps the
// transactions it reads from being overwritten (SQLite's read marks, five
// from this one on); a reader of a file in a log takes one shared.
constexpr int FirstReadMark = 3;

// In a log, SQLite keeps its read lock of the file while the connection
// lives, and takes a read mark of the log for every transaction: while it
// holds one, the transactions it reads stay in the log or the file. A
// bounded file is measured again there.
int ShmLockMain(sqlite3_file* file, int offset, int count, int flags)
{
    MainFileMethods& own = *MainMethodsOf(file);
    const int result = own.underlying->xShmLock(file, offset, count, flags);
    if (result == SQLITE_OK && own.bounded && flags == (SQLITE_SHM_LOCK | SQLITE_SHM_SHARED) && offset >= FirstReadMark)
        Measure(file, false, LogPages(own, file));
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
int WriteThroughCopy(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    MainFileMethods& own = *MainMethodsOf(file);
    const int result = own.underlying->xWrite(file, buffer, amount, offset);
    if (amount <= 0) return result;
    ReadThroughFile& through = *own.through;
    const std::lock_guard lock(through.mutex);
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
    if (own->mostBytes != 0 && bytes > own->mostBytes - std::min(own->bytesRead, own->mostBytes)) {
        own->bytesRead = own->mostBytes;
        return SQLITE_CORRUPT;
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
    if (own->mostBytes != 0 || own->through) {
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
    if (own->mostBytes != 0)
        BoundUse::Record(BoundUse::Bound::BytesRead, own->bytesRead - own->readBefore,
                         own->mostBytes - own->readBefore);
    const int result = own->underlying->xClose(file);
    own->~MainFileMethods();
    return result;
}

int FileControlMain(sqlite3_file* file, int op, void* argument)
{
    MainFileMethods* own = MainMethodsOf(file);
    switch (op) {
    case BoundReadingControl: {
        auto& bounding = *static_cast<Bounding*>(argument);
        own->bounded = true;
        own->measured = bounding.measured;
        Measure(file, true);
        bounding.heldBytes = own->heldBytes;
        return SQLITE_OK;
    }
    case HeldBytesControl:
        *static_cast<std::uint64_t*>(argument) = own->bounded ? own->heldBytes : DataOf(*own, file);
        return SQLITE_OK;
    default: return own->underlying->xFileControl(file, op, argument);
    }
}

int Open(sqlite3_vfs* /*self*/, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const bool main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    namedOpening = main ? name : nullptr;
    openedDescriptor = -1;
    const int result = underlying->xOpen(underlying, name, file, flags, outFlags);
    namedOpening = nullptr;
    if (result != SQLITE_OK || file->pMethods == nullptr) return result;
    if (main) {
        // Made in the memory SQLite gives the file beyond the underlying
        // file system's own, and destroyed as the file closes.
        MainFileMethods* own = new (MainMethodsOf(file)) MainFileMethods{};
        own->underlying = file->pMethods;
        own->methods = *file->pMethods;
        own->methods.xRead = ReadMain;
        own->methods.xFileControl = FileControlMain;
        own->methods.xClose = CloseMain;
        own->methods.xLock = LockMain;
        if (own->methods.iVersion >= 2 && own->methods.xShmLock != nullptr) own->methods.xShmLock = ShmLockMain;
        if (own->methods.iVersion >= 3 && own->methods.xFetch != nullptr) own->methods.xFetch = FetchMain;
        // SQLite may give a file a descriptor it kept open from before (one
        // whose closing would have dropped a lock), without opening it.
        own->fd = openedDescriptor;
        own->name = name;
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
    NoteOpenings();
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

std::optional<std::uint64_t> DocumentFileSystem::BoundReading(sqlite3* db, const char* schema, Measured measured)
{
    // Only a file of this file system's knows the control, also beneath
    // another file system that passes it on: any other answers that it
    // does not.
    Bounding bounding{measured, 0};
    if (sqlite3_file_control(db, schema, BoundReadingControl, &bounding) != SQLITE_OK) return std::nullopt;
    return bounding.heldBytes;
}

std::uint64_t DocumentFileSystem::HeldBytes(sqlite3* db, const char* schema)
{
    std::uint64_t held = 0;
    if (sqlite3_file_control(db, schema, HeldBytesControl, &held) != SQLITE_OK) return 0;
    return held;
}

std::uint64_t DocumentFileSystem::BytesRead()
{
    return bytesRead.load(std::memory_order_relaxed);
}

DocumentFileSystem::ReadThrough::ReadThrough(const std::string& copy, int original, std::int64_t length,
                                             std::uint64_t heldBytes)
{
    struct stat st {};
    if (original < 0 || ::stat(copy.c_str(), &st) != 0) return;
    auto file = std::make_shared<ReadThroughFile>();
    file->device = st.st_dev;
    file->inode = st.st_ino;
    file->original = original;
    file->length = length;
    file->cut = length;
    file->heldBytes = heldBytes;
    const std::lock_guard lock(copiesMutex);
    copies.push_back(file);
    file_ = std::move(file);
}

DocumentFileSystem::ReadThrough::~ReadThrough()
{
    const std::lock_guard lock(copiesMutex);
    std::erase(copies, file_);
}

std::optional<std::uint64_t> DocumentFileSystem::ReadThrough::HeldBytesOf(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    const std::shared_ptr<ReadThroughFile> copy = CopyAt(st.st_dev, st.st_ino);
    if (!copy) return std::nullopt;
    return HeldByCopy(*copy);
}
