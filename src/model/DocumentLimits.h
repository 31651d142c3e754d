#pragma once

#include <cstddef>
#include <cstdint>

// What one worksheet document holds at most. A document that holds more is
// refused when it is opened, and the palette takes no text that would make
// an item hold more, so that whatever the program holds saves and opens
// again.
namespace DocumentLimits {

// Bytes of one value in the form the document stores it (text escaped).
inline constexpr std::size_t MaxValueBytes = 16 * 1024 * 1024;

// Bytes of the items' texts of one document together, in the form the
// document stores them: far more than a worksheet takes (each of its items
// holds a few short texts), and little enough that every document a save
// writes opens again within the bounds an opening keeps to, in either of
// the text encodings SQLite stores (UTF-16 takes up to twice the bytes).
inline constexpr std::uint64_t MaxTextBytes = 512 * 1024 * 1024;

// Items of one document: far more than a worksheet takes.
inline constexpr std::int64_t MaxItems = 10'000;

// Entries of a document's schema (its tables, indexes, triggers and views,
// and the indexes SQLite makes for a table's constraints): far more than
// any version of the program, or another program beside it, makes. SQLite
// reads a schema in time that grows with the square of its entries (it
// finds each name in a table of at most 64 lists): so many take it a
// fraction of a second.
inline constexpr std::int64_t MaxObjects = 20'000;

// Bytes of one statement of a document's schema (the CREATE of a table,
// index, trigger or view), and of all of them together. SQLite parses each
// statement whole when it reads the schema, in memory that grows with its
// terms, up to some 240 times its length (a list of a million short terms
// holds a million parts), and in work that grows faster than its length
// with some of them (common table expressions of one WITH). This version's
// statements take a few kilobytes (the longest, Data's, under 1 KB); these
// bounds are far above what any version writes (the most entries a
// document holds fit, each of a short statement), keep that memory to some
// 250 megabytes, and the work of parsing one statement to a small part of
// reading a schema.
inline constexpr std::size_t MaxSchemaStatementBytes = 64 * 1024;
inline constexpr std::size_t MaxSchemaBytes = 1024 * 1024;

}  // namespace DocumentLimits
