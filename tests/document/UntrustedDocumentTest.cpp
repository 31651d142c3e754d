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
#include "document/SqliteFileFormats.h"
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
const std::string ValueTooLarge = "The document holds a value larger than 16 MB.";

std::string ViewEntries(std::int64_t count)
{
    return SchemaEntries(count, "view", "'CREATE VIEW e' || x || ' AS SELECT 1'");
}

// How a save refuses to replace a file that is no worksheet document.
const std::string UnableToSave = "Error: Unable to save file.";
const std::string NoLongerAWorksheet = UnableToSave + " The file is no longer a worksheet document.";

class UntrustedDocumentTest : public RefusedDocumentTest {
protected:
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
        ExpectRefused(file, "It is not a worksheet document.", NoLongerAWorksheet);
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

    const std::string notAFile = "It is a named pipe, a device or a socket, not a document.";
    // And the save of the worksheet the file once held: in the program's
    // words, under the heading.
    const struct {
        std::string file, why, saved;
    } cases[] = {
        {pipe, notAFile, UnableToSave + " " + notAFile},
        {folder.File("folder.klvn"), "It is a folder, not a document.", UnableToSave + " A folder has that name."},
        {"/dev/zero", notAFile, UnableToSave + " " + notAFile},
    };
    for (const auto& [file, why, saved] : cases) {
        MainWindowModel window;
        WorksheetDocument document;
        const auto result = document.WorksheetFile_Open(file, window);
        EXPECT_FALSE(result.ok) << file;
        EXPECT_EQ(result.messages, std::vector<std::string>{why}) << file;

        document.theWorksheetDBFilePath = file;
        window.ContentsChanged = true;
        EXPECT_EQ(document.Save_WorksheetToFile(window).messages, std::vector<std::string>{saved}) << file;
    }
}

// A document reached through a symbolic link opens as the document (the
// program's own look at the file follows no link, SQLite does); a link
// that leads back to itself, which the system will not open, is named as a
// document that cannot be read, never as something other than a file.
TEST_F(UntrustedDocumentTest, ALinkToADocumentOpensItAndALinkThatLeadsNowhereIsNamed)
{
    const std::string file = MakeDocument("linked.klvn");
    const std::string link = folder.File("link.klvn");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    EXPECT_EQ(DocumentFiles::StateOf(link), DocumentFiles::FileState::Complete);
    MainWindowModel window;
    const auto opened = WorksheetDocument().WorksheetFile_Open(link, window);
    EXPECT_TRUE(opened.ok);
    EXPECT_TRUE(opened.messages.empty());
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 2);

    const std::string loop = folder.File("loop.klvn");
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    MainWindowModel none;
    const auto refused = WorksheetDocument().WorksheetFile_Open(loop, none);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages,
              std::vector<std::string>{"The document, or the journal or log beside it, cannot be read."});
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

    // A value is measured as the text the program takes: one stored in
    // UTF-16 within the bytes a document holds is too large as the letters
    // of three bytes it reads as, also in the settings row, though the
    // window keeps nothing as long of it.
    const std::string wide = MakeDocument("wide-letters.klvn");
    RunSql(wide, "UPDATE Document SET PaperSize = replace(printf('%.*c', " +
                     std::to_string(DocumentLimits::MaxValueBytes / 3 + 1) + ", 'x'), 'x', '\xE6\x97\xA5')");
    ExpectOpenRefused(Reencoded(wide, folder.File("wide-letters-utf16.klvn"), "UTF-16le"), ValueTooLarge);

    const std::string manyItems = MakeDocument("many-items.klvn");
    RunSql(manyItems,
           "INSERT INTO Data (Item) SELECT 'Text' FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
           "SELECT x + 1 FROM n WHERE x < 10000) SELECT x FROM n)");
    ExpectOpenRefused(manyItems, "The document holds more than 10,000 items.");

    // The largest value a document may hold still opens, also where the
    // document stores it in UTF-16, in twice its bytes.
    const std::string largest = MakeDocument("largest.klvn");
    RunSql(largest, "UPDATE Data SET Item_1_Content = printf('%.*c', " + std::to_string(DocumentLimits::MaxValueBytes) +
                        ", 'x') WHERE ID = 1");
    for (const std::string& file : {largest, Reencoded(largest, folder.File("largest-utf16.klvn"), "UTF-16le")}) {
        SCOPED_TRACE(file);
        MainWindowModel window;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, window).ok);
        EXPECT_EQ(RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content.size(),
                  static_cast<std::size_t>(DocumentLimits::MaxValueBytes));
    }
    // One byte more is too large in either.
    RunSql(largest, "UPDATE Data SET Item_1_Content = Item_1_Content || 'x' WHERE ID = 1");
    ExpectOpenRefused(Reencoded(largest, folder.File("larger-utf16.klvn"), "UTF-16le"), ValueTooLarge);
}

// Nor does a file open whose texts the next save would write longer in all
// than a document holds (DocumentLimits::MaxTextBytes): 33 of the longest
// quotes, stored as they are by another program.
TEST_F(UntrustedDocumentTest, TextsLongerInAllThanADocumentHoldsAreRefused)
{
    const std::string texts = MakeDocument("texts-in-all.klvn");
    RunSql(texts, "INSERT INTO Data (Item, Type) SELECT 'Text', printf('%.*c', " +
                      std::to_string(DocumentLimits::MaxValueBytes / 4) + ", '''') FROM " + Numbers(33));
    ExpectOpenRefused(texts, "The document's texts come to more than 512 MB.");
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
        // Whose schema leads back to its one leaf again and again: SQLite
        // fetches that leaf from its cache past the bound of a sound file.
        {"leading-back-since.klvn",
         [&](const std::string& opened, std::size_t) {
             const std::string scratch = folder.File("leading-back-scratch.klvn");
             WriteBytes(scratch, opened);
             RepeatSchemaLeaf(scratch, 2);
             std::string bytes = ReadBytes(scratch);
             std::filesystem::remove(scratch);
             return bytes;
         },
         "Error: Unable to save file. The document is damaged."},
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
            ExpectOpenRefused(file, "The document holds more than 10,000 items.");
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
        // SQLite copies a value whole as it reads the schema, up to a NUL
        // byte or not.
        {"longer-after-a-nul.klvn",
         SchemaEntries(1, "view",
                       "'CREATE VIEW e' || x || ' AS SELECT 1' || char(0) || printf('%.*c', " +
                           std::to_string(longest) + ", '1')")},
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

    // SQLite reads a statement as text up to its first NUL byte: what
    // follows, within the longest value a statement may be, is none of the
    // statement.
    const std::string ending = MakeDocument("statement-ending-at-a-nul.klvn");
    const std::size_t statement = std::string_view("CREATE VIEW e1 AS SELECT 1").size();
    RunSql(ending, SchemaEntries(1, "view",
                                 "'CREATE VIEW e' || x || ' AS SELECT 1' || char(0) || printf('%.*c', " +
                                     std::to_string(longest - statement - 1) + ", '1')"));
    ExpectOpensSavesAndOpensAgain(ending);
    EXPECT_EQ(SQLite::Database(ending)
                  .execAndGet("SELECT length(CAST(sql AS BLOB)) FROM sqlite_schema WHERE name = 'e1'")
                  .getInt64(),
              static_cast<std::int64_t>(statement));
}

// Another program may lengthen a document's schema once a connection has
// read it: SQLite reads it anew at the connection's next statement, where no
// statement longer than a document's is copied either, whether the
// connection reads the file (before it takes its values) or changes it.
TEST_F(UntrustedDocumentTest, ASchemaLengthenedOnceReadIsRefusedAsSQLiteReadsItAnew)
{
    for (const auto use : {DocumentConnection::Use::Reading, DocumentConnection::Use::Changing}) {
        const bool reading = use == DocumentConnection::Use::Reading;
        SCOPED_TRACE(reading ? "reading" : "changing");
        const std::string file = MakeDocument(reading ? "lengthened-read.klvn" : "lengthened-changed.klvn");
        DocumentConnection connection(file, use);
        RunSql(file, "CREATE VIEW Long AS SELECT '" + std::string(DocumentLimits::MaxSchemaStatementBytes, '1') + "'");
        try {
            connection.Db().execAndGet("SELECT count(*) FROM sqlite_schema");
            ADD_FAILURE() << "the schema was read";
        } catch (const SQLite::Exception& e) {
            EXPECT_EQ(e.getErrorCode(), SQLITE_TOOBIG) << e.what();
        }
    }
}

// A document that stores its texts in UTF-16 opens, or is refused, exactly
// as its twin in UTF-8 does: each statement of its schema is measured as the
// UTF-8 text SQLite parses (in UTF-16 every character of plain text holds a
// NUL byte). A schema longer than a document's is refused; an older
// document of a schema too large to be read again at every column it gains
// opens unchanged, and one of a small schema gains its columns in place.
TEST_F(UntrustedDocumentTest, ADocumentInUtf16OpensOrIsRefusedAsItsTwinInUtf8)
{
    constexpr auto views = static_cast<std::int64_t>(DocumentLimits::MaxSchemaBytes /
                                                     DocumentLimits::MaxSchemaStatementBytes);
    struct Case {
        const char* name;
        bool older;
        std::string schema;
        std::string outcome;
    };
    const Case cases[] = {
        {"older", true, "", "opened, changed"},
        {"older-of-a-large-schema", true, LongViews(40, 1000), "opened, unchanged"},
        {"long-view", false, LongViews(1, DocumentLimits::MaxSchemaStatementBytes + 1), SchemaTooLong},
        {"long-in-all", false, LongViews(views + 1, DocumentLimits::MaxSchemaBytes / (views + 1) + 1), SchemaTooLong},
    };
    for (const Case& c : cases) {
        for (const std::string encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
            SCOPED_TRACE(std::string(c.name) + " in " + encoding);
            std::string file = MakeDocument(std::string(c.name) + "-" + encoding + ".klvn");
            if (encoding != "UTF-8") file = Reencoded(file, file + ".reencoded", encoding);
            if (c.older) RunSql(file, "ALTER TABLE Data DROP COLUMN Height");
            if (!c.schema.empty()) RunSql(file, c.schema);
            ASSERT_EQ(SQLite::Database(file).execAndGet("PRAGMA encoding").getString(), encoding);
            const std::string before = ReadBytes(file);
            MainWindowModel window;
            const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
            const std::string outcome = opened.ok ? std::string("opened, ") +
                                                        (ReadBytes(file) == before ? "unchanged" : "changed")
                                                  : ::testing::PrintToString(opened.messages);
            EXPECT_EQ(outcome, opened.ok ? c.outcome : ::testing::PrintToString(std::vector<std::string>{c.outcome}));
            if (opened.ok) {
                EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group"}));
            }
        }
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
        EXPECT_LT(peak - held, static_cast<sqlite3_int64>(5 * bytes));
    }
}

// The look at a schema is passed by only for a first page that holds the
// whole schema: one whose cell pointers, or a record's size, would run on
// past the page's end is read no further than the page, whatever lies
// beyond it, and holds no schema that can be passed by; nor does one of a
// record that goes on over pages of its own.
TEST_F(UntrustedDocumentTest, AFirstPageIsReadForItsSchemaNoFurtherThanItsEnd)
{
    constexpr std::size_t PageSize = 512;
    constexpr std::size_t Tree = SqliteFileFormats::HeaderBytes;
    // A page and what follows it in memory, the pointers to cells filling
    // both from the page's own.
    const auto page = [](std::size_t cells, std::size_t cellAt) {
        std::vector<unsigned char> bytes(2 * PageSize, 0);
        const std::string_view magic("SQLite format 3", 16);
        std::copy(magic.begin(), magic.end(), bytes.begin());
        bytes[16] = PageSize >> 8;
        bytes[Tree] = 0x0D;
        bytes[Tree + 3] = static_cast<unsigned char>(cells >> 8);
        bytes[Tree + 4] = static_cast<unsigned char>(cells);
        for (std::size_t at = Tree + 8; at + 1 < bytes.size(); at += 2) {
            bytes[at] = static_cast<unsigned char>(cellAt >> 8);
            bytes[at + 1] = static_cast<unsigned char>(cellAt);
        }
        return bytes;
    };
    // Every cell leads to byte 0x101, the second of a pointer: a record of
    // one byte. As many cells as the page holds pointers for hold the
    // schema; one more has its pointer past the page.
    const std::size_t most = (PageSize - Tree - 8) / 2;
    EXPECT_TRUE(SqliteFileFormats::SchemaOnFirstPage(page(most, 0x101).data(), PageSize));
    EXPECT_FALSE(SqliteFileFormats::SchemaOnFirstPage(page(most + 1, 0x101).data(), PageSize));
    // A record's size that goes on past the page's last byte.
    std::vector<unsigned char> sizePast = page(1, PageSize - 1);
    sizePast[PageSize - 1] = 0x80;
    EXPECT_FALSE(SqliteFileFormats::SchemaOnFirstPage(sizePast.data(), PageSize));
    // A record longer than a leaf keeps on its page goes on over pages of
    // its own: a leaf keeps 35 bytes less than the page uses, which is the
    // page less the bytes it keeps for itself (byte 20).
    struct Record {
        std::size_t payload;
        unsigned char reserved;
        bool onPage;
    };
    for (const Record& r : {Record{PageSize - 35, 0, true}, Record{PageSize - 34, 0, false},
                            Record{PageSize - 32 - 35, 32, true}, Record{PageSize - 32 - 34, 32, false}}) {
        SCOPED_TRACE(::testing::Message() << r.payload << " bytes, " << int{r.reserved} << " kept");
        std::vector<unsigned char> bytes = page(1, 0x101);
        bytes[20] = r.reserved;
        bytes[0x101] = static_cast<unsigned char>(0x80 | r.payload >> 7);
        bytes[0x102] = static_cast<unsigned char>(r.payload & 0x7F);
        EXPECT_EQ(SqliteFileFormats::SchemaOnFirstPage(bytes.data(), PageSize), r.onPage);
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

// A later version's virtual table is never asked for its rows or columns by
// an opening: an older document whose R-tree's nodes another program left
// too short (which the R-tree's module refuses as soon as it is connected)
// opens with its items, checked whole (SQLite's check passes a virtual
// table by), and gains its columns.
TEST_F(UntrustedDocumentTest, AnOlderDocumentWithADamagedVirtualTableOpensWithItsItems)
{
    const std::string file = MakeDocument("damaged-r-tree.klvn");
    RunSql(file,
           "ALTER TABLE Data DROP COLUMN Height; CREATE VIRTUAL TABLE Geo USING rtree(id, x0, x1); "
           "INSERT INTO Geo VALUES (1, 0, 5); UPDATE Geo_node SET data = x'00'");
    try {
        SQLite::Database(file).execAndGet("SELECT count(*) FROM Geo");
        ADD_FAILURE() << "SQLite read the R-tree";
    } catch (const SQLite::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("RTree"), std::string::npos) << e.what();
    }
    MainWindowModel window;
    const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
    EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group"}));
    EXPECT_EQ(SQLite::Database(file)
                  .execAndGet("SELECT count(*) FROM pragma_table_info('Data') WHERE name = 'Height'")
                  .getInt(),
              1);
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
        ExpectOpenRefused(file, "The document is damaged.");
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
    // A name longer than the folder takes is refused in a message, and the
    // worksheet keeps no file.
    MainWindowModel longer;
    longer.SetDefaultPageValues();
    WorksheetDocument refused;
    const auto tooLong = refused.SaveAs_WorksheetToFile(longer, folder.File(std::string(251, 'a') + ".klvn"));
    EXPECT_FALSE(tooLong.ok);
    EXPECT_EQ(tooLong.messages.size(), 1u);
    EXPECT_FALSE(refused.HasFile());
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
        {".kalvon-mynotes00000", false, "my notes, longer than a database's header starts\n", 0600,
         false},                                           // the user's, readable by the user alone
        {".kalvon-readonly0000", true, "", 0444, false},   // a read-only copy of a document
        {".kalvon-shared000000", true, "", 0644, false},   // a copy that others may read
        {".kalvon-held00000000", true, "", 0600, false},   // held by a running save
        {".kalvon-theirs000000", true, "", 0600, false},   // another user's
        {".kalvon-ABCDEFGHIJKL", false, "", 0600, false},  // not a name that a save makes
        {".kalvon-abc", false, "", 0600, false},
        {"Backup, worksheets01", true, "", 0600, false},  // the user's, of a save file's length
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

    // An offset past the page's edge leaves the smallest content, never
    // none or less.
    RunSql(file, "UPDATE Document SET ContentMarginLeft = '700', ContentMarginTop = '-1000'");
    MainWindowModel offPage;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, offPage).ok);
    EXPECT_EQ(offPage.realContentWidth, 1);
    EXPECT_EQ(offPage.realContentHeight, 1);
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
