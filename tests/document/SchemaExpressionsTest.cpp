// What a document's schema names to compute (generated columns, CHECK
// constraints, defaults) is never computed by an opening or a save, and no
// function that could do harm is compiled from it.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/DocumentConnection.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"

namespace {

class SchemaExpressionsTest : public DocumentFileTest {};

// Gives file's table the statement statement, as another program could
// write it; a statement that begins with a comma is added at the end of the
// one the table has.
void EditSchema(const std::string& file, const std::string& table, std::string statement)
{
    if (statement.starts_with(",")) {
        SQLite::Database db(file);
        SQLite::Statement stored(db, "SELECT sql FROM sqlite_schema WHERE name = ?");
        stored.bind(1, table);
        if (stored.executeStep()) {
            std::string whole = stored.getColumn(0).getString();
            statement = whole.insert(whole.rfind(')'), statement);
        }
    }
    RewriteSchemaEntry(file, table, "sql", statement);
}

bool HasColumn(const std::string& file, const std::string& table, const std::string& column)
{
    SQLite::Database db(file);
    SQLite::Statement info(db, "SELECT count(*) FROM pragma_table_info(?) WHERE name = ?");
    info.bind(1, table);
    info.bind(2, column);
    return info.executeStep() && info.getColumn(0).getInt() == 1;
}

// An older document (it lacks a column of this version), of a small schema,
// beside a table whose generated column compares a value to another 4,000
// times in each of its 20 rows: SQLite's check of the file would compute it,
// so the check is not run. The table is an ordinary one whatever the letter
// case of its type in the schema, or what follows a NUL byte in it, as SQLite
// takes it. The opening takes a
// few steps of SQLite's, the document opens unchanged with its items, and it
// gains its columns at its next save, which carries the table.
TEST_F(SchemaExpressionsTest, AnOlderDocumentOpensWithoutComputingAGeneratedColumn)
{
    constexpr int Terms = 4'000;
    constexpr int Rows = 20;
    std::string terms = "b";
    for (int i = 1; i < Terms; ++i) terms += ",b";
    // SQLite reads a type as text up to its first NUL byte.
    const std::string endingInNul("table\0x", 7);
    for (const std::string& type : {std::string("table"), std::string("TABLE"), std::string("Table"), endingInNul}) {
        SCOPED_TRACE(type);
        const std::string file = MakeDocument("older-" + std::to_string(type.size()) + type.substr(0, 5) + ".klvn");
        RunSql(file, "ALTER TABLE Data DROP COLUMN Height; CREATE TABLE G (a, b, g AS (a IN (" + terms +
                         ")) NOT NULL); INSERT INTO G (a, b) SELECT x, -x FROM " + Numbers(Rows));
        RewriteSchemaEntry(file, "G", "type", type);

        MainWindowModel window;
        // Computing the column takes a step for each term at least.
        EXPECT_LT(OpenUnchangedThenSave(file, window), static_cast<std::uint64_t>(Terms * Rows / 4));
        EXPECT_TRUE(HasColumn(file, "Data", "Height"));
        EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT sum(a) + sum(b) + count(*) FROM G").getInt(), Rows);
    }
}

// A CHECK or a DEFAULT naming a function that does harm or runs code of its
// own (fts3_tokenizer of two arguments, run, fails its statement with
// "fts3tokenize disabled"; rtreenode reads a node of any bytes) never runs,
// on Data, on Document or on a later version's table, through an opening,
// two saves, a Save As onto the document's own file and the openings between
// them. An older document is checked and gains its columns in place, its
// CHECK not evaluated. A later table whose CHECK names one is not created:
// it is left out and named. A DEFAULT is not compiled when a table is
// created, nor by the moving of its records, so its table comes along; no
// row is ever written with its column left to the DEFAULT (a later
// version's column of Data or Document holds no value in the rows written;
// a later table whose NOT NULL column holds NULLs SQLite's check finds
// damaged, and it is left out).
// The worksheet's items and the other tables stay as they were.
TEST_F(SchemaExpressionsTest, ACheckOrADefaultNamingAnUnsafeFunctionNeverRuns)
{
    const std::string tokenizer = "fts3_tokenizer('simple', x'0000000000000000')";
    struct Case {
        const char* name;
        bool older;
        // Data, or the later table L (k TEXT UNIQUE, v TEXT), as its
        // statement in the file has it.
        const char* table;
        std::string statement;
        // What the first save leaves out, by its message.
        std::vector<std::string> leftOut;
        // What is done to L's records before its statement is changed.
        std::string fill = {};
    };
    const std::string notKept =
        "The document was saved, but 1 of its parts, which this version of Kalvon does "
        "not use, could not be kept: \"L\".";
    const Case cases[] = {
        {"check-on-data", true, "Data", ", CHECK (" + tokenizer + " IS NOT NULL)", {}},
        {"default-on-data", true, "Data", ", Later TEXT DEFAULT (" + tokenizer + ")", {}},
        {"default-on-document", true, "Document", ", Later TEXT DEFAULT (" + tokenizer + ")", {}},
        {"check-on-later",
         false,
         "L",
         "CREATE TABLE L (k TEXT UNIQUE, v TEXT, CHECK (fts3_tokenizer('simple', k) IS NOT NULL))",
         {notKept}},
        {"rtreenode-check-on-later",
         false,
         "L",
         "CREATE TABLE L (k TEXT UNIQUE, v TEXT, CHECK (rtreenode(2, k) IS NOT NULL))",
         {notKept}},
        // Records whose v is NULL: moved one by one, a NULL would be
        // replaced by the DEFAULT. SQLite's check of the table finds the
        // NULLs its NOT NULL column holds, and it is left out.
        {"default-on-later",
         false,
         "L",
         "CREATE TABLE L (k TEXT UNIQUE, v TEXT NOT NULL ON CONFLICT REPLACE DEFAULT (" + tokenizer + "))",
         {notKept}},
        // And with its records whole, carried as stored: the DEFAULT is
        // never compiled.
        {"default-on-later-filled",
         false,
         "L",
         "CREATE TABLE L (k TEXT UNIQUE, v TEXT NOT NULL ON CONFLICT REPLACE DEFAULT (" + tokenizer + "))",
         {},
         "UPDATE L SET v = 'filled'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(std::string(c.name) + ".klvn");
        RunSql(file, std::string(c.older ? "ALTER TABLE Data DROP COLUMN Height; " : "") +
                         "CREATE TABLE Kept (v TEXT); INSERT INTO Kept VALUES ('kept'); "
                         "CREATE TABLE L (k TEXT UNIQUE, v TEXT); INSERT INTO L (k) VALUES ('a'), ('b'); " +
                         c.fill);
        EditSchema(file, c.table, c.statement);
        const char* const rounds[] = {"first opening and save", "second opening and save", "Save As onto itself"};
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(rounds[round]);
            MainWindowModel window;
            WorksheetDocument document;
            const auto opened = document.WorksheetFile_Open(file, window);
            ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
            EXPECT_TRUE(opened.messages.empty()) << ::testing::PrintToString(opened.messages);
            // Checked, and its columns added, by the opening.
            EXPECT_TRUE(HasColumn(file, "Data", "Height"));
            AddRecord(window, ItemOf("Houses"));
            window.ContentsChanged = true;
            const auto saved = round < 2 ? document.Save_WorksheetToFile(window)
                                         : document.SaveAs_WorksheetToFile(window, file);
            ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
            EXPECT_EQ(saved.messages, round == 0 ? c.leftOut : std::vector<std::string>{});
            SQLite::Database db(file);
            EXPECT_EQ(db.execAndGet("SELECT v FROM Kept").getString(), "kept");
            if (c.statement.find("Later") != std::string::npos) {
                EXPECT_EQ(
                    db.execAndGet(std::string("SELECT count(*) FROM ") + c.table + " WHERE Later IS NOT NULL").getInt(),
                    0);
            }
            const bool kept = c.leftOut.empty();
            EXPECT_EQ(db.execAndGet("SELECT count(*) FROM sqlite_schema WHERE name = 'L'").getInt(), kept ? 1 : 0);
            if (kept) {
                EXPECT_EQ(db.execAndGet("SELECT group_concat(k || ':' || typeof(v)) FROM L").getString(),
                          c.fill.empty() ? "a:null,b:null" : "a:text,b:text");
            }
        }
        MainWindowModel window;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, window).ok);
        EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group", "Houses", "Houses", "Houses"}));
    }
}

// Whatever a statement on a connection to a document is, no CHECK of the
// file is evaluated, and a function SQLite deems neither deterministic nor
// harmless, or only for statements of their own, is refused as SQLite
// compiles its call; SQLite's JSON functions, deterministic, and harmless
// ones are not.
TEST_F(SchemaExpressionsTest, NoConnectionToADocumentEvaluatesACheckOrCallsAnUnsafeFunction)
{
    const std::string file = MakeDocument("connection.klvn");
    RunSql(file, "CREATE TABLE C (v INTEGER CHECK (v < 0))");
    DocumentConnection connection(file, DocumentConnection::Use::Changing);
    SQLite::Database& db = connection.Db();
    db.exec("INSERT INTO C VALUES (1)");
    EXPECT_EQ(db.execAndGet("SELECT v FROM C").getInt(), 1);

    for (const char* call :
         {"load_extension('x')", "fts3_tokenizer('simple')", "rtreenode(2, x'00')", "highlight(1, 2, 3, 4)"}) {
        SCOPED_TRACE(call);
        try {
            db.exec(std::string("SELECT ") + call);
            ADD_FAILURE() << "called";
        } catch (const SQLite::Exception& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("not authorized to use function: ")) << e.what();
        }
    }
    EXPECT_EQ(db.execAndGet("SELECT json_valid('{}') + length(random()) + abs(-1) > 2").getInt(), 1);
}

}  // namespace
