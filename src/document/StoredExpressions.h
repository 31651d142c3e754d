#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What building an index of a document file evaluates for each record, as
// far as the text of the statements that made it tells: SQLite's step
// counter bounds how many functions and operators run, not how much one of
// them builds, so an index comes along only where each gives a result no
// longer than its arguments. The text is outside input: whatever cannot be
// read for certain counts as costly.
namespace StoredExpressions {

// Whether name is one of the functions whose result is no longer than its
// arguments and which take time in proportion to them (lower, upper,
// substr, trim with its one argument, length, abs, coalesce, ...), in any
// letter case, called with that many arguments when they are given.
bool IsShortFunction(std::string_view name, std::optional<int> arguments = std::nullopt);

// What an index evaluates for each record.
struct Evaluation {
    // Functions called and operators applied: each takes time in proportion
    // to the values it is given, at most a record's.
    std::uint64_t operations = 0;
    // The names the index's columns, expressions and WHERE clause use as
    // columns, in lower case (ASCII, as SQLite compares them).
    std::vector<std::string> names;
};

// What the index that createIndex makes evaluates for each record; nothing
// when it calls a function that is not short (IsShortFunction), joins texts
// (||), matches patterns (LIKE, GLOB, REGEXP, MATCH) or reads JSON (->),
// or when its text holds anything this reading is not sure of.
std::optional<Evaluation> OfIndex(std::string_view createIndex);

// The generated columns that a record does not store (VIRTUAL), which an
// index on them evaluates, by lower-case name: what each evaluates, or
// nothing where that is costly as OfIndex counts it. Nothing at all when
// createTable holds anything this reading is not sure of.
std::optional<std::map<std::string, std::optional<std::uint64_t>>> VirtualColumns(std::string_view createTable);

}  // namespace StoredExpressions
