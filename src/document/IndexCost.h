#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "document/SqliteProgram.h"

// What building an index of a document file costs, as SQLite's program for
// it says: the instructions that run for each record of its table, the
// values they look at, and the keys it sorts and writes. A function counts
// as one instruction however long the value it builds or reads, so an index
// comes along only where it calls functions whose result is no longer than
// their longest argument, in time in proportion to their arguments: which
// ones do, SQLite cannot tell; this program lists them.
namespace IndexCost {

// Whether the function that SQLite's program names as name, made for that
// many arguments (-1 for any number), is one of those short ones.
bool IsShortFunction(std::string_view name, int arguments);

// What building an index takes for each record of its table; each value an
// instruction looks at is no longer than the record, a constant or a number.
struct Cost {
    // The instructions that run, at most.
    std::uint64_t instructions = 0;
    // Values looked at a byte at a time: given to a function, converted.
    std::uint64_t valuesRead = 0;
    // Values compared or copied.
    std::uint64_t valuesCompared = 0;
    // How many values of one key one column of the record may fill, at
    // most: these take no more than as many times the record's bytes.
    std::uint64_t keyRecords = 0;
    // The values of one key that may be a constant, and that may be a number.
    std::uint64_t keyConstants = 0;
    std::uint64_t keyNumbers = 0;
    // The bytes of the longest constant (a text, a blob, a column's default).
    std::uint64_t constantBytes = 0;
    // Whether it reads JSON: SQLite keeps the parse of a few JSON texts in
    // memory, many times their size.
    bool readsJson = false;
};

// The SQLite whose programs the reading below was checked against,
// instruction by instruction: SQLite may change what its instructions do
// between releases. One it does not know leaves the index out.
inline constexpr std::string_view CheckedAgainstSqlite = "3.40.1";

// The cost of the index that program, SQLite's program of the statement
// that creates it, builds; nothing where it calls a function that is not
// short, joins texts, or runs anything this reading does not know.
// unshownConstantBytes bounds a constant SQLite's listing does not show (a
// column's default blob); mostArguments is the most arguments a call may
// have where it was compiled (as many as a function of any number reads).
std::optional<Cost> Of(const SqliteProgram::Program& program, std::uint64_t unshownConstantBytes,
                       std::uint64_t mostArguments);

// The table an index is built on.
struct Table {
    std::uint64_t records = 0;
    // The bytes its records take together, at most.
    std::uint64_t bytes = 0;
};

// What building an index may take.
struct Room {
    // Steps of SQLite's machine.
    std::uint64_t work = 0;
    // Bytes its keys may take in the file.
    std::uint64_t bytes = 0;
    // Memory for the JSON it reads.
    std::uint64_t memory = 0;
};

// Whether an index of that cost, built on table, fits room: the work of its
// instructions on the table's records (one step each to SQLite) and of the
// values they look at, the bytes of its keys, and the memory of the JSON it
// reads (largestRecord, the bytes of the table's largest record, is asked
// only then). The work SQLite does not count where it fits; else nothing.
std::optional<std::uint64_t> Fit(const Cost& cost, const Table& table, const Room& room,
                                 const std::function<std::uint64_t()>& largestRecord);

}  // namespace IndexCost
