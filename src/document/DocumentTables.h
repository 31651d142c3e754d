#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/ColumnDefinition.h"
#include "platform/Text.h"

struct sqlite3;
struct sqlite3_stmt;

namespace SQLite {
class Database;
}  // namespace SQLite

// What saving and opening share about the tables of a document file.
namespace DocumentTables {

// A column as a file holds it: its name and its declared type as stored.
struct StoredColumn {
    std::string name;
    std::string type;
    // Its schema gives it a DEFAULT, of a statement of this many bytes.
    bool defaulted = false;
    std::size_t defaultBytes = 0;
};

// The columns of the two tables as a file holds them, in the tables' order.
struct StoredTables {
    std::vector<StoredColumn> document;
    std::vector<StoredColumn> data;
    // The file's other ordinary tables, by name: a later version may keep
    // its own things there, and a save carries them over.
    std::vector<std::string> others;
    // The file's virtual tables, by name, as SQLite takes them (by their
    // statements): a save cannot carry them, nor the tables SQLite marks as
    // holding their contents, which are in neither list.
    std::vector<std::string> virtualTables;
    // How many indexes, triggers and views of statements of their own the
    // file holds: a save carries those on its other tables, and the views.
    std::int64_t objects = 0;
    // The entries of the schema on Document and on Data (the table, its
    // indexes and triggers), as SQLite reads them: what SQLite compiles its
    // check of the table from (CheckTree).
    std::string documentDefinition;
    std::string dataDefinition;
};

// The kind of an entry of a file's schema ("table", "index", "trigger" or
// "view") from the type it is stored with, in any letter case as SQLite
// takes it; empty for another type.
std::string Kind(std::string_view type);

// A column of statement's current row as SQLite's loader reads a schema:
// as C text in UTF-8, up to its first NUL byte, whatever the file's
// encoding; empty for NULL. Valid until the statement moves on. Throws
// SQLite::Exception as SQLite fails for want of memory.
std::string_view LoaderText(sqlite3_stmt* statement, int column);

// What the statements of a schema come to, each as SQLite's loader parses
// it (LoaderText): how many entries, their bytes in all, the longest.
struct SchemaSize {
    std::int64_t entries = 0;
    std::uint64_t bytes = 0;
    std::uint64_t longest = 0;
};
// Measures the first most entries (all where most is negative) of the
// schema schema (named as in SQL) on handle. Throws SQLite::Exception.
SchemaSize MeasureSchema(sqlite3* handle, std::string_view schema, std::int64_t most = -1);

// An entry of a file's schema as SQLite reads it when it loads the schema:
// each column as text up to its first NUL byte, whatever follows it.
struct SchemaEntry {
    // Kind of its type.
    std::string kind;
    std::string name;
    // The table an index or trigger is on.
    std::string table;
    // The statement that made it; empty for an index SQLite made for a
    // table's constraint, which has none.
    std::string statement;
};
// The entries of the schema schema (named as in SQL) on db, in SQLite's
// order. Throws SQLite::Exception.
std::vector<SchemaEntry> SchemaEntries(SQLite::Database& db, std::string_view schema);

// Whether SQLite holds table in schema as a table (ordinary or virtual), not
// a view, whatever its entry says; where column is given, one that gives a
// column of that name (by a name of the row id, only one that has row ids).
// Throws SQLite::Exception.
bool IsTable(SQLite::Database& db, std::string_view schema, const std::string& table, const char* column = nullptr);
// Whether the table table of schema is a virtual one: SQLite reads its rows
// through a module, as its statement says, whatever root page its entry gives.
// Asked of SQLite without connecting the module. Throws SQLite::Exception.
bool IsVirtual(SQLite::Database& db, std::string_view schema, const std::string& table);

// Whether SQLite's check of table in schema (of every table where table is
// empty) computes anything of the file: a generated column (SQLite 3.40
// computes a VIRTUAL one declared NOT NULL or of a STRICT table) or another
// expression the file names, as its program for the check holds an instruction
// beyond CheckInstructions. Throws SQLite::Exception. Where definition is
// given (the schema's entries on table, as StoredTables holds them), the
// answer is kept for each definition: every plain document has the same two.
bool CheckComputes(SQLite::Database& db, std::string_view schema, std::string_view table = {},
                   std::string_view definition = {});
// The instructions of SQLite's check of a table that compute nothing of the
// file, as SQLite 3.40 compiles them.
extern const std::vector<std::string_view> CheckInstructions;

// How an ordinary table was found before it is read or carried: checked by
// SQLite's quick_check (every page reached once, every record well formed);
// where that check would compute a column, its keys (the row id, by a name
// its columns leave, or a WITHOUT ROWID table's primary key) found strictly
// rising in storage order, which tells a tree that leads back to a page, but
// not records that share their pages; damaged; or unknown, where neither
// can be done (a row-id table whose columns take all three names).
enum class Tree { Checked, KeysRise, Damaged, Unknown };
// Reads the table about once. definition as for CheckComputes. Throws
// SQLite::Exception as SQLite fails (SQLITE_CORRUPT for a damaged page).
Tree CheckTree(SQLite::Database& db, std::string_view schema, const std::string& table,
               std::string_view definition = {});

// Empty when db (a DocumentConnection's) holds the tables of a worksheet
// document: Document and Data, each an ordinary table without generated
// columns, Document with its settings column. Otherwise why not: the
// database's own message (not a database, damaged) or one in its words.
// Fills tables; only reads the schema. When given, code takes SQLite's code
// of a failure SQLite reported (SQLITE_CORRUPT for a damaged file), else 0.
std::string ReadTables(SQLite::Database& db, StoredTables& tables, int* code = nullptr);

// The columns of table in schema as the file holds them; none for no table.
// computed tells whether one is generated. Never asked of a virtual table,
// whose module it would connect. Throws SQLite::Exception.
std::vector<StoredColumn> TableColumns(SQLite::Database& db, std::string_view table, bool& computed,
                                       std::string_view schema = "main");

// Whether columns (a file's or the format's) hold one named name, in any
// letter case (as SQLite names columns).
template <class Columns>
bool HasColumn(const Columns& columns, std::string_view name)
{
    return std::any_of(std::begin(columns), std::end(columns),
                       [&](const auto& column) { return Text::EqualsIgnoreCase(column.name, name); });
}

// "SELECT <columns> FROM <table> NOT INDEXED": the columns of wanted that
// present holds, in wanted's order, read in the table's storage order.
// Names and table are the program's own, never outside text.
std::string SelectStatement(std::string_view table, std::span<const ColumnDefinition> wanted,
                            const std::vector<StoredColumn>& present);

// A name as an SQL identifier, in double quotes: a table or column of the
// file's own may be named anything, and its name is never read as SQL.
std::string QuotedName(std::string_view name);

}  // namespace DocumentTables
