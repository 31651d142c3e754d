#include "document/DocumentTables.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "document/DocumentFormat.h"
#include "platform/Text.h"

namespace DocumentTables {

std::string WhyNotAWorksheetDocument(SQLite::Database& db)
{
    try {
        // Every page is read, so a damaged or cut-off file is found before
        // anything is written to it.
        SQLite::Statement check(db, "PRAGMA quick_check");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok") return sqlite3_errstr(SQLITE_CORRUPT);
        SQLite::Statement settings(db, "SELECT * FROM Document WHERE DocumentSettings = ?");
        SQLite::Statement items(db, "SELECT * FROM Data");
    } catch (const SQLite::Exception& e) {
        return e.what();
    }
    return {};
}

std::vector<std::string> ColumnNames(const SQLite::Statement& query)
{
    std::vector<std::string> names;
    const int count = query.getColumnCount();
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.emplace_back(query.getColumnName(i));
    return names;
}

int ColumnIndex(const std::vector<std::string>& names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Text::EqualsIgnoreCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

}  // namespace DocumentTables
