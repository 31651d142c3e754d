#include "document/DocumentTables.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "document/DocumentFields.h"
#include "platform/Text.h"

namespace DocumentTables {

namespace {

// How a file that lacks an ordinary table of the name is refused, in the
// words SQLite uses for a missing one.
std::string NoSuchTable(std::string_view table)
{
    return "no such table: " + std::string(table);
}

}  // namespace

std::string ReadTables(SQLite::Database& db, StoredTables& tables, int* code)
{
    tables = {};
    if (code) *code = 0;
    try {
        // Reading the list parses the schema: a file that is no database,
        // or whose schema SQLite cannot read, ends here.
        std::string documentType;
        std::string dataType;
        SQLite::Statement list(db, "PRAGMA table_list");
        while (list.executeStep()) {
            if (list.getColumn(0).getString() != "main") continue;
            const std::string name = list.getColumn(1).getString();
            const std::string type = list.getColumn(2).getString();
            if (Text::EqualsIgnoreCase(name, "Document")) {
                documentType = type;
            } else if (Text::EqualsIgnoreCase(name, "Data")) {
                dataType = type;
            } else if (!Text::EqualsIgnoreCase(std::string_view(name).substr(0, 7), "sqlite_")) {
                if (type == "table") tables.others.push_back(name);
                if (type == "virtual" || type == "shadow") tables.virtualTables = true;
            }
        }
        tables.objects = db.execAndGet(
                               "SELECT EXISTS (SELECT 1 FROM main.sqlite_schema WHERE type IN ('index', "
                               "'trigger', 'view') AND sql IS NOT NULL)")
                             .getInt() != 0;
        const std::pair<const char*, const std::string*> kinds[] = {{"Document", &documentType}, {"Data", &dataType}};
        for (const auto& [table, type] : kinds) {
            // A view or a virtual table computes its rows, which could take
            // for ever or run code the file names.
            if (*type != "table") return NoSuchTable(table);
        }
        const std::pair<const char*, std::vector<StoredColumn>*> targets[] = {{"Document", &tables.document},
                                                                              {"Data", &tables.data}};
        for (const auto& [table, columns] : targets) {
            bool computed = false;
            *columns = TableColumns(db, table, computed);
            // A generated column is computed when read, like a view.
            if (computed) return NoSuchTable(table);
        }
    } catch (const SQLite::Exception& e) {
        if (code) *code = e.getErrorCode() & 0xFF;
        return e.what();
    }
    if (!HasColumn(tables.document, DocumentFields::SettingsKeyColumn))
        return "no such column: " + std::string(DocumentFields::SettingsKeyColumn);
    return {};
}

std::vector<StoredColumn> TableColumns(SQLite::Database& db, std::string_view table, bool& computed)
{
    std::vector<StoredColumn> columns;
    computed = false;
    // The pragma itself, not its table-valued function, which prepares the
    // pragma anew at every use.
    SQLite::Statement info(db, "PRAGMA main.table_xinfo(" + QuotedName(table) + ")");
    while (info.executeStep()) {
        // Hidden columns: 2 and 3 are generated, 1 belongs to a virtual table.
        if (info.getColumn(6).getInt() != 0) computed = true;
        columns.push_back({info.getColumn(1).getString(), info.getColumn(2).getString()});
    }
    return columns;
}

std::string SelectStatement(std::string_view table, std::span<const ColumnDefinition> wanted,
                            const std::vector<StoredColumn>& present)
{
    std::string names;
    for (const auto& column : wanted) {
        if (!HasColumn(present, column.name)) continue;
        if (!names.empty()) names += ", ";
        names += column.name;
    }
    // A table with none of the columns still gives its rows.
    if (names.empty()) names = "NULL";
    return "SELECT " + names + " FROM " + std::string(table) + " NOT INDEXED";
}

std::string QuotedName(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace DocumentTables
