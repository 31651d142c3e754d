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

std::vector<SchemaEntry> SchemaEntries(SQLite::Database& db, std::string_view schema)
{
    sqlite3* handle = db.getHandle();
    // As SQLite loads a schema: in the order of its entries, each column
    // read as the C text SQLite hands its loader.
    const SqliteStatement::Prepared list = SqliteStatement::Prepare(
        handle, "SELECT type, name, tbl_name, sql FROM " + QuotedName(schema) + ".sqlite_schema ORDER BY rowid");
    const auto text = [&](int column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), column));
        return value ? std::string(value) : std::string();
    };
    std::vector<SchemaEntry> entries;
    for (int stepped = sqlite3_step(list.get()); stepped != SQLITE_DONE; stepped = sqlite3_step(list.get())) {
        if (stepped != SQLITE_ROW) throw SQLite::Exception(handle, stepped);
        entries.push_back({Kind(text(0)), text(1), text(2), text(3)});
    }
    return entries;
}

bool IsTable(SQLite::Database& db, std::string_view schema, const std::string& table)
{
    const std::string name(schema);
    const int result = sqlite3_table_column_metadata(db.getHandle(), name.c_str(), table.c_str(), nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK && result != SQLITE_ERROR) throw SQLite::Exception(db.getHandle(), result);
    return result == SQLITE_OK;
}

bool IsVirtual(SQLite::Database& db, std::string_view schema, const std::string& table)
{
    sqlite3* handle = db.getHandle();
    const std::string statement = "SELECT 1 FROM " + QuotedName(schema) + "." + QuotedName(table);
    sqlite3_stmt* prepared = nullptr;
    // Where virtual tables are not allowed, SQLite takes one for no table
    // at all, before it would connect its module.
    const int result = sqlite3_prepare_v3(handle, statement.c_str(), static_cast<int>(statement.size()),
                                          SQLITE_PREPARE_NO_VTAB, &prepared, nullptr);
    sqlite3_finalize(prepared);
    if (result != SQLITE_OK && result != SQLITE_ERROR) throw SQLite::Exception(handle, result);
    return result == SQLITE_ERROR;
}

std::optional<std::string> RowidName(SQLite::Database& db, std::string_view schema, const std::string& table,
                                     const std::vector<StoredColumn>& present)
{
    const std::string schemaName(schema);
    for (const char* rowid : {"rowid", "_rowid_", "oid"}) {
        if (HasColumn(present, rowid)) continue;
        // SQLite gives the row id by the name only of a table that has one.
        const int result = sqlite3_table_column_metadata(db.getHandle(), schemaName.c_str(), table.c_str(), rowid,
                                                         nullptr, nullptr, nullptr, nullptr, nullptr);
        if (result == SQLITE_OK) return std::string(rowid);
        if (result != SQLITE_ERROR) throw SQLite::Exception(db.getHandle(), result);
        return std::nullopt;
    }
    return std::nullopt;
}

Tree CheckTree(SQLite::Database& db, std::string_view schema, const std::string& table, bool rowidsFirst)
{
    sqlite3* handle = db.getHandle();
    bool computed = false;
    const std::vector<StoredColumn> columns = TableColumns(db, table, computed, schema);
    // SQLite's check computes a generated column of every record it looks
    // at, and reads each column of every record.
    if (rowidsFirst || computed) {
        if (const auto rowid = RowidName(db, schema, table, columns)) {
            const SqliteStatement::Prepared rows = SqliteStatement::Prepare(
                handle, "SELECT " + *rowid + " FROM " + QuotedName(schema) + "." + QuotedName(table) + " NOT INDEXED");
            RisingRowids rising;
            for (int stepped = sqlite3_step(rows.get()); stepped != SQLITE_DONE; stepped = sqlite3_step(rows.get())) {
                if (stepped != SQLITE_ROW) throw SQLite::Exception(handle, stepped);
                if (!rising.Next(sqlite3_column_int64(rows.get(), 0))) return Tree::Damaged;
            }
            return Tree::Sound;
        }
        if (computed) return Tree::Unknown;
    }
    // Its first result is what SQLite found of the table's pages: "ok" once
    // it has also looked at every record, or the first damage.
    const SqliteStatement::Prepared checking = SqliteStatement::Prepare(
        handle, "PRAGMA " + QuotedName(schema) + ".quick_check(" + QuotedName(table) + ")");
    const int stepped = sqlite3_step(checking.get());
    if (stepped == SQLITE_DONE) return Tree::Damaged;
    if (stepped != SQLITE_ROW) throw SQLite::Exception(handle, stepped);
    const auto* found = reinterpret_cast<const char*>(sqlite3_column_text(checking.get(), 0));
    return found && std::string_view(found) == "ok" ? Tree::Sound : Tree::Damaged;
}

std::string ReadTables(SQLite::Database& db, StoredTables& tables, int* code)
{
    tables = {};
    if (code) *code = 0;
    try {
        // Reading the list parses the schema: a file that is no database,
        // or whose schema SQLite cannot read, ends here. The schema as
        // stored, not SQLite's list of tables, which prepares a query of
        // every view, and at each looks through all of them once more; what
        // each table is, SQLite tells.
        std::vector<std::string> ordinary;
        for (const SchemaEntry& entry : SchemaEntries(db, "main")) {
            if (entry.kind != "table") {
                if (!entry.statement.empty() && !entry.kind.empty()) ++tables.objects;
                continue;
            }
            const std::string& name = entry.name;
            if (Text::EqualsIgnoreCase(name, "Document") || Text::EqualsIgnoreCase(name, "Data") ||
                Text::EqualsIgnoreCase(std::string_view(name).substr(0, 7), "sqlite_"))
                continue;
            (IsVirtual(db, "main", name) ? tables.virtualTables : ordinary).push_back(name);
        }
        // The tables that hold a virtual table's contents go with it.
        for (std::string& name : ordinary)
            if (tables.virtualTables.empty() || !HoldsContentsOfAVirtualTable(db, name))
                tables.others.push_back(std::move(name));
        const std::pair<const char*, std::vector<StoredColumn>*> targets[] = {{"Document", &tables.document},
                                                                              {"Data", &tables.data}};
        for (const auto& [table, columns] : targets) {
            // A view or a virtual table computes its rows, which could take
            // for ever or run code the file names.
            if (!IsTable(db, "main", table) || IsVirtual(db, "main", table)) return NoSuchTable(table);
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

std::vector<StoredColumn> TableColumns(SQLite::Database& db, std::string_view table, bool& computed,
                                       std::string_view schema)
{
    std::vector<StoredColumn> columns;
    computed = false;
    // The pragma itself, not its table-valued function, which prepares the
    // pragma anew at every use.
    SQLite::Statement info(db, "PRAGMA " + QuotedName(schema) + ".table_xinfo(" + QuotedName(table) + ")");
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
