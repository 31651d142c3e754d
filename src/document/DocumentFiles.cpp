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

namespace fs = std::filesystem;

namespace DocumentFiles {

namespace {

constexpr std::string_view SaveFilePrefix = ".kalvon-";
constexpr std::size_t SaveFileRandomLength = 12;
constexpr std::string_view SaveFileAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

// Opening never blocks: a named pipe or a device put in place of a file
// opens at once and is then found out by fstat.
int OpenForReading(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        offset += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies the first length bytes of the file open as in to a new file at
// to: only the parts that hold data are read and written, and a hole stays
// a hole. 0, or the system's error.
int CopyPart(int in, const std::string& to, std::int64_t length)
{
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return errno;
    int error = 0;
    std::vector<char> buffer(65536);
    std::int64_t at = 0;
    while (error == 0 && at < length) {
        off_t data = ::lseek(in, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0) {
            // No data after at; or a file system that does not tell, whose
            // file is then read whole.
            if (errno == ENXIO) break;
            data = static_cast<off_t>(at);
        }
        if (data >= length) break;
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        const std::int64_t end = std::min<std::int64_t>(hole > data ? hole : length, length);
        for (std::int64_t from = data; error == 0 && from < end;) {
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(end - from, buffer.size()));
            const ssize_t got = ::pread(in, buffer.data(), want, static_cast<off_t>(from));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) error = errno;
            // The file was cut short meanwhile: what is gone reads as zeros.
            if (got <= 0) {
                at = length;
                break;
            }
            if (!WriteAllAt(out, buffer.data(), static_cast<std::size_t>(got), from)) error = errno;
            from += got;
        }
        at = std::max<std::int64_t>(at, end);
    }
    if (error == 0 && ::ftruncate(out, static_cast<off_t>(length)) != 0) error = errno;
    if (::close(out) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

// Missing, a regular file, or something else.
enum class Kind { Missing, Regular, Other };

Kind KindOf(const std::string& path, struct stat& st)
{
    if (::stat(path.c_str(), &st) != 0) return Kind::Missing;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

// Reads size bytes at offset: false when the file holds fewer there.
bool ReadAt(int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    auto* into = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        offset += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Reads the first size bytes of the file open as fd into header: false
// unless the file holds them and they begin as every SQLite database file
// does (its text, with the closing zero byte).
bool ReadDatabaseStart(int fd, unsigned char* header, std::size_t size)
{
    static constexpr char magic[] = "SQLite format 3";
    return size >= sizeof magic && ReadAt(fd, header, size, 0) && std::memcmp(header, magic, sizeof magic) == 0;
}

bool InWriteAheadLogMode(int fd)
{
    // Bytes 18 and 19 of the header are 2 in a file that keeps its latest
    // content in a write-ahead log.
    std::array<unsigned char, 20> header{};
    return ReadDatabaseStart(fd, header.data(), header.size()) && (header[18] == 2 || header[19] == 2);
}

// How much of a journal or log beside a document SQLite may be given to
// read: four times the document, and a thousand of its records. A journal
// holds each page of the document at most once, with 8 bytes and a header
// for each time it was flushed; a log holds the pages its transactions
// changed since SQLite last took it into the document, which SQLite does by
// default once it holds a thousand pages. Four times the document leaves
// room for transactions that changed all of it a few times over.
std::int64_t AllowedSidePart(std::int64_t documentBytes, std::int64_t recordBytes)
{
    return 4 * documentBytes + 1000 * recordBytes;
}

// Big-endian 32-bit number at p, as SQLite writes the numbers of its files.
std::uint32_t BigEndian32(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t LittleEndian32(const unsigned char* p)
{
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

bool IsPowerOfTwoWithin(std::uint32_t value, std::uint32_t least, std::uint32_t most)
{
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

// What a database file's header says of it: its page size (0 when the file
// is none SQLite reads), and its number of pages where the header's count
// holds (SQLite takes it only when the change counter matches the version
// it was written for), else 0.
struct DatabaseHeader {
    std::int64_t pageSize = 0;
    std::int64_t pages = 0;
};

DatabaseHeader ReadDatabaseHeader(int fd)
{
    std::array<unsigned char, 100> header{};
    DatabaseHeader read;
    if (!ReadDatabaseStart(fd, header.data(), header.size())) return read;
    const std::uint32_t size = (std::uint32_t{header[16]} << 8) | header[17];
    read.pageSize = size == 1 ? 65536 : IsPowerOfTwoWithin(size, 512, 32768) ? size : 0;
    if (read.pageSize != 0 && std::memcmp(&header[24], &header[92], 4) == 0) read.pages = BigEndian32(&header[28]);
    return read;
}

// How far SQLite reads a journal or log beside a database file, and the
// largest number of pages it gives the database.
struct SideExtent {
    std::int64_t bytes = 0;
    std::int64_t pageSize = 0;
    std::int64_t pages = 0;
    // Whether SQLite takes anything of it into the database: a journal
    // whose first header it reads (which alone sets the database's size), a
    // log with a complete transaction.
    bool live = false;
    // How far it may reach (AllowedSidePart), once SQLite reads more than
    // its first header.
    std::int64_t allowed = std::numeric_limits<std::int64_t>::max();
};

// The part of a rollback journal that SQLite reads as it rolls back the
// transaction it holds: its headers, each at a sector's start, and the
// records each header counts (a page number, the page and a checksum); a
// header that counts none (0xFFFFFFFF) is followed by records up to the
// first that SQLite takes for the end: page number 0 or the one page that
// a super-journal record starts with, or a checksum that does not hold.
// SQLite stops at the first header that is not one, and reads nothing of a
// record cut off by the end of the file. pageSize is the database's, which
// a header written by a very old SQLite leaves to it. The super-journal
// record SQLite would read at the end is hidden from it (see
// DocumentFileSystem). Reading stops where the part grows beyond what a
// document of documentBytes may have read.
SideExtent ReadableJournal(int fd, std::int64_t size, std::int64_t databasePageSize, std::int64_t documentBytes)
{
    static constexpr unsigned char magic[] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};
    constexpr std::int64_t HeaderBytes = 28;
    // SQLite reads the first header only where a sector of the smallest
    // size it assumes fits in the file.
    constexpr std::int64_t LeastSector = 512;
    SideExtent extent;
    std::array<unsigned char, HeaderBytes> header{};
    extent.bytes = std::min(size, HeaderBytes);
    if (size < LeastSector || !ReadAt(fd, header.data(), header.size(), 0) ||
        std::memcmp(header.data(), magic, sizeof magic) != 0)
        return extent;
    const std::uint32_t sector = BigEndian32(&header[20]);
    std::uint32_t pageSize = BigEndian32(&header[24]);
    if (pageSize == 0) pageSize = static_cast<std::uint32_t>(databasePageSize > 0 ? databasePageSize : 65536);
    if (!IsPowerOfTwoWithin(pageSize, 512, 65536) || !IsPowerOfTwoWithin(sector, 32, 65536)) return extent;
    // The first header sets the database's size before the transaction:
    // SQLite cuts the file to it and puts back only pages within it.
    extent.live = true;
    extent.pageSize = pageSize;
    const std::uint32_t pages = BigEndian32(&header[16]);
    extent.pages = pages;
    const std::int64_t limit = AllowedSidePart(documentBytes, std::int64_t{pageSize} + 8);
    extent.allowed = limit;
    const std::int64_t record = 4 + std::int64_t{pageSize} + 4;
    // The page a super-journal record starts with: the one holding the
    // byte SQLite locks at 1 GiB.
    const std::uint32_t superJournalPage = 0x40000000u / pageSize + 1;
    std::vector<unsigned char> page(pageSize);
    std::int64_t at = 0;
    while (extent.bytes <= limit) {
        if (at > 0) {
            if (at + sector > size) break;
            if (!ReadAt(fd, header.data(), header.size(), at) || std::memcmp(header.data(), magic, sizeof magic) != 0) {
                extent.bytes = std::max(extent.bytes, std::min(size, at + HeaderBytes));
                break;
            }
        }
        const std::uint32_t count = BigEndian32(&header[8]);
        const std::uint32_t checksumStart = BigEndian32(&header[12]);
        at += sector;
        extent.bytes = std::min(size, at);
        bool ended = false;
        for (std::uint32_t i = 0; (count == 0xFFFFFFFFu || i < count) && extent.bytes <= limit; ++i) {
            std::array<unsigned char, 4> number{};
            if (at + record > size || !ReadAt(fd, number.data(), number.size(), at)) {
                // SQLite stops at a record cut off by the end of the file.
                extent.bytes = size;
                return extent;
            }
            const std::uint32_t pageNumber = BigEndian32(number.data());
            at += record;
            extent.bytes = at;
            if (pageNumber == 0 || pageNumber == superJournalPage) {
                ended = true;
                break;
            }
            if (pageNumber > pages) continue;
            std::array<unsigned char, 4> stored{};
            if (!ReadAt(fd, page.data(), page.size(), at - record + 4) ||
                !ReadAt(fd, stored.data(), stored.size(), at - 4))
                return extent;
            std::uint32_t checksum = checksumStart;
            for (std::int64_t j = std::int64_t{pageSize} - 200; j > 0; j -= 200)
                checksum += page[static_cast<std::size_t>(j)];
            if (checksum != BigEndian32(stored.data())) {
                ended = true;
                break;
            }
        }
        // After a record taken for the end, or after records counted from
        // the file's size, SQLite reads no further header.
        if (ended || count == 0xFFFFFFFFu) break;
        at = (at + sector - 1) / sector * sector;
    }
    return extent;
}

// The checksum of a log: over pairs of 32-bit numbers, in the byte order
// its magic number names, continuing from sum.
void LogChecksum(bool bigEndian, const unsigned char* data, std::size_t size, std::array<std::uint32_t, 2>& sum)
{
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint32_t first = bigEndian ? BigEndian32(data + i) : LittleEndian32(data + i);
        const std::uint32_t second = bigEndian ? BigEndian32(data + i + 4) : LittleEndian32(data + i + 4);
        sum[0] += first + sum[1];
        sum[1] += second + sum[0];
    }
}

// The part of a write-ahead log that SQLite takes in: its header and its
// frames up to the last that ends a transaction, among those SQLite reads
// as valid (the header's salts, a page number, and a checksum running over
// every frame before it). SQLite stops reading at the first that is not.
// Reading stops where the part grows beyond what a document of
// documentBytes may have read.
SideExtent ReadableLog(int fd, std::int64_t size, std::int64_t documentBytes)
{
    constexpr std::int64_t HeaderBytes = 32;
    constexpr std::int64_t FrameHeaderBytes = 24;
    constexpr std::uint32_t Version = 3007000;
    SideExtent extent;
    std::array<unsigned char, HeaderBytes> header{};
    extent.bytes = std::min(size, HeaderBytes);
    if (!ReadAt(fd, header.data(), header.size(), 0)) return extent;
    const std::uint32_t magic = BigEndian32(&header[0]);
    const std::uint32_t pageSize = BigEndian32(&header[8]);
    if ((magic & 0xFFFFFFFEu) != 0x377F0682u || !IsPowerOfTwoWithin(pageSize, 512, 65536)) return extent;
    const bool bigEndian = (magic & 1) != 0;
    std::array<std::uint32_t, 2> sum{};
    LogChecksum(bigEndian, header.data(), 24, sum);
    if (sum[0] != BigEndian32(&header[24]) || sum[1] != BigEndian32(&header[28]) || BigEndian32(&header[4]) != Version)
        return extent;
    extent.pageSize = pageSize;
    const std::int64_t frame = FrameHeaderBytes + pageSize;
    const std::int64_t limit = AllowedSidePart(documentBytes, frame);
    extent.allowed = limit;
    std::vector<unsigned char> read(static_cast<std::size_t>(frame));
    for (std::int64_t at = HeaderBytes; at + frame <= size && at <= limit; at += frame) {
        if (!ReadAt(fd, read.data(), read.size(), at)) break;
        if (std::memcmp(&read[8], &header[16], 8) != 0 || BigEndian32(&read[0]) == 0) break;
        LogChecksum(bigEndian, read.data(), 8, sum);
        LogChecksum(bigEndian, read.data() + FrameHeaderBytes, pageSize, sum);
        if (sum[0] != BigEndian32(&read[16]) || sum[1] != BigEndian32(&read[20])) break;
        if (const std::uint32_t pages = BigEndian32(&read[4]); pages != 0) {
            extent.bytes = at + frame;
            extent.pages = std::max<std::int64_t>(extent.pages, pages);
            extent.live = true;
        } else if (at + frame > limit) {
            // Whether a transaction ends further on is not looked for: the
            // frames up to here are beyond what is copied already.
            extent.bytes = at + frame;
        }
    }
    return extent;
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
        std::array<unsigned char, 16> header{};
        if (!ReadDatabaseStart(fd, header.data(), header.size())) return false;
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
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return FileName(JournalOf(file)).size() <= static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
}

FileState StateOf(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        // Any other failure is SQLite's to report when it opens the file.
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Complete;
    if (!S_ISREG(st.st_mode)) return FileState::NotAFile;

    bool cutOff = false;
    const int fd = OpenForReading(file);
    if (fd >= 0) {
        // The file may have been replaced since stat.
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        cutOff = regular && InWriteAheadLogMode(fd);
        ::close(fd);
        if (!regular) return FileState::NotAFile;
    }
    struct stat side {};
    switch (KindOf(JournalOf(file), side)) {
    case Kind::Missing: break;
    case Kind::Other: return FileState::NotAFile;
    case Kind::Regular: cutOff = cutOff || side.st_size > 0; break;
    }
    switch (KindOf(LogOf(file), side)) {
    case Kind::Missing: break;
    case Kind::Other: return FileState::NotAFile;
    case Kind::Regular: cutOff = true; break;
    }
    return cutOff ? FileState::CutOff : FileState::Complete;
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
    const DatabaseHeader header = ReadDatabaseHeader(document.Fd());
    const std::int64_t documentBytes = header.pages > 0 ? std::min(size, header.pages * header.pageSize) : size;
    // A journal gives back pages up to the size it names, a log up to the
    // size its last transaction names: SQLite reads the file's own pages
    // as far as either reaches.
    std::int64_t documentCopied = documentBytes;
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
        const SideExtent extent = journal ? ReadableJournal(opened->Fd(), sideSize, header.pageSize, documentBytes)
                                          : ReadableLog(opened->Fd(), sideSize, documentBytes);
        if (extent.bytes > extent.allowed) {
            why_ = Failure::SideFileTooLarge;
            return;
        }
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
    int copyError = CopyPart(document.Fd(), copy, documentCopied);
    for (const Side& side : sides)
        if (copyError == 0) copyError = CopyPart(side.original->Fd(), side.copy, side.bytes);
    if (copyError != 0) {
        if (copyError == ENOSPC || copyError == EDQUOT) why_ = Failure::NoRoom;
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

std::string SideFileHoldingChanges(const std::string& file)
{
    for (const bool journal : {true, false}) {
        std::string path = journal ? JournalOf(file) : LogOf(file);
        const OpenFile side(path);
        const std::int64_t size = side.RegularSize();
        if (size <= 0) continue;
        // Read no further than a small document would be: a log that holds
        // more before its first complete transaction holds changes as well.
        const SideExtent extent = journal ? ReadableJournal(side.Fd(), size, 0, 0) : ReadableLog(side.Fd(), size, 0);
        if (extent.live || extent.bytes > extent.allowed) return path;
    }
    return {};
}

std::optional<SideFileInTheWay> SideFileInTheWayOf(const std::string& file)
{
    using Why = SideFileInTheWay::Why;
    const fs::path parent = fs::path(file).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    for (const std::string& side : {JournalOf(file), LogOf(file), LogIndexOf(file)}) {
        struct stat st {};
        if (::lstat(side.c_str(), &st) != 0) continue;
        // What SQLite opens under the name, a symbolic link followed; the
        // link itself is what goes.
        struct stat followed {};
        if (::stat(side.c_str(), &followed) == 0 && !S_ISREG(followed.st_mode))
            return SideFileInTheWay{side, S_ISDIR(followed.st_mode) ? Why::Folder : Why::NotAFile, 0};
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
    if (S_ISDIR(st.st_mode)) return EISDIR;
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
        // A name too long for the folder cannot be there.
        else if (errno != ENOENT && errno != ENAMETOOLONG && left == 0) left = errno;
    }
    if (removed) SyncFolderOf(file);
    return left;
}

SaveFile::Locked SaveFile::Lock(int fd)
{
    if (const Locking::Handler& standIn = Locking::Current()) return standIn(fd);
    int status;
    do {
        status = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status == 0) return Locked::Taken;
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
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace DocumentFiles
