#pragma once

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentConnection.h"
#include "document/DocumentWait.h"
#include "document/WorksheetDocument.h"
#include "model/DocumentLimits.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/CraftedFiles.h"
#include "support/OtherProgram.h"

// Stands in for the clock of the waits while it lives: a pause moves it on
// at once, and what was waited is summed, so no test waits.
class WaitedTime {
public:
    std::chrono::milliseconds Waited() const { return waited_; }

private:
    DocumentWait::Clock::time_point now_{};
    std::chrono::milliseconds waited_{0};
    std::int64_t pauses_ = 0;
    DocumentWait::Pausing::Guard guard_{[this](std::chrono::milliseconds pause) {
        now_ += pause;
        waited_ += pause;
        // Nothing else would end a wait that never gives up.
        if (++pauses_ > 100 * (DocumentWait::Length / DocumentWait::Step)) {
            std::fputs("A wait for another program never gave up.\n", stderr);
            std::abort();
        }
        return now_;
    }};
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvon-doc-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Names of the files in the folder, for finding leftovers.
    std::size_t FileCount() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path path_;
};

// Runs an SQL script against a new or existing database file.
inline void RunSql(const std::string& path, const std::string& sql)
{
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(sql);
}

// Copies the tables of the database at from, with their rows, into a new
// database at to that stores its texts in encoding ("UTF-16le",
// "UTF-16be"), as another program may store a document. Its path.
inline std::string Reencoded(const std::string& from, const std::string& to, const std::string& encoding)
{
    SQLite::Database source(from);
    SQLite::Database target(to, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    target.exec("PRAGMA encoding = '" + encoding + "'");
    SQLite::Statement tables(source, "SELECT name, sql FROM sqlite_schema WHERE type = 'table' ORDER BY rowid");
    while (tables.executeStep()) {
        const std::string name = tables.getColumn(0).getString();
        target.exec(tables.getColumn(1).getString());
        sqlite3_stmt* rows = nullptr;
        sqlite3_stmt* insert = nullptr;
        const std::string select = "SELECT * FROM \"" + name + "\"";
        EXPECT_EQ(sqlite3_prepare_v2(source.getHandle(), select.c_str(), -1, &rows, nullptr), SQLITE_OK);
        std::string values = "?";
        for (int i = 1; i < sqlite3_column_count(rows); ++i) values += ", ?";
        const std::string into = "INSERT INTO \"" + name + "\" VALUES (" + values + ")";
        EXPECT_EQ(sqlite3_prepare_v2(target.getHandle(), into.c_str(), -1, &insert, nullptr), SQLITE_OK);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(rows); ++i)
                sqlite3_bind_value(insert, i + 1, sqlite3_column_value(rows, i));
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(rows);
        sqlite3_finalize(insert);
    }
    return to;
}

// The bytes the files in folder take on disk.
inline std::int64_t BytesOnDisk(const std::string& folder)
{
    std::int64_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0) bytes += static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return bytes;
}

// The numbers 1 to count, as a table to select from.
inline std::string Numbers(int count)
{
    return "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(count) +
           ") SELECT x FROM n)";
}

// Another program writes file (the change sql) and is killed inside its
// transaction. With a cache of one page, SQLite has already written part of
// the change into the file, and the journal that undoes it lies beside it.
inline void KillWriterInsideTransaction(
    const std::string& file, const std::string& sql = "UPDATE Data SET Item_1_Content = printf('%.*c', 20000, 'z')")
{
    OtherProgram writer(
        [&](const OtherProgram::Link&) {
            SQLite::Database db(file, SQLite::OPEN_READWRITE);
            db.exec("PRAGMA cache_size=1");
            db.exec("BEGIN IMMEDIATE");
            db.exec(sql);
            ::kill(::getpid(), SIGKILL);
        },
        OtherProgram::Start::AtOnce);
    const int status = writer.Ended();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_GT(std::filesystem::file_size(file + "-journal"), 0u);
}

// The refusal of a schema of more entries than a document holds.
inline const std::string TooManyObjects = "The document holds more than 20,000 tables, indexes, triggers and views.";

// The refusal of a schema whose statements are longer than a document's.
inline const std::string SchemaTooLong =
    "The definitions of the document's tables, indexes, triggers and views are longer than 64 KB each or 1 MB in "
    "all.";

// Enters count entries of kind into a document's schema as SQLite would
// enter them, each made by the SQL expression sql of its number x, without
// SQLite's reading the schema at each.
inline std::string SchemaEntries(std::int64_t count, const std::string& kind, const std::string& sql)
{
    return "PRAGMA writable_schema=ON; INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, sql) SELECT '" +
           kind + "', 'e' || x, " + (kind == "trigger" ? "'Data'" : "'e' || x") + ", 0, " + sql + " FROM " +
           Numbers(static_cast<int>(count)) + "; PRAGMA writable_schema=OFF";
}

// Enters count views into a document's schema, each of a statement of
// bytes bytes.
inline std::string LongViews(std::int64_t count, std::size_t bytes)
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
inline FarMorePage EnterFarMore(const std::string& file)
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
inline void DamageFarMore(const std::string& file, const FarMorePage& first)
{
    WritePage(file, first.page, first.pageSize, std::string(4, '\xff'));
}

inline std::string ReadSqlScript(const std::string& name)
{
    std::string path = KALVON_TEST_DATA;
    path += '/';
    path += name;
    return ReadBytes(path);
}

inline LB_WorksheetItems_Row ItemOf(const std::string& key)
{
    LB_WorksheetItems_Row record;
    record.Item = key;
    return record;
}

// Appends a row holding record to the window's worksheet list.
inline void AddRecord(MainWindowModel& window, const LB_WorksheetItems_Row& record)
{
    ListBox& list = window.LB_WorksheetItems;
    list.AddRow("");
    SetRowRecord(list, list.LastIndex(), std::make_shared<LB_WorksheetItems_Row>(record));
}

// The kind keys of the window's worksheet list, in its order.
inline std::vector<std::string> ItemsOf(const MainWindowModel& window)
{
    std::vector<std::string> items;
    for (std::int64_t row = 0; row < window.LB_WorksheetItems.ListCount(); ++row)
        items.push_back(RowRecordAt(window.LB_WorksheetItems, row)->Item);
    return items;
}

// Opens the older document at file, which holds a text and a group, into
// window, then saves it in place: it reads whole and without a word, the
// opening leaves the file as it was, and the save completes without a
// word. The steps SQLite took to open it.
inline std::uint64_t OpenUnchangedThenSave(const std::string& file, MainWindowModel& window)
{
    const std::string before = ReadBytes(file);
    WorksheetDocument document;
    const std::uint64_t steps = DocumentConnection::StepsRun();
    const auto opened = document.WorksheetFile_Open(file, window);
    const std::uint64_t taken = DocumentConnection::StepsRun() - steps;
    EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_TRUE(opened.messages.empty()) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group"}));
    EXPECT_TRUE(ReadBytes(file) == before);
    if (!opened.ok) return taken;

    window.ContentsChanged = true;
    const auto saved = document.Save_WorksheetToFile(window);
    EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_TRUE(saved.messages.empty()) << ::testing::PrintToString(saved.messages);
    return taken;
}

// Saves a document of 40 texts of 3,000 letters at file: a change of all of
// them spans many pages the file already has. Its path.
inline std::string MakeLargeDocument(const std::string& file)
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

// Saves a document holding one item of each kind given as name in folder:
// its path, or the empty text when the save failed.
inline std::string SavedDocument(const TempFolder& folder, const std::string& name,
                                 std::initializer_list<const char*> keys)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    for (const char* key : keys) AddRecord(window, ItemOf(key));
    WorksheetDocument document;
    if (!document.SaveAs_WorksheetToFile(window, folder.File(name)).ok) return {};
    return document.theWorksheetDBFilePath;
}

// Tests of documents made in a fresh folder of their own.
class DocumentFileTest : public ::testing::Test {
protected:
    // A document holding one item of each kind given.
    std::string MakeDocument(const std::string& name, std::initializer_list<const char*> keys = {"Text", "Group"})
    {
        std::string file = SavedDocument(folder, name, keys);
        EXPECT_FALSE(file.empty()) << name;
        return file;
    }

    TempFolder folder;
};

// Tests of documents from outside, which an opening or a save may refuse.
class RefusedDocumentTest : public DocumentFileTest {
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
