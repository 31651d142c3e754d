// What a document makes the program read and hold is bounded by the file:
// a table whose tree leads back to a page it has been through, and rows
// whose values share their pages, are found damaged at once; a connection
// that reads a file over and over is stopped by a bound on the bytes read;
// SQLite's memory is bounded by the file's size. Documents as costly as a
// document may be still open and save.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DocumentChecks.h"
#include "document/DocumentBounds.h"
#include "document/DocumentConnection.h"
#include "document/DocumentFileSystem.h"
#include "document/DocumentFiles.h"
#include "document/DocumentPageCache.h"
#include "document/DocumentTestFiles.h"
#include "document/SqliteFileFormats.h"
#include "document/WorksheetDocument.h"
#include "model/DocumentLimits.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/CraftedFiles.h"

namespace {

// How an opening refuses a damaged document, in SQLite's words.
const std::string Damaged = "The document is damaged.";

// How it refuses one whose reading takes more memory than its size allows.
const std::string NeedsTooMuchMemory = "The document needs more memory than a document of its size: it may be damaged.";

// Saves a document of items texts of textBytes letters each, and puts it
// in pages of pageSize bytes. Its path.
std::string SaveTexts(const std::string& file, int items, std::size_t textBytes, int pageSize)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    for (int i = 0; i < items; ++i) {
        auto record = ItemOf("Text");
        record.Item_1_Content = std::string(textBytes, static_cast<char>('a' + i % 26));
        AddRecord(window, record);
    }
    WorksheetDocument document;
    EXPECT_TRUE(document.SaveAs_WorksheetToFile(window, file).ok);
    RunSql(document.theWorksheetDBFilePath, "PRAGMA page_size=" + std::to_string(pageSize) + "; VACUUM");
    return document.theWorksheetDBFilePath;
}

// Rewrites the interior root page of table so that its right-most branch
// leads to the page that right gives (of the root's page and its first
// branch's), and, when each is given, each other branch to the page that
// each gives.
void Rebranch(const std::string& file, const std::string& table,
              const std::function<std::uint32_t(std::uint32_t root, std::uint32_t first)>& each,
              const std::function<std::uint32_t(std::uint32_t root, std::uint32_t first)>& right)
{
    const Tree tree = TreeOf(file, table);
    std::string bytes = ReadBytes(file);
    const std::size_t page = tree.Start();
    ASSERT_EQ(bytes.at(page), 0x05) << "the root of " << table << " is no interior page";
    const std::uint32_t cells = Get(bytes, page + 3, 2);
    const auto root = static_cast<std::uint32_t>(tree.root);
    const std::uint32_t first = Get(bytes, page + Get(bytes, page + 12, 2), 4);
    for (std::uint32_t i = 0; each && i < cells; ++i)
        Put(bytes, page + Get(bytes, page + 12 + 2 * i, 2), each(root, first), 4);
    Put(bytes, page + 8, right(root, first), 4);
    WriteBytes(file, bytes);
}

// The statements that rebuild table of the document at file, with its
// columns and rows, as a table without row ids (a later version may).
std::string WithoutRowids(const std::string& file, const std::string& table)
{
    SQLite::Database db(file);
    SQLite::Statement statement(db, "SELECT sql FROM sqlite_schema WHERE name = ?");
    statement.bind(1, table);
    EXPECT_TRUE(statement.executeStep());
    return "CREATE TABLE Copy AS SELECT * FROM " + table + "; DROP TABLE " + table + "; " +
           statement.getColumn(0).getString() + " WITHOUT ROWID; INSERT INTO " + table +
           " SELECT * FROM Copy; DROP TABLE Copy; VACUUM";
}

// Later columns that take all three of SQLite's names for a row id.
const std::string RowidColumns =
    "ALTER TABLE Data ADD COLUMN rowid TEXT; ALTER TABLE Data ADD COLUMN _rowid_ TEXT; "
    "ALTER TABLE Data ADD COLUMN oid TEXT";

// Makes bytes of file at offset a hole, which holds no data; false where
// the file system makes none.
bool PunchHole(const std::string& file, std::uint64_t offset, std::uint64_t bytes)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool punched = ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                                     static_cast<off_t>(bytes)) == 0;
    ::close(fd);
    return punched;
}

// Whether the file system keeps file's holes: it takes no more room on the
// disk than the data it should hold, and a little more.
bool HoldsHoles(const std::string& file, std::uint64_t data)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_blocks) * 512 <= data + 64 * 1024;
}

class BoundedReadingTest : public DocumentFileTest {
protected:
    // Opening file is refused with the one message, and shows nothing.
    static void ExpectOpenRefused(const std::string& file, const std::string& message)
    {
        SCOPED_TRACE(file);
        MainWindowModel window;
        WorksheetDocument document;
        const auto result = document.WorksheetFile_Open(file, window);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.messages, std::vector<std::string>{message});
        EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 0);
        EXPECT_FALSE(document.HasFile());
    }
};

// A damaged tree that leads to one leaf many times gives its rows again and
// again: its row ids stop rising, or, where later columns take all three of
// their names or it has none (WITHOUT ROWID), SQLite's check of the table
// finds a page reached twice. The file is refused at once, never shown as
// more items than it holds, whatever sparse tail the file has, which
// neither SQLite nor the bounds count. One whose root is its own right-most
// branch is refused as soon, after reading the file about once (a damaged
// file was read over and over until SQLite found its tree too deep).
TEST_F(BoundedReadingTest, ATableWhoseTreeLeadsBackToAPageIsRefusedAtOnce)
{
    using Branch = std::function<std::uint32_t(std::uint32_t root, std::uint32_t first)>;
    const auto rebranch = [](Branch each, Branch right) {
        return [=](const std::string& file) { Rebranch(file, "Data", each, right); };
    };
    const auto repeat = [](int times, const char* table = "Data") {
        return [=](const std::string& file) { RepeatLeaf(file, table, times); };
    };
    const Branch first = [](std::uint32_t, std::uint32_t leaf) { return leaf; };
    struct Case {
        const char* name;
        int items;
        // The items' texts: a few rows to a leaf, or each text on pages of
        // its own, more than SQLite keeps in memory while it reads the
        // rows, so that every visit of a leaf reads them anew.
        std::size_t textBytes;
        int pageSize;
        // What a later version made of Data, as statements; or made of the
        // file, as its statements.
        std::function<std::string(const std::string& file)> later;
        std::function<void(const std::string& file)> damage;
        std::uint64_t tail = 0;
    };
    const auto none = [](const std::string&) { return std::string(); };
    const auto rowidColumns = [](const std::string&) { return RowidColumns; };
    const auto withoutRowids = [](const std::string& file) { return WithoutRowids(file, "Data"); };
    const Case cases[] = {
        {"one-leaf-many-times.klvn", 40, 150, 1024, none, rebranch(first, first)},
        {"its-own-branch.klvn", 40, 20'000, 1024, none,
         rebranch(nullptr, [](std::uint32_t root, std::uint32_t) { return root; })},
        {"leaf-400-times-rowid-columns.klvn", 10, 150, 4096, rowidColumns, repeat(400)},
        {"leaf-400-times-without-rowids.klvn", 10, 150, 4096, withoutRowids, repeat(400)},
        {"settings-leaf-400-times-without-rowids.klvn", 10, 150, 4096,
         [](const std::string& file) { return WithoutRowids(file, "Document"); }, repeat(400, "Document")},
        {"leaf-of-large-texts-sparse-tail.klvn", 2, 1'100'000, 65536, rowidColumns, repeat(20), std::uint64_t{1} << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = SaveTexts(folder.File(c.name), c.items, c.textBytes, c.pageSize);
        if (const std::string sql = c.later(file); !sql.empty()) RunSql(file, sql);
        {
            MainWindowModel sound;
            ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, sound).ok);
            ASSERT_EQ(sound.LB_WorksheetItems.ListCount(), c.items);
        }
        c.damage(file);
        const std::uint64_t untailed = std::filesystem::file_size(file);
        AddSparseTail(file, c.tail);
        const std::uint64_t before = DocumentFileSystem::BytesRead();
        ExpectOpenRefused(file, Damaged);
        EXPECT_LE(DocumentFileSystem::BytesRead() - before, 2 * untailed);
    }
}

// A later version may give Data a column of one of SQLite's names for the
// row id, in any letter case: the row ids are then read by another of the
// names, and such a sound document opens with its items in order, whatever
// the column holds (here values that fall).
TEST_F(BoundedReadingTest, ASoundDocumentWithALaterColumnNamedAsTheRowIdOpensWithItsItemsInOrder)
{
    const std::vector<std::string> items{"Text", "Group", "Houses"};
    const std::string columns[] = {"rowid", "ROWID", "_rowid_", "oid"};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        const std::string& column = columns[i];
        SCOPED_TRACE(column);
        const std::string file = MakeDocument("later-row-id-" + std::to_string(i) + ".klvn",
                                              {"Text", "Group", "Houses"});
        RunSql(file, "ALTER TABLE Data ADD COLUMN " + column + " INTEGER; UPDATE Data SET " + column + " = 100 - ID");
        MainWindowModel window;
        const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
        EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        EXPECT_EQ(ItemsOf(window), items);
    }
}

// The table of the schema, which SQLite reads before anything else (on a
// connection of its own, too, for a first look at the schema), may lead
// back as well: a root that leads many times to a leaf holding a view of a
// long statement has SQLite read the statement at every visit. The opening
// reads the file no more than its bound allows each of the two connections,
// and refuses it, in SQLite's words for whichever damage it met first.
TEST_F(BoundedReadingTest, ASchemaWhoseTreeLeadsBackToALongStatementIsReadNoMoreThanTheBoundAllows)
{
    const std::string file = MakeDocument("schema-leads-back.klvn");
    RunSql(file, "CREATE VIEW v AS SELECT 1");
    RewriteSchemaEntry(file, "v", "sql", "CREATE VIEW v AS SELECT '" + std::string(std::size_t{4} << 20, 'v') + "'");
    RepeatSchemaLeaf(file);
    const auto size = static_cast<std::uint64_t>(ReadBytes(file).size());
    const std::uint64_t before = DocumentFileSystem::BytesRead();
    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(file, window);
    const std::uint64_t read = DocumentFileSystem::BytesRead() - before;
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.messages.size(), 1u);
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 0);
    EXPECT_FALSE(document.HasFile());
    EXPECT_LE(read, 2 * DocumentBounds::BytesRead.For(size));
}

// SQLite serves a page it holds from its cache without reading the file:
// a count of the bytes read sees nothing of records that share their pages
// or a schema that leads back to its pages, as SQLite fetches them from the
// cache again and again. Whoever reads them (SQLite itself, as it reads a
// schema and with it its statistics of the indexes, before the program has
// looked at anything), each fetch is counted, and a connection fetches no
// more than its bound of the pages the file holds: the opening reads a
// statistics text no longer than a statement may be, refuses a file that
// fetches more, whatever cache its header suggests, and is done after a
// few times what a sound file of its size takes. What opens saves, within
// the same bound on each connection.
TEST_F(BoundedReadingTest, SQLitesWorkIsBoundedByThePagesItFetchesFromTheFileOrItsCache)
{
    constexpr std::uint64_t Rows = 3000;
    const std::string view = "CREATE VIEW v AS SELECT 1";
    struct Case {
        const char* name;
        std::int64_t pageSize;
        std::function<void(const std::string&)> craft;
        bool opens;
        // How it is refused where it is: as damaged, a sound file fetching
        // far fewer.
        const std::string& refusal = Damaged;
    };
    // Statistics of one row that fits on its page, whose tree leads to that
    // page as many times as its root holds branches.
    const auto repeatedStatistics = [](const std::string& f) {
        RunSql(f,
               "PRAGMA page_size=65536; VACUUM; CREATE INDEX K ON Data(Item); ANALYZE; DELETE FROM sqlite_stat1;"
               "INSERT INTO sqlite_stat1 VALUES ('Data', 'K', printf('%.*c', 60000, '1'))");
        RepeatLeaf(f, "sqlite_stat1", 7000);
    };
    // A view of a statement of bytes letters, and a schema whose tree leads
    // to its leaf as many times as two levels of branches hold.
    const auto repeatedSchema = [&](std::size_t bytes) {
        return [&, bytes](const std::string& f) {
            RunSql(f, view);
            RewriteSchemaEntry(f, "v", "sql", view + " --" + std::string(bytes, 'v'));
            RepeatSchemaLeaf(f, 2);
        };
    };
    const Case cases[] = {
        {"statistics-of-a-megabyte.klvn", 4096,
         [&](const std::string& f) { ShareStatistics(f, Rows, 1 << 20, 4096, 0); }, true},
        {"statistics-in-a-suggested-cache.klvn", 65536,
         [&](const std::string& f) { ShareStatistics(f, Rows, 1 << 20, 65536, 2000); }, true},
        {"statistics-leading-back.klvn", 65536, repeatedStatistics, false},
        {"schema-leading-back.klvn", 4096, repeatedSchema(100), false},
        {"schema-leading-back-to-a-statement.klvn", 4096, repeatedSchema(60'000), false},
        {"schema-leading-back-to-a-long-statement.klvn", 4096, repeatedSchema(1'500'000), false, SchemaTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        c.craft(file);
        const auto size = static_cast<std::uint64_t>(ReadBytes(file).size());
        const std::uint64_t bound = DocumentBounds::Fetches.For(size, static_cast<std::uint64_t>(c.pageSize));
        // The opening's connection, and the one of its first look at the
        // schema.
        std::uint64_t before = DocumentPageCache::PagesFetched();
        MainWindowModel window;
        WorksheetDocument document;
        const auto opened = document.WorksheetFile_Open(file, window);
        EXPECT_LE(DocumentPageCache::PagesFetched() - before, 2 * bound);
        EXPECT_EQ(opened.ok, c.opens);
        if (!c.opens) {
            EXPECT_EQ(opened.messages, std::vector<std::string>{c.refusal});
            continue;
        }
        EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 2);
        // The save reads the old file on two connections, each after a
        // look at it.
        before = DocumentPageCache::PagesFetched();
        window.ContentsChanged = true;
        EXPECT_TRUE(document.Save_WorksheetToFile(window).ok);
        EXPECT_LE(DocumentPageCache::PagesFetched() - before, 4 * bound);
    }
}

// SQLite fetches the page that holds a value once more for each value of a
// row it reads there: a sound document whose every item goes on over a page
// of its own fetches each page many times as it is read, and opens whole,
// within its bound, whatever its page size. Every page it reads is counted,
// as a page fetched and as bytes read.
TEST_F(BoundedReadingTest, ADocumentWhoseItemsGoOnOverPagesOfTheirOwnOpensWithinItsFetches)
{
    struct Case {
        int pageSize;
        std::size_t textBytes;
        int items;
    };
    for (const Case& c : {Case{4096, 4900, 1000}, Case{512, 600, 2000}}) {
        SCOPED_TRACE(c.pageSize);
        const std::string file = SaveTexts(folder.File("over-pages-" + std::to_string(c.pageSize) + ".klvn"), c.items,
                                           c.textBytes, c.pageSize);
        const std::uint64_t before = DocumentPageCache::PagesFetched();
        const std::uint64_t read = DocumentFileSystem::BytesRead();
        MainWindowModel window;
        EXPECT_TRUE(WorksheetDocument().WorksheetFile_Open(file, window).ok);
        EXPECT_EQ(window.LB_WorksheetItems.ListCount(), c.items);
        const auto size = static_cast<std::uint64_t>(ReadBytes(file).size());
        const std::uint64_t fetched = DocumentPageCache::PagesFetched() - before;
        EXPECT_LE(fetched, DocumentBounds::Fetches.For(size, static_cast<std::uint64_t>(c.pageSize)));
        EXPECT_GE(fetched, size / static_cast<std::uint64_t>(c.pageSize));
        EXPECT_GE(DocumentFileSystem::BytesRead() - read, size);
    }
}

// SQLite keeps the pages of a document in a cache of the program's size,
// which a document of a few hundred items fits: the opening reads it from
// the file about once, though it checks each table before it reads it.
TEST_F(BoundedReadingTest, ADocumentOfAFewHundredItemsIsReadFromTheFileAboutOnce)
{
    const std::string file = SaveTexts(folder.File("few-hundred.klvn"), 300, 1500, 4096);
    const auto size = static_cast<std::uint64_t>(ReadBytes(file).size());
    const std::uint64_t before = DocumentFileSystem::BytesRead();
    MainWindowModel window;
    EXPECT_TRUE(WorksheetDocument().WorksheetFile_Open(file, window).ok);
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 300);
    EXPECT_LE(DocumentFileSystem::BytesRead() - before, 3 * size / 2);
}

// A file's header suggests how many of its pages SQLite keeps in memory,
// which SQLite takes as it reads the schema, before the program has a word:
// the program's own size holds for every cache of a document, and what
// SQLite reads as it opens one (its statistics of many rows among them)
// takes no more memory than those few pages. So for each file a save
// reads: the old document as it is read again, and as it is attached to
// carry what a later version added (here an index on the items, left out).
TEST_F(BoundedReadingTest, NoCacheOfADocumentTakesTheSizeItsHeaderSuggests)
{
    const std::string file = MakeDocument("suggested-cache.klvn");
    RunSql(file,
           "PRAGMA page_size=65536; VACUUM; CREATE INDEX K ON Data(Item); ANALYZE; DELETE FROM sqlite_stat1;"
           "INSERT INTO sqlite_stat1 SELECT 'Data', 'K', printf('%.*c', 10000, x) FROM (" +
               Numbers(2000) + ")");
    std::string header = ReadBytes(file);
    Put(header, 48, 2000, 4);
    WriteBytes(file, header);
    ASSERT_GT(ReadBytes(file).size(), std::size_t{20} << 20);
    MainWindowModel window;
    WorksheetDocument document;
    const std::pair<const char*, std::function<bool()>> steps[] = {
        {"opening", [&] { return document.WorksheetFile_Open(file, window).ok; }},
        {"save",
         [&] {
             window.ContentsChanged = true;
             return document.Save_WorksheetToFile(window).ok;
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        // The most SQLite held, from what it held before.
        sqlite3_int64 before = 0;
        sqlite3_int64 most = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &most, 1);
        EXPECT_TRUE(step());
        sqlite3_int64 now = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &most, 0);
        EXPECT_LT(most - before, std::int64_t{8} << 20);
    }
}

// A document that costs far more than SQLite reads of it, crafted small: its
// records read a schema's DEFAULT of 60 KB, one for each of 8,000 items (480
// MB of text from 430 KB). Given a sparse tail of a gigabyte that its header
// counts (or whose length SQLite counts, or behind a header that asks for a
// log, none beside it), which no page SQLite reads leads to, it lifts no
// bound, whatever the file system tells of holes: it is refused as damaged,
// having read no more than a few times its data, as it is without the tail.
// (Rows that share their pages are refused so too, below.)
TEST_F(BoundedReadingTest, ACraftedDocumentIsRefusedWhateverSparseTailItsHeaderCounts)
{
    constexpr std::uint64_t Tail = std::uint64_t{1} << 30;
    // Records of 8,000 items that lack the text each item reads: the
    // column's DEFAULT, of 60 KB.
    const std::string defaults = MakeDocument("defaults.klvn");
    RunSql(defaults, "ALTER TABLE Data DROP COLUMN Item_1_Content; INSERT INTO Data (Item) SELECT 'Text' FROM " +
                         Numbers(7998) + "; ALTER TABLE Data ADD COLUMN Item_1_Content TEXT DEFAULT '<text>" +
                         std::string(60'000, 'd') + "</text>'; VACUUM");
    {
        const std::string& made = defaults;
        const std::uint64_t size = ReadBytes(made).size();
        ASSERT_LT(size, 512u * 1024);
        const std::uint64_t pageSize = PageSizeOf(ReadBytes(made));
        struct Case {
            const char* name;
            std::uint64_t tail;
            // The header's count, and whether SQLite takes it.
            std::uint64_t count;
            bool taken;
            // A header that asks for a log.
            bool log = false;
        };
        const Case cases[] = {
            {"no-tail", 0, size / pageSize, true},
            {"count-claiming-the-tail", Tail, (size + Tail) / pageSize, true},
            {"count-of-another-version", Tail, size / pageSize, false},
            {"no-count", Tail, 0, true},
            {"log-header-claiming-the-tail", Tail, (size + Tail) / pageSize, true, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string file = made + "-" + c.name;
            std::string bytes = ReadBytes(made);
            SetPageCount(bytes, c.count, c.taken);
            if (c.log) bytes[18] = bytes[19] = 2;
            WriteBytes(file, bytes);
            AddSparseTail(file, c.tail);
            const std::uint64_t read = DocumentFileSystem::BytesRead();
            const std::uint64_t fetched = DocumentPageCache::PagesFetched();
            ExpectOpenRefused(file, Damaged);
            EXPECT_LE(DocumentFileSystem::BytesRead() - read, 4 * size);
            EXPECT_LE(DocumentPageCache::PagesFetched() - fetched, 2 * DocumentBounds::Fetches.For(size, pageSize));
        }
    }
}

// Makes every block of file of blockBytes that holds nothing but zeros a
// hole; the bytes the file then takes on the disk.
std::uint64_t PunchZeros(const std::string& file, std::size_t blockBytes = 4096)
{
    const std::string bytes = ReadBytes(file);
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return bytes.size();
    const std::string zeros(blockBytes, '\0');
    for (std::size_t at = 0; at + blockBytes <= bytes.size(); at += blockBytes)
        if (bytes.compare(at, blockBytes, zeros) == 0)
            ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(at),
                        static_cast<off_t>(blockBytes));
    ::close(fd);
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_blocks) * 512 : bytes.size();
}

// Records that store each a value of 20 KB of zeros, and no value for a
// column added after them, which the schema's DEFAULT gives: each 16 KB
// page of zeros that holds the rest of a value read is a hole, so that the
// file takes far less room on the disk than it is long. What the records
// store is data, zeros too; what the DEFAULT gives is bounded by what the
// records read, wherever else SQLite reads pages of zeros: a DEFAULT of 60
// KB for each record is refused as damaged, having taken no more than a
// few times what SQLite read, and a short one opens and saves, as a later
// version's document may hold.
TEST_F(BoundedReadingTest, WhatADefaultGivesIsBoundedByWhatTheRecordsRead)
{
    constexpr int Records = 1000;
    struct Case {
        const char* name;
        std::size_t defaultBytes;
        // As a blob, not a text.
        bool blob;
        bool opens;
        // The texts' encoding, where not the program's own.
        std::string encoding;
    };
    const Case cases[] = {{"long-default", 60'000, false, false, ""},
                          {"long-blob-default", 30'000, true, false, ""},
                          {"long-default-utf16le", 30'000, false, false, "UTF-16le"},
                          {"long-default-utf16be", 30'000, false, false, "UTF-16be"},
                          {"short-default", 5, false, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = MakeDocument(std::string(c.name) + ".klvn");
        if (!c.encoding.empty()) file = Reencoded(file, folder.File(std::string(c.name) + "-16.klvn"), c.encoding);
        // The letter d, as a text or in hexadecimal digits.
        std::string given = "'" + std::string(c.defaultBytes, 'd') + "'";
        if (c.blob) {
            given = "x'";
            for (std::size_t i = 0; i < c.defaultBytes; ++i) given += "64";
            given += "'";
        }
        RunSql(file,
               "PRAGMA page_size=16384; ALTER TABLE Data DROP COLUMN Item_1_Content; "
               "INSERT INTO Data (Item, Item_2_Content) SELECT 'Text', zeroblob(20000) FROM " +
                   Numbers(Records - 2) + "; ALTER TABLE Data ADD COLUMN Item_1_Content TEXT DEFAULT " + given +
                   "; VACUUM");
        const std::uint64_t length = ReadBytes(file).size();
        ASSERT_GT(length, std::uint64_t{Records} * 20'000);
        const std::uint64_t onDisk = PunchZeros(file);
        if (!c.opens) {
            // Today's documents open as costly as the zeros read allow.
            ASSERT_LT(std::uint64_t{Records} * (c.defaultBytes + 20'000), DocumentBounds::ValuesTaken.For(length));
            ExpectOpenRefused(file, Damaged);
            continue;
        }
        EXPECT_LT(onDisk, length / 2);
        MainWindowModel window;
        WorksheetDocument document;
        const DocumentResult opened = document.WorksheetFile_Open(file, window);
        ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        ASSERT_EQ(window.LB_WorksheetItems.ListCount(), Records);
        EXPECT_EQ(RowRecordAt(window.LB_WorksheetItems, Records - 1)->Item_1_Content, std::string(c.defaultBytes, 'd'));
        window.ContentsChanged = true;
        const DocumentResult saved = document.Save_WorksheetToFile(window);
        EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    }
}

// A later version's document of a few items, whose column added after they
// were written has a DEFAULT of some kilobytes, more than the records store,
// opens with it and saves: what DEFAULTs give has a floor of its own.
TEST_F(BoundedReadingTest, AFewRecordsGivenADefaultLongerThanTheyStoreOpen)
{
    const std::string file = MakeDocument("few.klvn");
    const std::string text(16'000, 'd');
    RunSql(file,
           "ALTER TABLE Data DROP COLUMN Item_1_Content; ALTER TABLE Data ADD COLUMN Item_1_Content TEXT DEFAULT '" +
               text + "'; VACUUM");
    MainWindowModel window;
    WorksheetDocument document;
    const DocumentResult opened = document.WorksheetFile_Open(file, window);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    ASSERT_EQ(window.LB_WorksheetItems.ListCount(), 2);
    EXPECT_EQ(RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content, text);
    window.ContentsChanged = true;
    EXPECT_TRUE(document.Save_WorksheetToFile(window).ok);
}

// A sound document whose schema gives a column a short DEFAULT ('' or the
// start of every text, as another program or a later version may write),
// and whose records each store a long text of their own there, opens and
// saves, in any encoding: what its records store is no DEFAULT's, however
// long.
TEST_F(BoundedReadingTest, LongTextsStoredInAColumnOfAShortDefaultOpen)
{
    constexpr int Records = 200;
    for (const std::string encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        for (const std::string given : {"''", "'<text>'", "'<'"}) {
            SCOPED_TRACE(encoding + " " + given);
            std::string file = MakeDocument("stored-" + encoding + std::to_string(given.size()) + ".klvn");
            if (encoding != "UTF-8") file = Reencoded(file, file + "-" + encoding, encoding);
            RunSql(file,
                   "ALTER TABLE Data DROP COLUMN Item_1_Content; "
                   "ALTER TABLE Data ADD COLUMN Item_1_Content TEXT DEFAULT " +
                       given +
                       "; INSERT INTO Data (Item, Item_1_Content) SELECT 'Text', '<text>' || "
                       "replace(hex(zeroblob(10000)), '0', char(97 + x % 26)) || '</text>' FROM " +
                       Numbers(Records - 2));
            MainWindowModel window;
            WorksheetDocument document;
            const DocumentResult opened = document.WorksheetFile_Open(file, window);
            EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
            if (window.LB_WorksheetItems.ListCount() != Records) {
                ADD_FAILURE() << window.LB_WorksheetItems.ListCount() << " items";
                continue;
            }
            EXPECT_EQ(RowRecordAt(window.LB_WorksheetItems, Records - 1)->Item_1_Content.size(), 20'013u);
            window.ContentsChanged = true;
            const DocumentResult saved = document.Save_WorksheetToFile(window);
            EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        }
    }
}

// Records of a damaged file may share the pages that hold their values:
// the file then seems to hold far more than it does, and their row ids
// rise. SQLite's check of Data finds their pages shared before a row is
// read: such a file is refused as damaged, never shown as more text than it
// holds, and read about as often as a sound file of its size, whatever its
// header counts of a sparse tail: SQLite counts a tail of nothing where the
// header's count is of another version, where it is 0, or where it claims
// the tail's pages.
TEST_F(BoundedReadingTest, RowsWhoseValuesShareTheirPagesAreRefusedWhateverTheHeaderCounts)
{
    constexpr std::uint64_t Tail = std::uint64_t{1} << 30;
    constexpr std::uint64_t PageSize = 65536;
    const std::size_t textBytes = 1 << 20;
    const std::string shared = SaveTexts(folder.File("shared.klvn"), 1, textBytes, PageSize);
    // Sixty rows of the one record, each leading to its pages.
    ShareOneValue(shared, "Data", 60);
    const std::uint64_t size = ReadBytes(shared).size();
    ASSERT_LT(size, 2 * textBytes);
    const std::uint64_t pages = size / PageSize;
    struct Case {
        const char* name;
        std::uint64_t tail;
        // The header's count, and whether SQLite takes it.
        std::uint64_t count;
        bool taken;
    };
    const Case cases[] = {
        {"no-tail.klvn", 0, pages, true},
        {"count-of-another-version.klvn", Tail, pages, false},
        {"no-count.klvn", Tail, 0, true},
        {"count-claiming-the-tail.klvn", Tail, pages + Tail / PageSize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(c.name);
        std::string bytes = ReadBytes(shared);
        SetPageCount(bytes, c.count, c.taken);
        WriteBytes(file, bytes);
        AddSparseTail(file, c.tail);
        if (!HoldsHoles(file, size)) GTEST_SKIP() << "the file system keeps no holes";
        const std::uint64_t before = DocumentFileSystem::BytesRead();
        ExpectOpenRefused(file, Damaged);
        EXPECT_LE(DocumentFileSystem::BytesRead() - before, 4 * size);
    }
}

// The fuzz targets take SQLite's own check of a table for the truth about
// it, read on a copy so that the file stays as it was: rows that share the
// pages of their values are damage to it, in Data alone.
TEST_F(BoundedReadingTest, TheFuzzTargetsFindRowsThatShareTheirPagesDamagedAsSQLiteDoes)
{
    const std::string file = SaveTexts(folder.File("shared-checked.klvn"), 1, 1 << 20, 65536);
    const OnlyCell cell = OnlyCellOf(file, "Data");
    std::vector<std::string> cells;
    for (std::uint64_t rowid = 1; rowid <= 3; ++rowid)
        cells.push_back(Varint(cell.payload) + Varint(rowid) + cell.rest);
    const Tree tree = TreeOf(file, "Data");
    WritePage(file, tree.root, tree.pageSize, LeafPage(tree.pageSize, cells));
    const std::string damaged = ReadBytes(file);

    using DocumentChecks::TableCheck;
    const DocumentChecks::SqliteReading reading = DocumentChecks::ReadAsSqlite(file);
    ASSERT_TRUE(reading.read);
    ASSERT_EQ(reading.tables.count("data"), 1u);
    EXPECT_EQ(reading.tables.at("data").check, TableCheck::Damaged) << reading.tables.at("data").found;
    EXPECT_EQ(reading.tables.at("document").check, TableCheck::Ok) << reading.tables.at("document").found;
    EXPECT_EQ(reading.countedBytes, damaged.size());
    EXPECT_EQ(ReadBytes(file), damaged);
}

// SQLite's memory, while a connection reads a file from outside, is bounded
// by the bytes of data the file holds, whatever sparse tail it has: a statement
// that takes more fails for want of memory,
// and the bound SQLite had before holds again once the connection is
// closed. SQLite takes no record larger than the file, and parses a schema
// of the largest a document holds within the bound; a lower bound set
// before holds, and an opening that needs more memory than it allows is
// refused in the program's words.
TEST_F(BoundedReadingTest, SQLitesMemoryWhileItReadsADocumentIsBoundedByTheFilesSize)
{
    const std::string file = MakeDocument("small.klvn");
    const sqlite3_int64 hard = sqlite3_hard_heap_limit64(-1);
    const sqlite3_int64 soft = sqlite3_soft_heap_limit64(-1);
    const std::uint64_t bound = DocumentBounds::Memory.For(ReadBytes(file).size());
    ASSERT_LT(bound, std::uint64_t{48} << 20);
    const std::string value = "randomblob(" + std::to_string(bound / 3) + ")";
    // A sparse tail, which SQLite does not count, lifts no bound.
    const std::string tailed = folder.File("small-tailed.klvn");
    std::filesystem::copy_file(file, tailed);
    AddSparseTail(tailed, std::uint64_t{8} << 30);
    for (const std::string& read : {file, tailed}) {
        SCOPED_TRACE(read);
        DocumentConnection connection(read, DocumentConnection::Use::Reading);
        connection.TakeValues();
        EXPECT_GT(sqlite3_hard_heap_limit64(-1), 0);
        connection.Db().execAndGet("SELECT length(" + value + ")");
        try {
            connection.Db().execAndGet("SELECT " + value + ", " + value + ", " + value + ", " + value);
            ADD_FAILURE() << "took more than the bound";
        } catch (const SQLite::Exception& e) {
            EXPECT_EQ(e.getErrorCode(), SQLITE_NOMEM);
        }
    }
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), hard);
    EXPECT_EQ(sqlite3_soft_heap_limit64(-1), soft);

    // A row of two values of 9 MB each, read where SQLite may take 8 MB.
    const std::string large = MakeDocument("large.klvn");
    RunSql(large,
           "UPDATE Data SET Item_1_Content = printf('%.*c', 9000000, 'a'), Item_2_Content = "
           "printf('%.*c', 9000000, 'b') WHERE ID = 1");
    const sqlite3_int64 lower = sqlite3_memory_used() + (std::int64_t{8} << 20);
    sqlite3_hard_heap_limit64(lower);
    ExpectOpenRefused(large, NeedsTooMuchMemory);
    EXPECT_EQ(sqlite3_hard_heap_limit64(hard), lower);
    sqlite3_soft_heap_limit64(soft);
    MainWindowModel window;
    EXPECT_TRUE(WorksheetDocument().WorksheetFile_Open(large, window).ok);

    // So is one whose schema SQLite cannot read within that bound.
    const std::string views = MakeDocument("views.klvn");
    std::string schema;
    for (int i = 0; i < 300; ++i)
        schema += "CREATE VIEW v" + std::to_string(i) +
                  " AS WITH a AS (SELECT 1), b AS (SELECT 2) SELECT * FROM a, b; ";
    RunSql(views, schema);
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + (std::int64_t{256} << 10));
    ExpectOpenRefused(views, NeedsTooMuchMemory);
    sqlite3_hard_heap_limit64(hard);
    sqlite3_soft_heap_limit64(soft);
}

// So is it while a save reads the document it replaces, from the moment it
// attaches it, and the bound before holds again once the save's connection
// closes.
TEST_F(BoundedReadingTest, SQLitesMemoryWhileASaveReadsTheOldDocumentIsBounded)
{
    const std::string old = MakeDocument("old.klvn");
    const std::string newFile = folder.File("new.klvn");
    WriteBytes(newFile, "");
    const sqlite3_int64 hard = sqlite3_hard_heap_limit64(-1);
    {
        DocumentConnection saving(newFile, DocumentConnection::Use::Writing);
        saving.AttachToCopyFrom(old, "old");
        const sqlite3_int64 bound = sqlite3_hard_heap_limit64(-1);
        EXPECT_GT(bound, 0);
        EXPECT_LE(bound, sqlite3_memory_used() +
                             static_cast<sqlite3_int64>(
                                 2 * DocumentBounds::Memory.For(saving.AttachedDataRead() + DocumentBounds::MiB)));
    }
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), hard);
}

// Each connection gives back, as it closes, what SQLite took for it, the
// cache of its pages among it: a session that opens and saves a worksheet
// many times holds no more than after the first.
TEST_F(BoundedReadingTest, ConnectionsGiveBackTheirMemoryAsTheyClose)
{
    const std::string file = MakeDocument("given-back.klvn");
    const auto openAndSave = [&] {
        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        window.ContentsChanged = true;
        ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    };
    const auto slotsUsed = [] {
        int used = 0;
        int most = 0;
        sqlite3_status(SQLITE_STATUS_PAGECACHE_USED, &used, &most, 0);
        return used;
    };
    openAndSave();
    const sqlite3_int64 memory = sqlite3_memory_used();
    const int slots = slotsUsed();
    for (int i = 0; i < 10; ++i) openAndSave();
    EXPECT_EQ(sqlite3_memory_used(), memory);
    EXPECT_EQ(slotsUsed(), slots);
}

// Whatever a statement on a connection to a file from outside does, SQLite
// reads no more of the file than a few times the bytes of data it holds: past
// that, a read fails as one of a damaged file. So for the document a save
// attaches to carry what a later version added, and so whatever sparse tail
// the file has, which SQLite does not count.
TEST_F(BoundedReadingTest, AConnectionReadsAFileFromOutsideNoMoreThanAFewTimesItsSize)
{
    // A text larger than the pages SQLite keeps in memory: each read of it
    // reads the file again.
    const std::string file = SaveTexts(folder.File("read-often.klvn"), 1, 3'000'000, 4096);
    const auto size = static_cast<std::uint64_t>(ReadBytes(file).size());
    const std::uint64_t bound = DocumentBounds::BytesRead.For(size);
    const std::string tailed = folder.File("read-often-tailed.klvn");
    std::filesystem::copy_file(file, tailed);
    AddSparseTail(tailed, std::uint64_t{8} << 30);
    const std::string newFile = folder.File("new.klvn");
    WriteBytes(newFile, "");
    struct Case {
        const char* name;
        DocumentConnection::Use use;
        const char* table;
        const std::string& file;
    };
    for (const Case& c : {Case{"reading", DocumentConnection::Use::Reading, "main.Data", file},
                          Case{"attached", DocumentConnection::Use::Writing, "old.Data", file},
                          Case{"reading, tailed", DocumentConnection::Use::Reading, "main.Data", tailed},
                          Case{"attached, tailed", DocumentConnection::Use::Writing, "old.Data", tailed}}) {
        SCOPED_TRACE(c.name);
        DocumentConnection connection(c.use == DocumentConnection::Use::Reading ? c.file : newFile, c.use);
        if (c.use == DocumentConnection::Use::Writing) connection.AttachToCopyFrom(c.file, "old");
        else connection.TakeValues();
        const std::uint64_t before = DocumentFileSystem::BytesRead();
        int reads = 0;
        try {
            for (; reads < 200; ++reads)
                connection.Db().execAndGet(std::string("SELECT length(CAST(Item_1_Content AS BLOB)) FROM ") + c.table);
            ADD_FAILURE() << "read " << reads << " times";
        } catch (const SQLite::Exception& e) {
            EXPECT_EQ(e.getErrorCode(), SQLITE_CORRUPT) << e.what();
        }
        EXPECT_GT(reads, 5);
        EXPECT_LE(DocumentFileSystem::BytesRead() - before, bound);
    }
}

// The bound on SQLite's memory leaves room for what a document may hold: a
// schema as costly to parse as the bounds on its length allow (triggers of
// long lists of VALUES, which SQLite takes some 130 times their length to
// read) opens, saves with what a later version added, and opens again.
TEST_F(BoundedReadingTest, ASchemaAsCostlyToParseAsADocumentMayHoldOpensAndSaves)
{
    const std::string file = MakeDocument("costly-schema.klvn");
    const int triggers = 16;
    const std::size_t statementBytes = 60'000;
    std::string sql = "CREATE TABLE Later (Value INTEGER);";
    for (int t = 0; t < triggers; ++t) {
        std::string trigger = "CREATE TRIGGER t" + std::to_string(t) +
                              " AFTER INSERT ON Later BEGIN INSERT INTO Later VALUES (1)";
        while (trigger.size() < statementBytes - 10) trigger += ",(1)";
        sql += trigger + "; END;";
    }
    RunSql(file, sql);
    const std::int64_t schemaBytes =
        SQLite::Database(file).execAndGet("SELECT sum(length(sql)) FROM sqlite_schema").getInt64();
    ASSERT_GT(schemaBytes, 950'000);
    ASSERT_LT(schemaBytes, static_cast<std::int64_t>(DocumentLimits::MaxSchemaBytes));

    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(file, window);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    window.ContentsChanged = true;
    const auto saved = document.Save_WorksheetToFile(window);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_EQ(saved.messages, std::vector<std::string>{});
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Group"}));
    EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'").getInt(),
              triggers);
}

// Every bound grows with the pages SQLite has read of a file, never with a
// size the file claims or the file system tells: a file with a sparse tail,
// whatever its header counts (a count SQLite does not take, none, one that
// claims the tail), with a hole where a free page was, or with data past
// the pages SQLite counts, gives the bounds what the plain file gives, read
// whole; and what SQLite reads of the tail where it counts it (a page of
// zeros is data as much as any) adds no more than it read.
TEST_F(BoundedReadingTest, TheBoundsGrowWithThePagesSQLiteReadsAndNothingTheFileClaims)
{
    const std::string sound = SaveTexts(folder.File("sound.klvn"), 3, 5000, 4096);
    constexpr std::uint64_t Page = 4096;
    // The header's count, its change counter and the version it was written for.
    const auto header = [](std::uint32_t pages, bool counterMatches) {
        return [=](std::string& bytes) {
            Put(bytes, 28, pages, 4);
            Put(bytes, 92, Get(bytes, 24, 4) + (counterMatches ? 0 : 1), 4);
        };
    };
    // A free page, where a hole is punched.
    {
        SQLite::Database db(sound, SQLite::OPEN_READWRITE);
        db.exec(
            "PRAGMA secure_delete = OFF; CREATE TABLE Gone (a); INSERT INTO Gone VALUES (randomblob(3000)); DROP TABLE "
            "Gone");
        ASSERT_GT(db.execAndGet("PRAGMA freelist_count").getInt64(), 0);
    }
    const std::uint64_t withFreePages = std::filesystem::file_size(sound);
    const auto allPages = static_cast<std::uint32_t>(withFreePages / Page);
    // What SQLite reads of a file as an opening reads it: its schema, each
    // table checked, then read.
    const auto dataRead = [](const std::string& file) {
        DocumentConnection connection(file, DocumentConnection::Use::Reading);
        connection.TakeValues();
        SQLite::Database& db = connection.Db();
        EXPECT_EQ(db.execAndGet("PRAGMA quick_check(Data)").getString(), "ok");
        EXPECT_EQ(db.execAndGet("PRAGMA quick_check(Document)").getString(), "ok");
        db.execAndGet("SELECT sum(length(Item_1_Content)) FROM Data");
        db.execAndGet("SELECT count(*) FROM Document");
        return connection.DataRead();
    };
    const std::uint64_t plain = dataRead(sound);
    EXPECT_GT(plain, 0u);
    EXPECT_LE(plain, withFreePages);
    struct Case {
        const char* name;
        std::function<void(std::string& bytes)> edit;
        // Bytes of nothing added at the end, or of zeros written there.
        std::uint64_t tail;
        bool tailWritten;
        // Pages of data written after the tail.
        std::uint64_t pagesAfterTail = 0;
    };
    const Case cases[] = {
        {"tail.klvn", [](std::string&) {}, 100 * Page, false},
        {"tail-count-of-another-version.klvn", header(allPages, false), 100 * Page, false},
        {"tail-no-count.klvn", header(0, true), 100 * Page, false},
        {"tail-counted.klvn", header(allPages + 100, true), 100 * Page, false},
        {"gigabyte-tail-counted.klvn", header(allPages + (1 << 18), true), std::uint64_t{1} << 30, false},
        {"written-tail-counted.klvn", header(allPages + 100, true), 100 * Page, true},
        {"written-tail-not-counted.klvn", header(allPages, true), 100 * Page, true},
        {"hole-then-pages-counted.klvn", header(allPages + 140, true), 100 * Page, false, 40},
        {"free-page-a-hole.klvn", [](std::string&) {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(c.name);
        std::string bytes = ReadBytes(sound);
        c.edit(bytes);
        if (c.tailWritten) bytes += std::string(c.tail, '\0');
        WriteBytes(file, bytes);
        if (!c.tailWritten) AddSparseTail(file, c.tail);
        if (c.pagesAfterTail > 0)
            std::ofstream(file, std::ios::binary | std::ios::app) << std::string(c.pagesAfterTail * Page, 'p');
        if (std::string_view(c.name) == "free-page-a-hole.klvn" && !PunchHole(file, withFreePages - Page, Page))
            GTEST_SKIP() << "the file system makes no holes";
        EXPECT_EQ(dataRead(file), plain);
    }
}

// A page is data whatever it holds, zeros too: a later version's table of
// zero-filled values is carried by a save, and a document whose writer
// wiped the pages it freed (secure_delete), cut off inside a large deletion,
// opens as it was before.
TEST_F(BoundedReadingTest, APageOfZerosIsData)
{
    const std::string file = MakeDocument("zeros.klvn");
    // Each value ends in a page of its own that holds nothing but zeros: a
    // record of 4,581 bytes keeps 489 of them in its leaf, the rest on one
    // page of 4 KB.
    RunSql(file, "CREATE TABLE Later (Value BLOB); INSERT INTO Later SELECT zeroblob(4578) FROM " + Numbers(4000));
    const std::string cut = folder.File("cut.klvn");
    std::filesystem::copy_file(file, cut);
    KillWriterInsideTransaction(cut, "PRAGMA secure_delete = ON; DELETE FROM Later");

    MainWindowModel before;
    const auto opened = WorksheetDocument().WorksheetFile_Open(cut, before);
    EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(ItemsOf(before), (std::vector<std::string>{"Text", "Group"}));

    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    AddRecord(window, ItemOf("Houses"));
    window.ContentsChanged = true;
    const auto saved = document.Save_WorksheetToFile(window);
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.messages, std::vector<std::string>{});
    EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT count(*) FROM sqlite_schema WHERE name = 'Later'").getInt(), 1);
    EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT count(*) FROM Later").getInt(), 4000);
}

// Every bound that grows with what SQLite reads stops at what it allows
// 1 GB read: a file of many gigabytes of data (a disk can hold one) is
// bounded as one of 1 GB.
TEST_F(BoundedReadingTest, EveryBoundStopsAtWhatItAllowsAGigabyteRead)
{
    using namespace DocumentBounds;
    const std::pair<const char*, ByRead> bounds[] = {
        {"bytes read", BytesRead},         {"fetches", Fetches},
        {"values taken", ValuesTaken},     {"taken by keys", TakenByKeys},
        {"carried steps", CarriedSteps},   {"carried growth", CarriedGrowth},
        {"carried memory", CarriedMemory}, {"check steps", CheckSteps},
    };
    for (const auto& [name, bound] : bounds) {
        SCOPED_TRACE(name);
        EXPECT_LT(bound.For(LargestFileBytes / 2), bound.Ceiling());
        EXPECT_EQ(bound.For(LargestFileBytes), bound.Ceiling());
        EXPECT_EQ(bound.For(std::uint64_t{64} << 30), bound.Ceiling());
    }
    EXPECT_LT(Memory.For(DocumentLimits::MaxSchemaBytes), Memory.Ceiling());
    EXPECT_EQ(Memory.For(std::uint64_t{64} << 30), Memory.most);
    EXPECT_LT(Fetches.For(LargestFileBytes / 2, 4096), Fetches.For(LargestFileBytes, 4096));
    EXPECT_EQ(Fetches.For(std::uint64_t{64} << 30, 4096), Fetches.For(LargestFileBytes, 4096));
}

// A file from outside is never mapped into memory, where SQLite would read
// it unseen by the bound on the bytes read: every byte read is counted, even
// where a statement asks SQLite to map the file.
TEST_F(BoundedReadingTest, AFileFromOutsideIsNeverMappedSoEveryByteReadIsCounted)
{
    const std::size_t textBytes = 3'000'000;
    const std::string file = SaveTexts(folder.File("mapped.klvn"), 1, textBytes, 4096);
    DocumentConnection connection(file, DocumentConnection::Use::Reading);
    connection.TakeValues();
    connection.Db().exec("PRAGMA mmap_size = 268435456");
    ASSERT_GT(connection.Db().execAndGet("PRAGMA mmap_size").getInt64(), 0);
    const std::uint64_t before = DocumentFileSystem::BytesRead();
    EXPECT_EQ(connection.Db().execAndGet("SELECT length(CAST(Item_1_Content AS BLOB)) FROM Data").getInt64(),
              static_cast<std::int64_t>(textBytes));
    EXPECT_GE(DocumentFileSystem::BytesRead() - before, textBytes);
}

// Where SQLite does not take the program's file system, or takes another in
// front of it, nothing would bound what it reads of a document: no document
// is opened or saved, in the program's words, and all are again once the
// program's file system is SQLite's.
TEST_F(BoundedReadingTest, WithoutTheProgramsFileSystemNoDocumentIsOpenedOrSaved)
{
    const std::string file = MakeDocument("kept.klvn");
    const std::string before = ReadBytes(file);
    const std::string missing =
        "The program could not set up its access to files, so no document can be opened or saved.";
    ASSERT_TRUE(DocumentFileSystem::Install());
    sqlite3_vfs* const own = sqlite3_vfs_find(DocumentFileSystem::Name);
    // SQLite's own file system without locks, which knows nothing of the
    // program's bounds.
    sqlite3_vfs* const another = sqlite3_vfs_find("unix-none");
    ASSERT_NE(another, nullptr);
    struct Case {
        const char* name;
        std::function<void()> put;
    };
    const Case cases[] = {
        {"not registered",
         [&] {
             sqlite3_vfs_unregister(own);
             DocumentFileSystem::Registering::Set([] { return false; });
         }},
        {"another in front", [&] { sqlite3_vfs_register(another, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.put();
        ExpectOpenRefused(file, missing);
        MainWindowModel window;
        WorksheetDocument holder;
        holder.theWorksheetDBFilePath = file;
        window.ContentsChanged = true;
        EXPECT_EQ(holder.Save_WorksheetToFile(window).messages, std::vector<std::string>{missing});
        EXPECT_TRUE(ReadBytes(file) == before);

        DocumentFileSystem::Registering::Set(nullptr);
        sqlite3_vfs_register(own, 1);
        MainWindowModel reopened;
        EXPECT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(sqlite3_vfs_find(nullptr), own);
    }
}

}  // namespace

// The caches SQLite makes belong to the innermost opening alive on their
// thread: an opening that ends while a later one lives would leave the next
// caches to the wrong account, or to none, and stops the program as a fault
// of its own rather than let a document be read unbounded.
TEST(DocumentPageCacheDeathTest, AnOpeningThatEndsBeforeALaterOneStopsTheProgram)
{
    EXPECT_TRUE(DocumentPageCache::InPlace());
    EXPECT_DEATH(
        {
            DocumentPageCache::Account outer(0, DocumentBounds::ReadingCachePages);
            DocumentPageCache::Account inner(0, DocumentBounds::ReadingCachePages);
            auto* first = new DocumentPageCache::Opening(&outer);
            auto* second = new DocumentPageCache::Opening(&inner);
            delete first;
            delete second;
        },
        "an opening ended before one made after it");
    // In order, they end as they should.
    DocumentPageCache::Account outer(0, DocumentBounds::ReadingCachePages);
    DocumentPageCache::Account inner(0, DocumentBounds::ReadingCachePages);
    {
        const DocumentPageCache::Opening first(&outer);
        const DocumentPageCache::Opening second(&inner);
    }
}
