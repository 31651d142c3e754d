#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "document/DocumentBounds.h"
#include "document/DocumentFileSystem.h"
#include "document/DocumentFiles.h"
#include "document/DocumentFilesDetail.h"
#include "document/DocumentWait.h"
#include "document/SqliteFileFormats.h"

// A copy read through: which file it is, the original and how much of it
// the copy takes, and, under mutex for every connection to the copy, the
// least size SQLite cut the file to and the parts it wrote, start to end.
struct DocumentFileSystem::ReadThrough {
    dev_t device = 0;
    ino_t inode = 0;
    int original = -1;
    std::int64_t length = 0;
    std::int64_t cut = 0;
    std::mutex mutex{};
    std::map<std::int64_t, std::int64_t> written{};
};

namespace {

using DocumentFileSystem::ReadThrough;

// The copies read through, as they are made and until they go.
std::mutex copiesMutex;
std::vector<std::shared_ptr<ReadThrough>> copies;

// Reads size bytes at offset of a copy's original into out, what it no
// longer holds as zeros: false where the system fails the read.
bool ReadOriginal(const ReadThrough& through, char* out, std::int64_t size, std::int64_t offset)
{
    while (size > 0) {
        const ssize_t got = SqliteFileFormats::Read(through.original, out, static_cast<std::size_t>(size), offset);
        if (got < 0) return false;
        if (got == 0) break;
        out += got;
        offset += got;
        size -= got;
    }
    std::memset(out, 0, static_cast<std::size_t>(size));
    return true;
}

}  // namespace

// The file is looked at only while there is any copy.
std::shared_ptr<ReadThrough> DocumentFileSystem::ReadThroughNamed(const char* name)
{
    const std::lock_guard lock(copiesMutex);
    struct stat st {};
    if (copies.empty() || name == nullptr || ::stat(name, &st) != 0) return nullptr;
    for (const auto& copy : copies)
        if (copy->device == st.st_dev && copy->inode == st.st_ino) return copy;
    return nullptr;
}

// A read of a copy: of the parts SQLite wrote, from the copy; of the others
// within what the original gives, from the original; of the rest, zeros;
// past the copy's end, zeros and a short read, as SQLite's own answers.
int DocumentFileSystem::ReadThroughCopy(ReadThrough& through, sqlite3_file* file, const sqlite3_io_methods& underlying,
                                        void* buffer, int amount, std::int64_t offset)
{
    sqlite3_int64 size = 0;
    if (underlying.xFileSize(file, &size) != SQLITE_OK) return SQLITE_IOERR_READ;
    auto* out = static_cast<char*>(buffer);
    const std::int64_t end = offset + std::clamp<std::int64_t>(size - offset, 0, amount);
    const std::lock_guard lock(through.mutex);
    const std::int64_t originalEnd = std::min(through.length, through.cut);
    for (std::int64_t at = offset; at < end;) {
        auto next = through.written.upper_bound(at);
        if (next != through.written.begin() && std::prev(next)->second > at) {
            const std::int64_t stop = std::min(std::prev(next)->second, end);
            const int result = underlying.xRead(file, out + (at - offset), static_cast<int>(stop - at), at);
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
int DocumentFileSystem::WriteThroughCopy(ReadThrough& through, sqlite3_file* file, const sqlite3_io_methods& underlying,
                                         const void* buffer, int amount, std::int64_t offset)
{
    if (amount <= 0) return underlying.xWrite(file, buffer, amount, offset);
    const std::lock_guard lock(through.mutex);
    const auto after = through.written.lower_bound(offset + amount);
    const auto* bytes = static_cast<const char*>(buffer);
    const bool zerosOnZeros = (after == through.written.begin() || std::prev(after)->second <= offset) &&
                              bytes[0] == 0 && std::memcmp(bytes, bytes + 1, amount - 1) == 0;
    sqlite3_int64 size = 0;
    int result = zerosOnZeros ? underlying.xFileSize(file, &size) : underlying.xWrite(file, buffer, amount, offset);
    if (zerosOnZeros && result == SQLITE_OK && size < offset + amount)
        result = underlying.xTruncate(file, offset + amount);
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

// A copy cut to size: nothing past it reads from the original again, should
// SQLite make the file longer later.
int DocumentFileSystem::TruncateThroughCopy(ReadThrough& through, sqlite3_file* file,
                                            const sqlite3_io_methods& underlying, std::int64_t size)
{
    const int result = underlying.xTruncate(file, size);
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

namespace fs = std::filesystem;

namespace DocumentFiles {

using Detail::Kind;
using Detail::KindOf;
using Detail::NameLeadsTo;
using Detail::OpenFile;
using Detail::RemoveWhereItLeadsTo;

namespace {

// Writes size bytes at offset.
bool WriteAllAt(int fd, const char* data, std::size_t size, std::int64_t offset)
{
    while (size > 0) {
        const ssize_t written = RecoveryCopy::Write(fd, data, size, static_cast<off_t>(offset));
        // A write to a file on a network disk may be interrupted by a signal.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        data += written;
        offset += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The bytes of a block of zeros that a copy leaves a hole.
constexpr std::size_t ZeroBlockBytes = 4096;

// Writes size bytes at offset, but for the blocks that hold only zeros,
// which stay holes (a file system that tells no holes reads them as zeros).
bool WriteDataAt(int fd, const char* data, std::size_t size, std::int64_t offset)
{
    for (std::size_t at = 0; at < size;) {
        const std::size_t block = std::min(size - at, ZeroBlockBytes);
        const bool zeros = std::all_of(data + at, data + at + block, [](char byte) { return byte == 0; });
        if (!zeros && !WriteAllAt(fd, data + at, block, offset + static_cast<std::int64_t>(at))) return false;
        at += block;
    }
    return true;
}

// Makes a new file at to, a hole length bytes long: 0, or the system's
// error.
int MakeHole(const std::string& to, std::int64_t length)
{
    // The copies' folder is new and this process's alone (mkdtemp).
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return errno;
    int error = ::ftruncate(out, static_cast<off_t>(length)) != 0 ? errno : 0;
    if (::close(out) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

// Copies the stretches parts of the file open as in, one after another, to
// a new file at to, leaving holes unread and blocks of zeros unwritten. 0,
// or the system's error.
int CopyPart(int in, const std::string& to, const std::vector<SqliteFileFormats::Stretch>& parts)
{
    std::int64_t length = 0;
    for (const SqliteFileFormats::Stretch& part : parts) length += part.to - part.from;
    if (const int made = MakeHole(to, length); made != 0) return made;
    const int out = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) return errno;
    int error = 0;
    std::vector<char> buffer(65536);
    std::int64_t into = 0;
    for (const SqliteFileFormats::Stretch& part : parts) {
        for (std::int64_t from = part.from; error == 0 && from < part.to;) {
            const SqliteFileFormats::Stretch data = SqliteFileFormats::DataWithin(in, from, part.to);
            from = data.from;
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(data.to - from, buffer.size()));
            if (want == 0) break;
            const ssize_t got = SqliteFileFormats::Read(in, buffer.data(), want, static_cast<off_t>(from));
            if (got < 0) error = errno;
            // The file was cut short meanwhile: what is gone reads as zeros.
            if (got <= 0) break;
            if (!WriteDataAt(out, buffer.data(), static_cast<std::size_t>(got), into + (from - part.from)))
                error = errno;
            from += got;
        }
        into += part.to - part.from;
    }
    if (::close(out) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

// Makes the frames of the copy of a log at to one transaction of pages
// pages (SqliteFileFormats::RechainLog). 0, or the system's error.
int Rechain(const std::string& to, std::uint32_t pages)
{
    const int fd = ::open(to.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : 0;
    if (error == 0 && !SqliteFileFormats::RechainLog(fd, st.st_size, pages, WriteAllAt))
        error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

// The locks SQLite 3.40 takes on a database file (os_unix.c): a reader
// holds a read lock on one of the shared bytes, taken with a read lock on
// the pending byte that it then lets go; a writer that commits, or rolls
// back a journal a writer cut off, needs all the shared bytes to itself.
constexpr off_t PendingByte = 0x40000000;
constexpr off_t SharedFirstByte = PendingByte + 2;
constexpr off_t SharedBytes = 510;
// The first read mark of a log's index (wal.c's WAL_READ_LOCK(0), after
// the index's header at 120 and the write and checkpoint locks), which a
// checkpoint takes alone before it writes the log into the file.
constexpr off_t FirstReadMarkByte = 120 + 3;

enum class Locked { Taken, Held, Failed };

// Sets a lock of type on length bytes from start of the file open as fd,
// without waiting: a lock of the open file description, which SQLite's
// locks in other programs meet as their own. Held as SQLite takes the
// system's answer (a network disk may have no lock to give).
Locked SetLock(int fd, short type, off_t start, off_t length)
{
    struct flock lock = {.l_type = type, .l_whence = SEEK_SET, .l_start = start, .l_len = length, .l_pid = 0};
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EACCES || errno == ENOLCK ? Locked::Held : Locked::Failed;
    }
    return Locked::Taken;
}

// SQLite's shared lock of the database file open as fd, taken through the
// pending byte, which a writer holds while it waits for the readers to go.
Locked TakeShared(int fd)
{
    if (const Locked pending = SetLock(fd, F_RDLCK, PendingByte, 1); pending != Locked::Taken) return pending;
    const Locked shared = SetLock(fd, F_RDLCK, SharedFirstByte, SharedBytes);
    SetLock(fd, F_UNLCK, PendingByte, 1);
    return shared;
}

// Makes the log's index at path beside the document of status document, as
// SQLite makes it: its descriptor, or -1.
int MakeLogIndex(const std::string& path, const struct stat& document)
{
    const mode_t mode = document.st_mode & 0777;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    // Whatever the umask took away, and for the superuser the document's
    // owner, whose programs could not use it else. SQLite goes on past both.
    ::fchmod(fd, mode);
    [[maybe_unused]] const int owned = ::geteuid() == 0 ? ::fchown(fd, document.st_uid, document.st_gid) : 0;
    return fd;
}

// The first bytes of a log's header or frame at offset of the file open as
// fd, as far as it holds them.
std::string BytesAt(int fd, std::int64_t offset)
{
    char bytes[32] = {};
    const ssize_t got = SqliteFileFormats::Read(fd, bytes, sizeof bytes, static_cast<off_t>(offset));
    return std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0);
}

// The start of the name of a copy's folder in the temporary folder.
constexpr std::string_view CopyFolderPrefix = "kalvon-recover-";

// The document at file, of status document, opened again to write, for its
// exclusive lock; -1 where it may not be written, or is another file now.
int OpenToLock(const std::string& file, const struct stat& document)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    struct stat opened {};
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == document.st_dev && opened.st_ino == document.st_ino)
        return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

}  // namespace

RecoveryCopy::RecoveryCopy(const std::string& file)
{
    why_ = Failure::Failed;
    // Each file is measured as opened and copied from there, under the lock
    // the document keeps while SQLite reads the copy through to it.
    file_ = file;
    original_ = std::make_unique<OpenFile>(file);
    if (!Hold(file)) return;
    const OpenFile& document = *original_;
    if (!MakeFolder()) return;
    const std::string copy = (fs::path(folder_) / "document").string();

    const std::int64_t size = document.RegularSize();
    if (size < 0) return;
    const SqliteFileFormats::DatabaseHeader header = SqliteFileFormats::ReadDatabaseHeader(document.Fd());
    constexpr auto most = static_cast<std::int64_t>(DocumentBounds::LargestSideFileBytes);
    struct Side {
        std::unique_ptr<OpenFile> original;
        std::string copy;
        std::vector<SqliteFileFormats::Stretch> parts;
        std::uint32_t rechained = 0;
    };
    std::vector<Side> sides;
    std::int64_t sideBytes = 0;
    // How far SQLite reads the log: the next commit is written from there.
    std::int64_t logRead = 0;
    // How far SQLite keeps the document once it took in what lies beside
    // it: a journal it rolls back cuts it to the size its first header
    // names, a log gives it the size its transactions name.
    std::optional<std::int64_t> journalKeeps;
    std::optional<std::int64_t> logKeeps;
    for (const bool journal : {true, false}) {
        const std::string original = journal ? JournalOf(file) : LogOf(file);
        if (KindOf(original) == Kind::Missing) continue;
        auto opened = std::make_unique<OpenFile>(original);
        const std::int64_t sideSize = opened->RegularSize();
        if (sideSize < 0) return;
        const SqliteFileFormats::SideExtent extent = journal
                                                         ? SqliteFileFormats::ReadableJournal(opened->Fd(), sideSize,
                                                                                              header.pageSize, most)
                                                         : SqliteFileFormats::ReadableLog(opened->Fd(), sideSize, most);
        if (extent.refused) return;
        if (extent.damaged || extent.bytes > extent.allowed) {
            why_ = Failure::SideFileTooLarge;
            return;
        }
        // A journal cuts the file in its own pages. SQLite reads the file's
        // pages a log names in the pages of the log or of the document,
        // whichever it takes: the larger of the two copies at most more.
        if (extent.live && journal) journalKeeps = extent.pages * extent.pageSize;
        if (extent.live && !journal) logKeeps = extent.pages * std::max(extent.pageSize, header.pageSize);
        for (const SqliteFileFormats::Stretch& part : extent.copied) sideBytes += part.to - part.from;
        if (!journal) logRead = extent.bytes;
        sides.push_back({std::move(opened), journal ? JournalOf(copy) : LogOf(copy), extent.copied, extent.rechained});
    }
    // SQLite rolls a journal back before it takes a log in, and with
    // neither keeps the pages it counts. Past the file's last page nothing
    // is copied (SQLite reads a page cut short as ending in zeros, and makes
    // the copy as long itself as it completes it).
    std::int64_t kept = logKeeps.value_or(static_cast<std::int64_t>(SqliteFileFormats::CountedBytes(header, size)));
    if (journalKeeps) kept = logKeeps ? std::min(kept, *journalKeeps) : *journalKeeps;
    const std::int64_t page = header.pageSize > 0 ? header.pageSize : 1;
    const std::int64_t documentCopied = std::min(kept, (size + page - 1) / page * page);

    // The copies of the journal or log take the parts copied, and SQLite
    // then writes into the copy of the document at most what they hold.
    if (const std::int64_t room = Room(folder_); room >= 0 && room < 2 * sideBytes) {
        why_ = Failure::NoRoom;
        return;
    }
    // The copy of the document: a hole as long as SQLite keeps the document.
    int copyError = MakeHole(copy, documentCopied);
    if (copyError == 0) {
        struct stat made {};
        if (::stat(copy.c_str(), &made) != 0) return;
        through_.reset(new ReadThrough{made.st_dev, made.st_ino, document.Fd(), documentCopied, documentCopied});
        const std::lock_guard lock(copiesMutex);
        copies.push_back(through_);
    }
    // The first failure stops the copying, and a full disk is named as such.
    for (const Side& side : sides) {
        if (copyError == 0) copyError = CopyPart(side.original->Fd(), side.copy, side.parts);
        if (copyError == 0 && side.rechained != 0) copyError = Rechain(side.copy, side.rechained);
    }
    if (copyError != 0) {
        if (copyError == ENOSPC || copyError == EDQUOT) why_ = Failure::NoRoom;
        if (copyError == EIO) why_ = Failure::DiskFailed;
        return;
    }
    // The frame a commit after the copy writes first.
    if (unguarded_) {
        logCopied_ = logRead;
        const OpenFile log(LogOf(file));
        if (log.Fd() >= 0) unguarded_->nextFrame = BytesAt(log.Fd(), logCopied_);
    }
    why_ = Failure::None;
    path_ = copy;
}

RecoveryCopy::~RecoveryCopy()
{
    {
        const std::lock_guard lock(copiesMutex);
        std::erase(copies, through_);
    }
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
    RemoveLogIndexMade();
}

bool RecoveryCopy::MakeFolder()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) return false;
    // A later start's clean-up takes a folder's lock to remove it: one it
    // took before this holds its lock is going, and another is made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string pattern = (temporary / (std::string(CopyFolderPrefix) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) return false;
        auto held = std::make_unique<OpenFile>(
            ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (held->Fd() >= 0 && ::flock(held->Fd(), LOCK_SH | LOCK_NB) == 0 && ::fstat(held->Fd(), &opened) == 0 &&
            NameLeadsTo(AT_FDCWD, pattern.c_str(), opened)) {
            folder_ = pattern;
            folderHeld_ = std::move(held);
            return true;
        }
        ::rmdir(pattern.c_str());
    }
    return false;
}

bool RecoveryCopy::Hold(const std::string& file)
{
    const int fd = original_->Fd();
    struct stat document {};
    if (fd < 0 || ::fstat(fd, &document) != 0 || !S_ISREG(document.st_mode)) return false;
    Locked locked = Locked::Held;
    if (DocumentWait::WaitWhile([&] { return (locked = TakeShared(fd)) == Locked::Held; })) why_ = Failure::Held;
    if (locked != Locked::Taken) return false;
    // A document in a log, or whose header asks for one: any program that
    // opens the log may take it into the file, unless another holds the
    // first read mark of its index. The index is made where it is missing,
    // as SQLite makes it: one a later program made, this would hold nothing
    // of.
    if (KindOf(LogOf(file)) != Kind::Missing || SqliteFileFormats::ReadDatabaseHeader(fd).writeAheadLog) {
        const std::string index = LogIndexOf(file);
        int indexFd = -1;
        // Made only where this process may remove it again: it may take the
        // document's exclusive lock (a descriptor that may write), and the
        // folder lets a file go. Nothing is left beside a document its user
        // may not write.
        if (KindOf(index) == Kind::Missing && MayReplace(index) == Replacing::Allowed) {
            writable_ = std::make_unique<OpenFile>(OpenToLock(file, document));
            if (writable_->Fd() >= 0) indexFd = MakeLogIndex(index, document);
            if (indexFd >= 0) logIndexMade_ = index;
        }
        logIndex_ = indexFd >= 0 ? std::make_unique<OpenFile>(indexFd) : std::make_unique<OpenFile>(index);
        // Where it can be neither opened nor made, no read mark is held:
        // what the copy reads is looked at again (Moved), from this look on.
        if (logIndex_->RegularSize() >= 0) {
            locked = Locked::Held;
            if (DocumentWait::WaitWhile(
                    [&] { return (locked = SetLock(logIndex_->Fd(), F_RDLCK, FirstReadMarkByte, 1)) == Locked::Held; }))
                why_ = Failure::Held;
            if (locked != Locked::Taken) return false;
        } else unguarded_ = LookAt();
    }
    // Under the lock: whether it is still the file opened, and still cut
    // off.
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0 || named.st_dev != document.st_dev || named.st_ino != document.st_ino ||
        StateOf(file) != FileState::CutOff) {
        why_ = Failure::NoLongerCutOff;
        return false;
    }
    return true;
}

RecoveryCopy::Look RecoveryCopy::LookAt() const
{
    Look look;
    struct stat st {};
    if (::fstat(original_->Fd(), &st) == 0) look.document = Detail::IdentityFrom(st);
    look.changeCounter = SqliteFileFormats::ReadDatabaseHeader(original_->Fd()).changeCounter;
    const OpenFile log(LogOf(file_));
    if (log.Fd() < 0 || ::fstat(log.Fd(), &st) != 0) return look;
    look.log = Detail::IdentityFrom(st);
    // Its header (its salts and checkpoint count, which a log begun anew
    // changes) and the frame the next commit writes.
    look.logHeader = BytesAt(log.Fd(), 0);
    if (logCopied_ >= 0) look.nextFrame = BytesAt(log.Fd(), logCopied_);
    return look;
}

bool RecoveryCopy::Moved() const
{
    return unguarded_ && LookAt() != *unguarded_;
}

void RecoveryCopy::RemoveLogIndexMade()
{
    if (logIndexMade_.empty()) return;
    // As SQLite removes it as its last connection closes: under the
    // document's exclusive lock, which no program that has the index open
    // or is opening it (under its shared lock) leaves to another. Where
    // another program holds the document, the index stays, as SQLite
    // leaves it then.
    SetLock(original_->Fd(), F_UNLCK, SharedFirstByte, SharedBytes);
    struct stat made {};
    if (SetLock(writable_->Fd(), F_WRLCK, SharedFirstByte, SharedBytes) == Locked::Taken &&
        ::fstat(logIndex_->Fd(), &made) == 0)
        RemoveWhereItLeadsTo(AT_FDCWD, logIndexMade_.c_str(), made);
    logIndexMade_.clear();
}

ssize_t RecoveryCopy::Write(int fd, const void* data, std::size_t size, off_t offset)
{
    if (const Writing::Handler& standIn = Writing::Current()) return standIn(fd, data, size, offset);
    return ::pwrite(fd, data, size, offset);
}

std::int64_t RecoveryCopy::Room(const std::string& folder)
{
    if (const Measuring::Handler& standIn = Measuring::Current()) return standIn(folder);
    struct statvfs room {};
    if (::statvfs(folder.c_str(), &room) != 0) return -1;
    return static_cast<std::int64_t>(room.f_bavail) * static_cast<std::int64_t>(room.f_frsize);
}

void RemoveLeftoverRecoveryCopies()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) return;
    fs::directory_iterator entry(temporary, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() != CopyFolderPrefix.size() + 6 ||
            name.compare(0, CopyFolderPrefix.size(), CopyFolderPrefix) != 0)
            continue;
        const std::string path = entry->path().string();
        // A folder (never a link) of this user's, which no opening holds.
        const OpenFile folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (folder.Fd() < 0 || ::fstat(folder.Fd(), &opened) != 0 || opened.st_uid != ::geteuid() ||
            ::flock(folder.Fd(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Removed under the lock, while its name still leads to it.
        std::error_code ignored;
        if (NameLeadsTo(AT_FDCWD, path.c_str(), opened)) fs::remove_all(path, ignored);
    }
}

}  // namespace DocumentFiles
