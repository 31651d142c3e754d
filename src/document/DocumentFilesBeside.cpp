#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "document/DocumentBounds.h"
#include "document/DocumentFiles.h"
#include "document/DocumentFilesDetail.h"
#include "document/SqliteFileFormats.h"

namespace fs = std::filesystem;

namespace DocumentFiles {

using Detail::Kind;
using Detail::KindOf;
using Detail::OpenFile;
using Detail::OpenForReading;

namespace {

// Whether another process holds a lock, of any kind, on byte of the file
// open as fd, as SQLite's locks are held.
bool LockedByAnother(int fd, off_t byte)
{
    struct flock lock = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = byte, .l_len = 1, .l_pid = 0};
    return ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Whether another program writes the database file open as fd: it holds
// SQLite's reserved lock on it (the byte after the first gigabyte, which
// every SQLite on the system locks), as it does from before it makes a
// journal until that journal is done with.
bool WriterAtWork(int fd)
{
    constexpr off_t ReservedByte = 0x40000001;
    return LockedByAnother(fd, ReservedByte);
}

// Whether the journal at path begins as one that holds a write: its first
// byte is not zero, or it cannot be looked at. A journal SQLite keeps
// (PERSIST) has its header zeroed, one it cuts (TRUNCATE) is empty. SQLite
// takes one it cannot open for one that holds a write; a read that fails,
// fails the copy that completes it as well, and names the disk.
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
// with a write, no other program holds the reserved lock (one at work on
// the file keeps its journal: SQLite waits for its commit, and reads what
// it leaves), and the database is not empty (SQLite removes a journal
// beside an empty one). The lock is asked once the journal is seen, and the
// journal looked at again after, as its writer may have ended meanwhile.
bool JournalCutOff(const std::string& file, int fd, std::int64_t size)
{
    struct stat side {};
    const auto beginsWithAWrite = [&] {
        return KindOf(JournalOf(file), side) == Kind::Regular && JournalBeginsWithAWrite(JournalOf(file));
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
    // A log another connection uses is read in place, under SQLite's own
    // locks; one no connection uses is what a writer that ended left.
    struct stat side {};
    if (KindOf(LogOf(file), side) == Kind::Regular) return LogInUse(file) ? FileState::Complete : FileState::CutOff;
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
        // Any other failure is SQLite's to report when it opens the file, and
        // keeps a save from replacing it as well.
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Complete;
    // The file as opened is asked again below.
    if (!S_ISREG(st.st_mode)) return FileState::NotAFile;

    const int fd = OpenForReading(file);
    if (fd < 0) return StateBeside(file, false, -1, st.st_size);
    // The file may have been replaced since stat.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool logHeader = regular && SqliteFileFormats::ReadDatabaseHeader(fd).writeAheadLog;
    const FileState state = regular ? StateBeside(file, logHeader, fd, st.st_size) : FileState::NotAFile;
    ::close(fd);
    return state;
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
        // Read no further than SideFileLookBytes: a log that holds more
        // before its first complete transaction holds changes as well.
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
