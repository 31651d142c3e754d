// Documents that are not the file the program wrote a moment ago: made to
// do harm, cut off by a crash, named in other scripts, left beside
// temporary files of saves that never ended.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/DocumentConnection.h"
#include "document/DocumentFields.h"
#include "document/DocumentFiles.h"
#include "document/DocumentFormat.h"
#include "document/DocumentTestFiles.h"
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

// The refusal of a value larger than a document holds.
const std::string ValueTooLarge = "The document cannot be opened: it holds a value larger than 16 MB.";

// The refusal of a schema of more entries than a document holds.
const std::string TooManyObjects =
    "The document cannot be opened: it holds more than 20,000 tables, indexes, triggers and views.";

// Enters count entries of kind into a document's schema as SQLite would
// enter them, each made by the SQL expression sql of its number x, without
// SQLite's reading the schema at each.
std::string SchemaEntries(std::int64_t count, const std::string& kind, const std::string& sql)
{
    return "PRAGMA writable_schema=ON; INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, sql) SELECT '" +
           kind + "', 'e' || x, " + (kind == "trigger" ? "'Data'" : "'e' || x") + ", 0, " + sql + " FROM " +
           Numbers(static_cast<int>(count)) + "; PRAGMA writable_schema=OFF";
}

std::string ViewEntries(std::int64_t count)
{
    return SchemaEntries(count, "view", "'CREATE VIEW e' || x || ' AS SELECT 1'");
}

// Enters count views into a document's schema, each of a statement of
// bytes bytes.
std::string LongViews(std::int64_t count, std::size_t bytes)
{
    const std::string start = "'CREATE VIEW e' || x || ' AS SELECT '";
    return SchemaEntries(count, "view",
                         start + " || printf('%.*c', " + std::to_string(bytes) + " - length(" + start + "), '1')");
}

// The first page of the statement of the last view that EnterFarMore enters.
struct FarMorePage {
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
};

// Enters into the document at file far more entries than a document holds
// (triggers on Data), and after them a view whose statement goes on over
// pages of its own.
FarMorePage EnterFarMore(const std::string& file)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec(SchemaEntries(2 * DocumentLimits::MaxObjects, "trigger",
                          "'CREATE TRIGGER e' || x || ' AFTER INSERT ON Data BEGIN SELECT 1; END'"));
    const FarMorePage first{db.execAndGet("PRAGMA page_count").getInt64() + 1,
                            db.execAndGet("PRAGMA page_size").getInt64()};
    db.exec(
        "PRAGMA writable_schema=ON; INSERT INTO sqlite_schema VALUES ('view', 'last', 'last', 0, "
        "'CREATE VIEW last AS SELECT ' || printf('%.*c', 20000, '1'))");
    return first;
}

// Points that page of a copy of the document at file to a page beyond the
// file: a reading of the schema meets the damage only when it goes on past
// what a document's entries take.
void DamageFarMore(const std::string& file, const FarMorePage& first)
{
    WritePage(file, first.page, first.pageSize, std::string(4, '\xff'));
}

// The refusal of a schema whose statements are longer than a document's.
const std::string SchemaTooLong =
    "The document cannot be opened: the definitions of its tables, indexes, triggers and views are longer than "
    "64 KB each or 1 MB in all.";

// How a save refuses to replace a file that is no worksheet document.
const std::string NoLongerAWorksheet = "Error: Unable to save file. The file is no longer a worksheet document.";

void CopyFile(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

class UntrustedDocumentTest : public DocumentFileTest {
protected:
    // Opening file is refused with one message and changes neither the
    // file nor the window.
    void ExpectOpenRefused(const std::string& file, const std::string& message)
    {
        SCOPED_TRACE(file);
        const std::string before = ReadBytes(file);
        MainWindowModel window;
        window.realPageWidth = 42;
        WorksheetDocument document;
        const auto result = document.WorksheetFile_Open(file, window);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.messages, std::vector<std::string>{message});
        EXPECT_TRUE(ReadBytes(file) == before);
        EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 0);
        EXPECT_EQ(window.realPageWidth, 42);
        EXPECT_FALSE(document.HasFile());
    }

    // Opening file, saving it in place and opening it again all succeed, with
    // the items MakeDocument gives.
    static void ExpectOpensSavesAndOpensAgain(const std::string& file)
    {
        SCOPED_TRACE(file);
        MainWindowModel window;
        WorksheetDocument document;
        const auto opened = document.WorksheetFile_Open(file, window);
        ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        window.ContentsChanged = true;
        EXPECT_TRUE(document.Save_WorksheetToFile(window).ok);
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group"}));
    }

    // Neither opening file nor saving over it as the window's own document
    // changes it: it is no worksheet document. The save says so in
    // saveMessage.
    void ExpectRefused(const std::string& file, const std::string& message, const std::string& saveMessage)
    {
        ExpectOpenRefused(file, message);
        const std::string before = ReadBytes(file);
        MainWindowModel window;
        WorksheetDocument holder;
        holder.theWorksheetDBFilePath = file;
        window.ContentsChanged = true;
        EXPECT_EQ(holder.Save_WorksheetToFile(window).messages, std::vector<std::string>{saveMessage}) << file;
        EXPECT_TRUE(ReadBytes(file) == before) << file;
        EXPECT_TRUE(window.ContentsChanged);
    }
};

// The statements that give the entry of the virtual table table the root
// page of the table its module keeps its nodes in.
std::string PagesOfItsNodes(const std::string& table)
{
    return "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = (SELECT rootpage FROM sqlite_schema "
           "WHERE name = '" +
           table + "_node') WHERE name = '" + table + "'";
}

// Views, virtual tables and generated columns compute what they give, which
// can take for ever or run code the file names; none is read.
TEST_F(UntrustedDocumentTest, TablesThatComputeTheirRowsAreRefusedUnread)
{
    struct Case {
        const char* name;
        std::string sql;
        const char* table;
    };
    const Case cases[] = {
        {"endless-view.klvn",
         "DROP TABLE Data; CREATE VIEW Data AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
         "SELECT x AS ID, 'Text' AS Item FROM n",
         "Data"},
        {"spinning-view.klvn",
         "DROP TABLE Document; CREATE VIEW Document AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
         "FROM n) SELECT 'theDocumentSettings' AS DocumentSettings, '13' AS DocumentVersion FROM n WHERE x < 0",
         "Document"},
        {"virtual.klvn", "DROP TABLE Data; CREATE VIRTUAL TABLE Data USING fts5(Item)", "Data"},
        // A virtual table is one by its statement, whatever root page its
        // entry gives: here its module's own table's.
        {"rtree-claiming-pages.klvn",
         "DROP TABLE Data; CREATE VIRTUAL TABLE Data USING rtree(ID, x0, x1, +Item); "
         "INSERT INTO Data VALUES (1, 0, 1, 'Text'), (2, 0, 1, 'Group'); " +
             PagesOfItsNodes("Data"),
         "Data"},
        {"rtree-settings-claiming-pages.klvn",
         "DROP TABLE Document; CREATE VIRTUAL TABLE Document USING rtree(ID, x0, x1, +DocumentSettings, "
         "+DocumentVersion); INSERT INTO Document VALUES (1, 0, 1, 'theDocumentSettings', '13'); " +
             PagesOfItsNodes("Document"),
         "Document"},
        {"generated.klvn", "ALTER TABLE Data ADD COLUMN Twice TEXT GENERATED ALWAYS AS (Item || Item) VIRTUAL", "Data"},
        {"generated-settings.klvn",
         "DROP TABLE Document; CREATE TABLE Document (ID INTEGER PRIMARY KEY, DocumentSettings TEXT, "
         "DocumentVersion TEXT GENERATED ALWAYS AS ('13') STORED); "
         "INSERT INTO Document (DocumentSettings) VALUES ('theDocumentSettings')",
         "Document"},
    };
    for (const auto& c : cases) {
        const std::string file = MakeDocument(c.name);
        RunSql(file, c.sql);
        ExpectRefused(file, std::string("no such table: ") + c.table, NoLongerAWorksheet);
    }
}

// Opening anything but a regular file could block (a named pipe waits for a
// writer) or read without end (a device); it is refused at once. (So is what
// is no file beside a document: SideFilesTest.)
TEST_F(UntrustedDocumentTest, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
    const std::string pipe = folder.File("pipe.klvn");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder.File("folder.klvn"));

    for (const std::string& file : {pipe, folder.File("folder.klvn"), std::string("/dev/zero")}) {
        MainWindowModel window;
        WorksheetDocument document;
        const auto result = document.WorksheetFile_Open(file, window);
        EXPECT_FALSE(result.ok) << file;
        EXPECT_EQ(result.messages, std::vector<std::string>{"unable to open database file"}) << file;
    }
}

// No version writes values or item counts of this size: a file holding one
// is refused in the program's words before it fills the memory, and left as
// it was.
TEST_F(UntrustedDocumentTest, ValuesAndItemsBeyondWhatAnyVersionWritesAreRefused)
{
    const std::string longValue = MakeDocument("long-value.klvn");
    RunSql(longValue, "UPDATE Data SET Item_1_Content = printf('%.*c', " +
                          std::to_string(DocumentLimits::MaxValueBytes + 1) + ", 'x') WHERE ID = 1");
    ExpectOpenRefused(longValue, ValueTooLarge);

    // Quotes that another program stored as they are take four times the
    // room once the next save has written them as markers.
    const std::string quotes = MakeDocument("quotes.klvn");
    RunSql(quotes, "UPDATE Data SET Type = printf('%.*c', " + std::to_string(DocumentLimits::MaxValueBytes / 4 + 1) +
                       ", '''') WHERE ID = 2");
    ExpectOpenRefused(quotes, ValueTooLarge);

    const std::string manyItems = MakeDocument("many-items.klvn");
    RunSql(manyItems,
           "INSERT INTO Data (Item) SELECT 'Text' FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
           "SELECT x + 1 FROM n WHERE x < 10000) SELECT x FROM n)");
    ExpectOpenRefused(manyItems, "The document cannot be opened: it holds more than 10,000 items.");

    // The largest value a document may hold still opens.
    const std::string largest = MakeDocument("largest.klvn");
    RunSql(largest, "UPDATE Data SET Item_1_Content = printf('%.*c', " + std::to_string(DocumentLimits::MaxValueBytes) +
                        ", 'x') WHERE ID = 1");
    MainWindowModel window;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(largest, window).ok);
    EXPECT_EQ(RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content.size(),
              static_cast<std::size_t>(DocumentLimits::MaxValueBytes));
}

// A document damaged since it was opened, as a failing disk leaves it, or
// replaced by a file that is no worksheet document, or emptied, is named so
// in the program's words, and left as it is.
TEST_F(UntrustedDocumentTest, ADocumentDamagedOrReplacedSinceItWasOpenedIsNamedSoByTheSave)
{
    struct Case {
        const char* name;
        // The file's bytes, from its bytes when it was opened.
        std::function<std::string(const std::string& bytes, std::size_t pageSize)> change;
        const char* message;
    };
    const Case cases[] = {
        {"damaged-since.klvn",
         [](const std::string& opened, std::size_t pageSize) {
             // The list of tables, on the first page after the file's header.
             std::string bytes = opened;
             std::fill(bytes.begin() + 100, bytes.begin() + static_cast<std::ptrdiff_t>(pageSize), '\xA5');
             return bytes;
         },
         "Error: Unable to save file. The document is damaged."},
        {"replaced-by-text.klvn",
         [](const std::string&, std::size_t) { return std::string("Dear Ann,\nsee you soon.\n"); },
         "Error: Unable to save file. The file is no longer a worksheet document."},
        {"emptied.klvn", [](const std::string&, std::size_t) { return std::string(); },
         "Error: Unable to save file. The file is no longer a worksheet document."},
    };
    std::size_t files = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        ++files;
        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        const auto pageSize = static_cast<std::size_t>(
            SQLite::Database(file).execAndGet("PRAGMA page_size").getInt64());
        const std::string bytes = c.change(ReadBytes(file), pageSize);
        WriteBytes(file, bytes);

        window.ContentsChanged = true;
        const auto saved = document.Save_WorksheetToFile(window);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(window.ContentsChanged);
        EXPECT_TRUE(ReadBytes(file) == bytes);
        EXPECT_EQ(folder.FileCount(), files);
    }
}

// A document holds 10,000 items: so many open and save again, and one more
// is refused in the program's words.
TEST_F(UntrustedDocumentTest, TenThousandItemsOpenAndSaveAgainAndOneMoreIsRefused)
{
    const std::pair<int, bool> cases[] = {{10'000, true}, {10'001, false}};
    for (const auto& [items, opens] : cases) {
        SCOPED_TRACE(items);
        const std::string file = MakeDocument("items-" + std::to_string(items) + ".klvn", {});
        RunSql(file, "INSERT INTO Data (Item) SELECT 'Group' FROM " + Numbers(items));
        if (!opens) {
            ExpectOpenRefused(file, "The document cannot be opened: it holds more than 10,000 items.");
            continue;
        }
        MainWindowModel window;
        WorksheetDocument document;
        const auto opened = document.WorksheetFile_Open(file, window);
        ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        EXPECT_EQ(window.LB_WorksheetItems.ListCount(), items);
        window.ContentsChanged = true;
        const auto saved = document.Save_WorksheetToFile(window);
        ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(reopened.LB_WorksheetItems.ListCount(), items);
    }
}

// SQLite reads a schema in time that grows with the square of its entries.
// A document of as many as a document holds opens and saves; one of more is
// refused in the program's words, by the count of the entries, and one of
// far more by the count of SQLite's work on them, which ends the reading
// early: before the damaged entry this one holds after them.
TEST_F(UntrustedDocumentTest, ASchemaOfMoreEntriesThanADocumentHoldsIsRefusedBeforeSQLiteReadsItLong)
{
    const std::int64_t most = DocumentLimits::MaxObjects;
    // Document and Data are two of them.
    const std::string full = MakeDocument("full.klvn");
    RunSql(full, ViewEntries(most - 2));
    ExpectOpensSavesAndOpensAgain(full);

    const std::string oneMore = MakeDocument("one-more.klvn");
    RunSql(oneMore, ViewEntries(most - 1));
    ExpectRefused(oneMore, TooManyObjects, "Error: Unable to save file. " + TooManyObjects);

    const std::string farMore = MakeDocument("far-more.klvn");
    DamageFarMore(farMore, EnterFarMore(farMore));
    ExpectRefused(farMore, TooManyObjects, "Error: Unable to save file. " + TooManyObjects);
}

// SQLite parses each statement of a schema whole, in memory that grows with
// its terms. A document whose statements are longer than a document's may
// be, each or together, is refused in the program's words before SQLite
// parses them, at the opening and at the save's attaching of the old file;
// so is one longer than a value. The longest open and save.
TEST_F(UntrustedDocumentTest, ASchemaOfLongerStatementsThanADocumentHoldsIsRefusedBeforeSQLiteParsesIt)
{
    const std::size_t longest = DocumentLimits::MaxSchemaStatementBytes;
    // As many views as a document's schema takes of the longest statements.
    constexpr auto views = static_cast<std::int64_t>(DocumentLimits::MaxSchemaBytes /
                                                     DocumentLimits::MaxSchemaStatementBytes);
    const std::pair<const char*, std::string> tooLong[] = {
        {"long-view.klvn", LongViews(1, longest + 1)},
        {"long-trigger.klvn", SchemaEntries(1, "trigger",
                                            "'CREATE TRIGGER e' || x || ' AFTER INSERT ON Data BEGIN SELECT ' || "
                                            "printf('%.*c', " +
                                                std::to_string(longest) + ", '1') || '; END'")},
        {"long-in-all.klvn", LongViews(views + 1, DocumentLimits::MaxSchemaBytes / (views + 1) + 1)},
        {"longer-than-a-value.klvn", LongViews(1, DocumentLimits::MaxValueBytes + 1)},
    };
    const std::string newFile = folder.File("new.klvn");
    WriteBytes(newFile, "");
    for (const auto& [name, sql] : tooLong) {
        const std::string file = MakeDocument(name);
        RunSql(file, sql);
        ExpectRefused(file, SchemaTooLong, "Error: Unable to save file. " + SchemaTooLong);
        DocumentConnection writing(newFile, DocumentConnection::Use::Writing);
        try {
            writing.AttachToCopyFrom(file, "old");
            ADD_FAILURE() << name << " was attached";
        } catch (const DocumentConnection::SchemaTooLong& e) {
            EXPECT_EQ(e.what(), SchemaTooLong) << name;
        }
    }

    const std::string ownLength = "SELECT sum(length(CAST(sql AS BLOB))) FROM sqlite_schema";
    const std::string inAll = MakeDocument("longest-in-all.klvn");
    const auto own = static_cast<std::size_t>(SQLite::Database(inAll).execAndGet(ownLength).getInt64());
    for (const auto& [file, sql] :
         {std::pair{MakeDocument("longest.klvn"), LongViews(1, longest)},
          std::pair{inAll, LongViews(views, (DocumentLimits::MaxSchemaBytes - own) / views)}}) {
        RunSql(file, sql);
        ExpectOpensSavesAndOpensAgain(file);
        EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT max(length(sql)) FROM sqlite_schema").getInt64(),
                  static_cast<std::int64_t>(file == inAll ? (DocumentLimits::MaxSchemaBytes - own) / views : longest));
    }
}

// The first look at a schema parses no long statement of it: a view of a
// list of terms, which SQLite parses into parts of a hundred bytes and more
// each, is refused in memory of a few times its length, not of a hundred.
// (A long constant would cost nothing to parse.)
TEST_F(UntrustedDocumentTest, TheLookAtASchemaRefusesALongStatementUnparsed)
{
    for (const std::size_t bytes : {std::size_t{1} << 20, std::size_t{4} << 20}) {
        SCOPED_TRACE(bytes);
        const std::string file = MakeDocument("long-list-" + std::to_string(bytes) + ".klvn");
        std::string view = "CREATE VIEW v AS SELECT 1 WHERE 1 IN (1";
        view.reserve(bytes);
        while (view.size() + 3 < bytes) view += ",1";
        view += ")";
        {
            // Entered as written, without SQLite's parsing it here.
            SQLite::Database db(file, SQLite::OPEN_READWRITE);
            db.exec("CREATE VIEW v AS SELECT 1; PRAGMA writable_schema = ON");
            SQLite::Statement edit(db, "UPDATE sqlite_schema SET sql = ? WHERE name = 'v'");
            edit.bind(1, view);
            edit.exec();
        }
        sqlite3_int64 held = 0;
        sqlite3_int64 peak = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &held, &peak, 1);
        MainWindowModel window;
        const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
        sqlite3_int64 now = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 0);
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.messages, std::vector<std::string>{SchemaTooLong});
        EXPECT_LT(peak - held, static_cast<sqlite3_int64>(4 * bytes));
    }
}

// Each value within the bound, together above it, as another program may
// write them: what opens saves again, in place and as a new file, and opens
// again as it was.
TEST_F(UntrustedDocumentTest, AnItemWhoseValuesTogetherExceedTheBoundOnOneSavesAndOpensAgain)
{
    const std::size_t size = 9 * 1024 * 1024;
    const std::string file = MakeDocument("two-large.klvn");
    RunSql(file, "UPDATE Data SET Item_1_Content = printf('<text>%.*c</text>', " + std::to_string(size) +
                     ", 'a'), Item_2_Content = printf('%.*c', " + std::to_string(size) + ", 'b') WHERE ID = 1");

    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    AddRecord(window, ItemOf("Houses"));
    window.ContentsChanged = true;
    const auto saved = document.Save_WorksheetToFile(window);
    EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_FALSE(window.ContentsChanged);
    const std::string copy = folder.File("copy.klvn");
    const auto savedAs = WorksheetDocument().SaveAs_WorksheetToFile(window, copy);
    EXPECT_TRUE(savedAs.ok) << ::testing::PrintToString(savedAs.messages);

    for (const std::string& written : {file, copy}) {
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(written, reopened).ok) << written;
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group", "Houses"}));
        const RowRecordPtr large = RowRecordAt(reopened.LB_WorksheetItems, 0);
        EXPECT_TRUE(large->Item_1_Content == "<text>" + std::string(size, 'a') + "</text>") << written;
        EXPECT_TRUE(large->Item_2_Content == std::string(size, 'b')) << written;
    }
}

// An older document gains the current columns only once it has been read
// whole: one that cannot be read is refused exactly as it was.
TEST_F(UntrustedDocumentTest, AnOlderDocumentIsUpgradedOnlyOnceReadWhole)
{
    const std::string file = folder.File("old-and-unreadable.klvn");
    RunSql(file, ReadSqlScript("document_before_versions.sql"));
    RunSql(file, "UPDATE Data SET Item_1_Content = printf('%.*c', " +
                     std::to_string(DocumentLimits::MaxValueBytes + 1) + ", 'x') WHERE DisplayOrder = '12'");
    ExpectOpenRefused(file, ValueTooLarge);
    SQLite::Database db(file);
    EXPECT_FALSE(db.execAndGet("SELECT count(*) FROM pragma_table_info('Data') WHERE name = 'Width'").getInt());
}

// An older document (it lacks columns of this version) whose schema is
// large: views of common table expressions, each as long as a document's
// statements may be, and 1,000 short views. SQLite reads and parses the
// whole schema again at each column it adds, which for so large a schema is
// done at none. The opening reads the schema as often as that of a current
// document of the same schema: its SQLite's steps, counted, are fewer than
// those of one more reading (7 for each entry in 3.40). It leaves the file
// as it is; the next save gains its columns and keeps the views.
TEST_F(UntrustedDocumentTest, AnOlderDocumentOfALargeSchemaIsReadOnceAndGainsItsColumnsAtItsSave)
{
    constexpr std::uint64_t ShortViews = 1'000;
    constexpr std::uint64_t StepsPerEntry = 7;
    std::string views;
    for (int view = 0; view < 4; ++view) {
        std::string statement = "CREATE VIEW v" + std::to_string(view) + " AS WITH c0 AS (SELECT 1)";
        for (int i = 1; statement.size() + 40 < DocumentLimits::MaxSchemaStatementBytes; ++i)
            statement += ", c" + std::to_string(i) + " AS (SELECT 1)";
        views += statement + " SELECT 1; ";
    }
    views += ViewEntries(ShortViews);
    const std::string current = MakeDocument("current-views.klvn");
    RunSql(current, views);
    const std::string file = MakeDocument("older-views.klvn");
    RunSql(file,
           "ALTER TABLE Data DROP COLUMN Height; ALTER TABLE Data DROP COLUMN Width; "
           "ALTER TABLE Document DROP COLUMN ShowTaskSolution; " +
               views);
    const std::uint64_t steps = DocumentConnection::StepsRun();
    MainWindowModel currentWindow;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(current, currentWindow).ok);
    const std::uint64_t currentSteps = DocumentConnection::StepsRun() - steps;
    // The count sees SQLite read the schema.
    EXPECT_GE(currentSteps, StepsPerEntry * ShortViews);

    MainWindowModel window;
    EXPECT_LT(OpenUnchangedThenSave(file, window), currentSteps + StepsPerEntry * ShortViews);
    SQLite::Database db(file);
    EXPECT_EQ(
        db.execAndGet("SELECT count(*) FROM pragma_table_info('Data') WHERE name IN ('Height', 'Width')").getInt(), 2);
    EXPECT_EQ(
        db.execAndGet("SELECT count(*) FROM pragma_table_info('Document') WHERE name = 'ShowTaskSolution'").getInt(),
        1);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM sqlite_schema WHERE type = 'view'").getInt(), 4 + ShortViews);
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group"}));
}

// An older document damaged where its items are not (a failing disk garbles
// any page): gaining the current columns would write into a damaged file,
// so it is refused as it is.
TEST_F(UntrustedDocumentTest, ADamagedOlderDocumentIsRefusedUnchanged)
{
    // The first page of the file's list of free pages, as its header names it.
    const auto firstFreePage = [](const std::string& file) {
        const std::string bytes = ReadBytes(file);
        std::int64_t page = 0;
        for (int i = 32; i < 36; ++i) page = page * 256 + static_cast<unsigned char>(bytes.at(i));
        return page;
    };
    const auto rootOf = [](const std::string& file, const char* table) {
        SQLite::Database db(file);
        SQLite::Statement root(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?");
        root.bind(1, table);
        return root.executeStep() ? root.getColumn(0).getInt64() : 0;
    };
    struct Case {
        const char* name;
        std::string sql;
        std::function<std::int64_t(const std::string& file)> damagedPage;
    };
    const Case cases[] = {
        {"free-page.klvn", "CREATE TABLE Gone (V BLOB); INSERT INTO Gone VALUES (zeroblob(20000)); DROP TABLE Gone",
         firstFreePage},
        {"table-beside.klvn",
         "CREATE TABLE Notes (V TEXT); INSERT INTO Notes SELECT printf('%.*c', 200, 'n') FROM " + Numbers(100),
         [&](const std::string& file) { return rootOf(file, "Notes") + 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(c.name);
        RunSql(file, ReadSqlScript("document_before_versions.sql"));
        RunSql(file, c.sql);
        const std::int64_t pageSize = SQLite::Database(file).execAndGet("PRAGMA page_size").getInt64();
        const std::int64_t page = c.damagedPage(file);
        ASSERT_GT(page, 1);
        WritePage(file, page, pageSize, std::string(static_cast<std::size_t>(pageSize), '\xA5'));
        ExpectOpenRefused(file, "database disk image is malformed");
    }
}

// Whatever a file makes SQLite do, its work on a connection to a document
// is bounded: an endless query ends.
TEST_F(UntrustedDocumentTest, TheWorkOnADocumentIsBounded)
{
    const std::string file = MakeDocument("endless.klvn");
    DocumentConnection connection(file, DocumentConnection::Use::Reading);
    try {
        connection.Db().exec(Endless);
        ADD_FAILURE() << "the endless query ended";
    } catch (const SQLite::Exception& e) {
        EXPECT_STREQ(e.what(), "interrupted");
    }
}

// Copies file and the journal of a write to it that is cut off half way
// (the file itself already partly written) to cut. pragmas set how SQLite
// writes.
void MakeCutOffCopy(const std::string& file, const std::string& cut, const std::string& pragmas = {})
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    if (!pragmas.empty()) db.exec(pragmas);
    // A small cache makes SQLite write changed pages into the file before
    // the transaction ends, as it does with any large change.
    db.exec("PRAGMA cache_size = 10");
    db.exec("BEGIN");
    db.exec("UPDATE Data SET Item = 'Changed', Item_1_Content = printf('%.*c', 20000, 'n')");
    CopyFile(file, cut);
    CopyFile(file + "-journal", cut + "-journal");
    db.exec("ROLLBACK");
}

// Copies file, after the change sql, and the write-ahead log that holds the
// change (complete, but not yet taken into the file) to logged.
void MakeLoggedCopy(const std::string& file, const std::string& sql, const std::string& logged)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("PRAGMA wal_autocheckpoint = 0");
    db.exec(sql);
    CopyFile(file, logged);
    CopyFile(file + "-wal", logged + "-wal");
}

// A document that SQLite first completes, from a journal a writer left or
// from a write-ahead log, on a copy: its schema is bounded there as well,
// before SQLite reads it long.
TEST_F(UntrustedDocumentTest, TheSchemaOfADocumentCutOffOrInAWriteAheadLogIsBoundedAsItIsCompleted)
{
    const std::string farMore = MakeLargeDocument(folder.File("far-more.klvn"));
    const FarMorePage damaged = EnterFarMore(farMore);
    const std::string longView = MakeLargeDocument(folder.File("long-view.klvn"));
    RunSql(longView, LongViews(1, DocumentLimits::MaxSchemaStatementBytes + 1));
    for (const auto& [original, message] : {std::pair{farMore, TooManyObjects}, std::pair{longView, SchemaTooLong}}) {
        const std::string cut = original + "-cut.klvn";
        MakeCutOffCopy(original, cut);
        const std::string logged = original + "-logged.klvn";
        MakeLoggedCopy(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", logged);
        for (const std::string& file : {cut, logged}) {
            if (original == farMore) DamageFarMore(file, damaged);
            ExpectRefused(file, message, "Error: Unable to save file. " + message);
        }
    }
}

TEST_F(UntrustedDocumentTest, ADocumentCutOffInARollbackJournalOpensWithItsLastContentAndSavesSound)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(original, cut);
    // The fixture holds what a crash leaves: a file already partly written.
    ASSERT_NE(ReadBytes(cut), ReadBytes(original));
    const std::string cutBytes = ReadBytes(cut);
    const std::string journalBytes = ReadBytes(cut + "-journal");

    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(cut, window);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    ASSERT_EQ(window.LB_WorksheetItems.ListCount(), 40);
    EXPECT_EQ(RowRecordAt(window.LB_WorksheetItems, 39)->Item_1_Content, "<text>" + std::string(3000, 'n') + "</text>");
    EXPECT_EQ(ItemsOf(window), std::vector<std::string>(40, "Text"));
    // Reading completed a copy; the file and its journal are as they were.
    EXPECT_EQ(ReadBytes(cut), cutBytes);
    EXPECT_EQ(ReadBytes(cut + "-journal"), journalBytes);

    // Saving over it leaves no journal that SQLite could apply to the new file.
    AddRecord(window, ItemOf("Group"));
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    EXPECT_FALSE(fs::exists(cut + "-journal"));
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(cut, reopened).ok);
    EXPECT_EQ(reopened.LB_WorksheetItems.ListCount(), 41);
    SQLite::Database db(cut);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

TEST_F(UntrustedDocumentTest, ADocumentWithItsLastWriteInAWriteAheadLogOpensWithItAndSavesSound)
{
    const std::string original = MakeDocument("original.klvn", {"Text", "Group"});
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", logged);
    const std::string bytes = ReadBytes(logged);

    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(logged, window);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Houses"}));
    EXPECT_EQ(ReadBytes(logged), bytes);
    EXPECT_FALSE(fs::exists(logged + "-shm"));

    AddRecord(window, ItemOf("Chains"));
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    EXPECT_FALSE(fs::exists(logged + "-wal"));
    EXPECT_FALSE(fs::exists(logged + "-shm"));
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(logged, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Houses", "Chains"}));
}

// Save As over a file that a crash left with its journal, or that another
// program left with its log: the saved document opens as saved.
TEST_F(UntrustedDocumentTest, SaveAsOverAFileWithAJournalOrLogBesideItOpensAsSaved)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string withJournal = folder.File("journal.klvn");
    MakeCutOffCopy(original, withJournal);
    const std::string withLog = folder.File("log.klvn");
    MakeLoggedCopy(original, "DELETE FROM Data", withLog);

    for (const std::string& target : {withJournal, withLog}) {
        MainWindowModel window;
        window.SetDefaultPageValues();
        AddRecord(window, ItemOf("Pyramids"));
        WorksheetDocument document;
        ASSERT_TRUE(document.SaveAs_WorksheetToFile(window, target).ok) << target;
        for (const char* side : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(target + side)) << target;
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(target, reopened).ok) << target;
        EXPECT_EQ(ItemsOf(reopened), std::vector<std::string>{"Pyramids"}) << target;
    }
}

// The bytes the files in folder take on disk.
std::int64_t BytesOnDisk(const std::string& folder)
{
    std::int64_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0) bytes += static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return bytes;
}

// The items of the document at file as it opens, each with its text.
std::vector<std::string> OpenedItems(const std::string& file)
{
    MainWindowModel window;
    const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
    EXPECT_TRUE(opened.ok) << file << ": " << ::testing::PrintToString(opened.messages);
    std::vector<std::string> items = ItemsOf(window);
    for (std::int64_t row = 0; row < window.LB_WorksheetItems.ListCount(); ++row)
        items.push_back(RowRecordAt(window.LB_WorksheetItems, row)->Item_1_Content);
    return items;
}

// A journal, a log or the document itself padded with a hole to any
// length (a few bytes on disk, and in an archive) is copied only as far
// as SQLite reads it, and the document opens as it does unpadded.
TEST_F(UntrustedDocumentTest, AJournalLogOrDocumentPaddedWithAHoleIsCopiedOnlyAsFarAsSQLiteReadsIt)
{
    constexpr std::int64_t Padded = std::int64_t{1} << 30;
    const std::string rolledBack = MakeLargeDocument(folder.File("rolled-back.klvn"));
    const std::string logged = MakeLargeDocument(folder.File("logged.klvn"));
    struct Case {
        std::string name;
        std::string pragmas;
        bool log;
        // The file padded: "" the document, or its journal's or log's ending.
        std::string padded;
    };
    for (const Case& c : {Case{"journal", "", false, "-journal"},
                          // A journal written without syncs counts no
                          // records: they run to the first that ends them.
                          Case{"unsynced-journal", "PRAGMA synchronous = OFF", false, "-journal"},
                          Case{"journaled-document", "", false, ""}, Case{"log", "", true, "-wal"},
                          Case{"logged-document", "", true, ""}}) {
        SCOPED_TRACE(c.name);
        const std::string plain = folder.File(c.name + ".klvn");
        if (c.log) MakeLoggedCopy(logged, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", plain);
        else MakeCutOffCopy(rolledBack, plain, c.pragmas);
        const std::string padded = folder.File(c.name + "-padded.klvn");
        const std::string side = c.log ? "-wal" : "-journal";
        CopyFile(plain, padded);
        CopyFile(plain + side, padded + side);
        ASSERT_EQ(::truncate((padded + c.padded).c_str(), Padded), 0);

        std::int64_t plainBytes = 0;
        {
            const DocumentFiles::RecoveryCopy copy(padded);
            ASSERT_FALSE(copy.Path().empty());
            for (const std::string& ending : {std::string(), side}) {
                // SQLite reads the pages the document's header and the
                // journal count, which the writer may not have written yet.
                const auto unpadded = static_cast<std::int64_t>(fs::file_size(plain + ending));
                EXPECT_LE(static_cast<std::int64_t>(fs::file_size(copy.Path() + ending)), unpadded + 1048576) << ending;
                plainBytes += unpadded;
            }
            EXPECT_LE(BytesOnDisk(fs::path(copy.Path()).parent_path()), plainBytes + 1048576);
        }
        EXPECT_EQ(OpenedItems(padded), OpenedItems(plain));
    }
}

// A journal or log that would have SQLite read far more than the document
// (records or transactions repeated) is refused in the program's words,
// uncopied.
TEST_F(UntrustedDocumentTest, AJournalOrLogFarLargerThanTheDocumentIsRefused)
{
    const std::string tooLarge =
        "The document cannot be opened: the journal or log beside it, which holds its last changes, is far larger "
        "than the document.";
    // Records that hold, repeated: written without syncs, the journal's
    // records run to the end of the file.
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut, "PRAGMA synchronous = OFF");
    std::string journal = ReadBytes(cut + "-journal");
    const auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(journal[i]);
        return value;
    };
    ASSERT_EQ(number(8), 0xFFFFFFFFu);
    const std::uint32_t sector = number(20);
    const std::uint32_t pageSize = number(24);
    const std::string records = journal.substr(sector, (journal.size() - sector) / (pageSize + 8) * (pageSize + 8));
    ASSERT_FALSE(records.empty());
    while (journal.size() < 4 * fs::file_size(cut) + 1000 * (pageSize + 8)) journal += records;
    WriteBytes(cut + "-journal", journal);

    // A thousand transactions more than the document's pages, kept in the
    // log: SQLite takes a log in once it holds a thousand pages, unless a
    // program told it not to.
    const std::string logged = folder.File("logged.klvn");
    const auto updates = [](int count) {
        std::string sql = "PRAGMA synchronous = OFF;";
        for (int i = 0; i < count; ++i) {
            sql += "UPDATE Data SET Item = '";
            sql += i % 2 ? "Houses" : "Chains";
            sql += "';";
        }
        return sql;
    };
    MakeLoggedCopy(MakeDocument("small.klvn", {"Text", "Group"}), updates(2000), logged);

    for (const std::string& file : {cut, logged}) ExpectOpenRefused(file, tooLarge);
    // Within the bound, the same log opens.
    const std::string fewer = folder.File("fewer.klvn");
    MakeLoggedCopy(MakeDocument("few.klvn", {"Text", "Group"}), updates(500), fewer);
    EXPECT_EQ(OpenedItems(fewer)[1], "Houses");
}

// A cut-off document whose copy, with what SQLite writes as it completes
// it, finds no room in the temporary folder is refused in the program's
// words: the room is looked at before copying, and a disk that fills up
// meanwhile is named the same.
TEST_F(UntrustedDocumentTest, ACutOffDocumentWithoutRoomForItsCopyIsRefusedInTheProgramsWords)
{
    const std::string noRoom =
        "The document cannot be opened: its last changes are completed in a copy, and the temporary folder has no "
        "room for it.";
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
    {
        // Less than the document's first pages.
        const DocumentFiles::RecoveryCopy::Measuring::Guard little(
            [](const std::string&) { return std::int64_t{4096}; });
        ExpectOpenRefused(cut, noRoom);
    }
    {
        FaultyDisk disk;
        disk.FailWritesAfter(0, SQLITE_FULL, ENOSPC);
        ExpectOpenRefused(cut, noRoom);
        EXPECT_GT(disk.FailedWrites(), 0);
    }
    // Room for the copy and for what SQLite writes into it.
    const auto needed = static_cast<std::int64_t>(2 * (fs::file_size(cut) + fs::file_size(cut + "-journal")));
    const DocumentFiles::RecoveryCopy::Measuring::Guard enough([&](const std::string&) { return needed; });
    EXPECT_EQ(OpenedItems(cut).size(), 80U);
}

// A save that cannot remove a file SQLite keeps beside the document (here a
// folder put with the log index's name since the opening), or whose log
// still holds changes for the old file (another program reads it), changes
// nothing: the log keeps the document's last transaction.
TEST_F(UntrustedDocumentTest, ASaveThatCannotRemoveAFileBesideTheDocumentChangesNothing)
{
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(MakeDocument("original.klvn", {"Text", "Group"}), "UPDATE Data SET Item = 'Houses' WHERE ID = 2",
                   logged);
    const std::string log = ReadBytes(logged + "-wal");
    const std::string bytes = ReadBytes(logged);

    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(logged, window).ok);
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Houses"}));
    fs::create_directory(logged + "-shm");
    AddRecord(window, ItemOf("Chains"));
    window.ContentsChanged = true;
    const auto refused = document.Save_WorksheetToFile(window);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages, std::vector<std::string>{"Error: Unable to save file. \"logged.klvn-shm\" beside the "
                                                         "document cannot be removed. A folder has that name."});
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_TRUE(ReadBytes(logged + "-wal") == log);
    EXPECT_TRUE(ReadBytes(logged) == bytes);
    fs::remove(logged + "-shm");
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Houses", "Chains"}));
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(logged, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Houses"}));

    {
        // Another program reading the document keeps SQLite from taking the
        // log in: the log stays, and so does the document.
        SQLite::Database other(logged, SQLite::OPEN_READONLY);
        SQLite::Transaction reading(other);
        EXPECT_EQ(other.execAndGet("SELECT Item FROM Data WHERE ID = 2").getString(), "Houses");
        const auto held = document.Save_WorksheetToFile(window);
        EXPECT_FALSE(held.ok);
        EXPECT_EQ(held.messages,
                  std::vector<std::string>{"Error: Unable to save file. \"logged.klvn-wal\" beside the document holds "
                                           "changes that could not be taken into it. Another program may be using "
                                           "the document."});
        EXPECT_TRUE(fs::exists(logged + "-wal"));
    }
    MainWindowModel again;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(logged, again).ok);
    EXPECT_EQ(ItemsOf(again), (std::vector<std::string>{"Text", "Houses"}));
    // Once nothing is in the way, the save completes.
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    EXPECT_EQ(OpenedItems(logged)[2], "Chains");
}

// Every name the folder takes can be saved: the save's own file has a short
// name of its own.
TEST_F(UntrustedDocumentTest, TheLongestNamesTheFolderTakesAreSaved)
{
    std::string cjk;
    for (int i = 0; i < 83; ++i) cjk += "\xE6\x97\xA5";
    for (const std::string& name : {std::string(250, 'a') + ".klvn", cjk + ".klvn"}) {
        ASSERT_LE(name.size(), 255u);
        MainWindowModel window;
        window.SetDefaultPageValues();
        AddRecord(window, ItemOf("Text"));
        WorksheetDocument document;
        ASSERT_TRUE(document.SaveAs_WorksheetToFile(window, folder.File(name)).ok) << name.size();
        AddRecord(window, ItemOf("Group"));
        ASSERT_TRUE(document.Save_WorksheetToFile(window).ok) << name.size();
        MainWindowModel reopened;
        WorksheetDocument opened;
        ASSERT_TRUE(opened.WorksheetFile_Open(folder.File(name), reopened).ok) << name.size();
        EXPECT_EQ(opened.theWorksheetDBFileName, name);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group"}));
    }
    EXPECT_EQ(folder.FileCount(), 2u);

    // An older document of such a name opens too; the columns it lacks come
    // with its next save, as SQLite could not name the journal of adding
    // them now.
    const std::string old = folder.File(std::string(250, 'o') + ".klvn");
    RunSql(folder.File("short.klvn"), ReadSqlScript("document_before_versions.sql"));
    fs::rename(folder.File("short.klvn"), old);
    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(old, window);
    ASSERT_TRUE(opened.ok);
    EXPECT_TRUE(opened.messages.empty()) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 10);
    EXPECT_EQ(document.CurrentDocumentVersion, 1);
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    SQLite::Database db(old);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM pragma_table_info('Data')").getInt(),
              static_cast<int>(DocumentFields::ItemFields.size()));
}

// Saves that were ended before they completed (the program killed, the
// machine stopped) left their files; the next save removes them, however
// young, and nothing else: not a file the user gave such a name, another
// user's, one that a running save holds, nor what is no regular file. On a
// network folder whose locks take only on a file open for writing the
// same go.
TEST_F(UntrustedDocumentTest, TheNextSaveRemovesWhatEndedSavesLeftAndNothingElse)
{
    struct Entry {
        const char* name;
        bool database;  // a document's bytes, else text
        const char* text;
        mode_t mode;
        bool removed;
    };
    const Entry entries[] = {
        {".kalvon-abcdefghijkl", true, "", 0600, true},              // ended while it wrote
        {".kalvon-0123456789zz", false, "", 0600, true},             // ended before it wrote
        {".kalvon-yz0123456789", false, "", 0644, true},             // ended before it set the permissions
        {".kalvon-202401011200", false, "my notes\n", 0644, false},  // the user's
        {".kalvon-mynotes00000", false, "my notes\n", 0600, false},  // the user's, readable by the user alone
        {".kalvon-readonly0000", true, "", 0444, false},             // a read-only copy of a document
        {".kalvon-shared000000", true, "", 0644, false},             // a copy that others may read
        {".kalvon-held00000000", true, "", 0600, false},             // held by a running save
        {".kalvon-theirs000000", true, "", 0600, false},             // another user's
        {".kalvon-ABCDEFGHIJKL", false, "", 0600, false},            // not a name that a save makes
        {".kalvon-abc", false, "", 0600, false},
    };
    const std::pair<const char*, DocumentFiles::SaveFile::Locking::Handler> disks[] = {
        {"local", nullptr},
        {"network",
         [](int fd) {
             return (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY && ::flock(fd, LOCK_EX | LOCK_NB) == 0
                        ? DocumentFiles::SaveFile::Locked::Taken
                        : DocumentFiles::SaveFile::Locked::Held;
         }},
    };
    const bool superuser = ::geteuid() == 0;
    for (const auto& [disk, lock] : disks) {
        SCOPED_TRACE(disk);
        const std::string in = folder.File(disk);
        fs::create_directory(in);
        const std::string file = MakeDocument(std::string(disk) + "/Worksheet.klvn");
        const std::string database = ReadBytes(file);
        const auto at = [&](const std::string& name) { return (fs::path(in) / name).string(); };
        for (const Entry& entry : entries) {
            WriteBytes(at(entry.name), entry.database ? database : entry.text);
            ASSERT_EQ(::chmod(at(entry.name).c_str(), entry.mode), 0);
        }
        // Another user's file needs the superuser to make; otherwise it
        // would be the user's.
        if (superuser) {
            ASSERT_EQ(::chown(at(".kalvon-theirs000000").c_str(), 65534, 65534), 0);
        } else {
            fs::remove(at(".kalvon-theirs000000"));
        }
        // A link to a file that an ended save would have left, a named pipe
        // and a folder.
        WriteBytes(at("linked"), database);
        ASSERT_EQ(::chmod(at("linked").c_str(), 0600), 0);
        fs::create_symlink("linked", at(".kalvon-link00000000"));
        ASSERT_EQ(::mkfifo(at(".kalvon-pipe00000000").c_str(), 0600), 0);
        fs::create_directory(at(".kalvon-folder000000"));
        const int held = ::open(at(".kalvon-held00000000").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);

        const DocumentFiles::SaveFile::Locking::Guard locking(lock);
        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
        ::close(held);

        for (const Entry& entry : entries) {
            if (!superuser && std::string_view(entry.name) == ".kalvon-theirs000000") continue;
            SCOPED_TRACE(entry.name);
            EXPECT_EQ(fs::exists(at(entry.name)), !entry.removed);
            if (!entry.removed) {
                EXPECT_TRUE(ReadBytes(at(entry.name)) == (entry.database ? database : entry.text));
            }
        }
        for (const char* kept : {".kalvon-link00000000", ".kalvon-pipe00000000", ".kalvon-folder000000"})
            EXPECT_TRUE(fs::exists(fs::symlink_status(at(kept)))) << kept;
        EXPECT_TRUE(ReadBytes(at("linked")) == database);
    }
}

TEST_F(UntrustedDocumentTest, AVersionBeyondTheRangeOfNumbersKeepsItsSide)
{
    const std::string file = MakeDocument("future.klvn");
    const std::pair<const char*, std::int64_t> cases[] = {{"1e400", std::numeric_limits<std::int64_t>::max()},
                                                          {"-1e400", std::numeric_limits<std::int64_t>::min()}};
    for (const auto& [text, version] : cases) {
        RunSql(file, std::string("UPDATE Document SET DocumentVersion = '") + text + "'");
        MainWindowModel window;
        WorksheetDocument document;
        const auto result = document.WorksheetFile_Open(file, window);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(document.CurrentDocumentVersion, version);
        EXPECT_EQ(result.newerVersion, version > 0) << text;
    }
}

TEST_F(UntrustedDocumentTest, ContentLargerThanThePageIsBroughtInsideIt)
{
    const std::string file = MakeDocument("large-content.klvn");
    RunSql(file,
           "UPDATE Document SET PageWidth = '595', PageHeight = '842', ContentMarginLeft = '-18', "
           "ContentMarginTop = '-20', ContentWidth = '5000', ContentHeight = '900'");
    MainWindowModel window;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, window).ok);
    EXPECT_EQ(window.realContentWidth, 577);
    EXPECT_EQ(window.realContentHeight, 822);

    // Content that fits stays as it was.
    RunSql(file, "UPDATE Document SET ContentWidth = '559', ContentHeight = '783'");
    MainWindowModel fitting;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, fitting).ok);
    EXPECT_EQ(fitting.realContentWidth, 559);
    EXPECT_EQ(fitting.realContentHeight, 783);
}

TEST_F(UntrustedDocumentTest, APageSizeThatIsNoNumberTakesTheDefaultPageAndSavesWhatItShows)
{
    const std::string file = MakeDocument("page-size.klvn");
    RunSql(file,
           "UPDATE Document SET PageWidth = 'wide', PageHeight = '8,2', ContentWidth = NULL, "
           "ContentHeight = ''");
    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    EXPECT_EQ(window.realPageWidth, 595);
    EXPECT_EQ(window.realPageHeight, 842);
    EXPECT_EQ(window.realContentWidth, 559);
    EXPECT_EQ(window.realContentHeight, 783);

    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    MainWindowModel again;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, again).ok);
    EXPECT_EQ(again.realPageHeight, 842);
    EXPECT_EQ(again.realContentWidth, 559);
}

}  // namespace
