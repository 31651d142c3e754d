#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/Replaceable.h"

// What SQLite reads of the files of a database as it opens it: the header
// of the database file, and how far it reads a rollback journal or a
// write-ahead log beside it. The program reads these files itself only to
// know how much of them SQLite would read, and follows SQLite 3.40's own
// reading (pager.c, wal.c) rule for rule.
namespace SqliteFileFormats {

// The number that begins every journal header, and ends a super-journal
// record.
inline constexpr unsigned char JournalMagic[] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};

// Reads up to size bytes at offset of the file open as fd, as pread does:
// the bytes read, 0 at the file's end, or -1 with errno. A test puts a
// disk's answers in place: a read the system interrupts, or one that finds
// the file cut short since it was measured.
struct ReadingStep;
using Reading = Replaceable<ReadingStep, ssize_t(int fd, void* buffer, std::size_t size, off_t offset)>;
ssize_t Read(int fd, void* buffer, std::size_t size, off_t offset);

// Reads size bytes at offset of the file open as fd: false when the file
// holds fewer there.
bool ReadAt(int fd, void* buffer, std::size_t size, std::int64_t offset);

// The bytes of a database file's header.
inline constexpr std::size_t HeaderBytes = 100;

// What a database file's header says of it.
struct DatabaseHeader {
    // Its page size; 0 when the file is none SQLite reads.
    std::int64_t pageSize = 0;
    // Its number of pages where SQLite takes the header's count: one that
    // is not 0, written by the version of SQLite the header names (its
    // change counter matches). Else 0, and SQLite counts the file's size.
    std::int64_t pages = 0;
    // Whether the file keeps its latest content in a write-ahead log.
    bool writeAheadLog = false;
    // The file change counter, which SQLite raises with every transaction
    // it commits to the file (outside a write-ahead log).
    std::uint32_t changeCounter = 0;
};
// The header in the first HeaderBytes bytes of a file.
DatabaseHeader HeaderOf(const unsigned char* bytes);
// The header of the file open as fd; an empty one for a file too short or
// that does not begin as a database.
DatabaseHeader ReadDatabaseHeader(int fd);
// Whether the file open as fd begins as every SQLite database file does.
bool StartsAsDatabase(int fd);

// Whether page, the first page of a database file (of bytes bytes, its
// page size), holds its whole schema: the schema's tree is that one leaf,
// and every entry lies whole on it, none going on over pages of its own.
// Such a schema holds no more than the page, in entries and in statements.
bool SchemaOnFirstPage(const unsigned char* page, std::size_t bytes);

// The bytes of a database file of fileBytes bytes, with that header, that
// SQLite counts as its pages: the header's count where it takes it, else
// the file's size in whole pages; never more than the file holds (SQLite
// takes a file whose header counts more for damaged). 0 for a file that is
// no database. A tail beyond the pages SQLite counts is never read.
std::uint64_t CountedBytes(const DatabaseHeader& header, std::int64_t fileBytes);

// Where the next data (SEEK_DATA) or hole (SEEK_HOLE) of the file open as
// fd lies from offset on, as the file system tells (lseek): -1, with errno
// ENXIO, where there is none. A file system that tells no holes answers
// that all of the file is data. A test puts such a file system's answers in
// place.
struct SeekingStep;
using Seeking = Replaceable<SeekingStep, off_t(int fd, off_t offset, int whence)>;
off_t Seek(int fd, off_t offset, int whence);

// The bytes of data the file open as fd holds among its first bytes bytes:
// a hole (of a sparse file) holds none, whatever its size, where the file
// system tells where its holes lie; where it does not, every byte counts.
// Reads nothing of the file: only asks the file system where data lies.
std::uint64_t DataBytes(int fd, std::uint64_t bytes);

// What the file system has allocated for the file open as fd, in bytes, as
// fstat tells it (st_blocks): less than its data where the file system
// compresses (erofs, ZFS, btrfs), or where it tells no holes of a sparse
// file; on ZFS, nothing until a new file's data is written out, seconds
// after it was. It never measures what a file holds: the recovery copy
// takes it for the room a copy of the file needs, whose holes stay holes
// (DocumentFiles::RecoveryCopy). A test puts such a file system's answers in
// place.
struct AllocatingStep;
using Allocating = Replaceable<AllocatingStep, std::uint64_t(int fd, const struct stat& status)>;
std::uint64_t Allocated(int fd, const struct stat& status);

// The bytes of the database file open as fd that every bound on what the
// program reads, takes, holds and writes of it grows with: the data it
// holds within the pages SQLite counts, as SQLite would read it. A page is
// data whatever it holds, zeros too. A hole is no data, whatever the header
// counts: where the file system tells where its holes lie, only the data
// between them counts, so that neither a header that counts a sparse tail
// nor one SQLite does not take lifts it; where it tells none, every page
// SQLite counts does, up to the bounds' own ceiling
// (DocumentBounds::LargestFileBytes). What the file system says it
// allocated plays no part: it never makes a sound file smaller than its
// data. Reads nothing of the file but its header. 0 for a file that is no
// database.
std::uint64_t HeldBytes(int fd);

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
    // How far it may reach (DocumentBounds::SidePart), once SQLite reads
    // more than its first header.
    std::int64_t allowed = std::numeric_limits<std::int64_t>::max();
    // Whether SQLite refuses to open the database beside it: a log of a
    // format version it does not know.
    bool refused = false;
};

// The part of the rollback journal open as fd, of size bytes, that SQLite
// reads as it rolls back the transaction it holds, beside a database of
// pages of databasePageSize bytes (which a header written by a very old
// SQLite leaves to it). Reading stops where the part grows beyond what a
// document of documentBytes may have read.
SideExtent ReadableJournal(int fd, std::int64_t size, std::int64_t databasePageSize, std::int64_t documentBytes);

// The part of the write-ahead log open as fd, of size bytes, that SQLite
// takes in. Reading stops where the part grows beyond what a document of
// documentBytes may have read.
SideExtent ReadableLog(int fd, std::int64_t size, std::int64_t documentBytes);

}  // namespace SqliteFileFormats
