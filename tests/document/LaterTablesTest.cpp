// What a save carries of the parts of a document that this version does
// not use, as a later version (or another program) made them: its tables
// with their records, their indexes, triggers and views, and what it leaves
// out and names.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/DocumentBounds.h"
#include "document/DocumentConnection.h"
#include "document/DocumentFormat.h"
#include "document/DocumentTestFiles.h"
#include "document/LaterTables.h"
#include "document/WorksheetDocument.h"
#include "model/DocumentLimits.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/FaultyDisk.h"

namespace fs = std::filesystem;

namespace {

// A query that never ends: counting an endless sequence.
const std::string Endless =
    "SELECT count(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
    "SELECT x FROM n)";

// What a completed save says when it left out parts of the document that
// this version does not use: how many, and the first five by name.
std::string NotKept(const std::vector<std::string>& names, int more = 0)
{
    std::string named;
    for (const std::string& name : names) named += (named.empty() ? "\"" : ", \"") + name + "\"";
    if (more > 0) named += ", \xE2\x80\xA6";
    return "The document was saved, but " + std::to_string(static_cast<int>(names.size()) + more) +
           " of its parts, which this version of Kalvon does not use, could not be kept: " + named + ".";
}

// What the folder holds, by name.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes the process has given the system to write since it started.
std::uint64_t BytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t bytes = 0;
    while (io >> name >> bytes)
        if (name == "wchar:") return bytes;
    return 0;
}

class LaterTablesTest : public DocumentFileTest {};

// Opens file, adds an item and saves it in place; the messages of the save.
std::vector<std::string> SaveWithOneMoreItem(const std::string& file)
{
    MainWindowModel window;
    WorksheetDocument document;
    EXPECT_TRUE(document.WorksheetFile_Open(file, window).ok);
    AddRecord(window, ItemOf("Houses"));
    window.ContentsChanged = true;
    const auto saved = document.Save_WorksheetToFile(window);
    EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_FALSE(window.ContentsChanged);
    return saved.messages;
}

// A later version may keep values of any size in tables of its own, which
// this version never reads: a save carries them over as they are, whatever
// their size, in place and again and again.
TEST_F(LaterTablesTest, ATableOfALaterVersionIsCarriedOverWholeWhateverItsValues)
{
    const std::string file = MakeDocument("later.klvn");
    const std::string size = std::to_string(DocumentLimits::MaxValueBytes + 1);
    RunSql(file, "UPDATE Document SET DocumentVersion = '" + std::to_string(DocumentFormat::DocumentVersion + 1) +
                     "'; CREATE TABLE Later (Value BLOB, Note TEXT); "
                     "INSERT INTO Later VALUES (randomblob(" +
                     size + "), printf('%.*c', " + size + ", 'n'))");
    const auto stored = [](const std::string& path) {
        SQLite::Database db(path);
        SQLite::Statement rows(db, "SELECT Value, Note FROM Later");
        std::vector<std::string> values;
        while (rows.executeStep())
            for (int i = 0; i < 2; ++i) values.push_back(rows.getColumn(i).getString());
        return values;
    };
    const std::vector<std::string> before = stored(file);
    ASSERT_EQ(before.size(), 2u);

    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    for (const char* key : {"Houses", "Chains"}) {
        AddRecord(window, ItemOf(key));
        window.ContentsChanged = true;
        const auto saved = document.Save_WorksheetToFile(window);
        ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        EXPECT_FALSE(window.ContentsChanged);
        EXPECT_TRUE(stored(file) == before);
    }
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses", "Chains"}));
}

// How file's schema creates table (its start, its length and a digest of
// it), and each value the table gives, with its type, in a digest.
std::string TableAsGiven(const std::string& file, const std::string& table)
{
    SQLite::Database db(file);
    SQLite::Statement statement(db, "SELECT sql FROM sqlite_schema WHERE name = ?");
    statement.bind(1, table);
    if (!statement.executeStep()) return "no table";
    const std::string created = statement.getColumn(0).getString();
    std::string given = created.substr(0, 100) + "... (" + std::to_string(created.size()) + " bytes, digest " +
                        std::to_string(std::hash<std::string>{}(created)) + ")";
    SQLite::Statement rows(db, "SELECT * FROM \"" + table + "\"");
    std::size_t digest = 0;
    std::int64_t count = 0;
    while (rows.executeStep()) {
        ++count;
        for (int i = 0; i < rows.getColumnCount(); ++i) {
            const SQLite::Column value = rows.getColumn(i);
            const auto bytes = static_cast<std::size_t>(value.getBytes());
            const std::string_view text(static_cast<const char*>(value.getBlob()), bytes);
            digest = digest * 31 + std::hash<std::string_view>{}(text) + static_cast<std::size_t>(value.getType());
        }
    }
    return given + "\n" + std::to_string(count) + " rows, digest " + std::to_string(digest);
}

// A table of a later version is carried as SQLite stored it: created by its
// own statement and its records moved whole, so that it takes the room it
// took, whatever columns were added after its rows were stored and whatever
// their defaults, a generated column keeps its stored values, and nothing
// of its definition is evaluated.
TEST_F(LaterTablesTest, ATableOfALaterVersionTakesTheRoomItTookWhateverColumnsWereAddedLater)
{
    std::string addedColumns = "BEGIN; CREATE TABLE Later (Value INTEGER); INSERT INTO Later SELECT x FROM " +
                               Numbers(20'000) + ";";
    for (int column = 1; column <= 300; ++column)
        addedColumns += " ALTER TABLE Later ADD COLUMN C" + std::to_string(column) + " TEXT;";
    const auto withDefault = [](int rows, std::size_t bytes) {
        return "CREATE TABLE Later (Value INTEGER); INSERT INTO Later SELECT x FROM " + Numbers(rows) +
               "; ALTER TABLE Later ADD COLUMN Extra TEXT DEFAULT '" + std::string(bytes, 'd') + "'";
    };
    const std::pair<const char*, std::string> cases[] = {
        // About the longest a statement of a document's schema may be.
        {"long-default.klvn", withDefault(100, DocumentLimits::MaxSchemaStatementBytes - 1000)},
        {"short-default.klvn", withDefault(50'000, 100)},
        {"added-columns.klvn", addedColumns + " COMMIT"},
        {"generated.klvn",
         "CREATE TABLE Later (Value INTEGER, Twice INTEGER GENERATED ALWAYS AS (Value * 2) STORED); "
         "INSERT INTO Later (Value) SELECT x FROM " +
             Numbers(1000)},
        // Constraints are carried, and never checked: the rows break them.
        {"unchecked.klvn",
         "PRAGMA ignore_check_constraints = ON; CREATE TABLE Later (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "Value INTEGER NOT NULL CHECK (Value < 0) REFERENCES Data (ID)); "
         "INSERT INTO Later (Value) SELECT x FROM " +
             Numbers(1000)},
        // Columns that take SQLite's names for the row id, holding values
        // that do not rise.
        {"rowid-columns.klvn",
         "CREATE TABLE Later (rowid TEXT, _rowid_ INTEGER, Value INTEGER); INSERT INTO Later SELECT 1000 - x, -x, x "
         "FROM " +
             Numbers(1000)},
        {"without-rowid.klvn",
         "CREATE TABLE Later (Key TEXT PRIMARY KEY COLLATE NOCASE, Value BLOB DEFAULT (zeroblob(10)), "
         "UNIQUE (Value, Key)) WITHOUT ROWID, STRICT; INSERT INTO Later (Key) SELECT printf('k%d', x) FROM " +
             Numbers(1000)},
    };
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        const std::string file = MakeDocument(name);
        RunSql(file, sql);
        const std::string before = TableAsGiven(file, "Later");
        const auto oldBytes = static_cast<std::int64_t>(fs::file_size(file));
        // The old file is only read: another name of it keeps its bytes.
        const std::string link = file + ".link";
        fs::create_hard_link(file, link);
        const std::string linked = ReadBytes(link);

        EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{});

        const auto newBytes = static_cast<std::int64_t>(fs::file_size(file));
        EXPECT_LT(std::abs(newBytes - oldBytes), 1 << 20)
            << oldBytes << " bytes before the save, " << newBytes << " after";
        EXPECT_EQ(TableAsGiven(file, "Later"), before);
        EXPECT_TRUE(ReadBytes(link) == linked);
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses"}));
    }
}

// The type of a page of a table's tree, as its first byte says.
char PageType(const std::string& file, std::int64_t page, std::int64_t pageSize)
{
    return ReadBytes(file).at(static_cast<std::size_t>((page - 1) * pageSize));
}

// An inner page of a table's tree whose every branch, as many as fit, leads
// to page child: a tree of such pages gives its rows again and again.
std::string AllBranchesTo(std::int64_t child, std::int64_t pageSize)
{
    std::string page(static_cast<std::size_t>(pageSize), '\0');
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) page[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
    };
    // A branch takes its 4-byte page number, a 1-byte key and a 2-byte
    // pointer to it after the 12-byte header, which names one more.
    const auto branches = static_cast<std::uint32_t>((pageSize - 12) / 7);
    const auto cells = static_cast<std::uint32_t>(pageSize) - 5 * branches;
    page[0] = 0x05;
    put(3, branches, 2);
    put(5, cells, 2);
    put(8, static_cast<std::uint32_t>(child), 4);
    for (std::uint32_t i = 0; i < branches; ++i) {
        put(12 + 2 * i, cells + 5 * i, 2);
        put(cells + 5 * i, static_cast<std::uint32_t>(child), 4);
        page[cells + 5 * i + 4] = 0x01;
    }
    return page;
}

// Sets SQLite's memory bound for as long as it lives, and then gives back
// the bound before it.
class SqliteMemoryBound {
public:
    explicit SqliteMemoryBound(std::int64_t bytes) : before_(sqlite3_hard_heap_limit64(bytes)) {}
    ~SqliteMemoryBound() { sqlite3_hard_heap_limit64(before_); }
    SqliteMemoryBound(const SqliteMemoryBound&) = delete;
    SqliteMemoryBound& operator=(const SqliteMemoryBound&) = delete;

private:
    std::int64_t before_;
};

// Replaces the statement that the schema of file holds for table, as
// another program could write it.
void EditSchema(const std::string& file, const std::string& table, const std::string& statement)
{
    RewriteSchemaEntry(file, table, "sql", statement);
}

// A table of a later version that cannot be carried for what the old file
// holds (a virtual table, a statement that makes no ordinary table of its
// name, a damaged page, rows that repeat without end, a record larger than
// the memory) is left out whole, nothing of its statement runs, and the
// save completes and says so once; a sound one is copied whole, also when
// its rows were stored before most of its columns were added.
TEST_F(LaterTablesTest, ATableOfALaterVersionThatCannotBeCopiedIsLeftOutAndTheSaveCompletes)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& file, std::int64_t pageSize)> make;
        // What the saved file's table then holds: rows, sum of its first
        // column, columns; nothing when it is left out.
        std::optional<std::array<std::int64_t, 3>> kept;
        // The memory SQLite may take during the save beyond what it holds
        // before; 0 for no bound.
        std::int64_t memory = 0;
    };
    const auto rootOfLater = [](const std::string& file) {
        SQLite::Database db(file);
        return db.execAndGet("SELECT rootpage FROM sqlite_schema WHERE name = 'Later'").getInt64();
    };
    const Case cases[] = {
        {"damaged-page.klvn",
         [&](const std::string& file, std::int64_t pageSize) {
             RunSql(file, "CREATE TABLE Later (Value TEXT); INSERT INTO Later SELECT printf('%.*c', 200, 'v') FROM " +
                              Numbers(100));
             // A leaf of its tree, garbled as a failing disk or a cut copy leaves it.
             const std::int64_t leaf = rootOfLater(file) + 2;
             ASSERT_EQ(PageType(file, leaf, pageSize), 0x0D);
             WritePage(file, leaf, pageSize, std::string(static_cast<std::size_t>(pageSize), '\xA5'));
         },
         std::nullopt},
        {"damaged-value.klvn",
         [&](const std::string& file, std::int64_t pageSize) {
             // The chain of pages that holds the value cut after its first:
             // found only once rows are being copied.
             RunSql(file, "CREATE TABLE Later (Value BLOB); INSERT INTO Later VALUES (1), (zeroblob(20000)), (3)");
             WritePage(file, rootOfLater(file) + 1, pageSize, std::string(4, '\0'));
         },
         std::nullopt},
        {"endless-rows.klvn",
         [&](const std::string& file, std::int64_t pageSize) {
             RunSql(file, "CREATE TABLE Later (Value INTEGER); INSERT INTO Later SELECT x FROM " + Numbers(1000));
             // The root and one leaf become inner pages whose every branch
             // leads to the next, the last to another leaf: its rows come
             // hundreds of thousands of times.
             const std::int64_t root = rootOfLater(file);
             ASSERT_EQ(PageType(file, root, pageSize), 0x05);
             ASSERT_EQ(PageType(file, root + 1, pageSize), 0x0D);
             ASSERT_EQ(PageType(file, root + 2, pageSize), 0x0D);
             WritePage(file, root, pageSize, AllBranchesTo(root + 1, pageSize));
             WritePage(file, root + 1, pageSize, AllBranchesTo(root + 2, pageSize));
         },
         std::nullopt},
        {"virtual.klvn",
         [&](const std::string& file, std::int64_t) {
             // A full-text index, kept in tables of its own.
             RunSql(file, "CREATE VIRTUAL TABLE Later USING fts5(Value); INSERT INTO Later VALUES ('words')");
         },
         std::nullopt},
        {"statement-and-more.klvn",
         [&](const std::string& file, std::int64_t) {
             // SQLite reads the table's statement up to its end; creating
             // it would run what follows.
             RunSql(file, "CREATE TABLE Later (Value INTEGER); INSERT INTO Later VALUES (1)");
             EditSchema(file, "Later", "CREATE TABLE Later (Value INTEGER); DROP TABLE Kept");
         },
         std::nullopt},
        {"temporary.klvn",
         [&](const std::string& file, std::int64_t) {
             RunSql(file, "CREATE TABLE Later (Value INTEGER); INSERT INTO Later VALUES (1)");
             EditSchema(file, "Later", "CREATE TEMP TABLE Later (Value INTEGER)");
         },
         std::nullopt},
        {"beyond-the-memory.klvn",
         [&](const std::string& file, std::int64_t) {
             RunSql(file, "CREATE TABLE Later (Value BLOB); INSERT INTO Later VALUES (zeroblob(24000000))");
         },
         std::nullopt, 8'000'000},
        {"columns-added-later.klvn",
         [&](const std::string& file, std::int64_t) {
             std::string sql = "BEGIN; CREATE TABLE Later (C0 INTEGER); INSERT INTO Later SELECT x FROM " +
                               Numbers(60'000) + ";";
             for (int column = 1; column < 2000; ++column)
                 sql += " ALTER TABLE Later ADD COLUMN C" + std::to_string(column) + " TEXT;";
             RunSql(file, sql + " COMMIT");
         },
         std::array<std::int64_t, 3>{60'000, 60'000LL * 60'001 / 2, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        const std::int64_t pageSize = SQLite::Database(file).execAndGet("PRAGMA page_size").getInt64();
        RunSql(file, "CREATE TABLE Kept (Note TEXT); INSERT INTO Kept VALUES ('kept')");
        c.make(file, pageSize);
        if (::testing::Test::HasFatalFailure()) return;
        // SQLite lists an ordinary later table first: Kept is copied after it.
        const std::string ordinary =
            SQLite::Database(file)
                .execAndGet(
                    "SELECT group_concat(name) FROM pragma_table_list WHERE name IN ('Later', 'Kept') AND "
                    "type = 'table'")
                .getString();
        ASSERT_TRUE(ordinary == "Later,Kept" || ordinary == "Kept") << ordinary;

        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        AddRecord(window, ItemOf("Houses"));
        window.ContentsChanged = true;
        DocumentResult saved;
        {
            const SqliteMemoryBound bound(c.memory != 0 ? sqlite3_memory_used() + c.memory : 0);
            saved = document.Save_WorksheetToFile(window);
        }
        ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        EXPECT_EQ(saved.messages, c.kept ? std::vector<std::string>{} : std::vector<std::string>{NotKept({"Later"})});
        EXPECT_FALSE(window.ContentsChanged);

        {
            SQLite::Database db(file);
            EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
            const std::string tables =
                "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema ORDER BY name)";
            ASSERT_EQ(db.execAndGet(tables).getString(), c.kept ? "Data Document Kept Later" : "Data Document Kept");
            EXPECT_EQ(db.execAndGet("SELECT group_concat(Note) FROM Kept").getString(), "kept");
            if (c.kept) {
                SQLite::Statement held(
                    db, "SELECT count(*), sum(C0), (SELECT count(*) FROM pragma_table_info('Later')) FROM Later");
                ASSERT_TRUE(held.executeStep());
                EXPECT_EQ((std::array<std::int64_t, 3>{held.getColumn(0).getInt64(), held.getColumn(1).getInt64(),
                                                       held.getColumn(2).getInt64()}),
                          *c.kept);
            }
        }
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses"}));
    }
}

// The schema of file but this version's tables and SQLite's statistics:
// type, name, table and statement of each object, by name.
std::vector<std::string> LaterSchema(const std::string& file)
{
    SQLite::Database db(file);
    SQLite::Statement schema(db,
                             "SELECT type || ' ' || name || ' on ' || tbl_name || ': ' || ifnull(sql, '-') FROM "
                             "sqlite_schema WHERE name NOT IN ('Document', 'Data') AND name NOT LIKE 'sqlite_stat%' "
                             "ORDER BY name");
    std::vector<std::string> objects;
    while (schema.executeStep()) objects.push_back(schema.getColumn(0).getString());
    return objects;
}

// The tables of a later version with its rules: an AUTOINCREMENT table
// whose top records were deleted, one that was emptied, and a table with a
// UNIQUE index, a plain one, one on an expression, a trigger that names its
// table in other letters (SQLite keeps the name as the trigger wrote it)
// and a view; and SQLite's statistics of them.
const std::string LaterRules =
    "UPDATE Document SET DocumentVersion = '14'; "
    "CREATE TABLE A (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT); "
    "INSERT INTO A (v) SELECT printf('a%d', x) FROM " +
    std::string("(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100) SELECT x FROM n)") +
    "; DELETE FROM A WHERE id > 90; "
    "CREATE TABLE B (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT); "
    "INSERT INTO B (v) VALUES ('b1'), ('b2'), ('b3'); DELETE FROM B; "
    "CREATE TABLE U (id INTEGER PRIMARY KEY, k TEXT, v TEXT, n INTEGER DEFAULT 0); "
    "INSERT INTO U (k, v) VALUES ('a', 'x'), ('b', 'y'), ('c', 'y'); "
    "CREATE UNIQUE INDEX Uk ON U (k); "
    "CREATE INDEX \"U by v\" ON U (v, n); "
    "CREATE INDEX ULower ON U (lower(v)) WHERE v IS NOT NULL; "
    "CREATE TRIGGER UCounts AFTER UPDATE OF v ON u BEGIN UPDATE U SET n = n + 1 WHERE id = new.id; END; "
    "CREATE VIEW UKeys AS SELECT k, v, n FROM U ORDER BY k; "
    "ANALYZE";

// Saves file, which holds LaterRules, twice, and expects its later
// version's schema as before and what it holds, each time; then goes on
// with it as the later version would.
void ExpectRulesCarried(const std::string& file, const std::vector<std::string>& before)
{
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        EXPECT_TRUE(SaveWithOneMoreItem(file).empty());
        EXPECT_EQ(LaterSchema(file), before);
        SQLite::Database db(file);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        EXPECT_EQ(db.execAndGet("SELECT group_concat(name || '=' || seq) FROM (SELECT * FROM sqlite_sequence "
                                "ORDER BY name)")
                      .getString(),
                  "A=100,B=3");
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM A").getInt64(), 90);
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM sqlite_schema WHERE name LIKE 'sqlite_stat%'").getInt(), 0);
    }

    // The later version goes on with the file.
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec("INSERT INTO A (v) VALUES ('next')");
    EXPECT_EQ(db.execAndGet("SELECT max(id) FROM A").getInt64(), 101);
    db.exec("INSERT INTO B (v) VALUES ('next')");
    EXPECT_EQ(db.execAndGet("SELECT max(id) FROM B").getInt64(), 4);
    db.exec("INSERT INTO U (k, v) VALUES ('a', 'z') ON CONFLICT (k) DO UPDATE SET v = excluded.v");
    EXPECT_EQ(db.execAndGet("SELECT group_concat(k || '=' || v || '/' || n) FROM UKeys").getString(),
              "a=z/1,b=y/0,c=y/0");
    EXPECT_THROW(db.exec("INSERT INTO U (k) VALUES ('b')"), SQLite::Exception);
    EXPECT_EQ(
        db.execAndGet("SELECT count(*) FROM U INDEXED BY ULower WHERE lower(v) = 'y' AND v IS NOT NULL").getInt64(), 2);
}

// What a later version made on its own tables comes along with them, by
// its own statements: its AUTOINCREMENT marks (a key deleted at the top,
// or with all the others, is never given again), its indexes (a UNIQUE
// rule still holds, and an upsert keyed on it works), its triggers and
// views, at every save, with no message. SQLite's statistics are not
// carried: SQLite gathers them anew. So also where the schema gives the
// types of its entries in other letter case, or followed by a NUL byte and
// more, or the name of the table of the marks in other letter case, which
// SQLite takes as it takes them.
TEST_F(LaterTablesTest, ALaterVersionsRulesComeAlongWithItsTables)
{
    struct Case {
        const char* name;
        // Run on the file after LaterRules, as another program could write it.
        const char* spelling;
    };
    const Case cases[] = {
        {"rules.klvn", ""},
        {"types-spelled.klvn",
         "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET type = upper(type) WHERE name NOT IN "
         "('Document', 'Data', 'U'); UPDATE sqlite_schema SET type = 'Table' WHERE name = 'U'"},
        // SQLite reads a type as text up to its first NUL byte.
        {"types-ending-in-nul.klvn",
         "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET type = type || char(0) || 'x' WHERE name NOT IN "
         "('Document', 'Data')"},
        {"marks-spelled.klvn",
         "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET name = 'SQLITE_SEQUENCE', tbl_name = "
         "'SQLITE_SEQUENCE', sql = 'CREATE TABLE SQLITE_SEQUENCE(name,seq)' WHERE name = 'sqlite_sequence'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        RunSql(file, LaterRules);
        const std::vector<std::string> before = LaterSchema(file);
        ASSERT_EQ(before.size(), 9u) << ::testing::PrintToString(before);
        RunSql(file, c.spelling);
        ExpectRulesCarried(file, before);
    }
}

// What cannot come along with a later version's tables (an object on this
// version's own tables or on a view, an index on an expression this program
// refuses, a statement that is more than the one CREATE of its object or
// makes it temporary, an index whose records break its rule) is left out and named by
// the one message after the save; the tables and everything else stay.
TEST_F(LaterTablesTest, WhatCannotComeAlongWithALaterVersionsTablesIsLeftOutAndNamed)
{
    struct Case {
        const char* name;
        // Made in the file after LaterRules.
        std::function<void(const std::string& file)> make;
        // The object left out.
        const char* leftOut;
    };
    const auto sql = [](std::string statements) { return [=](const std::string& file) { RunSql(file, statements); }; };
    const Case cases[] = {
        {"index-on-data.klvn", sql("CREATE INDEX DataByItem ON Data (Item, DisplayOrder)"), "DataByItem"},
        {"trigger-on-document.klvn", sql("CREATE TRIGGER OnDocument AFTER INSERT ON Document BEGIN DELETE FROM U; END"),
         "OnDocument"},
        {"trigger-on-a-view.klvn", sql("CREATE TRIGGER OnView INSTEAD OF INSERT ON UKeys BEGIN SELECT 1; END"),
         "OnView"},
        {"function-of-a-later-version.klvn",
         [](const std::string& file) {
             SQLite::Database db(file, SQLite::OPEN_READWRITE);
             db.createFunction(
                 "later_key", 1, true, nullptr,
                 [](sqlite3_context* context, int, sqlite3_value** values) {
                     sqlite3_result_value(context, values[0]);
                 },
                 nullptr, nullptr, nullptr);
             db.exec("CREATE INDEX ULaterKey ON U (later_key(k))");
         },
         "ULaterKey"},
        {"statement-and-more.klvn",
         [](const std::string& file) {
             RunSql(file, "CREATE INDEX UByN ON U (n)");
             EditSchema(file, "UByN", "CREATE INDEX UByN ON U (n); DROP TABLE U");
         },
         "UByN"},
        {"temporary.klvn",
         [](const std::string& file) {
             RunSql(file, "CREATE TRIGGER UTemp AFTER DELETE ON U BEGIN SELECT 1; END");
             EditSchema(file, "UTemp", "CREATE TEMP TRIGGER UTemp AFTER DELETE ON main.U BEGIN SELECT 1; END");
         },
         "UTemp"},
        {"rule-broken.klvn",
         [](const std::string& file) {
             // U holds v = 'y' twice.
             RunSql(file, "CREATE INDEX UOnce ON U (v)");
             EditSchema(file, "UOnce", "CREATE UNIQUE INDEX UOnce ON U (v)");
         },
         "UOnce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        RunSql(file, LaterRules);
        std::vector<std::string> kept = LaterSchema(file);
        c.make(file);
        const std::vector<std::string> before = LaterSchema(file);
        ASSERT_EQ(before.size(), kept.size() + 1);
        ASSERT_TRUE(std::any_of(before.begin(), before.end(), [&](const std::string& object) {
            return object.find(std::string(" ") + c.leftOut + " on ") != std::string::npos;
        }));

        EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({c.leftOut})});
        EXPECT_EQ(LaterSchema(file), kept);
        SQLite::Database db(file);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        EXPECT_EQ(db.execAndGet("SELECT group_concat(k) FROM U").getString(), "a,b,c");
        EXPECT_EQ(db.execAndGet("SELECT seq FROM sqlite_sequence WHERE name = 'A'").getInt64(), 100);
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses"}));
    }
}

// Adds to the document at file a later table of rows records, each of one
// small number, whose statement gives it that many columns: a table whose
// columns were added after its records were stored. SQLite's check of it
// takes a step for every column of every record.
void AddCostlyToCheck(const std::string& file, const std::string& table, int rows, int columns)
{
    RunSql(file, "CREATE TABLE " + table + " (c0 INT); INSERT INTO " + table + " SELECT x FROM " + Numbers(rows));
    std::string statement = "CREATE TABLE " + table + " (c0 INT";
    for (int column = 1; column < columns; ++column) statement += ", c" + std::to_string(column) + " INT";
    EditSchema(file, table, statement + ")");
}

// SQLite's checks of the later tables a save carries share one budget of
// work: a table whose check goes past what is left of it is left out and
// named, however many such tables the document holds (each check does not
// start the budget anew), and the parts after it still come along. The
// budget is a second or two of checking for any document, which the checks
// here use up.
TEST_F(LaterTablesTest, TheChecksOfCostlyLaterTablesShareOneBudget)
{
    // The check of each takes two thirds of the budget of a document of
    // their size (DocumentBounds::CheckSteps).
    constexpr int Rows = 85'000;
    const std::string file = MakeDocument("costly.klvn");
    AddCostlyToCheck(file, "First", Rows, 2000);
    AddCostlyToCheck(file, "Second", Rows, 2000);
    // A quarter: within what Second's check left, were that check not
    // counted once it was stopped.
    AddCostlyToCheck(file, "Third", Rows * 3 / 8, 2000);
    RunSql(file, "CREATE TABLE Small (Note TEXT); INSERT INTO Small VALUES ('kept'); CREATE VIEW Notes AS SELECT 1");

    EXPECT_EQ(SaveWithOneMoreItem(file), (std::vector<std::string>{NotKept({"Second", "Third"})}));
    SQLite::Database db(file);
    EXPECT_EQ(
        db.execAndGet("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema ORDER BY name)").getString(),
        "Data Document First Notes Small");
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM First").getInt(), Rows);
    EXPECT_EQ(db.execAndGet("SELECT Note FROM Small").getString(), "kept");
}

// An older document is checked whole before it gains its columns in place.
// Where that check takes more work than one statement may do (a later table
// of many records and the most columns), each of the tables the opening
// reads is checked instead as it is read, each statement with the work of
// its own (its items take more than a thousand steps to read): the document
// opens with its items, unchanged, and gains its columns at its next save.
TEST_F(LaterTablesTest, AnOlderDocumentWhoseWholeCheckRunsOutOfWorkOpensCheckedTableByTable)
{
    const std::string file = MakeDocument("older-costly.klvn");
    RunSql(file, "ALTER TABLE Data DROP COLUMN Height; INSERT INTO Data (Item) SELECT 'Houses' FROM " + Numbers(100));
    // Its check takes more than one statement may do
    // (DocumentBounds::MaxWork), within a schema small enough to gain columns
    // in place (DocumentBounds::SmallSchemaBytes).
    AddCostlyToCheck(file, "Costly", 100'000, 1300);
    const std::string before = ReadBytes(file);

    MainWindowModel window;
    const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
    EXPECT_TRUE(opened.ok);
    EXPECT_TRUE(opened.messages.empty()) << ::testing::PrintToString(opened.messages);
    std::vector<std::string> items{"Text", "Group"};
    items.resize(102, "Houses");
    EXPECT_EQ(ItemsOf(window), items);
    EXPECT_TRUE(ReadBytes(file) == before);
}

// After a part that changed the schema is undone (here an index whose
// records break its rule), SQLite reads both schemas anew, which its
// machine's steps do not count: that reading counts against the one bound
// on the work of the carrying. A document of a large schema whose parts
// fail one after another stops being carried once the bound is used up, and
// the parts after are left out untried (the views, carried last).
TEST_F(LaterTablesTest, ReadingTheSchemasAnewAfterAPartUndoneCountsAgainstTheBoundOnWork)
{
    constexpr int Broken = 20;
    constexpr int Views = 10;
    const std::string file = MakeDocument("undone.klvn");
    std::string sql = "CREATE TABLE Twice (a INTEGER); INSERT INTO Twice VALUES (1), (1);";
    for (int i = 1; i <= Broken; ++i) sql += " CREATE INDEX u" + std::to_string(i) + " ON Twice (a);";
    // Made unique as another program can: a record breaks each rule.
    RunSql(file, sql +
                     " PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, 'CREATE INDEX', "
                     "'CREATE UNIQUE INDEX') WHERE type = 'index'; PRAGMA writable_schema = OFF; " +
                     LongViews(Views, 60'000));

    EXPECT_EQ(SaveWithOneMoreItem(file),
              std::vector<std::string>{NotKept({"u1", "u2", "u3", "u4", "u5"}, Broken + Views - 5)});
    SQLite::Database db(file);
    EXPECT_EQ(
        db.execAndGet("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema ORDER BY name)").getString(),
        "Data Document Twice");
}

// Once SQLite has read the schemas anew after a part undone (here an index
// whose records break its rule), the parts after it come along as they
// would without it: an index of texts longer than a statement may be.
TEST_F(LaterTablesTest, ThePartsAfterOneUndoneComeAlongWhateverTheirValues)
{
    const std::string file = MakeDocument("after-undone.klvn");
    RunSql(file,
           "CREATE TABLE Twice (a INTEGER); INSERT INTO Twice VALUES (1), (1); CREATE INDEX Once ON Twice (a); "
           "CREATE TABLE Long (t TEXT); INSERT INTO Long VALUES (printf('%.*c', 100000, 'l')); "
           "CREATE INDEX LongByText ON Long (t)");
    EditSchema(file, "Once", "CREATE UNIQUE INDEX Once ON Twice (a)");

    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({"Once"})});
    SQLite::Database db(file);
    EXPECT_EQ(
        db.execAndGet("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema ORDER BY name)").getString(),
        "Data Document Long LongByText Twice");
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// However short its records, a sound table of a later version is carried
// whole with its index: the work each statement may do grows with the old
// file.
TEST_F(LaterTablesTest, ALaterTableOfManyShortRowsIsCarriedWhole)
{
    const std::string file = MakeDocument("many.klvn");
    RunSql(file, "CREATE TABLE Many (Value INTEGER); INSERT INTO Many SELECT x % 2 FROM " + Numbers(300'000) +
                     "; CREATE INDEX ManyByValue ON Many (Value)");
    const std::vector<std::string> before = LaterSchema(file);

    EXPECT_TRUE(SaveWithOneMoreItem(file).empty());
    EXPECT_EQ(LaterSchema(file), before);
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT count(*) || ' ' || sum(Value) FROM Many").getString(), "300000 150000");
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Many INDEXED BY ManyByValue WHERE Value = 1").getInt64(), 150'000);
}

// A later table whose damaged tree leads to one leaf many times gives that
// leaf's rows again and again: carried, they would fill the new file many
// times over, without a word, the damage made whole there (a file that
// passes SQLite's check) and the rows of the old file's other leaves lost.
// So do records that share their pages, each carried as a value of its own,
// whatever sparse tail the header counts. SQLite's check of the table finds
// a page reached twice before anything of it is carried: the table is left
// out and named, every other part comes along, and the file stays within its
// bound.
TEST_F(LaterTablesTest, ALaterTableWhoseTreeRepeatsALeafIsLeftOutAndNamed)
{
    struct Case {
        const char* name;
        std::string later;
        // Whether the root is rewritten with as many branches as it takes,
        // or keeps its own, each now leading to the one leaf: so its rows
        // come to fewer than fit in the old file, and only the check of the
        // tree tells.
        bool allBranches;
        // Or, where not 0, the table's one record is made so many records
        // that share its value's pages, and a sparse tail of so many bytes
        // follows, which the header counts.
        int sharing = 0;
        std::uint64_t tail = 0;
    };
    const std::string oneValue = "CREATE TABLE Later (Value BLOB); INSERT INTO Later VALUES (randomblob(200000))";
    const Case cases[] = {
        {"repeated-values.klvn",
         "CREATE TABLE Later (Value BLOB); INSERT INTO Later SELECT zeroblob(20000) FROM " + Numbers(3), true},
        {"repeated-rows.klvn",
         "CREATE TABLE Later (x TEXT); INSERT INTO Later SELECT 'row ' || x FROM " + Numbers(3000), false},
        {"shared-value.klvn", oneValue, false, 10},
        {"shared-value-tail.klvn", oneValue, false, 10, std::uint64_t{8} << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        RunSql(file, "CREATE TABLE Kept (Note TEXT); INSERT INTO Kept VALUES ('kept'); " + c.later +
                         "; CREATE TABLE After (Note TEXT)");
        std::int64_t pageSize = 0;
        std::int64_t root = 0;
        std::int64_t rows = 0;
        {
            SQLite::Database db(file);
            pageSize = db.execAndGet("PRAGMA page_size").getInt64();
            root = db.execAndGet("SELECT rootpage FROM sqlite_schema WHERE name = 'Later'").getInt64();
            rows = db.execAndGet("SELECT count(*) FROM Later").getInt64();
        }
        if (c.sharing != 0) {
            ShareOneValue(file, "Later", c.sharing);
        } else {
            ASSERT_EQ(PageType(file, root, pageSize), 0x05);
            // The root's last branch leads to a leaf, which every branch now
            // leads to (or each of the root's own branches to its first leaf).
            const std::string bytes = ReadBytes(file);
            std::int64_t leaf = 0;
            for (int i = 0; i < 4; ++i)
                leaf = leaf * 256 +
                       static_cast<unsigned char>(bytes.at(static_cast<std::size_t>((root - 1) * pageSize + 8 + i)));
            ASSERT_EQ(PageType(file, leaf, pageSize), 0x0D);
            if (c.allBranches) {
                WritePage(file, root, pageSize, AllBranchesTo(leaf, pageSize));
            } else {
                std::string page = bytes.substr(static_cast<std::size_t>((root - 1) * pageSize),
                                                static_cast<std::size_t>(pageSize));
                const auto at = [&](std::size_t offset) {
                    return static_cast<std::size_t>(static_cast<unsigned char>(page.at(offset))) << 8 |
                           static_cast<unsigned char>(page.at(offset + 1));
                };
                // The first branch's leaf, the fullest.
                const std::string first = page.substr(at(12), 4);
                for (std::size_t cell = 0; cell < at(3); ++cell) page.replace(at(12 + 2 * cell), 4, first);
                page.replace(8, 4, first);
                WritePage(file, root, pageSize, page);
            }
        }
        const auto oldBytes = static_cast<std::int64_t>(fs::file_size(file));
        const std::int64_t bound = 3 * oldBytes + (1 << 20);
        ASSERT_GT(SQLite::Database(file).execAndGet("SELECT count(*) FROM Later").getInt64(), rows);
        if (c.tail != 0) {
            std::string bytes = ReadBytes(file);
            SetPageCount(bytes, (bytes.size() + c.tail) / static_cast<std::uint64_t>(pageSize), true);
            WriteBytes(file, bytes);
            AddSparseTail(file, c.tail);
        }

        EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({"Later"})});
        EXPECT_LE(static_cast<std::int64_t>(fs::file_size(file)), bound);
        EXPECT_EQ(LaterSchema(file), (std::vector<std::string>{"table After on After: CREATE TABLE After (Note TEXT)",
                                                               "table Kept on Kept: CREATE TABLE Kept (Note TEXT)"}));
    }
}

// A later table that only its keys tell sound (SQLite's check of it would
// compute a column) may hold records that share their pages, which its
// keys do not tell: carried, each would take pages of its own. The new file
// grows by no more than the old one holds, counted as SQLite writes and once
// the table's records are moved, with what SQLite still holds unwritten:
// such a table alone is left out and named, however far it would grow the
// file, and the parts after it come along. So also where the old file's
// statistics, which SQLite reads again once the table is taken back, are
// longer than a statement.
TEST_F(LaterTablesTest, ALaterTableToldByItsKeysGrowsTheNewFileNoMoreThanTheOldOneHolds)
{
    struct Case {
        const char* name;
        std::size_t valueBytes;
        bool statistics;
        std::uint64_t rows = 8;
    };
    // Two rows pass the bound with the last record moved, as the statement
    // ends.
    for (const Case& c : {Case{"eight-rows-of-2-mb.klvn", std::size_t{2} << 20, true},
                          Case{"eight-rows-of-172-kb.klvn", 172 * 1024, false},
                          Case{"two-rows-of-2-mb.klvn", std::size_t{2} << 20, false, 2}}) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        RunSql(file,
               "CREATE TABLE Later (x TEXT, g INTEGER AS (length(x))) STRICT; "
               "INSERT INTO Later (x) VALUES (printf('%.*c', " +
                   std::to_string(c.valueBytes) +
                   ", 'x')); CREATE TABLE After (Note TEXT); INSERT INTO After VALUES ('after')");
        // The statistics are of an index on Data, which is left out too.
        if (c.statistics) StatisticsOfOneValue(file, 1 << 20, 4096);
        ShareOneValue(file, "Later", c.rows);
        if (c.statistics) ShareOneValue(file, "sqlite_stat1", 3000);
        const auto oldBytes = static_cast<std::uintmax_t>(fs::file_size(file));

        const std::uint64_t before = BytesWritten();
        EXPECT_EQ(SaveWithOneMoreItem(file),
                  std::vector<std::string>{c.statistics ? NotKept({"Later", "K"}) : NotKept({"Later"})});
        EXPECT_EQ(LaterSchema(file), std::vector<std::string>{"table After on After: CREATE TABLE After (Note TEXT)"});
        EXPECT_LT(fs::file_size(file), oldBytes);
        // Stopped as the new file grows past its bound, not once the
        // table's copies of the value are written.
        EXPECT_LT(BytesWritten() - before, 4 * c.valueBytes);
    }
}

// SQLite keeps the AUTOINCREMENT marks of a later version's tables in a
// table of its own, which a save reads only once SQLite's check of it finds
// it sound, as every table it reads. Where its rows share their pages, none
// is read (each would be read, and sorted, again and again): every table
// whose keys the marks guard is left out and named, so that none gives a
// key again, and every other part comes along.
TEST_F(LaterTablesTest, AutoincrementMarksThatFailTheirCheckAreNotReadAndTheTablesTheyGuardAreLeftOut)
{
    const std::string file = MakeDocument("damaged-marks.klvn");
    RunSql(
        file,
        "CREATE TABLE Counted (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT); "
        "INSERT INTO Counted (v) VALUES ('a'), ('b'); CREATE TABLE Plain (v TEXT); INSERT INTO Plain VALUES ('kept'); "
        "DELETE FROM sqlite_sequence; INSERT INTO sqlite_sequence VALUES (printf('%.*c', 1048576, 'n'), 1)");
    ShareOneValue(file, "sqlite_sequence", 400);

    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({"Counted"})});
    EXPECT_EQ(LaterSchema(file), std::vector<std::string>{"table Plain on Plain: CREATE TABLE Plain (v TEXT)"});
    EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT v FROM Plain").getString(), "kept");
}

// Where no table holds the AUTOINCREMENT marks as SQLite makes it (their
// entry gone from the schema and its pages left to no one, as a damaged disk
// leaves them; a view of their name; a virtual table, whether its module
// reads its rows here or not; a table without row ids, whose mark is
// computed, or of other columns than SQLite's name and seq), every table
// whose keys they would guard is left out and named, as where the marks fail
// their check: carried without its mark, or with one such a table tells
// below the keys given, a table would give again a key it gave and whose
// record was deleted. The other tables come along, and the document opens
// again.
TEST_F(LaterTablesTest, AutoincrementTablesWithoutATableOfTheirMarksAreLeftOutAndNamed)
{
    const std::string unmade = "PRAGMA writable_schema = ON; DELETE FROM sqlite_schema WHERE name = 'sqlite_sequence'";
    struct Case {
        const char* name;
        // Run after A gave the keys 1 to 5 and those from 2 on were deleted.
        std::string marks;
        // Run next on a connection of its own, which reads the schema
        // without the marks' table and so lets another of its name be made.
        std::string remade;
        std::vector<std::string> leftOut;
    };
    const Case cases[] = {
        {"marks-missing.klvn", unmade, {}, {"A"}},
        // SQLite refuses to make the view in the new file: it is named too.
        {"marks-a-view.klvn",
         "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET type = 'view', rootpage = 0, sql = 'CREATE VIEW "
         "sqlite_sequence (name, seq) AS SELECT ''A'', 5' WHERE name = 'sqlite_sequence'",
         {},
         {"A", "sqlite_sequence"}},
        {"marks-a-readable-virtual-table.klvn",
         unmade,
         "CREATE VIRTUAL TABLE sqlite_sequence USING fts4(name, seq); INSERT INTO sqlite_sequence VALUES ('A', 1)",
         {"A"}},
        // Its module is refused on the old file.
        {"marks-an-r-tree.klvn",
         unmade,
         "CREATE VIRTUAL TABLE sqlite_sequence USING rtree(id, low, high, +name, +seq); "
         "INSERT INTO sqlite_sequence VALUES (1, 0, 1, 'A', 1)",
         {"A"}},
        {"marks-without-row-ids.klvn",
         unmade,
         "CREATE TABLE sqlite_sequence (name PRIMARY KEY, seq) WITHOUT ROWID; "
         "INSERT INTO sqlite_sequence VALUES ('A', 1)",
         {"A"}},
        {"marks-computed.klvn",
         unmade,
         "CREATE TABLE sqlite_sequence (name, seq AS (1)); INSERT INTO sqlite_sequence (name) VALUES ('A')",
         {"A"}},
        {"marks-of-other-names.klvn",
         unmade,
         "CREATE TABLE sqlite_sequence (label, seq); INSERT INTO sqlite_sequence VALUES ('A', 5)",
         {"A"}},
        {"marks-of-other-values.klvn",
         unmade,
         "CREATE TABLE sqlite_sequence (name, mark); INSERT INTO sqlite_sequence VALUES ('A', 5)",
         {"A"}},
        {"marks-of-three-columns.klvn",
         unmade,
         "CREATE TABLE sqlite_sequence (name, seq, note); INSERT INTO sqlite_sequence VALUES ('A', 5, NULL)",
         {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        RunSql(file,
               "CREATE TABLE Plain (v TEXT); INSERT INTO Plain VALUES ('kept'); "
               "CREATE TABLE A (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT); "
               "INSERT INTO A (v) VALUES ('a'), ('b'), ('c'), ('d'), ('e'); "
               "DELETE FROM A WHERE id > 1; " +
                   c.marks);
        if (!c.remade.empty()) RunSql(file, "PRAGMA writable_schema = ON; " + c.remade);

        EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept(c.leftOut)});
        EXPECT_EQ(LaterSchema(file), std::vector<std::string>{"table Plain on Plain: CREATE TABLE Plain (v TEXT)"});
        EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT v FROM Plain").getString(), "kept");
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses"}));
    }
}

// A later table whose name holds the sign that quotes a name in SQL is
// carried with its records as any other.
TEST_F(LaterTablesTest, ALaterTableWhoseNameHoldsQuotesIsCarriedWhole)
{
    const std::string file = MakeDocument("quoted-name.klvn");
    const std::string table = "\"Later \"\"one\"\"\"";
    RunSql(file, "CREATE TABLE " + table + " (v TEXT); INSERT INTO " + table + " VALUES ('kept')");

    EXPECT_TRUE(SaveWithOneMoreItem(file).empty());
    EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT v FROM " + table).getString(), "kept");
}

// A part left out before it changed anything (here tables whose marks
// failed their check) takes nothing of the bound on the carrying's work:
// SQLite reads no schema anew after it, and the parts after it, however
// long the schemas, come along.
TEST_F(LaterTablesTest, APartLeftOutBeforeItChangedAnythingTakesNothingOfTheBoundOnWork)
{
    constexpr int Counted = 20;
    constexpr int Views = 10;
    const std::string file = MakeDocument("left-out-unchanged.klvn");
    std::string sql;
    for (int i = 1; i <= Counted; ++i) {
        const std::string table = "c" + std::to_string(i);
        sql += "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO " + table +
               " DEFAULT VALUES; ";
    }
    RunSql(file, sql +
                     "DELETE FROM sqlite_sequence; INSERT INTO sqlite_sequence VALUES (printf('%.*c', 1048576, 'n'), "
                     "1); " +
                     LongViews(Views, 60'000));
    ShareOneValue(file, "sqlite_sequence", 400);

    EXPECT_EQ(SaveWithOneMoreItem(file),
              std::vector<std::string>{NotKept({"c1", "c2", "c3", "c4", "c5"}, Counted - 5)});
    EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT count(*) FROM sqlite_schema WHERE type = 'view'").getInt(),
              Views);
}

// Whatever the AUTOINCREMENT marks of a later version's tables hold, as
// another program may have written them, a saved table gives no key it has
// given before: of two marks of one table the larger counts; a mark below a
// key the table holds, or none at all, leaves the table marked at its
// largest key, as moving its records marks it; and a mark of a table that
// gives no keys so keeps nothing out.
TEST_F(LaterTablesTest, AnAutoincrementTableGivesNoKeyAgainWhateverItsMarksHold)
{
    struct Case {
        const char* name;
        // Run after Counted gave the keys 1 to 3.
        const char* marks;
        // The key Counted gives next once its key 3 is deleted.
        std::int64_t next;
    };
    const Case cases[] = {
        {"two-marks.klvn",
         "UPDATE sqlite_sequence SET seq = 5; INSERT INTO sqlite_sequence VALUES ('Counted', 100), ('Counted', 7)",
         101},
        {"mark-below-a-key.klvn", "UPDATE sqlite_sequence SET seq = 1", 4},
        {"no-mark.klvn", "DELETE FROM sqlite_sequence", 4},
        // Carried before any table the new file marks.
        {"mark-of-a-plain-table.klvn", "INSERT INTO sqlite_sequence VALUES ('Plain', 50)", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        RunSql(file, std::string("CREATE TABLE Plain (v TEXT); INSERT INTO Plain VALUES ('kept'); "
                                 "CREATE TABLE Counted (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT); "
                                 "INSERT INTO Counted (v) VALUES ('a'), ('b'), ('c'); ") +
                         c.marks);

        EXPECT_TRUE(SaveWithOneMoreItem(file).empty());
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        EXPECT_EQ(db.execAndGet("SELECT group_concat(v) FROM Counted").getString(), "a,b,c");
        db.exec("DELETE FROM Counted WHERE id = 3; INSERT INTO Counted (v) VALUES ('next')");
        EXPECT_EQ(db.execAndGet("SELECT max(id) FROM Counted").getInt64(), c.next);
    }
}

// A later table with a generated column is carried wherever SQLite can
// tell it sound and move its records whole, and is otherwise left out and
// named. SQLite's check of the table runs wherever it computes nothing of the
// file: a nullable VIRTUAL column or a STORED one, of a table without row
// ids or whose columns take SQLite's names for the row id. Where it would
// compute (a VIRTUAL column declared NOT NULL, or of a STRICT table), the
// table's row ids tell its tree instead, rising as the table holds them
// (an index of the table gives them in its own order); a tree that repeats
// a leaf is then left out and named. A table whose check would compute and
// whose columns take every name of the row id is left out and named:
// neither the check nor its keys can tell it sound. So is a table without
// row ids that has a generated column, sound as it is: SQLite moves a
// table's records whole only where it could also insert them one by one,
// which a generated column's values in its records keep it from.
TEST_F(LaterTablesTest, ALaterTableWithAGeneratedColumnIsCarriedWhereSQLiteTellsItSoundAndMovesItWhole)
{
    struct Case {
        const char* name;
        std::string table;
        std::string rows;
        bool kept;
        // Whether every branch of its root then leads to its last leaf.
        bool repeatLeaf = false;
    };
    const std::string numbers = " FROM " + Numbers(3000);
    const std::string keyed = "INSERT INTO Later (k, v) SELECT printf('%s%05d', iif(x % 2, 'K', 'k'), x), x" + numbers;
    const std::string named = "INSERT INTO Later (rowid, _rowid_, oid, v) SELECT -x, -x, -x, x" + numbers;
    const std::string plain = "INSERT INTO Later (v) SELECT x" + numbers;
    const Case cases[] = {
        {"without-rowid-virtual", "CREATE TABLE Later (k TEXT PRIMARY KEY, v INTEGER, g AS (v * 2)) WITHOUT ROWID",
         keyed, false},
        {"without-rowid-stored",
         "CREATE TABLE Later (k TEXT PRIMARY KEY, v INTEGER, g AS (v * 2) STORED) WITHOUT ROWID", keyed, false},
        {"rowid-named-virtual", "CREATE TABLE Later (rowid, _rowid_, oid, v INTEGER, g AS (v * 2))", named, true},
        {"rowid-named-stored", "CREATE TABLE Later (rowid, _rowid_, oid, v INTEGER, g AS (v * 2) STORED)", named, true},
        {"virtual-not-null", "CREATE TABLE Later (v INTEGER, g AS (v * 2) NOT NULL)", plain, true},
        {"strict-virtual", "CREATE TABLE Later (v INTEGER, g INTEGER AS (v * 2)) STRICT", plain, true},
        {"without-rowid-virtual-not-null",
         "CREATE TABLE Later (k TEXT, v INTEGER, g AS (v * 2) NOT NULL, PRIMARY KEY (k COLLATE NOCASE DESC, v)) "
         "WITHOUT ROWID",
         keyed, false},
        {"virtual-not-null-repeated-leaf", "CREATE TABLE Later (v INTEGER, g AS (v * 2) NOT NULL)", plain, false, true},
        {"rowid-named-virtual-not-null", "CREATE TABLE Later (rowid, _rowid_, oid, v INTEGER, g AS (v * 2) NOT NULL)",
         named, false},
        {"virtual-not-null-indexed-falling",
         "CREATE TABLE Later (v INTEGER, g AS (v * 2) NOT NULL); CREATE INDEX LaterByV ON Later (v)",
         "INSERT INTO Later (v) SELECT -x" + numbers, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(std::string(c.name) + ".klvn");
        RunSql(file, c.table + "; " + c.rows + "; CREATE TABLE After (Note TEXT)");
        if (c.repeatLeaf) RepeatLeaf(file, "Later", 400);
        const std::string before = TableAsGiven(file, "Later");

        EXPECT_EQ(SaveWithOneMoreItem(file),
                  c.kept ? std::vector<std::string>{} : std::vector<std::string>{NotKept({"Later"})});
        EXPECT_EQ(TableAsGiven(file, "Later"), c.kept ? before : "no table");
        EXPECT_EQ(LaterSchema(file).front(), "table After on After: CREATE TABLE After (Note TEXT)");
    }
}

// A document that stores its texts in UTF-16 is saved in the same
// encoding: SQLite moves records whole only between files of one encoding,
// and what a later version added comes along, in place and again.
TEST_F(LaterTablesTest, ADocumentInUtf16KeepsItsEncodingAndWhatALaterVersionAdded)
{
    for (const std::string encoding : {"UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding);
        const std::string file = Reencoded(MakeDocument(encoding + ".klvn"), folder.File(encoding + "-reencoded.klvn"),
                                           encoding);
        RunSql(file,
               "CREATE TABLE Later (k TEXT PRIMARY KEY, v BLOB); CREATE INDEX LaterByV ON Later (v); "
               "INSERT INTO Later SELECT printf('k%d \xC3\xA4', x), randomblob(x) FROM " +
                   Numbers(500));
        const std::string before = TableAsGiven(file, "Later");
        for (int save = 0; save < 2; ++save) {
            EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{});
            EXPECT_EQ(SQLite::Database(file).execAndGet("PRAGMA encoding").getString(), encoding);
            EXPECT_EQ(TableAsGiven(file, "Later"), before);
            EXPECT_EQ(LaterSchema(file),
                      (std::vector<std::string>{"table Later on Later: CREATE TABLE Later (k TEXT PRIMARY KEY, v BLOB)",
                                                "index LaterByV on Later: CREATE INDEX LaterByV ON Later (v)",
                                                "index sqlite_autoindex_Later_1 on Later: -"}));
        }
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses", "Houses"}));
    }
}

// What a later version stored in pages of 512 bytes, many small tables
// with an index each, takes in the new file the room it took, as the new
// file takes the old one's page size: it is carried whole, as any sound
// content is. So is a schema of many pages (tables of many columns, a row
// each), of which the first look at it fetches far more than a few: the
// look is bounded by the data the file holds.
TEST_F(LaterTablesTest, ALaterDocumentOfSmallPagesIsCarriedWhole)
{
    struct Case {
        const char* name;
        int tables;
        int rows;
        bool indexed;
        // Columns a table has besides its two.
        int columns;
    };
    for (const Case& c : {Case{"indexed.klvn", 300, 20, true, 0}, Case{"many-tables.klvn", 1200, 1, false, 12}}) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        std::string columns;
        for (int column = 0; column < c.columns; ++column)
            columns += ", Later" + std::to_string(column) + " TEXT DEFAULT 'none'";
        std::string sql = "PRAGMA page_size = 512; VACUUM; UPDATE Document SET DocumentVersion = '14'; BEGIN;";
        for (int t = 0; t < c.tables; ++t) {
            const std::string name = "T" + std::to_string(t);
            sql += " CREATE TABLE " + name + " (a INTEGER, b TEXT" + columns + "); INSERT INTO " + name +
                   " (a, b) SELECT x, printf('%04d', x) FROM " + Numbers(c.rows) + ";";
            if (c.indexed) sql += " CREATE INDEX " + name + "b ON " + name + " (b);";
        }
        RunSql(file, sql + " COMMIT");
        const std::vector<std::string> before = LaterSchema(file);
        ASSERT_EQ(before.size(), static_cast<std::size_t>(c.indexed ? 2 * c.tables : c.tables));

        EXPECT_TRUE(SaveWithOneMoreItem(file).empty());
        EXPECT_EQ(LaterSchema(file), before);
        SQLite::Database db(file);
        EXPECT_EQ(db.execAndGet("PRAGMA page_size").getInt(), 512);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        const std::string last = "T" + std::to_string(c.tables - 1);
        const std::string rows = std::to_string(c.rows);
        EXPECT_EQ(db.execAndGet("SELECT sum(a) || ' ' || max(b) FROM " + last +
                                (c.indexed ? " INDEXED BY " + last + "b" : std::string()))
                      .getString(),
                  std::to_string(c.rows * (c.rows + 1) / 2) + " " + std::string(4 - rows.size(), '0') + rows);
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses"}));
    }
}

// A save reads the old document by its name in a URI: a name that holds
// what a URI gives a meaning ('?' and what follows, '#', '%') names the
// document all the same, and never a parameter of SQLite's (another file
// system, which would read the file unbounded, or a mode). What a later
// version added comes along.
TEST_F(LaterTablesTest, ADocumentNamedWithTheSignsOfAURIKeepsWhatALaterVersionAdded)
{
    const std::string file = MakeDocument("Notes?vfs=unix-none&mode=ro#1 %41.klvn");
    RunSql(file, "CREATE TABLE Later (Value TEXT); INSERT INTO Later VALUES ('kept')");
    EXPECT_TRUE(SaveWithOneMoreItem(file).empty());
    EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT group_concat(Value) FROM Later").getString(), "kept");
}

// Save As onto the document's own file, by its name or by another that
// leads to it, saves as Save does: what a later version added stays. Save
// As to another file writes this version's tables only.
TEST_F(LaterTablesTest, SaveAsOntoTheDocumentsOwnFileKeepsWhatALaterVersionAdded)
{
    const std::string file = MakeDocument("own.klvn");
    RunSql(file,
           "UPDATE Document SET DocumentVersion = '14'; CREATE TABLE Later (Value INTEGER); "
           "INSERT INTO Later VALUES (7); CREATE INDEX LaterByValue ON Later (Value)");
    const std::vector<std::string> later = LaterSchema(file);
    ASSERT_EQ(later.size(), 2u);
    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    AddRecord(window, ItemOf("Houses"));

    const std::string link = folder.File("link.klvn");
    const std::string other = folder.File("other.klvn");
    for (const std::string& target : {file, link, other}) {
        SCOPED_TRACE(target);
        // The document's file by another name: a hard link made after the
        // save before replaced the file.
        if (target == link) fs::create_hard_link(file, link);
        window.ContentsChanged = true;
        const auto saved = document.SaveAs_WorksheetToFile(window, target);
        ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        EXPECT_TRUE(saved.messages.empty()) << ::testing::PrintToString(saved.messages);
        EXPECT_EQ(LaterSchema(target), target == other ? std::vector<std::string>{} : later);
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(target, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses"}));
    }
    EXPECT_EQ(SQLite::Database(link).execAndGet("SELECT group_concat(Value) FROM Later").getString(), "7");
}

// A save carries at most DocumentBounds::MaxParts parts, tables or views
// alike: SQLite takes longer at every part it creates. Those after them are
// left out untried, five of them named and the others counted.
TEST_F(LaterTablesTest, MorePartsThanASaveCarriesAreLeftOutAndCounted)
{
    const auto most = static_cast<std::int64_t>(DocumentBounds::MaxParts);
    for (const std::string kind : {"view", "table"}) {
        SCOPED_TRACE(kind);
        const std::string file = MakeDocument(kind + "s.klvn");
        if (kind == "view") {
            // Entered as another program can: SQLite would create so many
            // one by one for long.
            RunSql(file,
                   "PRAGMA writable_schema = ON; INSERT INTO sqlite_schema SELECT 'view', 'v' || x, 'v' || x, 0, "
                   "'CREATE VIEW v' || x || ' AS SELECT ' || x FROM " +
                       Numbers(static_cast<int>(most + 7)) + "; PRAGMA writable_schema = OFF");
        } else {
            // In one transaction, written to the disk once.
            std::string tables = "BEGIN;";
            for (std::int64_t t = 1; t <= most + 7; ++t) tables += " CREATE TABLE v" + std::to_string(t) + " (x);";
            RunSql(file, tables + " COMMIT");
        }

        std::vector<std::string> named;
        for (std::int64_t v = most + 1; v <= most + 5; ++v) named.push_back("v" + std::to_string(v));
        EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept(named, 2)});
        SQLite::Database db(file);
        SQLite::Statement carried(db,
                                  "SELECT count(*) || ' ' || max(CAST(substr(name, 2) AS INTEGER)) FROM "
                                  "sqlite_schema WHERE type = ? AND name LIKE 'v%'");
        carried.bind(1, kind);
        ASSERT_TRUE(carried.executeStep());
        EXPECT_EQ(carried.getColumn(0).getString(), std::to_string(most) + " " + std::to_string(most));
    }
}

// An index comes along only where its expressions, and the generated
// columns they use, call functions whose result is no longer than their
// arguments and join no texts: building it evaluates them for every
// record, and SQLite counts a call that builds a long value as one step.
// Any other is left out untried and named.
TEST_F(LaterTablesTest, AnIndexThatCouldBuildLongValuesIsLeftOutAndNamed)
{
    struct Case {
        const char* statement;
        bool kept;
    };
    const Case cases[] = {
        {"CREATE INDEX Lower ON Many (lower(t))", true},
        {"CREATE INDEX Parts ON Many (substr(t, 1, 2), trim(t), abs(a) + 1, coalesce(t, 'x'), \"UPPER\"(t))", true},
        {"CREATE INDEX Partial ON Many (t COLLATE NOCASE /* printf( */) WHERE a > 1 AND t <> 'printf('", true},
        {"CREATE INDEX Short ON Many (s)", true},
        {"CREATE INDEX Costly ON Many (length(printf('%.*c', 800000 + a, 'x')))", false},
        {"CREATE INDEX Joined ON Many (t || t)", false},
        {"CREATE INDEX Found ON Many (instr(t, 'ab'))", false},
        {"CREATE INDEX Trimmed ON Many (trim(t, 'ab'))", false},
        {"CREATE INDEX Matched ON Many (a) WHERE t LIKE 'a%'", false},
        {"CREATE INDEX Bracketed ON Many ([printf]('%d', a))", false},
        {"CREATE INDEX Generated ON Many (g)", false},
    };
    const std::string file = MakeDocument("expressions.klvn");
    std::string sql =
        "CREATE TABLE Many (a INTEGER, t TEXT, g AS (length(printf('%.*c', 800000 + a, 'x'))), "
        "s AS (lower(t))); INSERT INTO Many (a, t) VALUES (1, 'ab'), (2, 'bc'), (3, 'ca');";
    std::vector<std::string> kept{
        "table Many on Many: CREATE TABLE Many (a INTEGER, t TEXT, g AS (length(printf("
        "'%.*c', 800000 + a, 'x'))), s AS (lower(t)))"};
    std::vector<std::string> leftOut;
    for (const Case& c : cases) {
        sql += std::string(" ") + c.statement + ";";
        const std::string name = std::string(c.statement).substr(13, std::string(c.statement).find(" ON ") - 13);
        if (c.kept) kept.push_back("index " + name + " on Many: " + c.statement);
        else leftOut.push_back(name);
    }
    RunSql(file, sql);
    std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        return a.substr(a.find(' ') + 1) < b.substr(b.find(' ') + 1);
    });

    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({leftOut.begin(), leftOut.begin() + 5},
                                                                          static_cast<int>(leftOut.size()) - 5)});
    EXPECT_EQ(LaterSchema(file), kept);
}

// The one message after a save names what it left out, whoever added it:
// here, to a document of this very version, another program's full-text
// index (the tables that hold its contents go with it), an index on the
// items and a trigger on the settings.
TEST_F(LaterTablesTest, TheMessageAfterASaveNamesThePartsLeftOut)
{
    const std::string file = MakeDocument("named.klvn");
    RunSql(file,
           "CREATE VIRTUAL TABLE Notes USING fts5(Body); INSERT INTO Notes VALUES ('words'); "
           "CREATE INDEX DataByItem ON Data (Item); "
           "CREATE TRIGGER OnDocument AFTER UPDATE ON Document BEGIN SELECT 1; END; "
           "CREATE TRIGGER \"On\nData" +
               std::string(50, 'x') +
               "\" AFTER UPDATE ON Data BEGIN SELECT 1; END; "
               "CREATE TABLE Kept (Note TEXT)");

    // A name is shown on one line, and no longer than a line.
    const std::string shown = "On Data" + std::string(33, 'x') + "\xE2\x80\xA6";
    EXPECT_EQ(SaveWithOneMoreItem(file),
              std::vector<std::string>{NotKept({"Notes", "DataByItem", "OnDocument", shown})});
    EXPECT_EQ(LaterSchema(file), std::vector<std::string>{"table Kept on Kept: CREATE TABLE Kept (Note TEXT)"});
}

// The keys of an index built anew take room in the new file, which may
// grow by no more than about twice the old file: an index whose keys hold
// each value of its table many times over (however little of them another
// program stored in the old file) is left out untried and named, and one
// that fits comes along.
TEST_F(LaterTablesTest, AnIndexWhoseKeysWouldOutgrowTheNewFileIsLeftOutAndNamed)
{
    const std::string file = MakeDocument("long-keys.klvn");
    RunSql(file, "CREATE TABLE Big (v TEXT); INSERT INTO Big SELECT printf('%.*c', 500, 'v') || x FROM " +
                     Numbers(2000) + "; CREATE INDEX Twice ON Big (v, v); CREATE INDEX Often ON Big (length(v))");
    std::string often = "CREATE INDEX Often ON Big (v";
    for (int i = 1; i < 30; ++i) often += ", v";
    EditSchema(file, "Often", often + ")");
    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({"Often"})});
    EXPECT_EQ(SQLite::Database(file)
                  .execAndGet("SELECT group_concat(name) FROM sqlite_schema WHERE type = 'index'")
                  .getString(),
              "Twice");
}

// Short functions, too, look at every byte of their values, for every
// index built anew: that work on its table's bytes counts against the one
// bound on what the whole carrying may do, which every index after it
// shares. Once it is used up, the indexes after it are left out untried.
// The bound grows with the parts the document names only up to the most a
// save carries: a schema of many more (here views, carried last) allows the
// indexes no more work.
TEST_F(LaterTablesTest, IndexesOfShortFunctionsOverALongValueShareOneBoundOnWork)
{
    constexpr int Indexes = 60;
    for (const int views : {0, 19'000}) {
        SCOPED_TRACE(views);
        const std::string file = MakeDocument("long-value-" + std::to_string(views) + ".klvn");
        std::string sql = "CREATE TABLE Big (v TEXT); INSERT INTO Big VALUES (printf('%.*c', 2000000, 'v'));";
        for (int i = 1; i <= Indexes; ++i)
            sql += " CREATE INDEX s" + std::to_string(i) + " ON Big (length(lower(v)) + " + std::to_string(i) + ");";
        RunSql(file, sql);
        if (views > 0) RunSql(file, SchemaEntries(views, "view", "'CREATE VIEW e' || x || ' AS SELECT 1'"));

        const std::vector<std::string> saved = SaveWithOneMoreItem(file);
        SQLite::Database db(file);
        const int carried = db.execAndGet("SELECT count(*) FROM sqlite_schema WHERE type = 'index'").getInt();
        ASSERT_GT(carried, 0);
        ASSERT_LT(carried, Indexes - 5);
        EXPECT_EQ(db.execAndGet("SELECT max(CAST(substr(name, 2) AS INTEGER)) FROM sqlite_schema WHERE type = 'index'")
                      .getInt(),
                  carried);
        const int viewsLeftOut = views -
                                 db.execAndGet("SELECT count(*) FROM sqlite_schema WHERE type = 'view'").getInt();
        std::vector<std::string> named;
        for (int i = carried + 1; i <= carried + 5; ++i) named.push_back("s" + std::to_string(i));
        EXPECT_EQ(saved, std::vector<std::string>{NotKept(named, Indexes - carried - 5 + viewsLeftOut)});
    }
}

// The old document removed just before a save attaches it (another
// program's clean-up, after the look at its schema) is not there to copy
// from: the attaching fails, and no empty file takes its name.
TEST_F(LaterTablesTest, AnOldDocumentRemovedAsTheSaveAttachesItIsNotMadeAnew)
{
    const std::string old = MakeDocument("old.klvn");
    const std::string written = folder.File("new.klvn");
    WriteBytes(written, "");
    int opens = 0;
    bool removed = false;
    {
        FaultyDisk disk;
        disk.RunAtNextOpen([&](const std::string& path) { return path == old && ++opens == 2; },
                           [&] { removed = fs::remove(old); });
        DocumentConnection connection(written, DocumentConnection::Use::Writing);
        EXPECT_THROW(connection.AttachToCopyFrom(old, "old"), SQLite::Exception);
    }
    ASSERT_TRUE(removed);
    EXPECT_FALSE(fs::exists(old));
}

// Once a save attaches the old document it only reads it: no statement on
// its connection writes to that file, no pragma runs (one that names no
// file acts on every file), and nothing more is attached.
TEST_F(LaterTablesTest, TheOldDocumentAttachedToASaveIsOnlyRead)
{
    const std::string old = MakeDocument("old.klvn");
    RunSql(old,
           "CREATE TABLE Later (Value INTEGER); INSERT INTO Later VALUES (1); "
           "CREATE INDEX LaterByValue ON Later (Value)");
    const std::string before = ReadBytes(old);
    const std::string written = folder.File("new.klvn");
    WriteBytes(written, "");
    {
        DocumentConnection connection(written, DocumentConnection::Use::Writing);
        SQLite::Database& db = connection.Db();
        db.exec("CREATE TABLE Mine (Value INTEGER)");
        connection.AttachToCopyFrom(old, "old");
        const std::string refused[] = {
            "PRAGMA journal_mode=WAL",
            "PRAGMA old.journal_mode=WAL",
            "PRAGMA old.user_version = 7",
            "PRAGMA main.user_version = 7",
            "INSERT INTO old.Later VALUES (2)",
            "UPDATE old.Later SET Value = 3",
            "DELETE FROM old.Later",
            "CREATE TABLE old.Extra (Value INTEGER)",
            "CREATE INDEX old.LaterByValue ON Later (Value)",
            "ALTER TABLE old.Later ADD COLUMN Extra TEXT",
            "DROP TABLE old.Later",
            "ANALYZE old",
            "VACUUM old",
            // Builds the old file's index anew in it.
            "REINDEX old.LaterByValue",
            "REINDEX old.Later",
            "REINDEX",
            "DETACH old",
            "ATTACH '" + folder.File("other.klvn") + "' AS other",
        };
        for (const std::string& statement : refused) {
            SCOPED_TRACE(statement);
            EXPECT_THROW(db.exec(statement), SQLite::Exception);
        }
        // Reading it and writing the new file go on.
        db.exec("INSERT INTO main.Mine SELECT Value FROM old.Later");
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM main.Mine").getInt(), 1);
    }
    EXPECT_TRUE(ReadBytes(old) == before);
    EXPECT_EQ(Names(folder.File("")), (std::vector<std::string>{"new.klvn", "old.klvn"}));
}

// A trigger of the file would run when a save writes the tables, and a save
// that carried one on this version's tables over would run it again at
// every later save: they are left out and named. A view comes along, and
// runs neither.
TEST_F(LaterTablesTest, TriggersViewsAndIndexesOfADocumentNeverRun)
{
    const std::string file = MakeDocument("triggers.klvn", {"Text", "Group", "Houses"});
    RunSql(file, "CREATE TRIGGER OnInsert BEFORE INSERT ON Data BEGIN " + Endless +
                     "; END; "
                     "CREATE TRIGGER OnDelete BEFORE DELETE ON Document BEGIN " +
                     Endless +
                     "; END; "
                     "CREATE TRIGGER OnUpdate AFTER UPDATE ON Data BEGIN " +
                     Endless +
                     "; END; "
                     "CREATE VIEW Endless AS " +
                     Endless +
                     "; "
                     "CREATE INDEX ByItem ON Data (Item, Type)");

    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group", "Houses"}));
    AddRecord(window, ItemOf("Chains"));
    window.ContentsChanged = true;
    const auto saved = document.Save_WorksheetToFile(window);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.messages, std::vector<std::string>{NotKept({"ByItem", "OnInsert", "OnDelete", "OnUpdate"})});
    EXPECT_FALSE(window.ContentsChanged);

    {
        SQLite::Database db(file);
        SQLite::Statement schema(db, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY name");
        std::vector<std::string> objects;
        while (schema.executeStep()) objects.push_back(schema.getColumn(0).getString());
        EXPECT_EQ(objects, (std::vector<std::string>{"table Data", "table Document", "view Endless"}));
    }
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses", "Chains"}));
}

// Records kept as JSON in a checked column: the save moves them whole, and
// evaluates no constraint. (SQLite refuses to read a schema that names JSON
// where it does not trust the file, which every save took for a damaged
// document.) Whatever version wrote the document, in place and by Save As
// onto it.
TEST_F(LaterTablesTest, ALaterTableWithAJsonCheckIsCarriedWithItsRecords)
{
    const std::string table = "table J on J: CREATE TABLE J (j TEXT CHECK (json_valid(j)))";
    for (const char* version : {"14", "13"}) {
        for (const bool saveAs : {false, true}) {
            SCOPED_TRACE(std::string(version) + (saveAs ? ", Save As" : ", Save"));
            const std::string file = MakeDocument(std::string("json-") + version + (saveAs ? "-as" : "") + ".klvn");
            RunSql(file, std::string("UPDATE Document SET DocumentVersion = '") + version +
                             "'; CREATE TABLE J (j TEXT CHECK (json_valid(j))); "
                             "INSERT INTO J VALUES ('{}'), ('{\"a\": [1, 2]}')");
            MainWindowModel window;
            WorksheetDocument document;
            ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
            AddRecord(window, ItemOf("Houses"));
            window.ContentsChanged = true;
            const auto saved = saveAs ? document.SaveAs_WorksheetToFile(window, file)
                                      : document.Save_WorksheetToFile(window);
            ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
            EXPECT_TRUE(saved.messages.empty()) << ::testing::PrintToString(saved.messages);
            EXPECT_EQ(LaterSchema(file), std::vector<std::string>{table});
            EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT group_concat(j, ' ') FROM J").getString(),
                      "{} {\"a\": [1, 2]}");
            MainWindowModel reopened;
            ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
            EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses"}));
        }
    }
}

// Indexes on fields of JSON records, by json_extract, by ->> or by a
// generated column, and one of the records that hold JSON: the document
// opens, and what the save builds of them calls SQLite's JSON functions,
// which read no more than their text, as the allow-list takes them. The
// memory their parse takes counts: over a record of a megabyte it is more
// than a document of its size may take, and the index is left out and
// named; so is one whose json_extract gives all it finds of two paths.
TEST_F(LaterTablesTest, JsonIndexesOpenAndComeAlongAsTheirCostAllows)
{
    const std::string file = MakeDocument("json-indexes.klvn");
    RunSql(file,
           "UPDATE Document SET DocumentVersion = '14'; "
           "CREATE TABLE J (id INTEGER PRIMARY KEY, j TEXT, a AS (json_extract(j, '$.a')), "
           "b AS (j ->> '$.b') STORED); "
           "INSERT INTO J (j) SELECT json_object('a', x, 'b', 'b' || x) FROM " +
               Numbers(1000) +
               "; CREATE INDEX JByA ON J (json_extract(j, '$.a'));"
               " CREATE INDEX JByB ON J (j ->> '$.b', j -> '$.a');"
               " CREATE INDEX JValid ON J (id) WHERE json_valid(j);"
               " CREATE INDEX JGenerated ON J (a, b);"
               " CREATE INDEX JTwoPaths ON J (json_extract(j, '$.a', '$.b'));"
               " CREATE TABLE Big (j TEXT); INSERT INTO Big VALUES (json_object('a', printf('%.*c', 1000000, 'x')));"
               " CREATE INDEX BigByA ON Big (j ->> '$.a')");
    MainWindowModel window;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, window).ok);

    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({"JTwoPaths", "BigByA"})});
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE type = "
                            "'index' ORDER BY name)")
                  .getString(),
              "JByA JByB JGenerated JValid");
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM J INDEXED BY JByA WHERE json_extract(j, '$.a') > 990").getInt(), 10);
    EXPECT_EQ(db.execAndGet("SELECT length(j) FROM Big").getInt(), 1000008);
}

// An older document (it lacks columns of this version) gains them in place
// only once SQLite has found it sound throughout; but SQLite's check
// computes every generated column that must not be NULL, which would run
// what the file names. The check is not run: the document opens as it is,
// and gains its columns at its next save.
TEST_F(LaterTablesTest, AnOlderDocumentWhoseCheckWouldComputeAColumnOpensUnchangedAndGainsItsColumnsAtItsSave)
{
    const std::string file = MakeDocument("older.klvn");
    RunSql(file,
           "ALTER TABLE Data DROP COLUMN Height; "
           "CREATE TABLE J (j TEXT); INSERT INTO J (j) VALUES ('not JSON')");
    EditSchema(file, "J", "CREATE TABLE J (j TEXT, a AS (json_extract(j, '$.a')) NOT NULL)");
    MainWindowModel window;
    OpenUnchangedThenSave(file, window);
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM pragma_table_info('Data') WHERE name = 'Height'").getInt(), 1);
    EXPECT_EQ(db.execAndGet("SELECT j FROM J").getString(), "not JSON");
}

// SQLite, not a list of names, says which tables hold a virtual table's
// contents: the module of each names its own. An ordinary table named like
// one of them (Geo_data beside an R-tree Geo, notes_node beside a full-text
// index notes) is a later version's table like any other, and comes along
// with its records; the virtual tables are named, and the tables of their
// contents go with them.
TEST_F(LaterTablesTest, OnlyTheTablesSQLiteKeepsAVirtualTablesContentsInGoWithIt)
{
    const std::string file = MakeDocument("virtual.klvn");
    RunSql(file,
           "UPDATE Document SET DocumentVersion = '14'; "
           "CREATE VIRTUAL TABLE Geo USING rtree(id, x0, x1); INSERT INTO Geo VALUES (1, 0, 5); "
           "CREATE TABLE Geo_data (pupil TEXT, mark INTEGER); INSERT INTO Geo_data VALUES ('Ann', 1), ('Ben', 2); "
           "CREATE VIRTUAL TABLE notes USING fts5(body); INSERT INTO notes VALUES ('words'); "
           "CREATE TABLE notes_node (n TEXT); INSERT INTO notes_node VALUES ('kept')");

    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({"Geo", "notes"})});
    EXPECT_EQ(LaterSchema(file),
              (std::vector<std::string>{"table Geo_data on Geo_data: CREATE TABLE Geo_data (pupil TEXT, mark INTEGER)",
                                        "table notes_node on notes_node: CREATE TABLE notes_node (n TEXT)"}));
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT group_concat(pupil || mark) FROM Geo_data").getString(), "Ann1,Ben2");
    EXPECT_EQ(db.execAndGet("SELECT n FROM notes_node").getString(), "kept");
}

// Enters in file's schema an index made by statement, on the table named in
// it, as another program may have left it: built over none of the table's
// records (building it over them is what a save must not be made to do).
void EnterIndex(const std::string& file, const std::string& name, const std::string& table,
                const std::string& statement)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    const std::string columns = db.execAndGet("SELECT group_concat(name) FROM pragma_table_info('" + table + "')");
    db.exec("CREATE TABLE Twin (" + columns + ")");
    std::string onTwin = statement;
    onTwin.replace(onTwin.find(" ON " + table + " "), table.size() + 5, " ON Twin ");
    db.exec(onTwin);
    db.exec("PRAGMA writable_schema = ON");
    SQLite::Statement enter(db, "UPDATE sqlite_schema SET tbl_name = ?, sql = ? WHERE name = ?");
    enter.bind(1, table);
    enter.bind(2, statement);
    enter.bind(3, name);
    enter.exec();
    db.exec("PRAGMA writable_schema = OFF");
}

// What an index costs is what SQLite's program for it does for each record
// of its table: every value each instruction compares, converts or gives
// to a function (each term of an IN list or a CASE, over values of
// megabytes), and every value its keys hold (a long constant, a column
// named a thousand times), against the one bound on work and the room the
// new file may take. Such an index is left out and named, alone; a
// conversion or short functions in one another come along.
TEST_F(LaterTablesTest, WhatAnIndexCostsIsWhatSQLitesProgramForItDoes)
{
    const auto repeated = [](const std::string& part, int times, const std::string& separator) {
        std::string text;
        for (int i = 0; i < times; ++i) text += (i ? separator : "") + part;
        return text;
    };
    // Each statement within the bound on one of a document's schema.
    std::string whens;
    for (int i = 0; i < 4'000; ++i) whens += " WHEN b THEN " + std::to_string(i % 10);
    struct Case {
        const char* name;
        // The table and its records.
        std::string table;
        std::string index;
        bool kept;
    };
    // Texts that differ only in their last byte: each comparison looks at
    // all of them.
    const std::string longTexts =
        "CREATE TABLE T (a TEXT, b TEXT); INSERT INTO T VALUES (printf('%.*c', 4000000, "
        "'x'), printf('%.*c', 3999999, 'x') || 'y')";
    const Case cases[] = {
        {"in", longTexts, "CREATE INDEX I ON T (a IN (" + repeated("b", 10'000, ", ") + "))", false},
        {"case", longTexts, "CREATE INDEX I ON T (CASE a" + whens + " END)", false},
        {"long constant", "CREATE TABLE T (id INTEGER PRIMARY KEY); INSERT INTO T SELECT x FROM " + Numbers(100'000),
         "CREATE INDEX I ON T (id, coalesce(NULL, '" + std::string(50'000, 'c') + "'))", false},
        {"repeated column",
         "CREATE TABLE T (t TEXT); INSERT INTO T SELECT printf('%.*c', 4000, 't') FROM " + Numbers(1000),
         "CREATE INDEX I ON T (" + repeated("t", 1000, ", ") + ")", false},
        {"cast", "CREATE TABLE T (a TEXT); INSERT INTO T SELECT printf('%d', x) FROM " + Numbers(1000),
         "CREATE INDEX I ON T (CAST(a AS VARCHAR(10)))", true},
        {"nested short functions",
         "CREATE TABLE T (v TEXT); INSERT INTO T SELECT printf('V%d', x) FROM " + Numbers(1000),
         "CREATE INDEX I ON T (lower(substr(v, 1, 2)), upper(trim(v)))", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(std::string(c.name) + ".klvn");
        RunSql(file, "UPDATE Document SET DocumentVersion = '14'; " + c.table);
        EnterIndex(file, "I", "T", c.index);
        RunSql(file, "DROP TABLE Twin; CREATE TABLE After (n TEXT); INSERT INTO After VALUES ('after')");
        const std::string records = TableAsGiven(file, "T");

        EXPECT_EQ(SaveWithOneMoreItem(file),
                  c.kept ? std::vector<std::string>{} : std::vector<std::string>{NotKept({"I"})});
        SQLite::Database db(file);
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM sqlite_schema WHERE name = 'I'").getInt(), c.kept ? 1 : 0);
        EXPECT_EQ(db.execAndGet("SELECT n FROM After").getString(), "after");
        EXPECT_EQ(TableAsGiven(file, "T"), records);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    }
}

}  // namespace
