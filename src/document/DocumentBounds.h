#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "model/DocumentLimits.h"

// The bounds on what a document file from outside makes the program read,
// hold, copy and parse, each with a note: what it counts, where it is looked
// at, what the costliest sound document takes of it and what the damage it
// stops takes.
//
// A bound grows with the data SQLite has read of the file on that
// connection: the distinct pages it fetched, from the file or its log, each
// once in its size, whatever it holds (DocumentPageCache::Account::DataRead),
// from a floor of its own up to what LargestFileBytes read allows. No size
// the program measures plays a part (the file's length, the pages its header
// counts, its holes or allocation, a log's index): so no header, sparse
// tail, rename or commit of another program lifts a bound, and a part of a
// file SQLite never reads costs nothing. Records that share their pages, or
// a tree that leads back to a page, cost as often as SQLite reads them,
// whoever reads (a statement of the program's, SQLite's reading of a schema
// and its statistics). The values a schema's DEFAULT gives come from no page:
// they are held to what the records store (DefaultsGiven).
//
// A sound document is one this program saves, SQLite's own rewrite of it at
// any page size, or one an older or a later version writes, of up to 10,000
// items, every setting given, its rows short or each over a page of its own.
// SoundDocumentsTest opens, saves and opens again the costliest of each
// shape, holds each bound at least twice above what it takes at every moment,
// and prints the costliest share of each (so does bench_document's
// BM_BoundShares): the shares below are those of SQLite 3.40. Damage that
// makes SQLite go over the same pages again takes thousands of times as much
// of the pages fetched and values taken: the room costs no safety.
//
// The program keeps no view of a file beside SQLite's, since another
// program may replace, grow, shrink or checkpoint it at any moment: SQLite
// decides what a file holds (its pages, where it ends, what of a journal or
// log it takes in, what its check of a table computes); the program counts
// what SQLite does with a file from outside on each connection (the pages it
// fetches, DocumentPageCache; the bytes it reads, DocumentFileSystem; the
// values an opening takes; the memory, SqliteHeapBound; the steps,
// DocumentConnection). SQLite's rules and other programs' locks tell whether
// what lies beside a document is someone's work in progress (DocumentFiles):
// only a write cut off (a journal SQLite would roll back, a log no connection
// has open) is completed, on a private copy read through from the original
// (ReadThrough) under SQLite's shared lock; everything else is read in place,
// under SQLite's locks, and left as it was.
namespace DocumentBounds {

inline constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// Data read past this is bounded as this much: far more than any worksheet
// holds (250 items; the largest document the benchmarks open holds 16 MB
// of text).
inline constexpr std::uint64_t LargestFileBytes = 1024 * MiB;

// Every bound that grows with the data SQLite has read of a file is one of
// these: perUnit for each unit of it (a byte, or a page of the size given),
// up to LargestFileBytes, perSchemaByte besides for each byte of it up to
// the largest schema a document holds, and spare besides, the floor; never
// more than most.
struct ByRead {
    std::uint64_t perUnit = 0;
    std::uint64_t spare = 0;
    std::uint64_t perSchemaByte = 0;
    std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

    constexpr std::uint64_t For(std::uint64_t dataRead, std::uint64_t unit = 1) const
    {
        const std::uint64_t read = std::min(dataRead, LargestFileBytes);
        const std::uint64_t unitBytes = std::max<std::uint64_t>(unit, 1);
        const std::uint64_t units = (read + unitBytes - 1) / unitBytes;
        const std::uint64_t schema = std::min<std::uint64_t>(read, DocumentLimits::MaxSchemaBytes);
        return std::min(perUnit * units + perSchemaByte * schema + spare, most);
    }
    constexpr std::uint64_t Ceiling() const { return For(LargestFileBytes); }
};

// The bytes SQLite may read of a file from outside, on each connection and
// each first look at its schema, counted by its file system
// (DocumentFileSystem): past it that read and every later one fail as reads
// of a damaged file. SQLite reads a sound document's page again where its
// cache (ReadingCacheBytes) no longer holds it, and each table twice (its
// check, then its rows): the costliest sound document takes 33% of it (an
// older one of 10,000 items, checked whole and then read).
inline constexpr ByRead BytesRead{8, 16 * MiB};

// The memory SQLite may take, in the whole program, while a connection reads
// a file from outside (SqliteHeapBound): a few times the data read (a row of
// values, the cached pages, the check of its pages), what parsing a schema
// as large as the data read takes at the most (3.40: some 126 bytes for
// each byte of triggers of lists of VALUES, 35 of IN lists, 30 of common
// table expressions), a floor, and never more than 1 GB. The floor holds the
// largest value a document holds (16 MB) before SQLite has read its pages:
// it takes the memory for a value first. Past it a statement fails as out of
// memory, reported as a document that needs more memory than its size
// allows. The costliest sound document takes 0.4% of it (a later version's
// in 512-byte pages).
inline constexpr ByRead Memory{4, 32 * MiB, 256, 1024 * MiB};

// The bytes of the file's values that an opening takes, as it reads them
// (WorksheetDocument): a sound file holds each value once, read as text no
// more than a few times as long as stored (a number of a few bytes reads as up
// to 24 digits), and SQLite reads a value's pages before it gives it; records
// that share their pages would take their values once for each record. The
// costliest sound document takes 24% of it (texts of 64,000 letters).
inline constexpr ByRead ValuesTaken{4, 1 * MiB};
// Of them, the bytes a schema's DEFAULT gives records that store no value of
// their own for a column (one added after they were written): read from no
// page, they grow with the bytes of the values the records store, never with
// pages read elsewhere, so that no DEFAULT multiplies pages of zeros. A later
// version's DEFAULTs are short: the costliest sound document takes 0.4% of
// it (an older one of 10,000 items given a later version's columns).
inline constexpr ByRead DefaultsGiven{1, 1 * MiB};

// What may be taken of a table that only its keys tell sound (where SQLite's
// check of it would compute a column): the keys do not tell records that
// share their pages, and a sound table holds each of its bytes once. For an
// opening, the bytes of its values; for a save that moves its records as
// stored, the bytes by which the new file grows.
inline constexpr ByRead TakenByKeys{1, 1 * MiB};

// The pages SQLite may fetch of a file from outside, from the file or its
// cache, on each connection and each first look at its schema, counted in
// pages read by the cache (DocumentPageCache): past it every fetch fails and
// the file is taken for damaged. A connection fetches each page of a sound
// file a few times (its schema read and looked at, each table checked, then
// read or carried), and a page that holds a row's values once more for each
// it reads there: where every row of Data goes on over a page of its own
// with all its 36 values, some 32 fetches a page (fully set items with texts
// of 69 letters in 512-byte pages; 29 in pages of 1 KB, 25 in larger ones):
// the costliest sound document takes 37% of it. Records that share their
// pages, or a tree that leads back to a page, fetch it thousands of times.
inline constexpr ByRead Fetches{96, 1024};

// The memory in which SQLite keeps the pages of a file from outside,
// whatever its header suggests: a document of a few hundred items fits, read
// from the file once though each table is checked and then read; and at
// least a few pages of any size.
inline constexpr std::uint64_t ReadingCacheBytes = 1 * MiB;
inline constexpr int ReadingCachePages = 16;

// The steps of SQLite's machine one statement may take on a file from
// outside (DocumentConnection): far more than the largest document needs
// (the check of 10,000 fully set items takes 380,000); it stops a schema or
// a statement that goes on without end.
inline constexpr std::uint64_t MaxWork = 100'000'000;

// An older document gains its columns in place only where its schema is this
// small: SQLite parses the whole schema again after each column it adds, up to
// 54 times, which together take no more than one reading of the largest schema
// a document holds. This version writes two entries of about 1 KB together.
inline constexpr std::int64_t SmallSchemaEntries = 100;
inline constexpr std::uint64_t SmallSchemaBytes = 16 * 1024;

// SQLite reads each entry of a schema in 7 steps (3.40): the reading ends
// soon after the most entries a document holds, spare steps besides.
inline constexpr std::uint64_t SchemaStepsPerEntry = 8;
inline constexpr std::uint64_t SchemaSpareSteps = 1000;
// A first look at a schema parses no statement past this many bytes
// (SQLite's own, of 71 bytes, fits), and measures each entry's statement in
// this many steps (3 in 3.40).
inline constexpr int LookStatementBytes = 100;
inline constexpr std::uint64_t LookStepsPerEntry = 8;

// A save's carrying of a later version's parts of the old file, each
// growing with what SQLite has read of the old file on the save's connection
// (as it checks and carries each part):
// - the steps it takes in all: counting or moving a record, or an index's
//   entry, takes a few steps however many columns it holds, and a sound file
//   holds no more of them than MinRowBytes allow;
// - the bytes by which it grows the new file: a table moved as stored into
//   pages of the old file's size takes the room it took, an index built anew
//   no more;
// - the memory that reading an index's statement, or its JSON, takes;
// - the records a table may give: SQLite stores no cell in less than four
//   bytes, and points at each with two more;
// - the steps creating a part takes for each part the new file's schema
//   holds, with room to spare: SQLite reads the whole schema again at each.
inline constexpr ByRead CarriedSteps{4, 1'000'000};
// - and apart from those, the steps SQLite's checks of the tables to carry
//   take in all: a step or two for each column of each record, so that a
//   table of many short records and the most columns (2,000, added after its
//   records) takes some 500 steps a byte, a plain one less than one. A few
//   hundred million steps take a second or two.
inline constexpr ByRead CheckSteps{4, 250'000'000};
// A part carried takes in the new file about what SQLite read of it in the old
// one (its records as stored, an index built as packed as the one its check
// read), so twice that would leave no room: the costliest sound document takes
// 24% of it (a later version's parts in 512-byte pages), and 5% of the steps.
inline constexpr ByRead CarriedGrowth{4, 1 * MiB};
inline constexpr ByRead CarriedMemory{2, 16 * MiB};
inline constexpr std::uint64_t MinRowBytes = 4;
inline constexpr std::uint64_t SchemaStepsPerPart = 8;

// The most parts (tables, indexes, triggers, views) a save carries. SQLite
// looks through the whole schema at every part it creates, so the time grows
// with the square of their number: this many take a fraction of a second
// (10,000 tens of seconds), and are far more than a version of the program
// adds (a few tables; the worksheet's items live in Data).
inline constexpr std::size_t MaxParts = 2'000;

// The memory in which SQLite keeps pages, in the whole program and in each
// cache:
// - pages of SlotPageBytes (the size the program writes) in Slots slots of
//   its own, made once as the program starts (DocumentPageCache::PutInPlace),
//   2 MB shared by every cache, so that an opening takes and gives back its
//   pages without asking the system for memory. While fewer than ten are
//   free, SQLite counts itself short of memory, and every cache of such
//   pages reuses one of its own pages no longer in use rather than take
//   more; pages of another size, or with no slot left, take memory as any.
inline constexpr int SlotPageBytes = 4096;
inline constexpr int Slots = 512;
// - the cache of a save's new file while it carries parts: up to
//   MostCacheKilobytes as the file grows (for pages of SlotPageBytes no more
//   than the slots leave, about 2 MB), a page written reaching the file once
//   it holds DefaultCacheKilobytes (SQLite's own default).
inline constexpr std::uint64_t DefaultCacheKilobytes = 2000;
inline constexpr std::uint64_t MostCacheKilobytes = 64 * 1024;

// What SQLite's program for a statement of the old file (an index a save may
// build) may be as it is read (SqliteProgram): the most instructions, far
// more than an index of a hundred expressions takes (one with more is
// refused unread); and the memory SQLite takes to read a statement, for a
// byte of it (a name and a comma of a list take about 130).
inline constexpr int MostInstructions = 100'000;
inline constexpr std::uint64_t ParsedBytesPerByte = 128;

// What building an index costs, read off SQLite's program for it (IndexCost):
// - the bytes of a value read in a step's time one by one (a function, a
//   conversion), and compared or copied: SQLite counts each instruction as one
//   step however long its values, so what an index's instructions may look at
//   on its table's records counts as these steps besides;
inline constexpr std::uint64_t EvaluatedBytesPerStep = 4;
inline constexpr std::uint64_t ComparedBytesPerStep = 32;
// - the bytes of a number that an instruction gives, at most: its text,
//   where a conversion makes one;
inline constexpr std::uint64_t NumberBytes = 32;
// - the bytes of a record's header, at most, besides a byte for a value;
inline constexpr std::uint64_t HeaderBytes = 9;
// - SQLite keeps the parse of the last few JSON texts a statement read (four,
//   and one it is making), each of up to this many bytes a byte of text.
inline constexpr std::uint64_t JsonParseBytesPerByte = 16;
inline constexpr std::uint64_t KeptJsonParses = 5;

// How much of a journal or log beside a cut-off document is copied for
// SQLite to read, at most (past this it is refused unread): the part it
// reads (SqliteFileFormats) holds data in every record, which costs as much
// as the same data read of a document.
inline constexpr std::uint64_t LargestSideFileBytes = LargestFileBytes;
// How much of a journal or log beside a document a save looks at to tell
// whether it holds changes SQLite would take in: a log that holds more
// before its first complete transaction is taken to hold some.
inline constexpr std::uint64_t SideFileLookBytes = 16 * MiB;

}  // namespace DocumentBounds
