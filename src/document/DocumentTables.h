#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

// What saving and opening share about the tables of a document file.
namespace DocumentTables {

// Empty when db is a sound worksheet document; otherwise the database's own
// message saying why not (not a database, damaged, no table Document with
// its settings column, no table Data). Only reads.
std::string WhyNotAWorksheetDocument(SQLite::Database& db);

// The result columns of a prepared query, in order.
std::vector<std::string> ColumnNames(const SQLite::Statement& query);
// Index of the column named name in any letter case (as SQLite names
// columns), or -1.
int ColumnIndex(const std::vector<std::string>& names, std::string_view name);

}  // namespace DocumentTables
