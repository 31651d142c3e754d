#include "document/DocumentTables.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <map>
#include <mutex>

#include "document/DocumentFields.h"
#include "document/SqliteProgram.h"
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
// its ordinary table name (a shadow table, which the module names). On a
// connection that keeps a file from being damaged through SQL, as every
// connection to a document does, a statement that would empty such a table
// does not even compile. Nothing is run.
bool HoldsContentsOfAVirtualTable(SQLite::Database& db, const std::string& name)
{
    try {
        SqliteStatement::Prepare(db.getHandle(), "DELETE FROM main." + QuotedName(name));
        return false;
    } catch (const SQLite::Exception& e) {
        // With the schema read, SQLite fails only for want of memory.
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

std::string_view LoaderText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) {
        // SQLite gives no text where it had no memory to convert a value.
        if (sqlite3_column_type(statement, column) != SQLITE_NULL)
            throw SQLite::Exception(sqlite3_errstr(SQLITE_NOMEM), SQLITE_NOMEM);
        return {};
    }
    const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return {text, static_cast<std::size_t>(std::find(text, text + bytes, '\0') - text)};
}

SchemaSize MeasureSchema(sqlite3* handle, std::string_view schema, std::int64_t most)
{
    // No more entries are read than the caller counts.
    std::string sql = "SELECT sql FROM " + QuotedName(schema) + ".sqlite_schema";
    if (most >= 0) sql += " LIMIT " + std::to_string(most);
    const SqliteStatement::Prepared list = SqliteStatement::Prepare(handle, sql);
    SchemaSize size;
    for (int stepped = sqlite3_step(list.get()); stepped != SQLITE_DONE; stepped = sqlite3_step(list.get())) {
        if (stepped != SQLITE_ROW) throw SQLite::Exception(handle, stepped);
        const std::uint64_t bytes = LoaderText(list.get(), 0).size();
        ++size.entries;
        size.bytes += bytes;
        size.longest = std::max(size.longest, bytes);
    }
    return size;
}

std::vector<SchemaEntry> SchemaEntries(SQLite::Database& db, std::string_view schema)
{
    sqlite3* handle = db.getHandle();
    // As SQLite loads a schema: in the order of its entries, each column
    // read as its loader reads it.
    const SqliteStatement::Prepared list = SqliteStatement::Prepare(
        handle, "SELECT type, name, tbl_name, sql FROM " + QuotedName(schema) + ".sqlite_schema ORDER BY rowid");
    const auto text = [&](int column) { return std::string(LoaderText(list.get(), column)); };
    std::vector<SchemaEntry> entries;
    for (int stepped = sqlite3_step(list.get()); stepped != SQLITE_DONE; stepped = sqlite3_step(list.get())) {
        if (stepped != SQLITE_ROW) throw SQLite::Exception(handle, stepped);
        entries.push_back({Kind(text(0)), text(1), text(2), text(3)});
    }
    return entries;
}

bool IsTable(SQLite::Database& db, std::string_view schema, const std::string& table, const char* column)
{
    const std::string name(schema);
    const int result = sqlite3_table_column_metadata(db.getHandle(), name.c_str(), table.c_str(), column, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr);
    // With the schema read, SQLite fails otherwise only for want of memory.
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
    // With the schema read, SQLite fails otherwise only for want of memory.
    if (result != SQLITE_OK && result != SQLITE_ERROR) throw SQLite::Exception(handle, result);
    return result == SQLITE_ERROR;
}

const std::vector<std::string_view> CheckInstructions = {
    "AddImm",    "Affinity", "Column",    "Concat",  "Expire",      "Goto",        "Halt",
    "IfNotZero", "IfPos",    "Init",      "Integer", "IntegrityCk", "IsNull",      "IsType",
    "Next",      "OpenRead", "ResultRow", "Rewind",  "String8",     "Transaction",
};

bool CheckComputes(SQLite::Database& db, std::string_view schema, std::string_view table, std::string_view definition)
{
    // SQLite's word for each definition met, for as few as a program meets.
    constexpr std::size_t MostKept = 16;
    static std::mutex keeping;
    static std::map<std::string, bool, std::less<>> kept;
    const std::string key = definition.empty() ? std::string() : std::string(table) + '\0' + std::string(definition);
    if (!key.empty()) {
        const std::lock_guard<std::mutex> lock(keeping);
        if (const auto found = kept.find(key); found != kept.end()) return found->second;
    }
    const std::string check = "PRAGMA " + QuotedName(schema) + ".quick_check" +
                              (table.empty() ? std::string() : "(" + QuotedName(table) + ")");
    const SqliteProgram::Program program = SqliteProgram::Compile(db, check);
    const bool computes = std::any_of(
        program.begin(), program.end(), [](const SqliteProgram::Instruction& instruction) {
            return std::find(CheckInstructions.begin(), CheckInstructions.end(), instruction.opcode) ==
                   CheckInstructions.end();
        });
    if (!key.empty()) {
        const std::lock_guard<std::mutex> lock(keeping);
        // Emptied once full: the words do not grow with the definitions met.
        if (kept.size() >= MostKept) kept.clear();
        kept.emplace(key, computes);
    }
    return computes;
}

namespace {

// The name by which table of schema, whose columns are present, gives its
// row id: one of SQLite's names for it that is no column's. Nothing for a
// WITHOUT ROWID table, or one whose columns take all the names.
std::optional<std::string> RowidName(SQLite::Database& db, std::string_view schema, const std::string& table,
                                     const std::vector<StoredColumn>& present)
{
    for (const char* rowid : {"rowid", "_rowid_", "oid"}) {
        if (HasColumn(present, rowid)) continue;
        if (IsTable(db, schema, table, rowid)) return std::string(rowid);
        return std::nullopt;
    }
    return std::nullopt;
}

// The key columns of the primary key of table, a table without row ids, in
// its order: each with its collation and whether it falls.
struct KeyColumn {
    std::string name;
    std::string collation;
    bool descending = false;
};

std::vector<KeyColumn> PrimaryKeyOf(SQLite::Database& db, std::string_view schema, const std::string& table)
{
    std::string index;
    SQLite::Statement indexes(db, "PRAGMA " + QuotedName(schema) + ".index_list(" + QuotedName(table) + ")");
    while (indexes.executeStep())
        if (indexes.getColumn(3).getString() == "pk") index = indexes.getColumn(1).getString();
    std::vector<KeyColumn> key;
    if (index.empty()) return key;
    SQLite::Statement columns(db, "PRAGMA " + QuotedName(schema) + ".index_xinfo(" + QuotedName(index) + ")");
    // The key columns only: the rows of a table rise by its key exactly
    // where they rise by all their columns, which follow the key.
    while (columns.executeStep())
        if (columns.getColumn(5).getInt() != 0)
            key.push_back({columns.getColumn(2).getString(), columns.getColumn(4).getString(),
                           columns.getColumn(3).getInt() != 0});
    return key;
}

// Whether the rows of the table read by select, whose first columns are
// key, come in strictly rising keys. SQLite compares each key with the one
// before, by the key's collations and orders: a value of another key column
// decides only where those before it are equal.
bool KeysRise(SQLite::Database& db, sqlite3_stmt* rows, const std::vector<KeyColumn>& key)
{
    sqlite3* handle = db.getHandle();
    // ?(2i+1) is the key column i of the row before, ?(2i+2) this row's:
    // CASE WHEN ?2 = ?1 THEN (the same of the next column) ELSE ?2 > ?1 END.
    const auto before = [](std::size_t i) { return "?" + std::to_string(2 * i + 1); };
    const auto now = [&](std::size_t i) {
        return "?" + std::to_string(2 * i + 2) + " COLLATE " + QuotedName(key[i].collation);
    };
    std::string rises = "SELECT ";
    for (std::size_t i = 0; i < key.size(); ++i)
        rises.append("CASE WHEN ").append(now(i)).append(" = ").append(before(i)).append(" THEN ");
    rises += "0";
    for (std::size_t i = key.size(); i-- > 0;)
        rises.append(" ELSE ")
            .append(now(i))
            .append(key[i].descending ? " < " : " > ")
            .append(before(i))
            .append(" END");
    const SqliteStatement::Prepared compare = SqliteStatement::Prepare(handle, rises);
    const int columns = static_cast<int>(key.size());
    bool first = true;
    for (int stepped = sqlite3_step(rows); stepped != SQLITE_DONE; stepped = sqlite3_step(rows)) {
        if (stepped != SQLITE_ROW) throw SQLite::Exception(handle, stepped);
        if (!first) {
            for (int i = 0; i < columns; ++i)
                sqlite3_bind_value(compare.get(), 2 * i + 2, sqlite3_column_value(rows, i));
            const int compared = sqlite3_step(compare.get());
            if (compared != SQLITE_ROW) throw SQLite::Exception(handle, compared);
            const bool rises = sqlite3_column_int(compare.get(), 0) != 0;
            sqlite3_reset(compare.get());
            if (!rises) return false;
        }
        first = false;
        for (int i = 0; i < columns; ++i) sqlite3_bind_value(compare.get(), 2 * i + 1, sqlite3_column_value(rows, i));
    }
    return true;
}

}  // namespace

Tree CheckTree(SQLite::Database& db, std::string_view schema, const std::string& table, std::string_view definition)
{
    sqlite3* handle = db.getHandle();
    if (!CheckComputes(db, schema, table, definition)) {
        // Its first result is what SQLite found of the table: "ok" once it
        // has looked at every page and record, or the first damage.
        const SqliteStatement::Prepared checking = SqliteStatement::Prepare(
            handle, "PRAGMA " + QuotedName(schema) + ".quick_check(" + QuotedName(table) + ")");
        // The check gives a first row always: none is taken for damage.
        const int stepped = sqlite3_step(checking.get());
        if (stepped == SQLITE_DONE) return Tree::Damaged;
        if (stepped != SQLITE_ROW) throw SQLite::Exception(handle, stepped);
        return LoaderText(checking.get(), 0) == "ok" ? Tree::Checked : Tree::Damaged;
    }
    bool computed = false;
    const std::vector<StoredColumn> columns = TableColumns(db, table, computed, schema);
    const std::string from = " FROM " + QuotedName(schema) + "." + QuotedName(table) + " NOT INDEXED";
    if (const auto rowid = RowidName(db, schema, table, columns)) {
        const SqliteStatement::Prepared rows = SqliteStatement::Prepare(handle, "SELECT " + *rowid + from);
        // A tree that leads back to a page gives rows again, with a row id no
        // higher than the one before.
        std::optional<std::int64_t> last;
        for (int stepped = sqlite3_step(rows.get()); stepped != SQLITE_DONE; stepped = sqlite3_step(rows.get())) {
            // A step that failed is thrown as it came.
            if (stepped != SQLITE_ROW) throw SQLite::Exception(handle, stepped);
            const std::int64_t id = sqlite3_column_int64(rows.get(), 0);
            if (last && id <= *last) return Tree::Damaged;
            last = id;
        }
        return Tree::KeysRise;
    }
    // A table without row ids is a tree of its primary key, which holds no
    // generated column.
    SQLite::Statement kind(db, "PRAGMA " + QuotedName(schema) + ".table_list(" + QuotedName(table) + ")");
    const bool withoutRowids = kind.executeStep() && kind.getColumn(4).getInt() != 0;
    const std::vector<KeyColumn> key = withoutRowids ? PrimaryKeyOf(db, schema, table) : std::vector<KeyColumn>();
    if (key.empty()) return Tree::Unknown;
    std::string names;
    for (const KeyColumn& column : key) names += (names.empty() ? "" : ", ") + QuotedName(column.name);
    const SqliteStatement::Prepared rows = SqliteStatement::Prepare(handle, "SELECT " + names + from);
    return KeysRise(db, rows.get(), key) ? Tree::KeysRise : Tree::Damaged;
}

std::string ReadTables(SQLite::Database& db, StoredTables& tables, int* code)
{
    tables = {};
    if (code) *code = 0;
    try {
        // Reading the list parses the schema: a file that is no database,
        // or whose schema SQLite cannot read, ends here. The schema as
        // stored, not SQLite's list of tables, which prepares a query of
        // every view and at each looks through all of them once more.
        std::vector<std::string> ordinary;
        for (const SchemaEntry& entry : SchemaEntries(db, "main")) {
            // Each entry whole, its texts apart: what SQLite compiles the
            // check of its table from.
            for (auto [table, definition] :
                 {std::pair{"Document", &tables.documentDefinition}, std::pair{"Data", &tables.dataDefinition}})
                if (Text::EqualsIgnoreCase(entry.table, table))
                    for (const std::string* text : {&entry.kind, &entry.name, &entry.table, &entry.statement})
                        definition->append(std::to_string(text->size())).append(":").append(*text);
            if (entry.kind != "table") {
                // An entry of no statement (an index SQLite makes for a
                // table's constraints) is no part to carry.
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
        // The failures the callers tell apart (a damaged file, want of
        // memory, no database) without the extended code; the disk's error
        // the connection tells.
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
        columns.push_back({info.getColumn(1).getString(), info.getColumn(2).getString(), !info.getColumn(4).isNull(),
                           static_cast<std::size_t>(info.getColumn(4).getBytes())});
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
