#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"
#include "document/DocumentFields.h"
#include "document/DocumentFiles.h"
#include "document/DocumentPageCache.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "support/CraftedFiles.h"
#include "support/FullySetItems.h"
#include "support/OtherProgram.h"

// The bounds that keep a hostile document from making the program read, take
// and hold without end must never refuse a sound one: every sound document
// (one this program saves, SQLite's own rewrite of it at any page size, one
// an older or a later version writes; up to the most items a document
// holds, every setting given, texts short and long) opens whole, saves, and
// opens whole again, on every file system, and the costliest of them uses at
// most half of each bound.
namespace {

using Row = LB_WorksheetItems_Row;

// A text item of letters letters.
Row LongText(int index, std::size_t letters)
{
    Row row = ItemOf("Text");
    row.Item_1_Content = "<text>" + std::string(letters, static_cast<char>('a' + index % 26)) + "</text>";
    return row;
}

// The program's save of items rows made by make, rewritten by SQLite in
// pages of pageSize bytes where that is not the program's own.
std::string Saved(const std::string& file, int items, const std::function<Row(int)>& make, int pageSize)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    for (int i = 0; i < items; ++i) AddRecord(window, make(i));
    WorksheetDocument document;
    EXPECT_TRUE(document.SaveAs_WorksheetToFile(window, file).ok) << file;
    if (pageSize != 4096) RunSql(file, "PRAGMA page_size=" + std::to_string(pageSize) + "; VACUUM");
    return file;
}

// What a later version may add: columns of Data, a table of many columns
// that may not be empty (SQLite's check reads each of them) and rows with an
// index of its own, one that gives its keys by
// AUTOINCREMENT, and a view and a trigger.
void AddLaterParts(const std::string& file)
{
    std::string columns;
    std::string values;
    for (int c = 0; c < 100; ++c) {
        columns += (c ? ", c" : "c") + std::to_string(c) + " TEXT NOT NULL";
        values += std::string(c ? ", " : "") + "printf('%.*c', 40, 'x')";
    }
    RunSql(file,
           "ALTER TABLE Data ADD COLUMN Later1 TEXT DEFAULT 'later'; ALTER TABLE Data ADD COLUMN Later2 INTEGER;"
           "UPDATE Data SET Later2 = ID * 1000;"
           "CREATE TABLE Later (" +
               columns +
               ");"
               "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
               "INSERT INTO Later SELECT " +
               values +
               " FROM n;"
               "CREATE INDEX LaterByFirst ON Later (c0, c1, c2);"
               "CREATE TABLE Marks (ID INTEGER PRIMARY KEY AUTOINCREMENT, Note TEXT);"
               "INSERT INTO Marks (Note) SELECT c0 FROM Later;"
               "CREATE VIEW LaterNotes AS SELECT Note FROM Marks;"
               "CREATE TRIGGER MarkLater AFTER INSERT ON Later BEGIN INSERT INTO Marks (Note) VALUES ('x'); END;"
               "ANALYZE");
}

// A document of an older version, which lacks columns this one adds as it
// opens it: items rows, every column of it given.
std::string Older(const std::string& file, int items)
{
    RunSql(file, ReadSqlScript("document_before_versions.sql"));
    std::vector<std::string> names;
    {
        SQLite::Database db(file);
        SQLite::Statement columns(db, "SELECT name FROM pragma_table_info('Data') WHERE name <> 'ID'");
        while (columns.executeStep()) names.push_back(columns.getColumn(0).getString());
    }
    std::string list;
    std::string values;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
        values += std::string(values.empty() ? "" : ", ") + (name == "Item"           ? "'Houses'"
                                                             : name == "DisplayOrder" ? "x"
                                                                                      : "printf('%.*c', 44, 'o')");
    }
    RunSql(file, "DELETE FROM Data; WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                     std::to_string(items) + ") INSERT INTO Data (" + list + ") SELECT " + values + " FROM n");
    return file;
}

// The columns an older document lacks, added as a later version may add
// them: each with a short DEFAULT, which the records written before are
// given.
void AddColumnsWithDefaults(const std::string& file)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    for (const ColumnDefinition& column : DocumentFields::DataTableColumnDefinitions()) {
        SQLite::Statement present(db, "SELECT 1 FROM pragma_table_info('Data') WHERE name = ?");
        present.bind(1, std::string(column.name));
        if (present.executeStep()) continue;
        db.exec("ALTER TABLE Data ADD COLUMN " + std::string(column.name) + " " + std::string(column.type) +
                (column.type == "TEXT" ? " DEFAULT 'later'" : " DEFAULT 1"));
    }
}

struct Shape {
    std::string name;
    int items;
    std::function<std::string(const std::string& file)> make;
};

std::vector<Shape> Shapes()
{
    std::vector<Shape> shapes;
    const auto fullySet = [](std::size_t letters) { return [=](int i) { return FullySetItem(i, letters); }; };
    // Fully set items whose rows go on over a page of their own, at each page
    // size with the texts that fetch the most for a page: SQLite fetches
    // the page that holds a row's values once for each value read there
    // (these were found by trying every length of text in steps of a
    // ninety-sixth of a page); and the texts that make the opening read the
    // most bytes, at the largest pages.
    const std::pair<int, std::size_t> costliest[] = {{512, 26},   {512, 44},     {512, 69},    {1024, 74},
                                                     {4096, 341}, {65536, 6144}, {65536, 8192}};
    for (const auto& [size, length] : costliest) {
        const int pageSize = size;
        const std::size_t letters = length;
        const std::string name = "fully-set-" + std::to_string(pageSize) + "-" + std::to_string(letters);
        const int items = pageSize >= 4096 ? 150 : 2000;
        shapes.push_back(
            {name, items, [=](const std::string& file) { return Saved(file, items, fullySet(letters), pageSize); }});
    }
    shapes.push_back(
        {"fully-set-10000", 10000, [=](const std::string& file) { return Saved(file, 10000, fullySet(44), 4096); }});
    shapes.push_back(
        {"fully-set-10000-512", 10000, [=](const std::string& file) { return Saved(file, 10000, fullySet(44), 512); }});
    shapes.push_back({"texts-of-64000-letters", 250, [](const std::string& file) {
                          return Saved(
                              file, 250, [](int i) { return LongText(i, 64000); }, 4096);
                      }});
    shapes.push_back({"older-2000", 2000, [](const std::string& file) { return Older(file, 2000); }});
    shapes.push_back({"older-10000-later-defaults", 10000, [](const std::string& file) {
                          Older(file, 10000);
                          AddColumnsWithDefaults(file);
                          return file;
                      }});
    shapes.push_back({"later-2000", 2000, [=](const std::string& file) {
                          Saved(file, 2000, fullySet(44), 4096);
                          AddLaterParts(file);
                          return file;
                      }});
    shapes.push_back({"later-2000-512", 2000, [=](const std::string& file) {
                          Saved(file, 2000, fullySet(44), 4096);
                          AddLaterParts(file);
                          RunSql(file, "PRAGMA page_size=512; VACUUM");
                          return file;
                      }});
    return shapes;
}

// Opens file, which holds items items, whole; saves it; and opens it whole
// again.
void OpenSaveOpen(const std::string& file, int items)
{
    MainWindowModel window;
    WorksheetDocument document;
    const DocumentResult opened = document.WorksheetFile_Open(file, window);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    ASSERT_EQ(window.LB_WorksheetItems.ListCount(), items);
    window.ContentsChanged = true;
    const DocumentResult saved = document.Save_WorksheetToFile(window);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_EQ(saved.messages, std::vector<std::string>{});
    MainWindowModel again;
    const DocumentResult reopened = WorksheetDocument().WorksheetFile_Open(file, again);
    ASSERT_TRUE(reopened.ok) << ::testing::PrintToString(reopened.messages);
    EXPECT_EQ(again.LB_WorksheetItems.ListCount(), items);
}

class SoundDocumentsTest : public DocumentFileTest {};

TEST_F(SoundDocumentsTest, EverySoundDocumentOpensSavesAndOpensAgainWithinHalfOfEachBound)
{
    BoundUse::Reset();
    std::vector<std::pair<std::string, BoundUse::Use>> costliest(BoundUse::Bounds);
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::string file = shape.make(folder.File(shape.name + ".klvn"));
        BoundUse::Reset();
        OpenSaveOpen(file, shape.items);
        for (int b = 0; b < BoundUse::Bounds; ++b) {
            const BoundUse::Use use = BoundUse::Most(static_cast<BoundUse::Bound>(b));
            if (use.Share() > costliest[static_cast<std::size_t>(b)].second.Share())
                costliest[static_cast<std::size_t>(b)] = {shape.name, use};
        }
    }
    for (int b = 0; b < BoundUse::Bounds; ++b) {
        const auto bound = static_cast<BoundUse::Bound>(b);
        const auto& [name, use] = costliest[static_cast<std::size_t>(b)];
        SCOPED_TRACE(std::string(BoundUse::Name(bound)) + ": " + name);
        std::printf("%-20s %5.1f%% of its bound (%llu of %llu), by %s\n", std::string(BoundUse::Name(bound)).c_str(),
                    100 * use.Share(), static_cast<unsigned long long>(use.used),
                    static_cast<unsigned long long>(use.bound), name.c_str());
        EXPECT_GT(use.used, 0u);
        EXPECT_LE(2 * use.used, use.bound);
    }
}

// The share of a bound that the test above holds to half is the largest
// that the use took of that very bound as it grew: an account's fetches
// against the bound for the pages read when each was fetched, in the size
// of the pages fetched; a page fetched again adds no page read.
TEST(BoundUseTest, AnAccountsFetchesAreMeasuredAgainstTheBoundOfThePagesReadThen)
{
    BoundUse::Reset();
    {
        DocumentPageCache::Account account(DocumentBounds::ReadingCachePages);
        for (std::uint64_t page = 1; page <= 40; ++page) ASSERT_TRUE(account.Fetch(page, 4096));
        EXPECT_EQ(account.DataRead(), 40u * 4096);
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(account.Fetch(1, 4096));
        EXPECT_EQ(account.DataRead(), 40u * 4096);
    }
    const BoundUse::Use fetches = BoundUse::Most(BoundUse::Bound::Fetches);
    EXPECT_EQ(fetches.used, 70u);
    EXPECT_EQ(fetches.bound, DocumentBounds::Fetches.For(40 * 4096, 4096));
    BoundUse::Reset();
    // Every page counts once, however far apart: pages of many words of
    // the account's map, and one far past them, each fetched twice.
    DocumentPageCache::Account account(DocumentBounds::ReadingCachePages);
    for (int twice = 0; twice < 2; ++twice) {
        for (std::uint64_t page = 1; page <= 1000; ++page) ASSERT_TRUE(account.Fetch(page, 512));
        ASSERT_TRUE(account.Fetch(1'000'000, 512));
    }
    EXPECT_EQ(account.DataRead(), 1001u * 512);
    BoundUse::Reset();
}

// Another program that commits to a document in place while the program
// opens it: each opening reads the document as one of its commits left it,
// whole, however the file grows or shrinks meanwhile.
TEST_F(SoundDocumentsTest, ADocumentAnotherProgramCommitsToOpensAsItStands)
{
    constexpr int Least = 250;
    constexpr int Most = 3000;
    constexpr int Added = 300;
    const std::string file = Saved(
        folder.File("committed-to.klvn"), Least, [](int i) { return FullySetItem(i, 44); }, 4096);
    const std::string columns = [] {
        std::string list;
        for (const DocumentFields::ItemField& field : DocumentFields::ItemFields)
            if (field.form != DocumentFields::ItemForm::Key)
                list += (list.empty() ? "" : ", ") + std::string(field.column);
        return list;
    }();
    std::optional<OtherProgram> writer;
    writer.emplace(
        [&](const OtherProgram::Link&) {
            SQLite::Database db(file, SQLite::OPEN_READWRITE, 5000);
            for (;;) {
                const int items = db.execAndGet("SELECT count(*) FROM Data").getInt();
                if (items + Added > Most)
                    db.exec("DELETE FROM Data WHERE ID > (SELECT min(ID) FROM Data) + " + std::to_string(Least - 1));
                else
                    db.exec("INSERT INTO Data (" + columns + ") SELECT " + columns + " FROM Data ORDER BY ID LIMIT " +
                            std::to_string(Added));
                ::usleep(500);
            }
        },
        OtherProgram::Start::AtOnce);
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
        MainWindowModel window;
        const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
        if (!opened.ok) {
            ++refused;
            ADD_FAILURE() << "opening " << i << ": " << ::testing::PrintToString(opened.messages);
            continue;
        }
        const std::int64_t items = window.LB_WorksheetItems.ListCount();
        EXPECT_GE(items, Least);
        EXPECT_LE(items, Most);
    }
    // Still writing: it ends only when told.
    EXPECT_TRUE(writer->Running());
    writer.reset();
    EXPECT_EQ(refused, 0);
}

// The journal of another program that is at work on the document (it holds
// SQLite's lock for writing) is no write cut off: the document is read in
// place as its last commit left it, never from a copy made while the other
// program writes. Once that program is gone, its journal is one of a write
// cut off, and the opening reads the document as it was before it. (It
// writes without syncs, so that its journal begins as one of a write from
// the start, as SQLite's does only once synced.)
TEST_F(SoundDocumentsTest, TheJournalOfAWriterAtWorkIsNoWriteCutOff)
{
    const std::string file = Saved(
        folder.File("being-written.klvn"), 10, [](int i) { return FullySetItem(i, 44); }, 4096);
    std::optional<OtherProgram> writer;
    writer.emplace([&](const OtherProgram::Link& link) {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA synchronous = OFF; BEGIN IMMEDIATE; DELETE FROM Data WHERE ID > 5");
        link.AtWork();
        ::pause();
    });
    ASSERT_TRUE(writer->AtWork());
    ASSERT_GT(std::filesystem::file_size(DocumentFiles::JournalOf(file)), 0u);

    EXPECT_EQ(DocumentFiles::StateOf(file), DocumentFiles::FileState::Complete);
    MainWindowModel window;
    const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
    EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 10);

    writer.reset();
    EXPECT_EQ(DocumentFiles::StateOf(file), DocumentFiles::FileState::CutOff);
    MainWindowModel after;
    EXPECT_TRUE(WorksheetDocument().WorksheetFile_Open(file, after).ok);
    EXPECT_EQ(after.LB_WorksheetItems.ListCount(), 10);
}

}  // namespace
