#include "document/DocumentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "document/DocumentBounds.h"
#include "document/DocumentFilesDetail.h"
#include "document/SqliteFileFormats.h"

namespace fs = std::filesystem;

namespace DocumentFiles {

using Detail::Kind;
using Detail::KindOf;
using Detail::OpenFile;

std::string Canonical(const std::string& path)
{
    if (path.empty()) return {};
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    // Only a relative path fails here, where the working folder is gone.
    if (error) return fs::path(path).lexically_normal().string();
    fs::path canonical = fs::weakly_canonical(absolute, error);
    if (error) return absolute.lexically_normal().string();
    return canonical.lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return false;
    const std::string first = Canonical(a);
    const std::string second = Canonical(b);
    if (first == second) return true;
    struct stat firstStat {};
    struct stat secondStat {};
    return ::stat(first.c_str(), &firstStat) == 0 && ::stat(second.c_str(), &secondStat) == 0 &&
           firstStat.st_dev == secondStat.st_dev && firstStat.st_ino == secondStat.st_ino;
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Detail::IdentityFrom(st);
}

std::string FileName(const std::string& path)
{
    return fs::path(path).filename().string();
}

std::string JournalOf(const std::string& file)
{
    return file + "-journal";
}

std::string LogOf(const std::string& file)
{
    return file + "-wal";
}

std::string LogIndexOf(const std::string& file)
{
    return file + "-shm";
}

bool JournalFits(const std::string& file)
{
    const fs::path folder = fs::path(file).parent_path();
    // A file without a folder is in the working folder. Where pathconf
    // fails, NAME_MAX is what the file systems of Linux take alike.
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return FileName(JournalOf(file)).size() <= static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
}

namespace {

// Whether another process holds a lock, of any kind, on byte of the file
// open as fd, as SQLite's locks are held.
bool LockedByAnother(int fd, off_t byte)
{
    struct flock lock = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = byte, .l_len = 1, .l_pid = 0};
    return ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Whether another program writes the database file open as fd: it holds
// SQLite's reserved lock (the byte after the first gigabyte) from before
// it makes a journal until that journal is done with.
bool WriterAtWork(int fd)
{
    constexpr off_t ReservedByte = 0x40000001;
    return LockedByAnother(fd, ReservedByte);
}

// Whether the journal at path begins as one that holds a write: its first
// byte is not zero (one SQLite keeps has its header zeroed, one it cuts is
// empty), or it cannot be looked at: SQLite takes one it cannot open for a
// write, and a read that fails fails the copy too, which names the disk.
bool JournalBeginsWithAWrite(const std::string& path)
{
    const OpenFile journal(path);
    if (journal.Fd() < 0) return true;
    unsigned char first = 0;
    const ssize_t got = SqliteFileFormats::Read(journal.Fd(), &first, 1, 0);
    return got < 0 || (got == 1 && first != 0);
}

// Whether the journal beside file, a database of size bytes open as fd,
// holds a write cut off, as SQLite 3.40 tells (hasHotJournal): it begins
// with a write, no writer at work keeps it (SQLite waits for its commit),
// and the database is not empty (SQLite removes a journal beside an empty
// one). The journal is looked at again after the lock, as its writer may
// have ended meanwhile.
bool JournalCutOff(const std::string& file, int fd, std::int64_t size)
{
    const auto beginsWithAWrite = [&] {
        return KindOf(JournalOf(file)) == Kind::Regular && JournalBeginsWithAWrite(JournalOf(file));
    };
    if (size <= 0 || !beginsWithAWrite()) return false;
    if (fd >= 0 && WriterAtWork(fd)) return false;
    return beginsWithAWrite();
}

// The state of file, a database of size bytes open as fd (-1 where it
// could not be opened), whose header asks for a log or not.
FileState StateBeside(const std::string& file, bool logHeader, int fd, std::int64_t size)
{
    // A document with a side file that is no file is never complete.
    if (SideFileThatIsNoFile(file)) return FileState::NotAFile;
    // SQLite rolls a journal back before it looks for a log.
    if (JournalCutOff(file, fd, size)) return FileState::CutOff;
    // A log no other connection uses is what a writer that ended left.
    if (KindOf(LogOf(file)) == Kind::Regular) return LogInUse(file) ? FileState::Complete : FileState::CutOff;
    // SQLite would make the log a header asks for beside the file.
    return logHeader ? FileState::CutOff : FileState::Complete;
}

}  // namespace

// Every SQLite connection that has a log open holds a read lock on byte 128
// of its index (after the log's eight locks at 120) until it closes it.
bool LogInUse(const std::string& file)
{
    const OpenFile index(LogIndexOf(file));
    if (index.RegularSize() < 0) return false;
    constexpr off_t InUseByte = 128;
    return LockedByAnother(index.Fd(), InUseByte);
}

FileState StateOf(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        // Any other failure is SQLite's to report as it opens the file.
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Complete;
    // The file as opened is asked again below.
    if (!S_ISREG(st.st_mode)) return FileState::NotAFile;

    const OpenFile opened(file);
    const int fd = opened.Fd();
    if (fd < 0) return StateBeside(file, false, -1, st.st_size);
    // The file may have been replaced since stat.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool logHeader = regular && SqliteFileFormats::ReadDatabaseHeader(fd).writeAheadLog;
    return regular ? StateBeside(file, logHeader, fd, st.st_size) : FileState::NotAFile;
}

std::optional<SideFileInTheWay> SideFileThatIsNoFile(const std::string& file)
{
    using Why = SideFileInTheWay::Why;
    for (const std::string& side : {JournalOf(file), LogOf(file), LogIndexOf(file)}) {
        struct stat st {};
        if (::lstat(side.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        return SideFileInTheWay{side,
                                S_ISLNK(st.st_mode)   ? Why::Link
                                : S_ISDIR(st.st_mode) ? Why::Folder
                                                      : Why::NotAFile,
                                0};
    }
    return std::nullopt;
}

std::optional<SideFileHolding> SideFileHoldingChanges(const std::string& file)
{
    struct stat st {};
    // SQLite removes a journal beside an empty database, and takes nothing
    // of it.
    const bool empty = ::stat(file.c_str(), &st) == 0 && st.st_size == 0;
    for (const bool journal : {true, false}) {
        std::string path = journal ? JournalOf(file) : LogOf(file);
        const OpenFile side(path);
        const std::int64_t size = side.RegularSize();
        if (size <= 0 || (journal && empty)) continue;
        // A log that holds more than SideFileLookBytes before its first
        // complete transaction holds changes as well.
        constexpr auto look = static_cast<std::int64_t>(DocumentBounds::SideFileLookBytes);
        const SqliteFileFormats::SideExtent extent = journal
                                                         ? SqliteFileFormats::ReadableJournal(side.Fd(), size, 0, look)
                                                         : SqliteFileFormats::ReadableLog(side.Fd(), size, look);
        if (extent.live || extent.refused || extent.bytes > extent.allowed)
            return SideFileHolding{path, extent.refused};
    }
    return std::nullopt;
}

std::optional<SideFileInTheWay> SideFileInTheWayOf(const std::string& file)
{
    using Why = SideFileInTheWay::Why;
    if (auto noFile = SideFileThatIsNoFile(file)) return noFile;
    const fs::path parent = fs::path(file).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    for (const std::string& side : {JournalOf(file), LogOf(file), LogIndexOf(file)}) {
        struct stat st {};
        // Where one is there, the folder must let it be removed, and the
        // side file is named.
        if (::lstat(side.c_str(), &st) != 0) continue;
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            return SideFileInTheWay{side, Why::FolderNotWritable, errno};
        switch (MayReplace(side)) {
        case Replacing::Allowed: break;
        case Replacing::FileOfAnotherUser: return SideFileInTheWay{side, Why::FileOfAnotherUser, 0};
        case Replacing::FileProtected: return SideFileInTheWay{side, Why::FileProtected, 0};
        case Replacing::FolderProtected: return SideFileInTheWay{side, Why::FolderProtected, 0};
        }
    }
    return std::nullopt;
}

}  // namespace DocumentFiles
