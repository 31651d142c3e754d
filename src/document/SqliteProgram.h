#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The program that SQLite compiles for a statement, as EXPLAIN lists it:
// what running the statement would do, read without running it.
namespace SqliteProgram {

struct Instruction {
    std::string opcode;
    std::int64_t p1 = 0;
    std::int64_t p2 = 0;
    std::int64_t p3 = 0;
    // As EXPLAIN shows it: a function as its name and the number of arguments
    // it was made for ("lower(1)", "max(-1)"), a text constant whole.
    std::string p4;
    std::int64_t p5 = 0;
};

using Program = std::vector<Instruction>;

// The program of statement, its first statement only, compiled on db;
// nothing of it runs. Throws SQLite::Exception when SQLite refuses it.
Program Compile(SQLite::Database& db, std::string_view statement);

// A database in memory in which SQLite compiles, never to run, the program of
// a statement on a table, beside a copy made by the table's own statement.
class Scratch {
public:
    // Reads no statement that would take more memory than memoryBytes.
    explicit Scratch(std::uint64_t memoryBytes);

    // SQLite's program of statement, compiled beside the table named table
    // that createTable makes; nothing when SQLite refuses either statement.
    std::optional<Program> ProgramBeside(const std::string& table, const std::string& createTable,
                                         const std::string& statement);

    // The most arguments a function call may have in a program compiled here.
    std::uint64_t MostArguments() const;

private:
    SQLite::Database db_;
    // The tables made, by name.
    std::set<std::string> made_;
};

}  // namespace SqliteProgram
