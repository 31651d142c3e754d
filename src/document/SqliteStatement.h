#pragma once

#include <sqlite3.h>

#include <memory>
#include <string_view>

// A statement of SQLite's C interface, for what SQLiteCpp's statement does
// not give (the text after the first statement, whether it is an EXPLAIN),
// finalized by its holder.
namespace SqliteStatement {

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Prepared = std::unique_ptr<sqlite3_stmt, Finalize>;

// The first statement of text, prepared on handle; where tail is given, it
// is set to where the rest of text starts. Empty when text holds only
// blanks or comments. Throws SQLite::Exception when SQLite refuses it.
Prepared Prepare(sqlite3* handle, std::string_view text, const char** tail = nullptr);

// The one statement of text, prepared on handle: empty when text holds
// none, more than one (anything but blanks after the first) or an EXPLAIN.
// Throws SQLite::Exception when SQLite refuses it.
Prepared PrepareOnly(sqlite3* handle, std::string_view text);

// Steps statement to its end. Throws SQLite::Exception when SQLite fails it.
void RunToEnd(sqlite3* handle, sqlite3_stmt* statement);

}  // namespace SqliteStatement
