#pragma once

#include <cstdint>
#include <memory>

#include "platform/Replaceable.h"

struct sqlite3;
struct sqlite3_file;
struct sqlite3_io_methods;

// The file system through which SQLite reaches every file of the program:
// the system's own, but a rollback journal is only ever read as the journal
// of its own database, and a database file from outside is read no further
// than a bound set on it. A journal's record naming a super-journal makes
// a rollback read the named file whole and delete it: the program writes no
// transaction over several files, so such a record, which may name any
// file of the user's, is never seen.
namespace DocumentFileSystem {

// Its name among SQLite's file systems.
inline constexpr const char* Name = "kalvon";

// Makes it SQLite's default, unless it is registered already: every
// document connection is opened through it. False when SQLite would not
// register it: no document may then be read, as nothing would bound it.
bool Install();
// Registering the file system with SQLite, which a test makes fail.
struct RegisteringStep;
using Registering = Replaceable<RegisteringStep, bool()>;

// Whether SQLite reads the main file of the database schema (named as in
// SQL) on the connection db through this file system, bounded: a file
// opened while a bounded account's opening lived on its thread
// (DocumentPageCache::Opening). Past DocumentBounds::BytesRead of the data
// SQLite has read of it (the account's DataRead), a read fails, and every
// later one, as of a damaged file (SQLITE_CORRUPT). A sound file is read
// about once by each statement that reads all of it (SQLite caches its
// pages); a damaged one whose tree leads back to a page makes SQLite read
// that page as often. It is never mapped into memory, uncounted.
bool BoundReading(sqlite3* db, const char* schema);

// A private copy of a document read through to its original, defined
// beside DocumentFiles::RecoveryCopy: a main database file SQLite opens may
// be one, whose reads, writes and cuts then go through these, given the
// underlying methods of the file. It is never mapped into memory.
struct ReadThrough;
std::shared_ptr<ReadThrough> ReadThroughNamed(const char* name);
int ReadThroughCopy(ReadThrough& through, sqlite3_file* file, const sqlite3_io_methods& underlying, void* buffer,
                    int amount, std::int64_t offset);
int WriteThroughCopy(ReadThrough& through, sqlite3_file* file, const sqlite3_io_methods& underlying, const void* buffer,
                     int amount, std::int64_t offset);
int TruncateThroughCopy(ReadThrough& through, sqlite3_file* file, const sqlite3_io_methods& underlying,
                        std::int64_t size);

// The bytes SQLite read of the main files of databases, through every
// connection together, since the program started.
std::uint64_t BytesRead();

}  // namespace DocumentFileSystem
