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
#include <new>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"
#include "document/DocumentPageCache.h"
#include "document/SqliteFileFormats.h"

namespace {

using SqliteFileFormats::JournalMagic;

sqlite3_vfs* underlying = nullptr;
sqlite3_vfs fileSystem{};

// The methods of an open main database file or journal, made in the memory
// SQLite gives the file beyond the underlying file system's own, and
// destroyed as it closes: the underlying ones but for those Open sets; for
// a bounded file, its account, the bytes read and the largest share of
// their bound they took; for a copy read through, its read-through; for a
// journal or a log, a descriptor of its own that asks where its holes are.
struct FileMethods {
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
    std::shared_ptr<DocumentFileSystem::ReadThrough> through;
    int holes = -1;
};

// The file control by which BoundReading asks whether a file is bounded.
constexpr int BoundReadingControl = 0x4B4C5642;

std::atomic<std::uint64_t> bytesRead{0};

std::size_t MethodsOffset()
{
    constexpr std::size_t align = alignof(FileMethods);
    const auto size = static_cast<std::size_t>(underlying->szOsFile);
    return (size + align - 1) / align * align;
}

FileMethods* MethodsOf(sqlite3_file* file)
{
    return reinterpret_cast<FileMethods*>(reinterpret_cast<char*>(file) + MethodsOffset());
}

// A read of a journal or a log of a block or more, within a file that had
// holes as it was opened (Open), gives zeros for the parts the file system
// tells are holes without reading them: a crafted side file names thousands
// of pages that are holes, and reading them costs what a file of their
// length costs. Each
// stretch of data is read whole, found block by block (a look for the next
// hole goes on to the hole however far it lies). Any other read, and any
// that fails, is the underlying one's, with its own answer.
int ReadSide(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    constexpr sqlite3_int64 Block = 4096;
    const FileMethods* own = MethodsOf(file);
    const auto underlyingRead = [&] { return own->underlying->xRead(file, buffer, amount, offset); };
    struct stat status {};
    const sqlite3_int64 end = offset + amount;
    if (own->holes < 0 || amount < Block || ::fstat(own->holes, &status) != 0 || end > status.st_size)
        return underlyingRead();
    for (sqlite3_int64 at = offset; at < end;) {
        const off_t data = ::lseek(own->holes, at, SEEK_DATA);
        if (data < 0 && errno != ENXIO) return underlyingRead();
        const sqlite3_int64 from = data < 0 ? end : std::min<sqlite3_int64>(data, end);
        std::memset(static_cast<char*>(buffer) + (at - offset), 0, static_cast<std::size_t>(from - at));
        sqlite3_int64 to = from;
        do to = std::min(end, (to / Block + 1) * Block);
        while (to < end && ::lseek(own->holes, to, SEEK_DATA) == to);
        if (from < end && own->underlying->xRead(file, static_cast<char*>(buffer) + (from - offset),
                                                 static_cast<int>(to - from), from) != SQLITE_OK)
            return underlyingRead();
        at = to;
    }
    return SQLITE_OK;
}

// SQLite reads a super-journal record's magic number on its own, as the
// last eight bytes of the journal, and takes the record for absent when
// they differ: that read alone finds them zeros.
int ReadJournal(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    const int result = ReadSide(file, buffer, amount, offset);
    sqlite3_int64 size = 0;
    if (result == SQLITE_OK && amount == sizeof JournalMagic && std::memcmp(buffer, JournalMagic, amount) == 0 &&
        file->pMethods->xFileSize(file, &size) == SQLITE_OK && offset + amount == size)
        std::memset(buffer, 0, sizeof JournalMagic);
    return result;
}

// A read of a main database file, counted; past the file's bound it fails
// as a read of a damaged file.
int ReadMain(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    FileMethods* own = MethodsOf(file);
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
    if (own->through)
        return DocumentFileSystem::ReadThroughCopy(*own->through, file, *own->underlying, buffer, amount, offset);
    return own->underlying->xRead(file, buffer, amount, offset);
}

// A write into a copy read through, and a cut of it.
int WriteMain(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    const FileMethods* own = MethodsOf(file);
    return DocumentFileSystem::WriteThroughCopy(*own->through, file, *own->underlying, buffer, amount, offset);
}

int TruncateMain(sqlite3_file* file, sqlite3_int64 size)
{
    const FileMethods* own = MethodsOf(file);
    return DocumentFileSystem::TruncateThroughCopy(*own->through, file, *own->underlying, size);
}

// A page of a bounded file is never mapped: it is read, and counted.
int FetchMain(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page)
{
    const FileMethods* own = MethodsOf(file);
    if (own->account || own->through) {
        *page = nullptr;
        return SQLITE_OK;
    }
    return own->underlying->xFetch(file, offset, amount, page);
}

// Closes a file, counting what was read of a bounded one against its bound
// (BoundUse).
int CloseFile(sqlite3_file* file)
{
    FileMethods* own = MethodsOf(file);
    if (own->account) {
        own->peak.Note(own->bytesRead, own->bound);
        own->peak.RecordAs(BoundUse::Bound::BytesRead);
    }
    if (own->holes >= 0) ::close(own->holes);
    const int result = own->underlying->xClose(file);
    own->~FileMethods();
    return result;
}

int FileControlMain(sqlite3_file* file, int op, void* argument)
{
    FileMethods* own = MethodsOf(file);
    if (op != BoundReadingControl) return own->underlying->xFileControl(file, op, argument);
    *static_cast<bool*>(argument) = own->account != nullptr;
    return SQLITE_OK;
}

int Open(sqlite3_vfs* /*self*/, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const int result = underlying->xOpen(underlying, name, file, flags, outFlags);
    if (result != SQLITE_OK || file->pMethods == nullptr) return result;
    const bool main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const bool log = (flags & SQLITE_OPEN_WAL) != 0;
    // A temporary file's reading is left as it was.
    if (!main && !log && (flags & SQLITE_OPEN_MAIN_JOURNAL) == 0) return result;
    FileMethods* own = new (MethodsOf(file)) FileMethods{};
    own->underlying = file->pMethods;
    own->methods = *file->pMethods;
    own->methods.xRead = main ? ReadMain : log ? ReadSide : ReadJournal;
    if (!main) {
        own->holes = ::open(name, O_RDONLY | O_CLOEXEC);
        // A file with as many blocks as its length (as SQLite writes one)
        // has no holes to ask for: its reads are the underlying ones alone.
        struct stat status {};
        if (own->holes >= 0 && (::fstat(own->holes, &status) != 0 || status.st_blocks * 512 >= status.st_size)) {
            ::close(own->holes);
            own->holes = -1;
        }
    }
    own->methods.xClose = CloseFile;
    file->pMethods = &own->methods;
    if (main) {
        own->methods.xFileControl = FileControlMain;
        if (own->methods.iVersion >= 3 && own->methods.xFetch != nullptr) own->methods.xFetch = FetchMain;
        // The file SQLite opens while a bounded account's opening lives (the
        // connection's own, or one it attaches) is that account's.
        if (DocumentPageCache::Account* account = DocumentPageCache::Current(); account && account->Bounded())
            own->account = account;
        // A copy read through is known by its file, which is in a folder of
        // this process's alone.
        own->through = DocumentFileSystem::ReadThroughNamed(name);
        if (own->through) {
            own->methods.xWrite = WriteMain;
            own->methods.xTruncate = TruncateMain;
        }
    }
    return result;
}

// Each function of the file system but Open is the underlying one's, called
// with it.
template <auto Function>
struct Forwarded;
template <typename Result, typename... Arguments, Result (*sqlite3_vfs::*Function)(sqlite3_vfs*, Arguments...)>
struct Forwarded<Function> {
    static Result Call(sqlite3_vfs* /*self*/, Arguments... arguments)
    {
        return (underlying->*Function)(underlying, arguments...);
    }
};

bool Register()
{
    if (const DocumentFileSystem::Registering::Handler& standIn = DocumentFileSystem::Registering::Current())
        return standIn();
    underlying = sqlite3_vfs_find(nullptr);
    if (underlying == nullptr || underlying == &fileSystem) return false;
    sqlite3_vfs& vfs = fileSystem;
    vfs.iVersion = std::min(underlying->iVersion, 2);
    vfs.szOsFile = static_cast<int>(MethodsOffset() + sizeof(FileMethods));
    vfs.mxPathname = underlying->mxPathname;
    vfs.zName = DocumentFileSystem::Name;
    vfs.xOpen = Open;
    vfs.xDelete = Forwarded<&sqlite3_vfs::xDelete>::Call;
    vfs.xAccess = Forwarded<&sqlite3_vfs::xAccess>::Call;
    vfs.xFullPathname = Forwarded<&sqlite3_vfs::xFullPathname>::Call;
    vfs.xDlOpen = Forwarded<&sqlite3_vfs::xDlOpen>::Call;
    vfs.xDlError = Forwarded<&sqlite3_vfs::xDlError>::Call;
    vfs.xDlSym = Forwarded<&sqlite3_vfs::xDlSym>::Call;
    vfs.xDlClose = Forwarded<&sqlite3_vfs::xDlClose>::Call;
    vfs.xRandomness = Forwarded<&sqlite3_vfs::xRandomness>::Call;
    vfs.xSleep = Forwarded<&sqlite3_vfs::xSleep>::Call;
    vfs.xCurrentTime = Forwarded<&sqlite3_vfs::xCurrentTime>::Call;
    vfs.xGetLastError = Forwarded<&sqlite3_vfs::xGetLastError>::Call;
    if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = Forwarded<&sqlite3_vfs::xCurrentTimeInt64>::Call;
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

}  // namespace

bool DocumentFileSystem::Install()
{
    return sqlite3_vfs_find(Name) == &fileSystem || Register();
}

bool DocumentFileSystem::BoundReading(sqlite3* db, const char* schema)
{
    // Only a file of this file system's knows the control: any other
    // answers that it does not.
    bool bounded = false;
    return sqlite3_file_control(db, schema, BoundReadingControl, &bounded) == SQLITE_OK && bounded;
}

std::uint64_t DocumentFileSystem::BytesRead()
{
    return bytesRead.load(std::memory_order_relaxed);
}
