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
#include "document/LaterTables.h"
#include "document/WorksheetDocument.h"
#include "model/DocumentLimits.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"

namespace fs = std::filesystem;

namespace {

// A query that never ends: counting an endless sequence.
const std::string Endless =
    "SELECT count(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
    "SELECT x FROM n)";

// The refusal of a value larger than a document holds.
const std::string ValueTooLarge = "The document cannot be opened: it holds a value larger than 16 MB.";

// How a save refuses to replace a file that is no worksheet document.
const std::string NoLongerAWorksheet = "Error: Unable to save file. The file is no longer a worksheet document.";

// What a completed save says when it left out parts of the document that
// this version does not use: the first five by name, then how many more.
std::string NotKept(const std::vector<std::string>& names, int more = 0)
{
    std::string text =
        "The document was saved, but these parts of it, which this version of Kalvon does not use, could not be kept:";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? " \"" : ", \"") + names[i] + "\"";
    if (more > 0) text += " and " + std::to_string(more) + " more";
    return text + ".";
}

std::vector<std::string> ItemsOf(const MainWindowModel& window)
{
    std::vector<std::string> items;
    for (std::int64_t row = 0; row < window.LB_WorksheetItems.ListCount(); ++row)
        items.push_back(RowRecordAt(window.LB_WorksheetItems, row)->Item);
    return items;
}

// What the folder holds, by name.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void CopyFile(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

class UntrustedDocumentTest : public ::testing::Test {
protected:
    // A document holding one item of each kind given.
    std::string MakeDocument(const std::string& name, std::initializer_list<const char*> keys = {"Text", "Group"})
    {
        MainWindowModel window;
        window.SetDefaultPageValues();
        for (const char* key : keys) AddRecord(window, ItemOf(key));
        WorksheetDocument document;
        EXPECT_TRUE(document.SaveAs_WorksheetToFile(window, folder.File(name)).ok);
        return document.theWorksheetDBFilePath;
    }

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

    TempFolder folder;
};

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
// writer) or read without end (a device); it is refused at once.
TEST_F(UntrustedDocumentTest, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
    const std::string pipe = folder.File("pipe.klvn");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string besidePipe = MakeDocument("journal-pipe.klvn");
    ASSERT_EQ(::mkfifo((besidePipe + "-journal").c_str(), 0600), 0);
    const std::string besideLog = MakeDocument("log-folder.klvn");
    fs::create_directory(besideLog + "-wal");
    fs::create_directory(folder.File("folder.klvn"));

    for (const std::string& file : {pipe, folder.File("folder.klvn"), std::string("/dev/zero")}) {
        MainWindowModel window;
        WorksheetDocument document;
        const auto result = document.WorksheetFile_Open(file, window);
        EXPECT_FALSE(result.ok) << file;
        EXPECT_EQ(result.messages, std::vector<std::string>{"unable to open database file"}) << file;
    }
    ExpectRefused(besidePipe, "unable to open database file", "unable to open database file");
    ExpectRefused(besideLog, "unable to open database file", "unable to open database file");
    EXPECT_TRUE(fs::is_fifo(besidePipe + "-journal"));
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

// A later version may keep values of any size in tables of its own, which
// this version never reads: a save carries them over as they are, whatever
// their size, in place and again and again.
TEST_F(UntrustedDocumentTest, ATableOfALaterVersionIsCarriedOverWholeWhateverItsValues)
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

// The numbers 1 to count, as a table to select from.
std::string Numbers(int count)
{
    return "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(count) +
           ") SELECT x FROM n)";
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
TEST_F(UntrustedDocumentTest, ATableOfALaterVersionTakesTheRoomItTookWhateverColumnsWereAddedLater)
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
        {"megabyte-default.klvn", withDefault(100, 1 << 20)},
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

        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        AddRecord(window, ItemOf("Houses"));
        window.ContentsChanged = true;
        const auto saved = document.Save_WorksheetToFile(window);
        ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        EXPECT_TRUE(saved.messages.empty()) << ::testing::PrintToString(saved.messages);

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

// Overwrites the start of a page of a database file (counted from 1) with
// bytes.
void WritePage(const std::string& file, std::int64_t page, std::int64_t pageSize, const std::string& bytes)
{
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>((page - 1) * pageSize));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec("PRAGMA writable_schema = ON");
    SQLite::Statement edit(db, "UPDATE sqlite_schema SET sql = ? WHERE name = ?");
    edit.bind(1, statement);
    edit.bind(2, table);
    edit.exec();
}

// A table of a later version that cannot be carried for what the old file
// holds (a virtual table, a statement that makes no ordinary table of its
// name, a damaged page, rows that repeat without end, a record larger than
// the memory) is left out whole, nothing of its statement runs, and the
// save completes and says so once; a sound one is copied whole, also when
// its rows were stored before most of its columns were added.
TEST_F(UntrustedDocumentTest, ATableOfALaterVersionThatCannotBeCopiedIsLeftOutAndTheSaveCompletes)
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

// What a later version made on its own tables comes along with them, by
// its own statements: its AUTOINCREMENT marks (a key deleted at the top,
// or with all the others, is never given again), its indexes (a UNIQUE
// rule still holds, and an upsert keyed on it works), its triggers and
// views, at every save, with no message. SQLite's statistics are not
// carried: SQLite gathers them anew.
TEST_F(UntrustedDocumentTest, ALaterVersionsRulesComeAlongWithItsTables)
{
    const std::string file = MakeDocument("rules.klvn");
    RunSql(file, LaterRules);
    const std::vector<std::string> before = LaterSchema(file);
    ASSERT_EQ(before.size(), 9u) << ::testing::PrintToString(before);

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

// What cannot come along with a later version's tables (an object on this
// version's own tables or on a view, an index on an expression this program
// refuses, a statement that is more than the one CREATE of its object or
// makes it temporary, an index whose records break its rule) is left out and named by
// the one message after the save; the tables and everything else stay.
TEST_F(UntrustedDocumentTest, WhatCannotComeAlongWithALaterVersionsTablesIsLeftOutAndNamed)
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

// However short its records, a sound table of a later version is carried
// whole with its index: the work each statement may do grows with the old
// file.
TEST_F(UntrustedDocumentTest, ALaterTableOfManyShortRowsIsCarriedWhole)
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

// Rows that a damaged tree gives again and again, fewer times than rows fit
// in the old file, would grow the new file far beyond the old one: the
// table is left out and named, and so is every part after it, untried; the
// file stays within its bound.
TEST_F(UntrustedDocumentTest, RowsADamagedTreeRepeatsLeaveTheFileWithinItsGrowthBound)
{
    const std::string file = MakeDocument("repeated.klvn");
    RunSql(file,
           "CREATE TABLE Kept (Note TEXT); INSERT INTO Kept VALUES ('kept'); "
           "CREATE TABLE Later (Value BLOB); INSERT INTO Later SELECT zeroblob(20000) FROM " +
               Numbers(3) + "; CREATE TABLE After (Note TEXT)");
    std::int64_t pageSize = 0;
    std::int64_t root = 0;
    {
        SQLite::Database db(file);
        pageSize = db.execAndGet("PRAGMA page_size").getInt64();
        root = db.execAndGet("SELECT rootpage FROM sqlite_schema WHERE name = 'Later'").getInt64();
    }
    ASSERT_EQ(PageType(file, root, pageSize), 0x05);
    // The root's last branch leads to a leaf, which every branch now leads to.
    const std::string bytes = ReadBytes(file);
    std::int64_t leaf = 0;
    for (int i = 0; i < 4; ++i)
        leaf = leaf * 256 +
               static_cast<unsigned char>(bytes.at(static_cast<std::size_t>((root - 1) * pageSize + 8 + i)));
    ASSERT_EQ(PageType(file, leaf, pageSize), 0x0D);
    WritePage(file, root, pageSize, AllBranchesTo(leaf, pageSize));
    const auto oldBytes = static_cast<std::int64_t>(fs::file_size(file));
    const std::int64_t bound = 3 * oldBytes + (1 << 20);
    {
        SQLite::Database db(file);
        const std::int64_t rows = db.execAndGet("SELECT count(*) FROM Later").getInt64();
        ASSERT_LT(rows, oldBytes / 4);
        ASSERT_GT(rows * 20'000, 2 * bound);
    }

    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({"Later", "After"})});
    EXPECT_LE(static_cast<std::int64_t>(fs::file_size(file)), bound);
    EXPECT_EQ(LaterSchema(file), std::vector<std::string>{"table Kept on Kept: CREATE TABLE Kept (Note TEXT)"});
}

// What a later version stored in pages of 512 bytes, many small tables
// with an index each, takes in the new file the room it took, as the new
// file takes the old one's page size: it is carried whole, as any sound
// content is.
TEST_F(UntrustedDocumentTest, ALaterDocumentOfSmallPagesIsCarriedWhole)
{
    const std::string file = MakeDocument("small-pages.klvn");
    std::string sql = "PRAGMA page_size = 512; VACUUM; UPDATE Document SET DocumentVersion = '14'; BEGIN;";
    for (int t = 0; t < 300; ++t) {
        const std::string name = "T" + std::to_string(t);
        sql += " CREATE TABLE " + name + " (a INTEGER, b TEXT); INSERT INTO " + name +
               " SELECT x, printf('%04d', x) FROM " + Numbers(20) + "; CREATE INDEX " + name + "b ON " + name + " (b);";
    }
    RunSql(file, sql + " COMMIT");
    const std::vector<std::string> before = LaterSchema(file);
    ASSERT_EQ(before.size(), 600u);

    EXPECT_TRUE(SaveWithOneMoreItem(file).empty());
    EXPECT_EQ(LaterSchema(file), before);
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("PRAGMA page_size").getInt(), 512);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    EXPECT_EQ(db.execAndGet("SELECT sum(a) || ' ' || max(b) FROM T299 INDEXED BY T299b").getString(), "210 0020");
}

// Save As onto the document's own file, by its name or by another that
// leads to it, saves as Save does: what a later version added stays. Save
// As to another file writes this version's tables only.
TEST_F(UntrustedDocumentTest, SaveAsOntoTheDocumentsOwnFileKeepsWhatALaterVersionAdded)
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

// A save carries at most LaterTables::MaxParts parts: SQLite takes longer at
// every part it creates. Those after them are left out untried, five of them
// named and the others counted.
TEST_F(UntrustedDocumentTest, MorePartsThanASaveCarriesAreLeftOutAndCounted)
{
    const std::string file = MakeDocument("parts.klvn");
    const auto most = static_cast<std::int64_t>(LaterTables::MaxParts);
    // Entered as another program can: SQLite would create so many one by
    // one for long.
    RunSql(file,
           "PRAGMA writable_schema = ON; INSERT INTO sqlite_schema SELECT 'view', 'v' || x, 'v' || x, 0, "
           "'CREATE VIEW v' || x || ' AS SELECT ' || x FROM " +
               Numbers(static_cast<int>(most + 7)) + "; PRAGMA writable_schema = OFF");

    std::vector<std::string> named;
    for (std::int64_t v = most + 1; v <= most + 5; ++v) named.push_back("v" + std::to_string(v));
    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept(named, 2)});
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT count(*) || ' ' || max(CAST(substr(name, 2) AS INTEGER)) FROM sqlite_schema "
                            "WHERE type = 'view'")
                  .getString(),
              std::to_string(most) + " " + std::to_string(most));
}

// An index comes along only where its expressions, and the generated
// columns they use, call functions whose result is no longer than their
// arguments and join no texts: building it evaluates them for every
// record, and SQLite counts a call that builds a long value as one step.
// Any other is left out untried and named.
TEST_F(UntrustedDocumentTest, AnIndexThatCouldBuildLongValuesIsLeftOutAndNamed)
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
TEST_F(UntrustedDocumentTest, TheMessageAfterASaveNamesThePartsLeftOut)
{
    const std::string file = MakeDocument("named.klvn");
    RunSql(file,
           "CREATE VIRTUAL TABLE Notes USING fts5(Body); INSERT INTO Notes VALUES ('words'); "
           "CREATE INDEX DataByItem ON Data (Item); "
           "CREATE TRIGGER OnDocument AFTER UPDATE ON Document BEGIN SELECT 1; END; "
           "CREATE TABLE Kept (Note TEXT)");

    EXPECT_EQ(SaveWithOneMoreItem(file), std::vector<std::string>{NotKept({"Notes", "DataByItem", "OnDocument"})});
    EXPECT_EQ(LaterSchema(file), std::vector<std::string>{"table Kept on Kept: CREATE TABLE Kept (Note TEXT)"});
}

// Short functions, too, look at every byte of their values, for every
// index built anew: that work on its table's bytes counts against the one
// bound on what the whole carrying may do, which every index after it
// shares. Once it is used up, the indexes after it are left out untried.
TEST_F(UntrustedDocumentTest, IndexesOfShortFunctionsOverALongValueShareOneBoundOnWork)
{
    const std::string file = MakeDocument("long-value.klvn");
    constexpr int Indexes = 60;
    std::string sql = "CREATE TABLE Big (v TEXT); INSERT INTO Big VALUES (printf('%.*c', 2000000, 'v'));";
    for (int i = 1; i <= Indexes; ++i)
        sql += " CREATE INDEX s" + std::to_string(i) + " ON Big (length(lower(v)) + " + std::to_string(i) + ");";
    RunSql(file, sql);

    const std::vector<std::string> saved = SaveWithOneMoreItem(file);
    SQLite::Database db(file);
    const int carried = db.execAndGet("SELECT count(*) FROM sqlite_schema WHERE type = 'index'").getInt();
    ASSERT_GT(carried, 0);
    ASSERT_LT(carried, Indexes - 5);
    EXPECT_EQ(
        db.execAndGet("SELECT max(CAST(substr(name, 2) AS INTEGER)) FROM sqlite_schema WHERE type = 'index'").getInt(),
        carried);
    std::vector<std::string> named;
    for (int i = carried + 1; i <= carried + 5; ++i) named.push_back("s" + std::to_string(i));
    EXPECT_EQ(saved, std::vector<std::string>{NotKept(named, Indexes - carried - 5)});
}

// Once a save attaches the old document it only reads it: no statement on
// its connection writes to that file, no pragma runs (one that names no
// file acts on every file), and nothing more is attached.
TEST_F(UntrustedDocumentTest, TheOldDocumentAttachedToASaveIsOnlyRead)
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
    const std::string tooMany =
        "The document cannot be opened: it holds more than 20,000 tables, indexes, triggers and views.";
    // Entered in the schema as SQLite would enter them, without SQLite's
    // reading the schema at each.
    const auto enter = [](const std::string& file, std::int64_t count, const std::string& kind,
                          const std::string& sql) {
        RunSql(file,
               "PRAGMA writable_schema=ON; INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, sql) "
               "SELECT '" +
                   kind + "', 'e' || x, " + (kind == "trigger" ? "'Data'" : "'e' || x") + ", 0, " + sql +
                   " FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                   std::to_string(count) + ") SELECT x FROM n)");
    };
    const std::string view = "'CREATE VIEW e' || x || ' AS SELECT 1'";
    const std::int64_t most = DocumentLimits::MaxObjects;
    // Document and Data are two of them.
    const std::string full = MakeDocument("full.klvn");
    enter(full, most - 2, "view", view);
    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(full, window);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    window.ContentsChanged = true;
    EXPECT_TRUE(document.Save_WorksheetToFile(window).ok);
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(full, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group"}));

    const std::string oneMore = MakeDocument("one-more.klvn");
    enter(oneMore, most - 1, "view", view);
    ExpectRefused(oneMore, tooMany, "Error: Unable to save file. " + tooMany);

    const std::string farMore = MakeDocument("far-more.klvn");
    enter(farMore, 2 * most, "trigger", "'CREATE TRIGGER e' || x || ' AFTER INSERT ON Data BEGIN SELECT 1; END'");
    RunSql(farMore,
           "PRAGMA writable_schema=ON; INSERT INTO sqlite_schema VALUES ('view', 'last', 'last', 0, "
           "'CREATE VIEW last AS SELEC')");
    ExpectRefused(farMore, tooMany, "Error: Unable to save file. " + tooMany);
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

// A trigger of the file would run when a save writes the tables, and a save
// that carried one on this version's tables over would run it again at
// every later save: they are left out and named. A view comes along, and
// runs neither.
TEST_F(UntrustedDocumentTest, TriggersViewsAndIndexesOfADocumentNeverRun)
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

// Copies file and the journal of a write to it that is cut off half way
// (the file itself already partly written) to cut.
void MakeCutOffCopy(const std::string& file, const std::string& cut)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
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

// A document with many items, so that a change spans many pages.
std::string MakeLargeDocument(const std::string& file)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    for (int i = 0; i < 40; ++i) {
        auto record = ItemOf("Text");
        record.Item_1_Content = "<text>" + std::string(3000, static_cast<char>('a' + i % 26)) + "</text>";
        AddRecord(window, record);
    }
    WorksheetDocument document;
    EXPECT_TRUE(document.SaveAs_WorksheetToFile(window, file).ok);
    return document.theWorksheetDBFilePath;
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
