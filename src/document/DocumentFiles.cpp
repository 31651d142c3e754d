#include "document/DocumentFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "document/SqliteFileFormats.h"

namespace fs = std::filesystem;

namespace DocumentFiles {

namespace {

constexpr std::string_view SaveFilePrefix = ".kalvon-";
constexpr std::size_t SaveFileRandomLength = 12;
constexpr std::string_view SaveFileAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

// Opening never blocks: a named pipe or a device put in place of a file
// opens at once and is then found out by fstat. A symbolic link is not
// followed, as SQLite follows none beside a database.
int OpenForReading(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
}

// Whether another program writes the database file open as fd: it holds
// SQLite's reserved lock on it (the byte after the first gigabyte, which
// every SQLite on the system locks), as it does from before it makes a
// journal until that journal is done with.
bool WriterAtWork(int fd)
{
    constexpr off_t ReservedByte = 0x40000001;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = ReservedByte;
    lock.l_len = 1;
    return ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// A file opened for reading as OpenForReading opens it, closed with the
// object.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(OpenForReading(path)) {}
    ~OpenFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Fd() const { return fd_; }
    // The size of the file as opened; -1 when none was, or it is no
    // regular file.
    std::int64_t RegularSize() const
    {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        return st.st_size;
    }
    // The bytes it takes on disk.
    std::int64_t Allocated() const
    {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
        return static_cast<std::int64_t>(st.st_blocks) * 512;
    }

private:
    int fd_;
};

bool SyncDescriptor(int fd)
{
    int status;
    do {
        status = ::fsync(fd);
    } while (status != 0 && errno == EINTR);
    return status == 0;
}

void SyncFolderOf(const std::string& file)
{
    const fs::path folder = fs::path(file).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    SyncDescriptor(fd);
    ::close(fd);
}

// Writes size bytes at offset.
bool WriteAllAt(int fd, const char* data, std::size_t size, std::int64_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (written < 0) {
            // A write to a file on a network disk may be interrupted by a
            // signal.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        offset += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The bytes of a block that a copy leaves a hole where the original holds
// only zeros.
constexpr std::size_t ZeroBlockBytes = 4096;

// Writes size bytes at offset, but for the blocks that hold only zeros,
// which stay holes: a file system that tells no holes gives a sparse part
// as zeros.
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

// Copies the first length bytes of the file open as in to a new file at
// to: only the parts that hold data are read, and only those that are not
// all zeros written; a hole stays a hole, and so never holds more than the
// original has allocated. 0, or the system's error.
int CopyPart(int in, const std::string& to, std::int64_t length)
{
    // The copies' folder is new and this process's alone (mkdtemp).
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return errno;
    int error = 0;
    std::vector<char> buffer(65536);
    std::int64_t at = 0;
    while (error == 0 && at < length) {
        off_t data = SqliteFileFormats::Seek(in, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0) {
            // No data after at; or a file system that does not tell, whose
            // file is then read whole.
            if (errno == ENXIO) break;
            data = static_cast<off_t>(at);
        }
        if (data >= length) break;
        off_t hole = SqliteFileFormats::Seek(in, data, SEEK_HOLE);
        const std::int64_t end = std::min<std::int64_t>(hole > data ? hole : length, length);
        for (std::int64_t from = data; error == 0 && from < end;) {
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(end - from, buffer.size()));
            const ssize_t got = SqliteFileFormats::Read(in, buffer.data(), want, static_cast<off_t>(from));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) error = errno;
            // The file was cut short meanwhile: what is gone reads as zeros.
            if (got <= 0) {
                at = length;
                break;
            }
            if (!WriteDataAt(out, buffer.data(), static_cast<std::size_t>(got), from)) error = errno;
            from += got;
        }
        at = std::max<std::int64_t>(at, end);
    }
    if (error == 0 && ::ftruncate(out, static_cast<off_t>(length)) != 0) error = errno;
    if (::close(out) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

// Missing, a regular file, or something else (a symbolic link, whatever it
// leads to, among them).
enum class Kind { Missing, Regular, Other };

Kind KindOf(const std::string& path, struct stat& st)
{
    if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

// Whether the file or folder at path carries the append-only or the
// immutable mark (chattr +a, +i), on a file system that keeps them.
bool MarkedProtected(const std::string& path, bool folder)
{
#ifdef FS_IOC_GETFLAGS
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    // The kernel reads and writes an int, whatever the request's type says.
    int flags = 0;
    const bool read = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return read && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
#else
    (void)path;
    (void)folder;
    return false;
#endif
}

void NoteSignal(int /*signal*/) {}

// Whether name, in the folder open as folderFd (AT_FDCWD for a path),
// leads to the file found as opened, itself and not through a symbolic
// link.
bool NameLeadsTo(int folderFd, const char* name, const struct stat& opened)
{
    struct stat named {};
    return ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// Removes name where it still leads to the file found as opened, and never
// another file that took the name since.
void RemoveWhereItLeadsTo(int folderFd, const char* name, const struct stat& opened)
{
    if (NameLeadsTo(folderFd, name, opened)) ::unlinkat(folderFd, name, 0);
}

// Whether the file open as fd, found as opened, is one that a save of the
// program made and that no running save holds: the user's own, empty (a
// save ended before it set the permissions) or the user's alone and begun
// as an SQLite database, and its lock free.
bool LeftByAnEndedSave(int fd, const struct stat& opened)
{
    if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) return false;
    if (opened.st_size != 0) {
        if ((opened.st_mode & 07777) != (S_IRUSR | S_IWUSR)) return false;
        if (!SqliteFileFormats::StartsAsDatabase(fd)) return false;
    }
    return SaveFile::Lock(fd) == SaveFile::Locked::Taken;
}

FileIdentity IdentityFrom(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

std::string RandomSaveFileName()
{
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, SaveFileAlphabet.size() - 1);
    std::string name(SaveFilePrefix);
    for (std::size_t i = 0; i < SaveFileRandomLength; ++i) name += SaveFileAlphabet[pick(generator)];
    return name;
}

}  // namespace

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
    return IdentityFrom(st);
}

std::uint64_t HeldBytes(const std::string& path)
{
    const OpenFile file(path);
    return file.Fd() >= 0 ? SqliteFileFormats::HeldBytes(file.Fd()) : 0;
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

static FileState StateBeside(const std::string& file, bool cutOff, int fd);

FileState StateOf(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        // Any other failure is SQLite's to report when it opens the file, and
        // keeps a save from replacing it as well.
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Complete;
    // The file as opened is asked again below.
    if (!S_ISREG(st.st_mode)) return FileState::NotAFile;

    bool cutOff = false;
    const int fd = OpenForReading(file);
    if (fd < 0) return StateBeside(file, cutOff, -1);
    // The file may have been replaced since stat.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    cutOff = regular && SqliteFileFormats::ReadDatabaseHeader(fd).writeAheadLog;
    const FileState state = regular ? StateBeside(file, cutOff, fd) : FileState::NotAFile;
    ::close(fd);
    return state;
}

static FileState StateBeside(const std::string& file, bool cutOff, int fd)
{
    // A document with a side file that is no file is never complete.
    if (SideFileThatIsNoFile(file)) return FileState::NotAFile;
    struct stat side {};
    // A journal with content is one of a write cut off, as SQLite takes it,
    // unless another program at work on the file keeps it (SQLite then waits
    // for its commit, and reads what it leaves): it is asked once the journal
    // is seen, and the journal looked for again where none is.
    if (KindOf(JournalOf(file), side) == Kind::Regular && side.st_size > 0) {
        const bool writerAtWork = fd >= 0 && WriterAtWork(fd);
        if (!writerAtWork && KindOf(JournalOf(file), side) == Kind::Regular) cutOff = true;
    }
    if (KindOf(LogOf(file), side) == Kind::Regular) cutOff = true;
    return cutOff ? FileState::CutOff : FileState::Complete;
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

RecoveryCopy::RecoveryCopy(const std::string& file)
{
    why_ = Failure::Failed;
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "kalvon-recover-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    const std::string copy = (fs::path(folder_) / "document").string();

    // Each file is measured as opened, and copied from there.
    const OpenFile document(file);
    const std::int64_t size = document.RegularSize();
    if (size < 0) return;
    const SqliteFileFormats::DatabaseHeader header = SqliteFileFormats::ReadDatabaseHeader(document.Fd());
    // A journal gives back pages up to the size it names, a log up to the
    // size its last transaction names: SQLite reads the file's own pages
    // as far as either reaches.
    std::int64_t documentCopied = static_cast<std::int64_t>(SqliteFileFormats::CountedBytes(header, size));
    // What may be read of either grows with what the document holds.
    const auto documentBytes = static_cast<std::int64_t>(SqliteFileFormats::HeldBytes(document.Fd()));
    struct Side {
        std::unique_ptr<OpenFile> original;
        std::string copy;
        std::int64_t bytes = 0;
    };
    std::vector<Side> sides;
    std::int64_t sideBytes = 0;
    for (const bool journal : {true, false}) {
        const std::string original = journal ? JournalOf(file) : LogOf(file);
        struct stat st {};
        if (KindOf(original, st) == Kind::Missing) continue;
        auto opened = std::make_unique<OpenFile>(original);
        const std::int64_t sideSize = opened->RegularSize();
        if (sideSize < 0) return;
        const SqliteFileFormats::SideExtent extent =
            journal ? SqliteFileFormats::ReadableJournal(opened->Fd(), sideSize, header.pageSize, documentBytes)
                    : SqliteFileFormats::ReadableLog(opened->Fd(), sideSize, documentBytes);
        if (extent.refused) return;
        if (extent.bytes > extent.allowed) {
            why_ = Failure::SideFileTooLarge;
            return;
        }
        // SQLite reads the document in the pages of the journal or log it
        // takes in: the larger of the two page sizes copies at most more of
        // the file. Past the file's end there is nothing to copy, and
        // SQLite makes the copy as long itself as it completes it.
        if (extent.live)
            documentCopied = std::max(documentCopied,
                                      std::min(size, extent.pages * std::max(extent.pageSize, header.pageSize)));
        sideBytes += extent.bytes;
        sides.push_back({std::move(opened), journal ? JournalOf(copy) : LogOf(copy), extent.bytes});
    }

    // The copies take what the originals hold of the parts copied (a hole
    // takes nothing), and SQLite then writes into the copy of the document
    // at most what the journal or log holds.
    std::int64_t needed = std::min(documentCopied, document.Allocated()) + sideBytes;
    for (const Side& side : sides) needed += std::min(side.bytes, side.original->Allocated());
    if (const std::int64_t room = Room(folder_); room >= 0 && room < needed) {
        why_ = Failure::NoRoom;
        return;
    }
    // The first failure stops the copying, and a full disk is named as such.
    int copyError = CopyPart(document.Fd(), copy, documentCopied);
    for (const Side& side : sides)
        if (copyError == 0) copyError = CopyPart(side.original->Fd(), side.copy, side.bytes);
    if (copyError != 0) {
        if (copyError == ENOSPC || copyError == EDQUOT) why_ = Failure::NoRoom;
        if (copyError == EIO) why_ = Failure::DiskFailed;
        return;
    }
    why_ = Failure::None;
    path_ = copy;
}

std::int64_t RecoveryCopy::Room(const std::string& folder)
{
    if (const Measuring::Handler& standIn = Measuring::Current()) return standIn(folder);
    struct statvfs room {};
    if (::statvfs(folder.c_str(), &room) != 0) return -1;
    return static_cast<std::int64_t>(room.f_bavail) * static_cast<std::int64_t>(room.f_frsize);
}

std::optional<SideFileHolding> SideFileHoldingChanges(const std::string& file)
{
    for (const bool journal : {true, false}) {
        std::string path = journal ? JournalOf(file) : LogOf(file);
        const OpenFile side(path);
        const std::int64_t size = side.RegularSize();
        if (size <= 0) continue;
        // Read no further than a small document would be: a log that holds
        // more before its first complete transaction holds changes as well.
        const SqliteFileFormats::SideExtent extent = journal ? SqliteFileFormats::ReadableJournal(side.Fd(), size, 0, 0)
                                                             : SqliteFileFormats::ReadableLog(side.Fd(), size, 0);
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

RecoveryCopy::~RecoveryCopy()
{
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

int WhyNotWritable(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    // A folder is named before the new file is built.
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // Anything else that is no file (a named pipe, a device) the rename
    // replaces whatever its permissions say.
    if (!S_ISREG(st.st_mode)) return 0;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    return 0;
}

Replacing MayReplace(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    struct stat folderStat {};
    // A folder that is not there is the save's to report.
    if (::stat(folder.c_str(), &folderStat) != 0) return Replacing::Allowed;
    struct stat fileStat {};
    if (::stat(path.c_str(), &fileStat) == 0 && S_ISREG(fileStat.st_mode)) {
        const uid_t me = ::geteuid();
        // In a shared folder only the file's owner, the folder's owner and
        // the superuser may replace a file.
        if ((folderStat.st_mode & S_ISVTX) != 0 && me != 0 && fileStat.st_uid != me && folderStat.st_uid != me)
            return Replacing::FileOfAnotherUser;
        if (MarkedProtected(path, false)) return Replacing::FileProtected;
    }
    // The new file is built in the folder and renamed there, which neither
    // mark allows.
    if (MarkedProtected(folder, true)) return Replacing::FolderProtected;
    return Replacing::Allowed;
}

SaveFile::SaveFile(const std::string& target) : target_(target)
{
    const fs::path folder = fs::path(target).parent_path();
    struct stat targetStat {};
    // Only a document lends the new one its permissions: a named pipe or a
    // device in its place is nowhere a document was kept.
    const bool targetExists = ::stat(target.c_str(), &targetStat) == 0 && S_ISREG(targetStat.st_mode);
    bool refused = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = (folder / RandomSaveFileName()).string();
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error_ = errno;
            return;
        }
        struct stat opened {};
        const bool found = ::fstat(fd, &opened) == 0;
        // Held until the file is in place or removed: a later save removes
        // the save files that no save holds. One refused (another save's
        // clean-up holds it, or locks never take here) is removed, so that
        // no try leaves a file behind. Where the disk keeps no locks, no
        // clean-up can take this file's lock either: it is written unlocked.
        if (Lock(fd) == Locked::Held) {
            refused = true;
            if (found) RemoveWhereItLeadsTo(AT_FDCWD, candidate.c_str(), opened);
            ::close(fd);
            continue;
        }
        // Until it was locked the file was empty and free, as one that an
        // ended save left: another save's clean-up may have removed it, and
        // the name may lead to another file since.
        if (!found || !NameLeadsTo(AT_FDCWD, candidate.c_str(), opened)) {
            ::close(fd);
            continue;
        }
        // The new document replaces the old one and keeps who may read it;
        // a new one has what a new file gets. Until it is in place only the
        // save may read and write it, whatever the umask.
        mode_ = targetExists ? targetStat.st_mode & 07777 : opened.st_mode & 07777;
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        fd_ = fd;
        path_ = candidate;
        return;
    }
    error_ = refused ? ENOLCK : EEXIST;
}

SaveFile::~SaveFile()
{
    // A file put in place is under its name no longer, and no other file
    // under it is removed.
    struct stat opened {};
    if (!replaced_ && fd_ >= 0 && ::fstat(fd_, &opened) == 0) RemoveWhereItLeadsTo(AT_FDCWD, path_.c_str(), opened);
    if (fd_ >= 0) ::close(fd_);
}

bool SaveFile::Replace()
{
    if (path_.empty()) {
        error_ = ENOENT;
        return false;
    }
    // Some disks (a FAT stick) keep no permissions and refuse to set them;
    // they show every file alike, so the file reads back as asked all the
    // same. Anywhere else a refusal leaves the file with permissions other
    // than the old one's, which the save then reports.
    ::fchmod(fd_, static_cast<mode_t>(mode_));
    struct stat st {};
    permissionsKept_ = ::fstat(fd_, &st) == 0 && (st.st_mode & 07777) == mode_;
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    replaced_ = true;
    // The rename itself lasts only once the folder is on disk; a failure here
    // leaves a complete document in place, so it is not reported.
    SyncFolderOf(target_);
    return true;
}

std::optional<FileIdentity> SaveFile::Identity() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return IdentityFrom(st);
}

bool SaveFile::Removed() const
{
    // Asked of a file not put in place (after a failed open or a failed
    // Replace). A file still under its name was not removed.
    struct stat opened {};
    if (replaced_ || fd_ < 0 || ::fstat(fd_, &opened) != 0 || NameLeadsTo(AT_FDCWD, path_.c_str(), opened))
        return false;
    const fs::path folder = fs::path(target_).parent_path();
    struct stat st {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SaveFile::IsSaveFileName(const std::string& name)
{
    if (name.size() != SaveFilePrefix.size() + SaveFileRandomLength) return false;
    if (name.compare(0, SaveFilePrefix.size(), SaveFilePrefix) != 0) return false;
    for (std::size_t i = SaveFilePrefix.size(); i < name.size(); ++i)
        if (SaveFileAlphabet.find(name[i]) == std::string_view::npos) return false;
    return true;
}

int RemoveJournals(const std::string& file)
{
    bool removed = false;
    int left = 0;
    for (const std::string& side : {JournalOf(file), LogOf(file), LogIndexOf(file)}) {
        if (::unlink(side.c_str()) == 0) removed = true;
        // A name too long for the folder cannot be there. The first failure
        // is named.
        else if (errno != ENOENT && errno != ENAMETOOLONG && left == 0) left = errno;
    }
    if (removed) SyncFolderOf(file);
    return left;
}

void RemoveLogIndexMade(const std::string& file)
{
    if (::unlink(LogIndexOf(file).c_str()) == 0) SyncFolderOf(file);
}

SaveFile::Locked SaveFile::Lock(int fd)
{
    if (const Locking::Handler& standIn = Locking::Current()) return standIn(fd);
    int status;
    do {
        status = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status == 0) return Locked::Taken;
    // On a file just made, the lock is held only by another save's clean-up
    // in the moment it looks at it, and refused only by a disk that keeps no
    // locks (some network disks).
    return errno == EWOULDBLOCK ? Locked::Held : Locked::NotSupported;
}

void RemoveLeftoverSaveFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!SaveFile::IsSaveFileName(name)) continue;
        // Only a regular file is opened, and for writing, which the lock
        // needs: never a named pipe or a device, nor a file a link leads to.
        // Opening changes nothing in it.
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // What the file is, as opened: the name may lead elsewhere since.
        // Removed while the lock is held.
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && LeftByAnEndedSave(fd, opened))
            RemoveWhereItLeadsTo(dirFd, name.c_str(), opened);
        ::close(fd);
    }
    ::closedir(dir);
}

void Remove(const std::string& path)
{
    if (!path.empty()) ::unlink(path.c_str());
}

void KeepRunningAtFileSizeLimit()
{
    // Caught rather than ignored, so that the programs this one starts
    // (the browser for the help) get the default back.
    struct sigaction action {};
    action.sa_handler = &NoteSignal;
    sigemptyset(&action.sa_mask);
    // The write that passes the limit fails with EFBIG whatever the flags;
    // SA_RESTART asks again a call that the signal, sent by another
    // program, interrupts.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace DocumentFiles
