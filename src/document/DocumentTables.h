#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/ColumnDefinition.h"

namespace SQLite {
class Database;
}  // namespace SQLite

// What saving and opening share about the tables of a document file.
namespace DocumentTables {

// The columns of the two tables as a file holds them, in the tables' order,
// each with its name and declared type as stored.
struct StoredTables {
    std::vector<ColumnDefinition> document;
    std::vector<ColumnDefinition> data;
    // The file's other ordinary tables, by name: a later version may keep
    // its own things there, and a save carries them over.
    std::vector<std::string> others;
};

// Empty when db holds the tables of a worksheet document: Document and
// Data, each an ordinary table (not a view, not a virtual table, without
// generated columns), Document with its settings column. Otherwise the
// message saying why not: the database's own (not a database, damaged) or
// one in its words. Fills tables. Only reads the schema, and runs nothing
// of it.
std::string ReadTables(SQLite::Database& db, StoredTables& tables);

// The columns of table as the file holds them; none for a table that does
// not exist. computed tells whether one of them is a generated column.
// Throws SQLite::Exception.
std::vector<ColumnDefinition> TableColumns(SQLite::Database& db, std::string_view table, bool& computed);

// Whether columns hold one named name, in any letter case (as SQLite
// names columns).
bool HasColumn(const std::vector<ColumnDefinition>& columns, std::string_view name);

// "SELECT <columns> FROM <table> NOT INDEXED": the columns of wanted that
// present holds, in wanted's order, read in the table's storage order.
// Names and table are the program's own, never outside text.
std::string SelectStatement(std::string_view table, const std::vector<ColumnDefinition>& wanted,
                            const std::vector<ColumnDefinition>& present);

}  // namespace DocumentTables
