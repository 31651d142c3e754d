#include "document/LaterTables.h"
#include "document/BoundUse.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "document/DocumentBounds.h"
#include "document/DocumentConnection.h"
#include "document/DocumentTables.h"
#include "document/IndexCost.h"
#include "document/SqliteProgram.h"
#include "document/SqliteStatement.h"
#include "platform/Text.h"

using DocumentTables::QuotedName;

namespace LaterTables {

void LeftOut::Add(std::string_view name)
{
    if (named_.size() < MaxNamed) named_.emplace_back(name);
    ++count_;
}

namespace {

// The schema under which the old document is attached.
constexpr std::string_view OldSchema = "old";

using DocumentBounds::DefaultCacheKilobytes;
using DocumentBounds::MaxParts;
using DocumentBounds::MostCacheKilobytes;
using DocumentBounds::SchemaStepsPerPart;

// Whether a failure while something was carried ends the save: the disk failed
// (full, an error, read-only, a read it refused), or another program holds the
// file. Anything else lies in what the old file holds (a damaged page, a
// statement SQLite refuses, a record too large, an index whose records break
// its rule, more work or room than allowed): that part is left out.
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

// The one object a stored statement must create in main: its kind (SQLite's
// action creating it), its name, and the carried table an index or a trigger
// is on.
struct Creation {
    int action = SQLITE_CREATE_TABLE;
    std::string name;
    std::string table;
};

// While it lives, the statements prepared on a connection may do only what
// creating the object creation names does: enter it in the schema and, for a
// table, the indexes of its constraints and the list of AUTOINCREMENT keys;
// name functions, which are only stored (an index's are read in SQLite's
// program for it before it is tried: IndexCost); read the table an index is
// built from. Anything else is refused (SQLITE_AUTH).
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
        // The table SQLite keeps the schema in, as its authorizer names it.
        constexpr std::string_view SchemaTable = "sqlite_master";
        const bool table = creation_.action == SQLITE_CREATE_TABLE;
        const bool index = creation_.action == SQLITE_CREATE_INDEX;
        if (action == SQLITE_FUNCTION) return true;
        if (schema != "main") return false;
        const bool onTable = index || creation_.action == SQLITE_CREATE_TRIGGER;
        if (action == creation_.action && first == creation_.name && (!onTable || second == creation_.table))
            return created_ = true;
        switch (action) {
        case SQLITE_CREATE_TABLE: return table && first == "sqlite_sequence";
        case SQLITE_CREATE_INDEX: return table && second == creation_.name && first.starts_with("sqlite_autoindex_");
        // Filling the index built.
        case SQLITE_REINDEX: return index && first == creation_.name;
        case SQLITE_INSERT:
        case SQLITE_UPDATE: return first == SchemaTable;
        case SQLITE_READ:
            return first == SchemaTable || (table && first == creation_.name) || (index && first == creation_.table);
        default: return false;
        }
    }

    DocumentConnection& connection_;
    Creation creation_;
    bool created_ = false;
};

// The old file's schema, as a name in a statement.
std::string Old(std::string_view table)
{
    return QuotedName(OldSchema) + "." + std::string(table);
}

// Runs statement, the old document's own, to create the object of creation
// in the new file, unless it is anything but one CREATE of that object
// (OnlyCreating): false then, with nothing done. Sets changed before it
// changes the schema. Throws SQLite::Exception as SQLite refuses or fails it.
bool CreateAsStored(DocumentConnection& connection, const Creation& creation, const std::string& statement,
                    bool& changed)
{
    sqlite3* handle = connection.Db().getHandle();
    // Until the statement is finalized: SQLite prepares it anew when the
    // schema changed meanwhile.
    const OnlyCreating creating(connection, creation);
    const SqliteStatement::Prepared create = SqliteStatement::PrepareOnly(handle, statement);
    if (!create || !creating.Created()) return false;
    changed = true;
    SqliteStatement::RunToEnd(handle, create.get());
    return true;
}

// An object of the old file's schema.
struct StoredObject {
    // Its kind (DocumentTables::Kind).
    std::string type;
    std::string name;
    std::string table;
    std::string statement;
};

// A table carried, as what its indexes and triggers need of it.
struct CarriedTable {
    std::string name;
    const std::string* statement = nullptr;
    // Its records.
    std::uint64_t records = 0;
    // The bytes it took in the new file: its records' together, at most.
    std::uint64_t bytes = 0;
    // The bytes of its largest record, once an index asks.
    std::optional<std::uint64_t> largestRecord;
};

// One save's carrying of the old document's parts, each in a transaction of
// its own, within bounds that grow with what SQLite has read of the old file
// (DocumentConnection::AttachedDataRead).
class Carrying {
public:
    Carrying(DocumentConnection& connection, LeftOut& leftOut)
        : connection_(connection),
          db_(connection.Db()),
          leftOut_(leftOut),
          // A schema's statement holds no more than the memory's floor parses.
          scratch_(DocumentBounds::CarriedMemory.spare)
    {
    }

    // Sets the bounds, for as many parts as the old file names, and reads
    // the old file's schema.
    void Start(std::uint64_t parts)
    {
        const std::uint64_t allowed = std::min<std::uint64_t>(parts, MaxParts) + 2;
        connection_.BoundWorkInAll(
            {SchemaStepsPerPart * allowed * allowed / 2, DocumentBounds::CarriedSteps, &workPeak_});
        startBytes_ = connection_.FileBytes();
        try {
            ReadSchema();
        } catch (const SQLite::Exception& e) {
            if (EndsTheSave(e, connection_)) throw;
            stopped_ = true;
        }
        taken_ = {"document", "data"};
        mainSchemaBytes_ = 1000;
    }

    void CarryTable(const std::string& table)
    {
        const auto stored = tableStatements_.find(table);
        // A name the new file holds (in any letters) is not tried.
        if (!Trying() || stored == tableStatements_.end() || !stored->second ||
            taken_.contains(Text::FoldedCase(table))) {
            leftOut_.Add(table);
            return;
        }
        const std::string& statement = *stored->second;
        const std::string name = QuotedName(table);
        const std::uint64_t before = connection_.FileBytes();
        std::uint64_t records = 0;
        const bool carried = Part(statement, [&](bool& changed) {
            // Checked before it is carried: a tree that leads back to a page,
            // or records that share their pages, would be carried repeated,
            // the damage made whole in the new file.
            const DocumentTables::Tree tree = Check(table);
            if (tree != DocumentTables::Tree::Checked && tree != DocumentTables::Tree::KeysRise) return false;
            // Its mark is damaged: carried, it could give a key again.
            if (marksDamaged_ && Autoincrement(table)) return false;
            const bool byKeys = tree != DocumentTables::Tree::Checked;
            // Counted no further than the most records the largest file holds.
            const std::string counting = "SELECT count(1) FROM (SELECT 1 FROM " + Old(name) + " NOT INDEXED LIMIT " +
                                         std::to_string(Rows(DocumentBounds::LargestFileBytes) + 1) + ")";
            records = static_cast<std::uint64_t>(db_.execAndGet(counting).getInt64());
            // A table its check finds sound holds no more records than the
            // pages SQLite read of it, counting them, have room for.
            if (records > Rows(connection_.AttachedDataRead())) return false;
            if (!CreateAsStored(connection_, {SQLITE_CREATE_TABLE, table, table}, statement, changed)) return false;
            // The records are moved whole: SQLite's transfer copies each as
            // stored into the table made by the same statement, so no column
            // is left to its DEFAULT, whose function SQLite resolves unseen by
            // the guard on functions as it reads the schema, and none is
            // evaluated. OR ABORT: a conflict clause of the table's own could
            // REPLACE a NULL by the column's DEFAULT. Where only its keys tell
            // it sound, the new file grows by no more than the old one gives.
            bool pastItsOwn = false;
            const std::function<bool(std::uint64_t)> own = [&](std::uint64_t bytes) {
                const bool fits = bytes <= before + DocumentBounds::TakenByKeys.For(connection_.AttachedDataRead());
                pastItsOwn = pastItsOwn || !fits;
                return fits;
            };
            try {
                Growing([&] { db_.exec("INSERT OR ABORT INTO main." + name + " SELECT * FROM " + Old(name)); },
                        byKeys ? own : std::function<bool(std::uint64_t)>());
            } catch (const SQLite::Exception& e) {
                // Past its own bound only: its records share their pages, and
                // it alone is left out; the parts after it may still come.
                if ((e.getErrorCode() & 0xFF) != SQLITE_INTERRUPT || !pastItsOwn || connection_.WorkUsedUp()) throw;
                return false;
            }
            CarryMark(table);
            return true;
        });
        if (!carried) {
            leftOut_.Add(table);
            return;
        }
        taken_.insert(Text::FoldedCase(table));
        const std::uint64_t after = connection_.FileBytes();
        carried_.emplace(Text::FoldedCase(table),
                         CarriedTable{table, &statement, records, after > before ? after - before : 0, {}});
    }

    // Counts the work the carrying took and the bytes it grew the new file
    // by against their bounds (BoundUse).
    void RecordUse()
    {
        const std::uint64_t work = connection_.WorkBound();
        workPeak_.Note(work - std::min(connection_.WorkLeft(), work), work);
        workPeak_.RecordAs(BoundUse::Bound::CarriedWork);
        growthPeak_.RecordAs(BoundUse::Bound::Growth);
    }

    // The indexes, triggers and views, after the records: an index is built
    // once, a trigger fires at no record moved (triggers are off anyway).
    void CarryObjects()
    {
        for (const StoredObject& object : objects_) {
            const std::optional<Creation> creation = CreationOf(object);
            // A name taken is not tried, as for a table.
            const bool tried =
                Trying() && creation && !taken_.contains(Text::FoldedCase(object.name)) &&
                (object.type != "index" || Affordable(object)) && Part(object.statement, [&](bool& changed) {
                    bool made = false;
                    Growing([&] { made = CreateAsStored(connection_, *creation, object.statement, changed); });
                    return made;
                });
            if (tried) taken_.insert(Text::FoldedCase(object.name));
            else leftOut_.Add(object.name);
        }
    }

private:
    // Whether a part may still be tried: no bound stopped one, and fewer
    // than MaxParts were carried.
    bool Trying() const { return !stopped_ && parts_ < MaxParts; }

    // The old file's tables, by name, its indexes, triggers and views with
    // statements of their own, in that order, and its AUTOINCREMENT marks.
    void ReadSchema()
    {
        std::vector<StoredObject> triggers;
        std::vector<StoredObject> views;
        // Each entry as SQLite reads it: its kind whatever the letter case
        // of its type, its texts up to a NUL byte.
        for (DocumentTables::SchemaEntry& entry : DocumentTables::SchemaEntries(db_, OldSchema)) {
            StoredObject object{std::move(entry.kind), std::move(entry.name), std::move(entry.table),
                                std::move(entry.statement)};
            const bool statement = !object.statement.empty();
            oldSchemaBytes_ += object.statement.size() + object.name.size();
            if (object.type == "table") {
                // A statement that is none, or one of two tables of one
                // name, makes no table.
                auto [entry, added] = tableStatements_.try_emplace(object.name);
                entry->second = added && statement ? std::make_optional(std::move(object.statement)) : std::nullopt;
            } else if (statement && object.type == "index") {
                objects_.push_back(std::move(object));
            } else if (statement && object.type == "trigger") {
                triggers.push_back(std::move(object));
            } else if (statement && object.type == "view") {
                views.push_back(std::move(object));
            }
        }
        for (auto* more : {&triggers, &views}) std::move(more->begin(), more->end(), std::back_inserter(objects_));
        // The marks are read only from a table as SQLite makes it that its
        // check finds sound: where none holds them so, no table whose keys
        // they mark is carried, so that none gives a key again. Each mark is
        // read once, in the table's order, and nothing is sorted.
        if (!MarksAsSqliteMakesThem() || Check("sqlite_sequence") != DocumentTables::Tree::Checked) {
            marksDamaged_ = true;
            return;
        }
        SQLite::Statement read(db_, "SELECT name, seq FROM " + Old("sqlite_sequence") +
                                        " NOT INDEXED WHERE typeof(name) = 'text' AND typeof(seq) = 'integer'");
        while (read.executeStep()) {
            const auto [mark, added] = marks_.try_emplace(read.getColumn(0).getString(), read.getColumn(1).getInt64());
            if (!added) mark->second = std::max(mark->second, read.getColumn(1).getInt64());
        }
    }

    // Whether the old file's table of the marks is one SQLite makes: an
    // ordinary table with row ids, of the two stored columns name and seq.
    // Any other (a view, a virtual table, one without row ids, of computed
    // or other columns) may tell a mark below a key given: read as none.
    bool MarksAsSqliteMakesThem()
    {
        const std::string table = "sqlite_sequence";
        if (!DocumentTables::IsTable(db_, OldSchema, table) || DocumentTables::IsVirtual(db_, OldSchema, table))
            return false;
        bool computed = false;
        const std::vector<DocumentTables::StoredColumn> columns = DocumentTables::TableColumns(db_, table, computed,
                                                                                               OldSchema);
        if (computed || columns.size() != 2 || !Text::EqualsIgnoreCase(columns[0].name, "name") ||
            !Text::EqualsIgnoreCase(columns[1].name, "seq"))
            return false;
        // No column here takes the row id's name.
        return DocumentTables::IsTable(db_, OldSchema, table, "rowid");
    }

    // Whether table of the old file gives its keys by AUTOINCREMENT, as
    // SQLite tells of its columns.
    bool Autoincrement(const std::string& table)
    {
        bool computed = false;
        for (const DocumentTables::StoredColumn& column :
             DocumentTables::TableColumns(db_, table, computed, OldSchema)) {
            int autoincrement = 0;
            if (sqlite3_table_column_metadata(db_.getHandle(), std::string(OldSchema).c_str(), table.c_str(),
                                              column.name.c_str(), nullptr, nullptr, nullptr, nullptr,
                                              &autoincrement) == SQLITE_OK &&
                autoincrement != 0)
                return true;
        }
        return false;
    }

    // Runs create, the writing of one part of statement, in a transaction of
    // its own. Whether it was carried: not where create returns false or
    // SQLite fails it for what the old file holds; a failure that ends the
    // save throws. Work or room beyond the bounds stops every later part.
    template <class Create>
    bool Part(const std::string& statement, const Create& create)
    {
        bool changed = false;
        try {
            db_.exec("SAVEPOINT carried");
            if (!create(changed)) {
                Undo(changed);
                return false;
            }
            db_.exec("RELEASE carried");
        } catch (const SQLite::Exception& e) {
            Undo(changed);
            if (EndsTheSave(e, connection_)) throw;
            // Once a bound is passed or the work used up, nothing is tried.
            if ((e.getErrorCode() & 0xFF) == SQLITE_INTERRUPT) stopped_ = true;
            return false;
        }
        ++parts_;
        mainSchemaBytes_ += statement.size();
        if (connection_.WorkUsedUp()) stopped_ = true;
        return true;
    }

    // Ends the transaction of a part that is not carried: the savepoint is
    // the whole transaction, rolled back whole, as a savepoint alone would
    // not end it after a damaged page. It stays open only where SQLite cannot
    // even prepare the ROLLBACK, for want of memory: it would take in every
    // later part and lose them all, so nothing more is tried, and the save
    // fails (Write). A part that changed the schema makes SQLite read both
    // schemas anew, counted as work.
    void Undo(bool changed)
    {
        db_.tryExec("ROLLBACK");
        if (connection_.InTransaction()) stopped_ = true;
        if (!changed) return;
        if (!connection_.ChargeWork(oldSchemaBytes_ + mainSchemaBytes_)) stopped_ = true;
        // At once, where they are read as at first: with the schemas SQLite
        // reads its statistics of the old file again.
        try {
            if (!stopped_) connection_.ReadSchemasAgain();
        } catch (const SQLite::Exception& e) {
            if (EndsTheSave(e, connection_)) throw;
            stopped_ = true;
        }
    }

    // How table is found before it is carried (DocumentTables::CheckTree),
    // within the steps left to the checks; unknown once they are used up.
    DocumentTables::Tree Check(const std::string& table)
    {
        DocumentTables::Tree tree = DocumentTables::Tree::Unknown;
        try {
            checksDone_ = connection_.WithWorkOfItsOwn({0, DocumentBounds::CheckSteps}, checksDone_, [&] {
                tree = DocumentTables::CheckTree(db_, OldSchema, table);
            });
        } catch (const SQLite::Exception& e) {
            if ((e.getErrorCode() & 0xFF) != SQLITE_INTERRUPT) throw;
            checksDone_ = DocumentBounds::CheckSteps.Ceiling();
        }
        // SQLite's check reports a page the disk refused as damage.
        if (tree == DocumentTables::Tree::Damaged && connection_.DiskError() != 0)
            throw SQLite::Exception(sqlite3_errstr(SQLITE_IOERR), SQLITE_IOERR);
        return tree;
    }

    // The most bytes the new file may take: what it took as the carrying
    // started, and as much more as the old file gives as SQLite reads it.
    std::uint64_t MostBytes() const
    {
        return startBytes_ + DocumentBounds::CarriedGrowth.For(connection_.AttachedDataRead());
    }

    // Whether the new file may take bytes: within MostBytes, and where
    // given, where own says they fit.
    bool Fits(std::uint64_t bytes, const std::function<bool(std::uint64_t)>& own = {})
    {
        const std::uint64_t most = MostBytes();
        if (bytes > most) return false;
        growthPeak_.Note(bytes > startBytes_ ? bytes - startBytes_ : 0, most - startBytes_);
        return !own || own(bytes);
    }

    // The most records the pages of a table of bytes hold.
    static std::uint64_t Rows(std::uint64_t bytes)
    {
        return std::min(bytes, DocumentBounds::LargestFileBytes) / DocumentBounds::MinRowBytes;
    }

    // Runs write with the new file's size bounded (Fits, with own) as SQLite
    // makes each page, written or not: past it, write ends as one past its
    // work (SQLITE_INTERRUPT), even on the statement's last record.
    void Growing(const std::function<void()>& write, const std::function<bool(std::uint64_t)>& own = {})
    {
        // Lifted however write ends: own may ask what ends with its caller.
        struct Lift {
            DocumentConnection& connection;
            ~Lift() { connection.BoundSize({}); }
        } const lift{connection_};
        connection_.BoundSize([this, own](std::uint64_t bytes) { return Fits(bytes, own); });
        write();
    }

    // Raises the AUTOINCREMENT mark of table in the new file (the largest
    // key it ever gave, in sqlite_sequence) to the old file's where larger:
    // moving the records marks only the largest key moved, and the key of a
    // record deleted at the top would be given again.
    void CarryMark(const std::string& table)
    {
        const auto mark = marks_.find(table);
        if (mark == marks_.end() ||
            sqlite3_table_column_metadata(db_.getHandle(), "main", "sqlite_sequence", nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr) != SQLITE_OK)
            return;
        SQLite::Statement raise(db_, "UPDATE main.sqlite_sequence SET seq = ?1 WHERE name = ?2 AND seq < ?1");
        raise.bind(1, mark->second);
        raise.bind(2, table);
        raise.exec();
    }

    // What creating object must do: nothing where it is on no carried table
    // (this version's own, one left out, a view), named in any letter case.
    std::optional<Creation> CreationOf(const StoredObject& object) const
    {
        if (object.type == "view") return Creation{SQLITE_CREATE_VIEW, object.name, {}};
        const auto table = carried_.find(Text::FoldedCase(object.table));
        if (table == carried_.end()) return std::nullopt;
        return Creation{object.type == "index" ? SQLITE_CREATE_INDEX : SQLITE_CREATE_TRIGGER, object.name,
                        table->second.name};
    }

    // Whether the index object may be built: SQLite's program for it calls
    // only short functions and joins no texts, the work it takes is left
    // (and counted as taken), its keys fit the room left to the new file,
    // and the JSON it reads the memory. One that does not is left out alone.
    bool Affordable(const StoredObject& object)
    {
        CarriedTable& table = carried_.at(Text::FoldedCase(object.table));
        const std::optional<SqliteProgram::Program> program = scratch_.ProgramBeside(table.name, *table.statement,
                                                                                     object.statement);
        // Without a program there is nothing to read the cost of.
        if (!program) return false;
        const std::optional<IndexCost::Cost> cost = IndexCost::Of(*program, table.statement->size(),
                                                                  scratch_.MostArguments());
        if (!cost) return false;
        // The room left to the new file: its bound less its size, or none.
        const std::uint64_t size = connection_.FileBytes();
        const std::uint64_t most = MostBytes();
        const std::optional<std::uint64_t> work = IndexCost::Fit(
            *cost, {table.records, table.bytes},
            {connection_.WorkLeft(), most > size ? most - size : 0,
             DocumentBounds::CarriedMemory.For(connection_.AttachedDataRead())},
            [&] { return LargestRecord(table); });
        return work && connection_.ChargeWork(*work);
    }

    // The bytes of table's largest record, as SQLite's account of its pages
    // gives it; where SQLite gives none, the table's.
    std::uint64_t LargestRecord(CarriedTable& table)
    {
        if (table.largestRecord) return *table.largestRecord;
        table.largestRecord = table.bytes;
        try {
            SQLite::Statement largest(db_, "SELECT max(mx_payload) FROM dbstat('main', 1) WHERE name = ?");
            largest.bind(1, table.name);
            if (largest.executeStep() && largest.getColumn(0).isInteger())
                table.largestRecord = static_cast<std::uint64_t>(
                    std::max<std::int64_t>(largest.getColumn(0).getInt64(), 0));
        } catch (const SQLite::Exception& e) {
            if (EndsTheSave(e, connection_)) throw;
        }
        return *table.largestRecord;
    }

    DocumentConnection& connection_;
    SQLite::Database& db_;
    LeftOut& leftOut_;
    SqliteProgram::Scratch scratch_;
    // The new file's size as the carrying starts.
    std::uint64_t startBytes_ = 0;
    // The largest shares of their bounds that the carrying's work and the
    // new file's growth took.
    BoundUse::Peak workPeak_;
    BoundUse::Peak growthPeak_;
    // The steps the checks of the tables took together.
    std::uint64_t checksDone_ = 0;
    // The bytes of the two schemas' statements, which SQLite reads anew
    // after a part that changed the schema is undone.
    std::uint64_t oldSchemaBytes_ = 0;
    std::uint64_t mainSchemaBytes_ = 0;
    std::map<std::string, std::optional<std::string>> tableStatements_;
    std::vector<StoredObject> objects_;
    std::map<std::string, std::int64_t> marks_;
    // The table of the marks is missing, none SQLite makes, or damaged.
    bool marksDamaged_ = false;
    // The tables carried, by folded name.
    std::map<std::string, CarriedTable> carried_;
    // The names the new file holds, folded.
    std::set<std::string> taken_;
    std::size_t parts_ = 0;
    bool stopped_ = false;
};

}  // namespace

LeftOut Carry(DocumentConnection& connection, const std::string& oldFile, const DocumentTables::StoredTables& tables)
{
    LeftOut leftOut;
    for (const std::string& table : tables.virtualTables) leftOut.Add(table);
    // Nothing to carry: the old file is not attached.
    if (tables.others.empty() && tables.objects == 0) return leftOut;
    // SQLite reads the new file's whole schema at every part it creates:
    // its pages are kept in memory, each written reaching the file as before.
    SQLite::Database& db = connection.Db();
    db.exec("PRAGMA main.cache_size = -" + std::to_string(MostCacheKilobytes));
    db.exec("PRAGMA main.cache_spill = -" + std::to_string(DefaultCacheKilobytes));
    connection.AttachToCopyFrom(oldFile, OldSchema);
    Carrying carrying(connection, leftOut);
    carrying.Start(tables.others.size() + static_cast<std::uint64_t>(std::max<std::int64_t>(tables.objects, 0)));
    for (const std::string& table : tables.others) carrying.CarryTable(table);
    carrying.CarryObjects();
    carrying.RecordUse();
    return leftOut;
}

}  // namespace LaterTables
