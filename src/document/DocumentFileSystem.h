#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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

// What a measure of a bounded file feeds: call, with context and the bytes
// of data the file holds, each time the file is measured anew.
struct Measured {
    void (*call)(void* context, std::uint64_t heldBytes) = nullptr;
    void* context = nullptr;
};

// Bounds what SQLite reads of the main file of the database schema (named
// as in SQL) on the connection db, a file from outside, by the bytes of data
// it holds (SqliteFileFormats::HeldBytes, and the part of a log beside it
// that SQLite takes in): a read past DocumentBounds::BytesRead of them fails
// as one of a damaged file (SQLITE_CORRUPT), and so does every read after
// it. The file is measured as SQLite has it open, through SQLite's own
// descriptor (never one of the program's, whose closing would drop SQLite's
// locks, and never by its name, which another program may have given to
// another file since): now, and again each time SQLite takes its read lock
// (of the file, or of the log it reads it through) and finds the file
// changed since (its size, its header's change counter and page count, the
// log beside it), so that each state of the file SQLite reads is bounded by
// what that state holds, measured while no other program may change it.
// Each new measure gives the file a bound of its own from then on, and is
// handed to measured. SQLite keeps the pages it read in a cache, so a
// sound file is read about once by each statement that reads all of it; a
// damaged one whose pages list a page more than once (a table whose tree
// leads back to a page it has been through) makes SQLite read that page
// again as often, past any bound on the file's size (what it serves again
// from its cache, no read sees: DocumentPageCache counts that). The file is
// then never mapped into memory, where reads would not be counted. The
// bytes of data measured first; none when the file is not one of this file
// system's, or not open.
std::optional<std::uint64_t> BoundReading(sqlite3* db, const char* schema, Measured measured = {});

// The bytes of data the main file of the database schema on db held when
// it was last measured (BoundReading), or, for a file not bounded, now: of
// the file SQLite has open, whatever its name leads to since; 0 when there
// is no such file or it is no database. For a file no connection has open,
// DocumentFiles::HeldBytes.
std::uint64_t HeldBytes(sqlite3* db, const char* schema);

struct ReadThroughFile;

// A private copy of a document that holds none of its pages until SQLite
// writes them (RecoveryCopy): while it lives, SQLite reads every part of the
// main database file at copy that it has not written, within length bytes
// and within every size it has cut the file to since, from the file open as
// original, which stays open meanwhile; the rest reads as the copy holds it.
// So a copy costs no read that SQLite does not make: a sparse tail that it
// counts but never reads is never read, on any file system. The copy is
// measured as holding heldBytes (the original's data) and what SQLite wrote
// into it, and is never mapped into memory.
class ReadThrough {
public:
    ReadThrough(const std::string& copy, int original, std::int64_t length, std::uint64_t heldBytes);
    ~ReadThrough();
    ReadThrough(const ReadThrough&) = delete;
    ReadThrough& operator=(const ReadThrough&) = delete;

    // False where the copy could not be found to be read through.
    bool Ready() const { return file_ != nullptr; }

    // What the file open as fd holds, where it is a copy read through: its
    // original's data and what SQLite wrote into it.
    static std::optional<std::uint64_t> HeldBytesOf(int fd);

private:
    std::shared_ptr<ReadThroughFile> file_;
};

// The bytes SQLite read of the main files of databases, through every
// connection together, since the program started.
std::uint64_t BytesRead();

}  // namespace DocumentFileSystem
