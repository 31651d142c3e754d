#include "document/SqliteProgram.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "document/DocumentBounds.h"
#include "document/SqliteStatement.h"

namespace SqliteProgram {

namespace {

using DocumentBounds::MostInstructions;
using DocumentBounds::ParsedBytesPerByte;

// Nothing but a table and what is compiled on it is made, and nothing is
// set. The statements compiled here are those of a schema SQLite has read,
// each one CREATE and no more, and they are only listed, never run.
int Authorize(void* /*data*/, int action, const char* /*first*/, const char* /*second*/, const char* /*schema*/,
              const char* /*trigger*/)
{
    switch (action) {
    case SQLITE_PRAGMA:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: return SQLITE_DENY;
    default: return SQLITE_OK;
    }
}

void NeverCalled(sqlite3_context* context, int /*arguments*/, sqlite3_value** /*values*/)
{
    sqlite3_result_null(context);
}

}  // namespace

Program Compile(SQLite::Database& db, std::string_view statement)
{
    SQLite::Statement explain(db, "EXPLAIN " + std::string(statement));
    Program program;
    while (explain.executeStep())
        program.push_back({explain.getColumn(1).getString(), explain.getColumn(2).getInt64(),
                           explain.getColumn(3).getInt64(), explain.getColumn(4).getInt64(),
                           explain.getColumn(5).getString(), explain.getColumn(6).getInt64()});
    return program;
}

Scratch::Scratch(std::uint64_t memoryBytes) : db_(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
{
    sqlite3* handle = db_.getHandle();
    for (const auto& [option, value] :
         {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
          std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0}, std::pair{SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0}})
        sqlite3_db_config(handle, option, value, nullptr);
    sqlite3_limit(handle, SQLITE_LIMIT_VDBE_OP, MostInstructions);
    // A statement is held to the length that memoryBytes parses.
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH,
                  static_cast<int>(
                      std::clamp<std::uint64_t>(memoryBytes / ParsedBytesPerByte, 1, std::numeric_limits<int>::max())));
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(handle, &Authorize, nullptr);
    // SQLite's listing names a function by the number of arguments it was
    // made for, and its own json_extract, min and max are made for any
    // number. Made here for two too, these name a call of two arguments so,
    // and one of more as before. They are never called.
    for (const char* name : {"json_extract", "min", "max"})
        sqlite3_create_function_v2(handle, name, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   &NeverCalled, nullptr, nullptr, nullptr);
}

std::optional<Program> Scratch::ProgramBeside(const std::string& table, const std::string& createTable,
                                              const std::string& statement)
{
    try {
        if (!made_.contains(table)) {
            sqlite3* handle = db_.getHandle();
            const SqliteStatement::Prepared create = SqliteStatement::PrepareOnly(handle, createTable);
            if (!create) return std::nullopt;
            SqliteStatement::RunToEnd(handle, create.get());
            made_.insert(table);
        }
        return Compile(db_, statement);
    } catch (const SQLite::Exception&) {
        return std::nullopt;
    }
}

std::uint64_t Scratch::MostArguments() const
{
    // Keeps the cast from wrapping a negative bound.
    return static_cast<std::uint64_t>(std::max(sqlite3_limit(db_.getHandle(), SQLITE_LIMIT_FUNCTION_ARG, -1), 0));
}

}  // namespace SqliteProgram
