/*
 * Prepares statements through SQLite's C interface into holders that finalize them, turning every
 * refusal into SQLite::Exception. PrepareOnly builds on Prepare to accept text holding exactly one
 * statement that is no EXPLAIN, and RunToEnd steps a prepared statement until SQLite reports it
 * done.
 */
#include "document/SqliteStatement.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstddef>
#include <limits>

namespace SqliteStatement {

Prepared Prepare(sqlite3* handle, std::string_view text, const char** tail)
{
    // SQLite takes the length as an int: a longer text is refused, not cut
    // short.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw SQLite::Exception("statement too long", SQLITE_TOOBIG);
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v2(handle, text.data(), static_cast<int>(text.size()), &raw, tail);
    // Taken into its holder before the throw, so any statement SQLite handed back is finalized
    // even when preparing fails.
    Prepared statement(raw);
    if (result != SQLITE_OK) throw SQLite::Exception(handle, result);
    return statement;
}

Prepared PrepareOnly(sqlite3* handle, std::string_view text)
{
    const char* tail = nullptr;
    Prepared statement = Prepare(handle, text, &tail);
    // What follows the first statement; only blanks may remain, so even a trailing comment empties
    // the result.
    const std::string_view rest(tail, static_cast<std::size_t>(text.data() + text.size() - tail));
    if (!statement || sqlite3_stmt_isexplain(statement.get()) != 0 ||
        rest.find_first_not_of(" \t\n\f\r") != std::string_view::npos)
        return nullptr;
    return statement;
}

void RunToEnd(sqlite3* handle, sqlite3_stmt* statement)
{
    // Starting as SQLITE_ROW makes the loop step at least once; the rows are discarded.
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) result = sqlite3_step(statement);
    if (result != SQLITE_DONE) throw SQLite::Exception(handle, result);
}

}  // namespace SqliteStatement
