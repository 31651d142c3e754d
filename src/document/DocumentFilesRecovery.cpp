// The private copy of a cut-off document, with its journal or log, in which
// SQLite completes the last complete content without touching the
// original: how much of each file it takes, and the copying itself, which
// leaves blocks of zeros holes.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "document/DocumentBounds.h"
#include "document/DocumentFileSystem.h"
#include "document/DocumentFiles.h"
#include "document/DocumentFilesDetail.h"
#include "document/SqliteFileFormats.h"

namespace fs = std::filesystem;

namespace DocumentFiles {

using Detail::Kind;
using Detail::KindOf;
using Detail::OpenFile;

namespace {

// Writes size bytes at offset.
bool WriteAllAt(int fd, const char* data, std::size_t size, std::int64_t offset)
{
    while (size > 0) {
        const ssize_t written = RecoveryCopy::Write(fd, data, size, static_cast<off_t>(offset));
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

// Makes a new file at to, length bytes long, that holds nothing: a hole.
// 0, or the system's error.
int MakeHole(const std::string& to, std::int64_t length)
{
    // The copies' folder is new and this process's alone (mkdtemp).
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return errno;
    int error = ::ftruncate(out, static_cast<off_t>(length)) != 0 ? errno : 0;
    if (::close(out) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

// Copies the first length bytes of the file open as in to a new file at
// to: blocks that hold only zeros are not written, and stay holes. 0, or
// the system's error.
int CopyPart(int in, const std::string& to, std::int64_t length)
{
    if (const int made = MakeHole(to, length); made != 0) return made;
    const int out = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) return errno;
    int error = 0;
    std::vector<char> buffer(65536);
    for (std::int64_t from = 0; error == 0 && from < length;) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(length - from, buffer.size()));
        const ssize_t got = SqliteFileFormats::Read(in, buffer.data(), want, static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        // The file was cut short meanwhile: what is gone reads as zeros.
        if (got <= 0) break;
        if (!WriteDataAt(out, buffer.data(), static_cast<std::size_t>(got), from)) error = errno;
        from += got;
    }
    if (::close(out) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

}  // namespace

RecoveryCopy::RecoveryCopy(const std::string& file)
{
    why_ = Failure::Failed;
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "kalvon-recover-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    const std::string copy = (fs::path(folder_) / "document").string();

    // Each file is measured as opened, and copied from there; the document
    // stays open, for SQLite to read the copy through to it.
    original_ = std::make_unique<OpenFile>(file);
    const OpenFile& document = *original_;
    const std::int64_t size = document.RegularSize();
    if (size < 0) return;
    const SqliteFileFormats::DatabaseHeader header = SqliteFileFormats::ReadDatabaseHeader(document.Fd());
    constexpr auto most = static_cast<std::int64_t>(DocumentBounds::LargestSideFileBytes);
    struct Side {
        std::unique_ptr<OpenFile> original;
        std::string copy;
        std::int64_t bytes = 0;
    };
    std::vector<Side> sides;
    std::int64_t sideBytes = 0;
    // How far SQLite keeps the document once it took in what lies beside
    // it: a journal it rolls back cuts it to the size its first header
    // names, a log gives it the size its transactions name.
    std::optional<std::int64_t> journalKeeps;
    std::optional<std::int64_t> logKeeps;
    for (const bool journal : {true, false}) {
        const std::string original = journal ? JournalOf(file) : LogOf(file);
        struct stat st {};
        if (KindOf(original, st) == Kind::Missing) continue;
        auto opened = std::make_unique<OpenFile>(original);
        const std::int64_t sideSize = opened->RegularSize();
        if (sideSize < 0) return;
        const SqliteFileFormats::SideExtent extent = journal
                                                         ? SqliteFileFormats::ReadableJournal(opened->Fd(), sideSize,
                                                                                              header.pageSize, most)
                                                         : SqliteFileFormats::ReadableLog(opened->Fd(), sideSize, most);
        if (extent.refused) return;
        if (extent.bytes > extent.allowed) {
            why_ = Failure::SideFileTooLarge;
            return;
        }
        // A journal cuts the file in its own pages. SQLite reads the file's
        // pages a log names in the pages of the log or of the document,
        // whichever it takes: the larger of the two copies at most more.
        if (extent.live && journal) journalKeeps = extent.pages * extent.pageSize;
        if (extent.live && !journal) logKeeps = extent.pages * std::max(extent.pageSize, header.pageSize);
        sideBytes += extent.bytes;
        sides.push_back({std::move(opened), journal ? JournalOf(copy) : LogOf(copy), extent.bytes});
    }
    // SQLite rolls a journal back before it takes a log in: the log reads
    // no page of the file beyond what the rollback left. With neither, it
    // keeps the pages it counts. Past the file's last page there is nothing
    // to copy (SQLite reads a page cut short as one that ends in zeros, and
    // makes the copy as long itself as it completes it).
    std::int64_t kept = logKeeps.value_or(static_cast<std::int64_t>(SqliteFileFormats::CountedBytes(header, size)));
    if (journalKeeps) kept = logKeeps ? std::min(kept, *journalKeeps) : *journalKeeps;
    const std::int64_t page = header.pageSize > 0 ? header.pageSize : 1;
    const std::int64_t documentCopied = std::min(kept, (size + page - 1) / page * page);

    // The copies of the journal or log take at most the parts copied, and
    // SQLite then writes into the copy of the document at most what they
    // hold.
    if (const std::int64_t room = Room(folder_); room >= 0 && room < 2 * sideBytes) {
        why_ = Failure::NoRoom;
        return;
    }
    // The copy of the document holds nothing of its own until SQLite
    // writes it: a hole as long as SQLite keeps the document.
    int copyError = MakeHole(copy, documentCopied);
    if (copyError == 0) {
        through_ = std::make_unique<DocumentFileSystem::ReadThrough>(copy, document.Fd(), documentCopied);
        if (!through_->Ready()) return;
    }
    // The first failure stops the copying, and a full disk is named as such.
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

RecoveryCopy::~RecoveryCopy()
{
    through_.reset();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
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

}  // namespace DocumentFiles
