#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Replaceable.h"

// What SQLite reads of a database's files as it opens it: the database's
// header, and how far it reads a journal or log beside it, following SQLite
// 3.40's own reading (pager.c, wal.c) rule for rule.
namespace SqliteFileFormats {

// The number that begins every journal header, and ends a super-journal
// record.
inline constexpr unsigned char JournalMagic[] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};

// Reads up to size bytes at offset of the file open as fd, as pread does
// but asked again where a signal interrupts it. A test puts a disk's
// answers in place: an interrupted read, or a file cut short meanwhile.
struct ReadingStep;
using Reading = Replaceable<ReadingStep, ssize_t(int fd, void* buffer, std::size_t size, off_t offset)>;
ssize_t Read(int fd, void* buffer, std::size_t size, off_t offset);

// Reads size bytes at offset of the file open as fd: false when the file
// holds fewer there.
bool ReadAt(int fd, void* buffer, std::size_t size, std::int64_t offset);

// A stretch of a file's bytes: from the offset from to before to.
struct Stretch {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// The first stretch of data of the file open as fd from from up to to, as
// the file system tells it (SEEK_DATA, SEEK_HOLE; all where it tells none):
// {to, to} where only holes are left. A test puts its answers in place.
struct SeekingStep;
using Seeking = Replaceable<SeekingStep, Stretch(int fd, std::int64_t from, std::int64_t to)>;
Stretch DataWithin(int fd, std::int64_t from, std::int64_t to);

// As ReadAt, but the file's holes read as zeros without a read of the disk.
bool ReadSparseAt(int fd, void* buffer, std::size_t size, std::int64_t offset);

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
    // Raised by every transaction SQLite commits to the file (outside a
    // write-ahead log).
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
// and every entry lies whole on it. Such a schema holds no more than the
// page, in entries and in statements.
bool SchemaOnFirstPage(const unsigned char* page, std::size_t bytes);

// The bytes of a database file of fileBytes bytes, with that header, that
// SQLite counts as its pages: the header's count where it takes it, else
// the file's size in whole pages; never more than the file holds (SQLite
// takes a file whose header counts more for damaged). 0 for a file that is
// no database. A tail beyond them is never read.
std::uint64_t CountedBytes(const DatabaseHeader& header, std::int64_t fileBytes);

// How far SQLite reads a journal or log, and the most pages it gives the
// database.
struct SideExtent {
    std::int64_t bytes = 0;
    std::int64_t pageSize = 0;
    std::int64_t pages = 0;
    // Whether SQLite takes anything of it into the database: a journal
    // whose first header it reads, a log with a complete transaction.
    bool live = false;
    // How far it may reach, once SQLite reads more than its first header.
    std::int64_t allowed = std::numeric_limits<std::int64_t>::max();
    // Whether SQLite refuses to open the database beside it (a log of an
    // unknown version).
    bool refused = false;
    // Whether it is none SQLite writes: a journal that counts more records
    // than the pages its first header names (SQLite records each page at
    // most once in a transaction).
    bool damaged = false;
    // What a copy in which SQLite reads the same holds of it, one stretch
    // after another: its part SQLite reads, less the journal records SQLite
    // passes by and the log frames a later frame of their page, or the size
    // the last transaction names, hides from it.
    std::vector<Stretch> copied;
    // Where not 0, the log's frames copied are fewer than SQLite reads,
    // and are to be made one transaction of this size (RechainLog).
    std::uint32_t rechained = 0;
};

// The part of the journal open as fd, of size bytes, that SQLite reads as
// it rolls it back, beside a database of pages of databasePageSize bytes.
// Reading stops where the part grows beyond mostBytes (SideExtent::allowed).
SideExtent ReadableJournal(int fd, std::int64_t size, std::int64_t databasePageSize, std::int64_t mostBytes);

// The part of the write-ahead log open as fd, of size bytes, that SQLite
// takes in. Reading stops where the part grows beyond mostBytes.
SideExtent ReadableLog(int fd, std::int64_t size, std::int64_t mostBytes);

// Writes size bytes of data at offset of the file open as fd: false, with
// errno, where it fails.
using WriteStep = bool (*)(int fd, const char* data, std::size_t size, std::int64_t offset);

// Makes the frames of the copy of a log open as fd, of size bytes (the
// frames ReadableLog keeps), one transaction of pages pages: the last frame
// names the size, and each checksum runs on from the one before, written
// by write. False where a read or a write fails.
bool RechainLog(int fd, std::int64_t size, std::uint32_t pages, WriteStep write);

}  // namespace SqliteFileFormats
