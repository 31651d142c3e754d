#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

// Whether SQLite reads the main file of the database schema (named as in
// SQL) on the connection db through this file system, bounded: a file from
// outside, opened while the opening of a bounded account of the page cache
// lived on its thread (DocumentPageCache::Opening), whose pages fetched are
// that account's. Its reads are counted: past DocumentBounds::BytesRead of
// the data SQLite has read of it (the account's DataRead), a read fails as
// one of a damaged file (SQLITE_CORRUPT), and so does every read after it.
// SQLite keeps the pages it read in a cache, so a sound file is read about
// once by each statement that reads all of it; a damaged one whose pages
// list a page more than once (a table whose tree leads back to a page it
// has been through) makes SQLite read that page again as often (what it
// serves again from its cache, no read sees: DocumentPageCache counts
// that). The file is never mapped into memory, where reads would not be
// counted.
bool BoundReading(sqlite3* db, const char* schema);

struct ReadThroughFile;

// A private copy of a document that holds none of its pages until SQLite
// writes them (RecoveryCopy): while it lives, SQLite reads every part of the
// main database file at copy that it has not written, within length bytes
// and within every size it has cut the file to since, from the file open as
// original, which stays open meanwhile; the rest reads as the copy holds it.
// So a copy costs no read that SQLite does not make: a sparse tail that it
// counts but never reads is never read, on any file system. The copy is
// never mapped into memory.
class ReadThrough {
public:
    ReadThrough(const std::string& copy, int original, std::int64_t length);
    ~ReadThrough();
    ReadThrough(const ReadThrough&) = delete;
    ReadThrough& operator=(const ReadThrough&) = delete;

    // False where the copy could not be found to be read through.
    bool Ready() const { return file_ != nullptr; }

private:
    std::shared_ptr<ReadThroughFile> file_;
};

// The bytes SQLite read of the main files of databases, through every
// connection together, since the program started.
std::uint64_t BytesRead();

}  // namespace DocumentFileSystem
