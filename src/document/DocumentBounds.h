#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/DocumentLimits.h"

// The bounds on what a document file from outside makes the program read,
// hold, copy and parse, all in one place, each with a note: what it counts,
// where it is looked at, what the costliest sound document takes of it and
// what the damage it stops takes.
//
// What a document may cost follows what SQLite has read of it. A bound that
// grows with a file grows with the data SQLite has read of it on that
// connection: the distinct pages it fetched of the file, from the file
// itself or from its log, each in its size and each once, whatever it holds
// (a page of zeros too) and however often SQLite reads it again
// (DocumentPageCache::Account::DataRead). Each starts from a floor of its
// own and stops at a ceiling of its own: what it allows LargestFileBytes
// read. No size the program measures plays a part, neither the file's
// length, nor the pages its header counts, nor its holes or what the file
// system allocated, nor what a log's index says: so no header, sparse
// tail, hole, allocation, rename or commit of another program lifts a
// bound, on any file system, and a part of a file SQLite never reads costs
// nothing. Records that share their pages, a tree that leads back to a
// page: SQLite reads each again and again from pages it has read already,
// and each costs as much as it is read, whoever reads it (a statement of
// the program's, SQLite's own reading of a schema and its statistics). The
// values a schema's DEFAULT gives records read from no page at all: they
// are held to what those records store (DefaultsGiven).
//
// A sound document is one this program saves, SQLite's own rewrite of it at
// any page size, or one an older or a later version writes, of up to
// 10,000 items, every setting given, its rows short or each over a page of
// its own; the tests open, save and open again the costliest of each shape
// found, and hold each bound at least twice above what it takes at every
// moment of the reading (SoundDocumentsTest, which prints the costliest
// share of each, and by which shape, at every page size and column set; so
// does bench_document's BM_BoundShares for its shapes). The shares below
// are those it printed for SQLite 3.40. Damage that makes SQLite go over the same pages again
// takes thousands of times what a sound file does of the bounds on pages
// fetched and values taken: the room costs no safety.
//
// Who decides what of a document's files. The program keeps no view of a
// file of its own beside SQLite's, since another program may replace,
// grow, shrink or checkpoint the file at any moment:
// - SQLite decides what a file holds: its pages, where it ends, what of a
//   journal or log it takes in (SqliteFileFormats follows its reading rule
//   for rule only to know how far that reaches), which tables hold a
//   virtual table's contents, what its check of a table computes.
// - The program counts what SQLite does with a file from outside on each
//   connection: the pages it fetches (DocumentPageCache), the bytes it
//   reads of the file (DocumentFileSystem), the values an opening takes,
//   the memory it holds (SqliteHeapBound), the steps it runs
//   (DocumentConnection).
// - Before any connection of its own opens a document, the program asks
//   SQLite's own rules and the locks other programs' SQLite holds whether
//   what lies beside it is someone's work in progress (DocumentFiles): a
//   journal is a write cut off only where SQLite would roll it back, a log
//   only where no connection has it open. Only a write cut off is completed
//   on a private copy, which holds only what SQLite writes into it, SQLite
//   reading the rest from the original as it needs it (ReadThrough), under
//   SQLite's own shared lock on the original, held while the copy lives;
//   everything else is read in place, under SQLite's locks, and left as it
//   was.
namespace DocumentBounds {

inline constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// Data read past this is bounded as this much: far more than any worksheet
// holds (250 items; the largest document the benchmarks open holds 16 MB
// of text).
inline constexpr std::uint64_t LargestFileBytes = 1024 * MiB;

// A bound that grows with the data SQLite has read of a file: perByte for
// each byte of it, up to LargestFileBytes, and spare besides, the floor.
struct ByRead {
    std::uint64_t perByte = 0;
    std::uint64_t spare = 0;

    constexpr std::uint64_t For(std::uint64_t dataRead) const
    {
        return perByte * std::min(dataRead, LargestFileBytes) + spare;
    }
    constexpr std::uint64_t Ceiling() const { return For(LargestFileBytes); }
};

// The bytes SQLite may read of a file from outside, on each connection to
// it and on each first look at its schema, counted as its file system reads
// them (DocumentFileSystem), where past it a read fails as one of a damaged
// file, and so does every read after it. SQLite reads a page of a sound
// document from the file again where its cache (ReadingCacheBytes) no
// longer holds it, and reads each table twice (its check, then its rows):
// the costliest sound document takes 33% of it (an older one of 10,000
// items, checked whole and then read).
inline constexpr ByRead BytesRead{8, 16 * MiB};

// The memory SQLite may take, in the whole program, while a connection reads
// a file from outside (SqliteHeapBound): a few times the data read (a row of
// its values, the pages in the cache, the check of its pages), what parsing
// a schema as large as the data read, up to the largest a document holds,
// takes at the most (3.40: some 126 bytes for each byte of triggers of
// lists of VALUES, 35 of lists of IN terms, 30 of common table
// expressions), and a floor; and never more than MemoryCeiling. The floor
// leaves room for the largest value a document holds (16 MB) before SQLite
// has read its pages: it takes the memory for a value first. Past it a
// statement fails as out of memory, which the program reports as a
// document that needs more memory than its size allows. The costliest
// sound document takes 0.4% of it (a later version's in 512-byte pages).
inline constexpr ByRead MemoryByRead{4, 32 * MiB};
inline constexpr std::uint64_t MemoryPerSchemaByte = 256;
inline constexpr std::uint64_t MemoryCeiling = 1024 * MiB;
constexpr std::uint64_t MemoryFor(std::uint64_t dataRead)
{
    const std::uint64_t schemaBytes = std::min<std::uint64_t>(dataRead, DocumentLimits::MaxSchemaBytes);
    return std::min(MemoryByRead.For(dataRead) + MemoryPerSchemaByte * schemaBytes, MemoryCeiling);
}

// The bytes of the file's values that an opening takes, counted as it reads
// them (WorksheetDocument): a sound file holds every byte of them, each
// value once, read as text no more than a few times as long as it is stored
// (a number, stored in a few bytes, reads as up to 24 digits), and SQLite
// reads the pages of a value before it gives it. The
// costliest sound document takes 24% of it (texts of 64,000 letters).
// Records that share their pages would take their values once for each
// record.
inline constexpr ByRead ValuesTaken{4, 1 * MiB};
// Of them, the bytes that a schema's DEFAULT gives records that store no
// value of their own for a column (one added after they were written): read
// from no page, they grow with what the records read, the bytes of the
// values they store, never with pages read elsewhere, so that no DEFAULT
// multiplies pages of zeros. A later version's DEFAULTs are short.
// The costliest sound document takes 0.4% of it (an older one of
// 10,000 items given the columns it lacked by a later version).
inline constexpr ByRead DefaultsGiven{1, 1 * MiB};

// What may be taken of a table that only its keys tell sound (where SQLite's
// check of it would compute a column): the keys do not tell records that
// share their pages, and a sound table holds each of its bytes once. For an
// opening, the bytes of its values; for a save that moves its records as
// stored, the bytes by which the new file grows.
inline constexpr ByRead TakenByKeys{1, 1 * MiB};

// The pages SQLite may fetch of a file from outside, from the file or from
// its own cache, on each connection to it and on each first look at its
// schema, counted by the cache (DocumentPageCache), where past it every
// fetch fails and the file is taken for damaged: so many for each page read,
// in the size of the pages fetched, and a few besides. SQLite fetches each
// page of a sound file a few times as a connection reads all of it (its
// schema read and looked at, each table checked, then read or carried), and
// a page that holds values of a row once more for each of them it reads
// there: where every row of Data goes on over a page of its own that holds
// all its 36 values, some 32 fetches for each page of the file (fully set
// items with texts of 69 letters in 512-byte pages; 29 in pages of 1 KB, 25
// in larger pages): the costliest sound document, the first, takes 37% of
// it. Records that share their pages, or a tree that leads back to a page,
// make it fetch those pages again for each time they are reached:
// thousands of times a page.
inline constexpr std::uint64_t FetchesPerPage = 96;
inline constexpr std::uint64_t SpareFetches = 1024;
constexpr std::uint64_t FetchesFor(std::uint64_t dataRead, std::uint64_t pageSize)
{
    const std::uint64_t page = std::max<std::uint64_t>(pageSize, 1);
    return FetchesPerPage * ((std::min(dataRead, LargestFileBytes) + page - 1) / page) + SpareFetches;
}

// The memory in which SQLite keeps the pages of a file from outside,
// whatever its header suggests: a document of a few hundred items fits,
// which SQLite then reads from the file once, though it checks each table
// and then reads it; and at least a few pages of any size.
inline constexpr std::uint64_t ReadingCacheBytes = 1 * MiB;
inline constexpr int ReadingCachePages = 16;

// The work one statement may do on a file from outside, in steps of
// SQLite's machine, counted by the connection (DocumentConnection): far
// more than reading the largest document that opens needs (the check of
// 10,000 fully set items takes 380,000 steps); a schema or a statement that
// goes on without end is stopped by it.
inline constexpr std::uint64_t MaxWork = 100'000'000;

// An older document gains its columns in place only where its schema is
// this small: SQLite reads and parses the whole schema again after each
// column it adds, up to once for each column an older document can lack
// (54), which together take no more than one reading of the largest schema
// a document holds. What this version writes takes two entries of about
// 1 KB together.
inline constexpr std::int64_t SmallSchemaEntries = 100;
inline constexpr std::uint64_t SmallSchemaBytes = 16 * 1024;

// SQLite reads each entry of a schema in 7 steps (3.40), so the reading of a
// schema ends soon after the most entries a document holds; and the steps
// of the statement that has SQLite read it.
inline constexpr std::uint64_t SchemaStepsPerEntry = 8;
inline constexpr std::uint64_t SchemaSpareSteps = 1000;
// A first look at a schema parses no statement of it past this many bytes:
// SQLite's own statements fit (it parses the schema's table from one of 71
// bytes), and gives each entry's statement to be measured in this many
// steps (3 in 3.40).
inline constexpr int LookStatementBytes = 100;
inline constexpr std::uint64_t LookStepsPerEntry = 8;

// A save's carrying of a later version's parts of the old file, each
// growing with the data SQLite has read of the old file on the save's
// connection (which it reads as it checks and carries each part):
// - the steps of SQLite's machine it takes in all: counting or moving a
//   record, or an entry of an index, takes a few steps however many columns
//   it holds, and a sound file holds no more of them than MinRowBytes
//   allow;
// - the bytes by which it grows the new file: moved as stored into pages of
//   the old file's size, a table takes the room it took, an index built anew
//   no more;
// - the memory that reading an index's statement, or the JSON it reads,
//   takes;
// - the records a table may give: SQLite stores no cell in less than four
//   bytes, and points at each with two more;
// - the steps that creating a part takes for each part the new file's
//   schema holds already, with room to spare: SQLite reads the whole schema
//   once more at every part it creates.
inline constexpr ByRead CarriedSteps{4, 1'000'000};
// - and apart from those, the steps that SQLite's checks of the tables to
//   carry take in all: a step or two for each column of each record,
//   whatever the record holds, so that a table of many short records and
//   the most columns (2,000, added after its records were written) takes
//   some 500 steps a byte, where a plain one takes less than one. A few
//   hundred million steps take a second or two.
inline constexpr ByRead CheckSteps{4, 250'000'000};
// A part carried takes in the new file about what SQLite read of it in the
// old one (its records as stored, an index built anew as packed as the one
// its check read), so that a bound of twice that would leave no room:
// the costliest sound document takes 24% of it (a later version's
// parts in 512-byte pages), and 5% of the steps.
inline constexpr ByRead CarriedGrowth{4, 1 * MiB};
inline constexpr ByRead CarriedMemory{2, 16 * MiB};
inline constexpr std::uint64_t MinRowBytes = 4;
inline constexpr std::uint64_t SchemaStepsPerPart = 8;

// The most parts (tables, indexes, triggers, views) a save carries. SQLite
// looks through the whole schema at every part it creates, so the time
// creating them takes grows with the square of their number: this many
// take a fraction of a second (5,000 take seconds, 10,000 tens of
// seconds), which keeps a save of any document within a few times a plain
// one's, and they are far more than a version of the program adds (a few
// tables; the worksheet's up to 10,000 items live in Data).
inline constexpr std::size_t MaxParts = 2'000;

// The memory in which SQLite keeps pages, in the whole program, and in each
// cache:
// - SQLite keeps pages of SlotPageBytes (the size the program writes) in
//   Slots slots of memory of its own, made once as the program starts
//   (DocumentPageCache::PutInPlace), 2 MB together, shared by every cache:
//   an opening takes and gives back its pages there without asking the
//   system for memory. While fewer than ten of them are free, SQLite
//   counts itself short of memory, and every cache of such pages, whatever
//   its size, takes the place of one of its own pages no longer in use for
//   a page it reads or makes, rather than more memory; pages of another
//   size, and pages when no slot is left, take memory as any other.
inline constexpr int SlotPageBytes = 4096;
inline constexpr int Slots = 512;
// - the cache of the new file of a save while it carries parts: up to
//   MostCacheKilobytes, as the new file grows, and a page written reaches
//   the file once the cache holds DefaultCacheKilobytes (SQLite's own
//   default). For pages of SlotPageBytes it holds no more than the slots
//   leave it, about 2 MB; for pages of another size, up to this much.
inline constexpr std::uint64_t DefaultCacheKilobytes = 2000;
inline constexpr std::uint64_t MostCacheKilobytes = 64 * 1024;

// What SQLite's program for a statement of the old file (an index a save
// may build) may be as it is read (SqliteProgram): the most instructions it
// may hold, far more than an index of a hundred expressions takes (one
// with more is refused unread); and the memory SQLite takes to read a
// statement, at most, for a byte of it (a term of a list of names, a name
// and a comma, takes about 130).
inline constexpr int MostInstructions = 100'000;
inline constexpr std::uint64_t ParsedBytesPerByte = 128;

// What building an index costs, read off SQLite's program for it
// (IndexCost):
// - the bytes of a value that it reads in a step's time where it reads them
//   one by one (a function, a conversion), and where it compares or copies
//   them: SQLite counts each instruction as one step however long the
//   values it is given, and what an index's instructions may look at on
//   its table's records counts as these steps besides;
inline constexpr std::uint64_t EvaluatedBytesPerStep = 4;
inline constexpr std::uint64_t ComparedBytesPerStep = 32;
// - the bytes of a number that an instruction gives, at most: its text,
//   where a conversion makes one;
inline constexpr std::uint64_t NumberBytes = 32;
// - the bytes of a record's header, at most, besides a byte for a value;
inline constexpr std::uint64_t HeaderBytes = 9;
// - SQLite keeps the parse of the last few JSON texts a statement read
//   (four, and one it is making), each of up to this many bytes for a byte
//   of text.
inline constexpr std::uint64_t JsonParseBytesPerByte = 16;
inline constexpr std::uint64_t KeptJsonParses = 5;

// How much of a journal or log beside a cut-off document is copied for
// SQLite to read, at most: the part it reads (SqliteFileFormats) holds data
// in every record, which costs as much to copy and to take in as the same
// data read of a document; past this it is refused unread.
inline constexpr std::uint64_t LargestSideFileBytes = LargestFileBytes;
// How much of a journal or log beside a document a save looks at to tell
// whether it holds changes SQLite would take in: a log that holds more
// before its first complete transaction is taken to hold some.
inline constexpr std::uint64_t SideFileLookBytes = 16 * MiB;

}  // namespace DocumentBounds
