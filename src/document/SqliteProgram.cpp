#include "document/SqliteProgram.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

namespace SqliteProgram {

Program Compile(SQLite::Database& db, std::string_view statement)
{
    SQLite::Statement explain(db, "EXPLAIN " + std::string(statement));
    Program program;
    while (explain.executeStep()) {
        Instruction& instruction = program.emplace_back();
        instruction.opcode = explain.getColumn(1).getString();
        instruction.p1 = explain.getColumn(2).getInt64();
        instruction.p2 = explain.getColumn(3).getInt64();
        instruction.p3 = explain.getColumn(4).getInt64();
        instruction.p4 = explain.getColumn(5).getString();
        instruction.p5 = explain.getColumn(6).getInt64();
    }
    return program;
}

bool CallsFunctions(const Program& program)
{
    return std::any_of(program.begin(), program.end(), [](const Instruction& instruction) {
        const std::string_view opcode = instruction.opcode;
        // Scalar and aggregate functions, and virtual tables, whose modules
        // are code too.
        return opcode == "Function" || opcode == "PureFunc" || opcode.starts_with("Agg") ||
               (opcode.starts_with("V") && opcode != "Variable");
    });
}

}  // namespace SqliteProgram
