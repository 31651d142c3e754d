#pragma once

#include <cstdint>

#include "platform/Replaceable.h"

struct sqlite3;

// The file system through which SQLite reaches every file of the program:
// the system's own, but a rollback journal is only ever read as the journal
// of its own database, and a database file from outside is read no further
// than a bound set on it. SQLite marks a journal of a transaction over
// several files with a record at its end naming a super-journal, which a
// rollback acts on: it takes the journal for committed when no file has that
// name, and else reads the named file whole and deletes it. The program
// never writes such a transaction, so a journal that carries the record was
// written by someone else, and may name any file of the user's: the record
// is never seen, and the journal is rolled back as any other.
namespace DocumentFileSystem {

// Its name among SQLite's file systems.
inline constexpr const char* Name = "kalvon";

// Makes it SQLite's default, over the default until then, unless it is
// registered already. Every document connection is opened through it.
// False when SQLite would not register it: no document may then be read,
// since nothing would bound what SQLite reads of it.
bool Install();
// Registering the file system with SQLite, which a test makes fail.
struct RegisteringStep;
using Registering = Replaceable<RegisteringStep, bool()>;

// Bounds the bytes that SQLite reads of the main file of the database
// schema (named as in SQL) on the connection db to bytes, counted since
// SQLite opened the file: a read past them fails as one of a damaged file
// (SQLITE_CORRUPT), and so does every read after it. SQLite keeps the
// pages it read in a cache, so a sound file is read about once by each
// statement that reads all of it; a damaged one whose pages list a page
// more than once (a table whose tree leads back to a page it has been
// through) makes SQLite read that page again as often, past any bound on
// the file's size (what it serves again from its cache, no read sees:
// DocumentPageCache counts that). The file is then never mapped into
// memory, where reads would not be counted. False when the file is not
// one of this file system's, or not open.
bool BoundReading(sqlite3* db, const char* schema, std::uint64_t bytes);

// The bytes of the main file of the database schema on db that every bound
// on it grows with (SqliteFileFormats::HeldBytes): the data it holds within
// the pages SQLite counts; 0 when there is no such file, it is no database,
// or its name no longer leads to the file SQLite has open. For a file no
// connection has open, DocumentFiles::HeldBytes.
std::uint64_t HeldBytes(sqlite3* db, const char* schema);

// The bytes SQLite read of the main files of databases, through every
// connection together, since the program started.
std::uint64_t BytesRead();

}  // namespace DocumentFileSystem
