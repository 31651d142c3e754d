// How a table is told sound before it is read or carried: by SQLite's own
// check of it, except where that check would compute a column of the file,
// which SQLite's program for the check tells.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <string>

#include "document/DocumentTables.h"
#include "document/DocumentTestFiles.h"

namespace {

// The calls made of the function counted, of any connection.
int calls = 0;

void Counted(sqlite3_context* context, int /*arguments*/, sqlite3_value** values)
{
    ++calls;
    sqlite3_result_value(context, values[0]);
}

// Whether SQLite's check of a table computes a column of the file is what
// SQLite does: the reading of the check's program agrees with the calls the
// check makes of a function that a generated column or a CHECK names, for
// every shape of table, and for the check of the whole file; and with the
// values it builds of a column made of operators alone, which call no
// function (here joining a text to itself, which makes a value longer than
// the connection takes). (A CHECK is never evaluated: every connection to a
// document ignores them.)
TEST(DocumentTablesTest, TheCheckComputesWhereSQLitesCheckCallsAColumnsFunction)
{
    struct Case {
        const char* name;
        std::string table;
        // What SQLite 3.40 does.
        bool computes;
    };
    const Case cases[] = {
        {"plain", "CREATE TABLE T (k TEXT, v INTEGER NOT NULL)", false},
        {"strict", "CREATE TABLE T (k TEXT, v INTEGER NOT NULL) STRICT", false},
        {"without-rowid", "CREATE TABLE T (k TEXT PRIMARY KEY, v INTEGER) WITHOUT ROWID", false},
        {"virtual", "CREATE TABLE T (k TEXT, v INTEGER, g AS (counted(v)))", false},
        {"stored", "CREATE TABLE T (k TEXT, v INTEGER, g AS (counted(v)) STORED NOT NULL)", false},
        {"virtual-without-rowid", "CREATE TABLE T (k TEXT PRIMARY KEY, v INTEGER, g AS (counted(v))) WITHOUT ROWID",
         false},
        {"virtual-rowid-named", "CREATE TABLE T (rowid, _rowid_, oid, k TEXT, v INTEGER, g AS (counted(v)))", false},
        {"index-on-an-expression", "CREATE TABLE T (k TEXT, v INTEGER); CREATE INDEX I ON T (counted(v))", false},
        {"check", "CREATE TABLE T (k TEXT, v INTEGER CHECK (counted(v) > 0))", false},
        {"virtual-not-null", "CREATE TABLE T (k TEXT, v INTEGER, g AS (counted(v)) NOT NULL)", true},
        {"virtual-strict", "CREATE TABLE T (k TEXT, v INTEGER, g INTEGER AS (counted(v))) STRICT", true},
        {"virtual-not-null-without-rowid",
         "CREATE TABLE T (k TEXT PRIMARY KEY, v INTEGER, g AS (counted(v)) NOT NULL) WITHOUT ROWID", true},
        {"virtual-not-null-rowid-named",
         "CREATE TABLE T (rowid, _rowid_, oid, k TEXT, v INTEGER, g AS (counted(v)) NOT NULL)", true},
        {"operators-virtual", "CREATE TABLE T (k TEXT, v INTEGER, g AS (k || k))", false},
        {"operators-virtual-not-null", "CREATE TABLE T (k TEXT, v INTEGER, g AS (k || k) NOT NULL)", true},
    };
    // The longest value the connection takes: each k is longer than half of it.
    constexpr int MostBytes = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        ASSERT_EQ(sqlite3_create_function_v2(db.getHandle(), "counted", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                             &Counted, nullptr, nullptr, nullptr),
                  SQLITE_OK);
        db.exec("PRAGMA ignore_check_constraints = ON");
        db.exec(c.table + "; INSERT INTO T (v, k) SELECT x, printf('%.*c', 600, char(96 + x)) FROM " + Numbers(3));
        sqlite3_limit(db.getHandle(), SQLITE_LIMIT_LENGTH, MostBytes);
        for (const std::string table : {"T", ""}) {
            SCOPED_TRACE(table.empty() ? "the whole file" : "the table");
            const bool computes = DocumentTables::CheckComputes(db, "main", table);
            calls = 0;
            bool tooLong = false;
            try {
                EXPECT_EQ(db.execAndGet("PRAGMA quick_check" + (table.empty() ? "" : "(" + table + ")")).getString(),
                          "ok");
            } catch (const SQLite::Exception& e) {
                EXPECT_EQ(e.getErrorCode(), SQLITE_TOOBIG) << e.what();
                tooLong = true;
            }
            EXPECT_EQ(computes, calls > 0 || tooLong);
            EXPECT_EQ(computes, c.computes);
            // Kept for a definition of the table, SQLite's word is its word
            // for that definition, whatever tables of the name came before.
            if (!table.empty()) {
                for (int asked = 0; asked < 2; ++asked)
                    EXPECT_EQ(DocumentTables::CheckComputes(db, "main", table, c.table), c.computes);
            }
        }
    }
}

// Lists the one cell of the leaf that is the root of table twice, as a
// damaged page may: the table then gives its one row, and its key, twice.
void ListCellTwice(const std::string& file, const std::string& table)
{
    const Tree tree = TreeOf(file, table);
    std::string bytes = ReadBytes(file);
    const std::size_t page = tree.Start();
    ASSERT_EQ(Get(bytes, page + 3, 2), 1u) << table;
    Put(bytes, page + 3, 2, 2);
    Put(bytes, page + 10, Get(bytes, page + 8, 2), 2);
    WriteBytes(file, bytes);
}

// Where SQLite's check of a table would compute a column, the table's keys
// tell its tree: its row ids, or a primary key in its own order (here
// falling, in letters of either case compared alike, beside a UNIQUE rule
// of another order), each rising past the one before. A sound table passes, one whose tree repeats a leaf does not,
// nor one whose leaf lists its one row twice (its key then follows itself),
// and one whose columns take every name of the row id cannot be told. Any
// other table is checked by SQLite's check.
TEST(DocumentTablesTest, ATableWhoseCheckWouldComputeIsToldByItsKeys)
{
    TempFolder folder;
    const std::string file = folder.File("keys.db");
    const std::string keys = "SELECT printf('%s%05d', iif(x % 2, 'K', 'k'), x), x FROM " + Numbers(3000);
    RunSql(file,
           "CREATE TABLE ByKey (k TEXT, v INTEGER, g AS (v * 2) NOT NULL, UNIQUE (v), PRIMARY KEY (k COLLATE NOCASE "
           "DESC, v)) WITHOUT ROWID; INSERT INTO ByKey (k, v) " +
               keys + "; CREATE TABLE ByRowid (k TEXT, v INTEGER, g AS (v * 2) NOT NULL); INSERT INTO ByRowid (k, v) " +
               keys +
               "; CREATE TABLE Named (rowid, _rowid_, oid, v INTEGER, g AS (v * 2) NOT NULL); "
               "CREATE TABLE Plain (k TEXT PRIMARY KEY, v INTEGER) WITHOUT ROWID; INSERT INTO Plain " +
               keys +
               "; CREATE TABLE OneByKey (k TEXT, v INTEGER, g AS (v * 2) NOT NULL, PRIMARY KEY (k COLLATE NOCASE "
               "DESC, v)) WITHOUT ROWID; INSERT INTO OneByKey (k, v) VALUES ('k', 1); "
               "CREATE TABLE OneByRowid (k TEXT, v INTEGER, g AS (v * 2) NOT NULL); "
               "INSERT INTO OneByRowid (k, v) VALUES ('k', 1)");
    using DocumentTables::Tree;
    const auto tree = [&](const std::string& table) {
        SQLite::Database db(file);
        return DocumentTables::CheckTree(db, "main", table);
    };
    EXPECT_EQ(tree("ByKey"), Tree::KeysRise);
    EXPECT_EQ(tree("ByRowid"), Tree::KeysRise);
    EXPECT_EQ(tree("OneByKey"), Tree::KeysRise);
    EXPECT_EQ(tree("OneByRowid"), Tree::KeysRise);
    EXPECT_EQ(tree("Named"), Tree::Unknown);
    EXPECT_EQ(tree("Plain"), Tree::Checked);
    // So too where a save reads the file, attached and only read.
    {
        const std::string saved = folder.File("new.db");
        WriteBytes(saved, "");
        DocumentConnection writing(saved, DocumentConnection::Use::Writing);
        writing.AttachToCopyFrom(file, "old");
        EXPECT_EQ(DocumentTables::CheckTree(writing.Db(), "old", "ByKey"), Tree::KeysRise);
        EXPECT_EQ(DocumentTables::CheckTree(writing.Db(), "old", "Plain"), Tree::Checked);
    }
    for (const char* table : {"ByKey", "ByRowid", "Plain"}) {
        SCOPED_TRACE(table);
        RepeatLeaf(file, table, 50);
        EXPECT_EQ(tree(table), Tree::Damaged);
    }
    for (const char* table : {"OneByKey", "OneByRowid"}) {
        SCOPED_TRACE(table);
        ListCellTwice(file, table);
        EXPECT_EQ(tree(table), Tree::Damaged);
    }
}

}  // namespace
