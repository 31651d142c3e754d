#include "document/DocumentTables.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "document/DocumentFields.h"
#include "document/SqliteStatement.h"
#include "platform/Text.h"

namespace DocumentTables {

namespace {

// How a file that lacks an ordinary table of the name is refused, in the
// words SQLite uses for a missing one.
std::string NoSuchTable(std::string_view table)
{
    return "no such table: " + std::string(table);
}

// Whether SQLite keeps the contents of one of the file's virtual tables in
// its ordinary table name: the module of a virtual table names the tables
// it keeps them in, and SQLite marks them as its (shadow tables). On a
// connection that keeps a file from being damaged through SQL, as every
// connection to a document does, SQLite refuses to change such a table: a
// statement that would empty it does not even compile. Nothing is run, and
// nothing but the table is looked at.
bool HoldsContentsOfAVirtualTable(SQLite::Database& db, const std::string& name)
{
    try {
        SqliteStatement::Prepare(db.getHandle(), "DELETE FROM main." + QuotedName(name));
        return false;
    } catch (const SQLite::Exception& e) {
        if (e.getErrorCode() != SQLITE_ERROR) throw;
        return true;
    }
}

}  // namespace

std::string Kind(std::string_view type)
{
    for (const char* kind : {"table", "index", "trigger", "view"})
        if (Text::EqualsIgnoreCase(type, kind)) return kind;
    return {};
}

std::string ReadTables(SQLite::Database& db, StoredTables& tables, int* code)
{
    tables = {};
    if (code) *code = 0;
    try {
        // Reading the list parses the schema: a file that is no database,
        // or whose schema SQLite cannot read, ends here. The schema as
        // stored, not SQLite's list of tables, which prepares a query of
        // every view, and at each looks through all of them once more.
        std::string documentType;
        std::string dataType;
        std::vector<std::string> ordinary;
        SQLite::Statement list(db,
                               "SELECT type, name, rootpage, sql IS NOT NULL FROM main.sqlite_schema ORDER BY rowid");
        while (list.executeStep()) {
            const std::string type = Kind(list.getColumn(0).getString());
            const std::string name = list.getColumn(1).getString();
            // A table without pages of its own is a virtual one.
            const bool isVirtual = type == "table" && list.getColumn(2).getInt64() == 0;
            const std::string kind = isVirtual ? "virtual" : type;
            if (type != "table") {
                if (list.getColumn(3).getInt() != 0 && !type.empty()) ++tables.objects;
                if (type != "view") continue;
            }
            if (Text::EqualsIgnoreCase(name, "Document")) {
                documentType = kind;
            } else if (Text::EqualsIgnoreCase(name, "Data")) {
                dataType = kind;
            } else if (type == "table" && !Text::EqualsIgnoreCase(std::string_view(name).substr(0, 7), "sqlite_")) {
                (isVirtual ? tables.virtualTables : ordinary).push_back(name);
            }
        }
        list.reset();
        // The tables that hold a virtual table's contents go with it.
        for (std::string& name : ordinary)
            if (tables.virtualTables.empty() || !HoldsContentsOfAVirtualTable(db, name))
                tables.others.push_back(std::move(name));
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
                            const std::vector<StoredColumn>& present, std::string_view rowid)
{
    std::string names(rowid);
    for (const auto& column : wanted) {
        if (!HasColumn(present, column.name)) continue;
        if (!names.empty()) names += ", ";
        names += column.name;
    }
    // A table with none of the columns still gives its rows.
    if (names.empty()) names = "NULL";
    return "SELECT " + names + " FROM " + std::string(table) + " NOT INDEXED";
}

std::optional<std::string> RowidName(SQLite::Database& db, std::string_view table,
                                     const std::vector<StoredColumn>& present)
{
    const std::string name(table);
    for (const char* rowid : {"rowid", "_rowid_", "oid"}) {
        if (HasColumn(present, rowid)) continue;
        // SQLite gives the row id by the name only of a table that has one.
        const int result = sqlite3_table_column_metadata(db.getHandle(), "main", name.c_str(), rowid, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr);
        if (result == SQLITE_OK) return std::string(rowid);
        if (result != SQLITE_ERROR) throw SQLite::Exception(db.getHandle(), result);
        return std::nullopt;
    }
    return std::nullopt;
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
