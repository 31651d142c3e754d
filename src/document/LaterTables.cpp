#include "document/LaterTables.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "document/DocumentConnection.h"
#include "document/DocumentTables.h"
#include "platform/Text.h"

using DocumentTables::QuotedName;

namespace LaterTables {

namespace {

// The schema under which the old document is attached.
constexpr std::string_view OldSchema = "old";

// Bytes that a row takes in a file at least, with room to spare: SQLite
// stores no cell in less than four bytes, and points at each with two more.
constexpr std::uint64_t MinRowBytes = 4;
// Steps of SQLite's machine that each statement carrying a table or
// building one of its indexes may take per byte of the old file, and
// beyond them. Counting or moving a record, or an entry of an index, takes
// a few steps, however many columns it holds, and a sound file holds no
// more of them than MinRowBytes allow, so this moves whatever a sound file
// holds; a tree whose pages repeat its entries without end is stopped
// after work of the file's size.
constexpr std::uint64_t StepsPerOldByte = 4;
constexpr std::uint64_t CarriedSpareSteps = 1'000'000;
// Bytes by which what is carried may grow the new file: twice the old
// file's, and a megabyte to spare. Moved as stored, a table takes in the
// new file the room it took in the old one, whatever columns were added to
// it later, and an index built anew no more than it took; a tree whose
// pages repeat its records grows it far more, and is stopped so.
constexpr std::uint64_t CarriedBytesPerOldByte = 2;
constexpr std::uint64_t CarriedSpareBytes = std::uint64_t{1} << 20;

// What the old file allows the carrying of its parts.
struct Bounds {
    // Steps of each statement.
    std::uint64_t work = 0;
    // Records a table gives.
    std::uint64_t rows = 0;
    // The new file's size.
    std::uint64_t fileBytes = 0;
};

// The size in bytes of the old document at file.
std::uint64_t OldFileBytes(const std::string& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Whether a failure while something was carried ends the save: the disk
// failed (full, an error, read-only, a read it refused), or another program
// holds the file for a while. Anything else lies in what the old file holds
// (a damaged page, a statement SQLite will not take, a record larger than
// the file or than the memory, an index whose records break its rule, more
// work or room than the file allows), and leaves that part out.
bool EndsTheSave(const SQLite::Exception& e, DocumentConnection& connection)
{
    switch (e.getErrorCode() & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return true;
    case SQLITE_CORRUPT: return connection.DiskError() != 0;
    default: return false;
    }
}

// The one object that a stored statement must create in main: its kind (as
// SQLite's action of creating it names it: an ordinary table, an index, a
// trigger, a view), its name, and for an index or a trigger the carried
// table it is on.
struct Creation {
    int action = SQLITE_CREATE_TABLE;
    std::string name;
    std::string table;
};

// While it lives, the statements prepared on a connection may do only what
// creating the object creation names does: enter it in the schema and, for
// a table, the indexes of its own constraints and the list of AUTOINCREMENT
// keys; name functions, which are only stored, or for an index evaluated on
// the table's records; read the table an index is built from. An object of
// another kind, name or table, in another schema or temporary, a table made
// by a query, or any other statement, is refused (SQLITE_AUTH).
class OnlyCreating {
public:
    OnlyCreating(DocumentConnection& connection, Creation creation)
        : connection_(connection), creation_(std::move(creation))
    {
        connection_.SetRule(&OnlyCreating::Authorize, this);
    }
    ~OnlyCreating() { connection_.SetRule(nullptr, nullptr); }
    OnlyCreating(const OnlyCreating&) = delete;
    OnlyCreating& operator=(const OnlyCreating&) = delete;

    // Whether the statements prepared so far created the object.
    bool Created() const { return created_; }

private:
    static int Authorize(void* self, int action, const char* first, const char* second, const char* schema,
                         const char* /*trigger*/)
    {
        return static_cast<OnlyCreating*>(self)->Allows(action, first ? first : "", second ? second : "",
                                                        schema ? schema : "")
                   ? SQLITE_OK
                   : SQLITE_DENY;
    }

    bool Allows(int action, std::string_view first, std::string_view second, std::string_view schema)
    {
        constexpr std::string_view Schema = "sqlite_master";
        if (action == SQLITE_FUNCTION) return true;
        if (schema != "main") return false;
        const bool table = creation_.action == SQLITE_CREATE_TABLE;
        const bool index = creation_.action == SQLITE_CREATE_INDEX;
        const bool onTable = index || creation_.action == SQLITE_CREATE_TRIGGER;
        if (action == creation_.action && first == creation_.name && (!onTable || second == creation_.table))
            return created_ = true;
        switch (action) {
        case SQLITE_CREATE_TABLE: return table && first == "sqlite_sequence";
        case SQLITE_CREATE_INDEX: return table && second == creation_.name && first.starts_with("sqlite_autoindex_");
        // Filling the index built.
        case SQLITE_REINDEX: return index && first == creation_.name;
        case SQLITE_INSERT:
        case SQLITE_UPDATE: return first == Schema;
        case SQLITE_READ:
            return first == Schema || (table && first == creation_.name) || (index && first == creation_.table);
        default: return false;
        }
    }

    DocumentConnection& connection_;
    Creation creation_;
    bool created_ = false;
};

// Finalizes a statement of the C interface.
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, Finalize>;

// The old file's schema, as a name in a statement.
std::string Old(std::string_view table)
{
    return QuotedName(OldSchema) + "." + std::string(table);
}

// The statement that created table in the old document, as SQLite stored
// it; nothing when the schema holds none, or more than one, or no text.
std::optional<std::string> StoredStatement(SQLite::Database& db, const std::string& table)
{
    SQLite::Statement stored(db, "SELECT sql FROM " + Old("sqlite_schema") + " WHERE type = 'table' AND name = ?");
    stored.bind(1, table);
    if (!stored.executeStep() || !stored.getColumn(0).isText()) return std::nullopt;
    std::string statement = stored.getColumn(0).getString();
    if (stored.executeStep()) return std::nullopt;
    return statement;
}

// Whether the new file holds anything named name, in any letter case (as
// SQLite compares names).
bool NameTaken(SQLite::Database& db, const std::string& name)
{
    SQLite::Statement taken(db, "SELECT count(*) FROM main.sqlite_schema WHERE name = ? COLLATE NOCASE");
    taken.bind(1, name);
    return taken.executeStep() && taken.getColumn(0).getInt64() != 0;
}

// Whether schema (main or the old file's) holds SQLite's list of
// AUTOINCREMENT keys.
bool HoldsMarks(SQLite::Database& db, std::string_view schema)
{
    return db.execAndGet("SELECT count(*) FROM " + QuotedName(schema) +
                         ".sqlite_schema WHERE type = 'table' AND name = 'sqlite_sequence'")
               .getInt64() != 0;
}

// Runs statement, the old document's own, to create the object of creation
// in the new file, unless it is anything but one CREATE of that object
// (OnlyCreating) with nothing after it: false then, with nothing done.
// Throws SQLite::Exception when SQLite refuses or fails it.
bool CreateAsStored(DocumentConnection& connection, const Creation& creation, const std::string& statement)
{
    if (statement.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    sqlite3* handle = connection.Db().getHandle();
    // Until the statement is finalized: SQLite prepares it anew when the
    // schema changed meanwhile.
    const OnlyCreating creating(connection, creation);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int result = sqlite3_prepare_v2(handle, statement.data(), static_cast<int>(statement.size()), &raw, &tail);
    const PreparedStatement create(raw);
    if (result != SQLITE_OK) throw SQLite::Exception(handle, result);
    const std::string_view rest(tail, static_cast<std::size_t>(statement.data() + statement.size() - tail));
    if (!create || !creating.Created() || sqlite3_stmt_isexplain(raw) != 0 ||
        rest.find_first_not_of(" \t\n\f\r") != std::string_view::npos)
        return false;
    do {
        result = sqlite3_step(raw);
    } while (result == SQLITE_ROW);
    if (result != SQLITE_DONE) throw SQLite::Exception(handle, result);
    return true;
}

// Raises the AUTOINCREMENT mark of table in the new file (the largest key
// the table ever gave, which SQLite keeps in sqlite_sequence) to the old
// file's where that is larger: moving the records marks only the largest
// key moved, and the key of a record deleted at the top would be given
// again. Moving the records of an AUTOINCREMENT table marks it, and only
// such a table.
void CarryMark(SQLite::Database& db, const std::string& table)
{
    if (!HoldsMarks(db, "main") || !HoldsMarks(db, OldSchema)) return;
    SQLite::Statement old(
        db, "SELECT max(seq) FROM " + Old("sqlite_sequence") + " WHERE name = ? AND typeof(seq) = 'integer'");
    old.bind(1, table);
    if (!old.executeStep() || old.getColumn(0).isNull()) return;
    SQLite::Statement raise(db, "UPDATE main.sqlite_sequence SET seq = ?1 WHERE name = ?2 AND seq < ?1");
    raise.bind(1, old.getColumn(0).getInt64());
    raise.bind(2, table);
    raise.exec();
}

// Runs create, the writing of one carried part, in a transaction of its
// own, with the work of each statement bounded by bounds and, while write
// runs, the new file's size. False, with nothing of it written, when create
// returns false or SQLite refuses or fails it for what the old file holds;
// a failure that ends the save (EndsTheSave) throws.
template <class Create>
bool InTransaction(DocumentConnection& connection, const Bounds& bounds, const Create& create)
{
    SQLite::Database& db = connection.Db();
    try {
        connection.BoundWork(bounds.work);
        db.exec("SAVEPOINT carried");
        if (!create([&](const std::function<void()>& write) {
                connection.BoundSize(bounds.fileBytes);
                write();
                connection.BoundSize(0);
            })) {
            db.exec("ROLLBACK");
            return false;
        }
        db.exec("RELEASE carried");
        return true;
    } catch (const SQLite::Exception& e) {
        connection.BoundSize(0);
        // The savepoint is the whole transaction: rolled back whole, as a
        // savepoint alone would not end it after a damaged page. (SQLite
        // has done so itself when it stopped a statement that writes.)
        db.tryExec("ROLLBACK");
        if (EndsTheSave(e, connection)) throw;
        return false;
    }
}

// Copies a carried table, with its records and its AUTOINCREMENT mark, from
// the old document: the table is created with the old file's own statement
// (CreateAsStored), so it has the columns, types, defaults, constraints and
// generated columns as stored, and its records, and those of the indexes
// of its constraints, are moved whole, as SQLite stored them, by its
// transfer of records (an INSERT of SELECT * and nothing more, into a table
// of the same definition). Nothing of them is evaluated or decoded, and a
// column added after a record was stored takes no room in it. A table that
// gives more records than fit in the old file repeats its records (a page
// shared by many branches of its tree, made to go on without end) and is
// left out. False, with nothing of the table written, when it cannot be
// carried; a failure that ends the save throws.
bool CopyTable(DocumentConnection& connection, const std::string& table, const Bounds& bounds)
{
    SQLite::Database& db = connection.Db();
    const std::string name = QuotedName(table);
    const std::string stored = Old(name);
    return InTransaction(connection, bounds, [&](const auto& growing) {
        const std::optional<std::string> statement = StoredStatement(db, table);
        if (!statement || NameTaken(db, table)) return false;
        const std::string counting = "SELECT count(1) FROM (SELECT 1 FROM " + stored + " NOT INDEXED LIMIT " +
                                     std::to_string(bounds.rows + 1) + ")";
        if (static_cast<std::uint64_t>(db.execAndGet(counting).getInt64()) > bounds.rows) return false;
        if (!CreateAsStored(connection, {SQLITE_CREATE_TABLE, table, table}, *statement)) return false;
        growing([&] { db.exec("INSERT INTO main." + name + " SELECT * FROM " + stored); });
        CarryMark(db, table);
        return true;
    });
}

// An index, trigger or view as the old file's schema lists it.
struct StoredObject {
    std::string type;
    std::string name;
    std::string table;
    std::string statement;
};

// The old file's indexes, triggers and views that have a statement of
// their own (the indexes of a table's constraints come with the table), in
// that order.
std::vector<StoredObject> StoredObjects(SQLite::Database& db)
{
    SQLite::Statement list(db, "SELECT type, name, tbl_name, sql FROM " + Old("sqlite_schema") +
                                   " WHERE type IN ('index', 'trigger', 'view') AND sql IS NOT NULL "
                                   "ORDER BY CASE type WHEN 'index' THEN 0 WHEN 'trigger' THEN 1 ELSE 2 END, rowid");
    std::vector<StoredObject> objects;
    while (list.executeStep())
        objects.push_back({list.getColumn(0).getString(), list.getColumn(1).getString(), list.getColumn(2).getString(),
                           list.getColumn(3).getString()});
    return objects;
}

// What creating object must do: nothing when it is on no carried table (on
// this version's own tables, on a table left out, on a view).
std::optional<Creation> CreationOf(const StoredObject& object, const std::vector<std::string>& carried)
{
    if (object.type == "view") return Creation{SQLITE_CREATE_VIEW, object.name, {}};
    const int action = object.type == "index" ? SQLITE_CREATE_INDEX : SQLITE_CREATE_TRIGGER;
    for (const std::string& table : carried)
        if (Text::EqualsIgnoreCase(table, object.table)) return Creation{action, object.name, table};
    return std::nullopt;
}

}  // namespace

bool Carry(DocumentConnection& connection, const std::string& oldFile, const DocumentTables::StoredTables& tables)
{
    bool whole = !tables.virtualTables;
    if (tables.others.empty() && !tables.objects) return whole;
    SQLite::Database& db = connection.Db();
    const std::uint64_t oldBytes = OldFileBytes(oldFile);
    const Bounds bounds{CarriedSpareSteps + StepsPerOldByte * oldBytes, oldBytes / MinRowBytes,
                        connection.FileBytes() + CarriedBytesPerOldByte * oldBytes + CarriedSpareBytes};
    connection.AttachToCopyFrom(oldFile, OldSchema);
    // No sound record is larger than the file that holds it.
    connection.BoundRecord(oldBytes);
    std::vector<std::string> carried;
    for (const std::string& table : tables.others) {
        if (CopyTable(connection, table, bounds)) carried.push_back(table);
        else whole = false;
    }
    // After the records: an index is built once, a trigger fires at no
    // record moved (nor anywhere else: triggers and views are off on every
    // connection of the program).
    std::vector<StoredObject> objects;
    try {
        connection.BoundWork(bounds.work);
        objects = StoredObjects(db);
    } catch (const SQLite::Exception& e) {
        if (EndsTheSave(e, connection)) throw;
        whole = false;
    }
    for (const StoredObject& object : objects) {
        const std::optional<Creation> creation = CreationOf(object, carried);
        const bool created = creation && InTransaction(connection, bounds, [&](const auto& growing) {
                                 if (NameTaken(db, creation->name)) return false;
                                 bool made = false;
                                 growing([&] { made = CreateAsStored(connection, *creation, object.statement); });
                                 return made;
                             });
        if (!created) whole = false;
    }
    connection.BoundRecord(0);
    return whole;
}

}  // namespace LaterTables
