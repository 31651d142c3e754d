#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SQLite {
class Database;
}  // namespace SQLite

// The program that SQLite compiles for a statement, as EXPLAIN lists it:
// what running the statement would do, read without running it.
namespace SqliteProgram {

struct Instruction {
    std::string opcode;
    std::int64_t p1 = 0;
    std::int64_t p2 = 0;
    std::int64_t p3 = 0;
    // As EXPLAIN shows it: a function as its name and the number of
    // arguments it was made for ("lower(1)", "max(-1)"), a text constant
    // whole.
    std::string p4;
    std::int64_t p5 = 0;
};

using Program = std::vector<Instruction>;

// The program of statement, its first statement only, compiled on db;
// nothing of it runs. Throws SQLite::Exception when SQLite refuses it.
Program Compile(SQLite::Database& db, std::string_view statement);

// Whether running program would call a function: of SQL's, or of the
// expressions in a file's schema (generated columns, constraints, indexes).
bool CallsFunctions(const Program& program);

}  // namespace SqliteProgram
