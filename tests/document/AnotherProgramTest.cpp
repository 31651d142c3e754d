#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "document/DocumentFields.h"
#include "document/DocumentPageCache.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/String_Constants.h"
#include "support/FaultyDisk.h"
#include "support/FullySetItems.h"
#include "support/OtherProgram.h"

// Another program at work on a document while the program opens it: it
// replaces the file by a copy renamed over it, grows it tenfold in one
// commit and shrinks it again, in a rollback journal or in a log it
// checkpoints often. Each opening reads the document as one of its commits
// left it, whole; none takes it for damaged. The other program is a process
// of its own, with SQLite's own file system and locks.
namespace {

// The openings each case makes; KALVON_RACE_OPENINGS asks for more.
int Openings()
{
    const char* asked = std::getenv("KALVON_RACE_OPENINGS");
    const int count = asked ? std::atoi(asked) : 0;
    return count > 0 ? count : 120;
}

constexpr int Least = 250;
constexpr int Grown = 10 * Least;

// Every column of Data the program writes but the key.
std::string ItemColumns()
{
    std::string list;
    for (const DocumentFields::ItemField& field : DocumentFields::ItemFields)
        if (field.form != DocumentFields::ItemForm::Key) list += (list.empty() ? "" : ", ") + std::string(field.column);
    return list;
}

// The program's own save of Least fully set items, in the shape that costs
// an opening most for its size (DocumentBounds: each row over a page of its
// own, in pages of 512 bytes), so that reading a file much larger than the
// one measured passes the bounds.
std::string SavedDocument(const std::string& file)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    for (int i = 0; i < Least; ++i) AddRecord(window, FullySetItem(i, 69));
    WorksheetDocument document;
    EXPECT_TRUE(document.SaveAs_WorksheetToFile(window, file).ok) << file;
    RunSql(file, "PRAGMA page_size=512; VACUUM");
    return file;
}

// Another program's connection: plain SQLite, its own file system.
SQLite::Database OthersConnection(const std::string& file)
{
    return SQLite::Database(file, SQLite::OPEN_READWRITE, 10'000, "unix");
}

// Grows the document at db from Least items to Grown in one commit, and
// back, without end; vacuum shrinks the file after each shrinking commit.
// At work once it has done both.
[[noreturn]] void GrowAndShrink(SQLite::Database& db, bool vacuum, const std::function<void()>& atWork)
{
    const std::string columns = ItemColumns();
    const std::string copies = Numbers(Grown / Least - 1);
    for (int commits = 0;; ++commits) {
        if (commits == 2) atWork();
        const int items = db.execAndGet("SELECT count(*) FROM Data").getInt();
        if (items == Least) {
            db.exec("INSERT INTO Data (" + columns + ") SELECT " + columns + " FROM Data, " + copies + " ORDER BY x");
        } else {
            db.exec("DELETE FROM Data WHERE ID > (SELECT min(ID) FROM Data) + " + std::to_string(Least - 1));
            if (vacuum) db.exec("VACUUM");
        }
    }
}

class AnotherProgramTest : public ::testing::Test {
protected:
    // Opens file again and again while other works on it: each opening must
    // read one of counts items, and none be refused.
    void OpenWhileAtWork(const std::string& file, const OtherProgram& other, const std::set<std::int64_t>& counts)
    {
        int refused = 0;
        int damaged = 0;
        for (int i = 0; i < Openings(); ++i) {
            MainWindowModel window;
            const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
            if (!opened.ok) {
                ++refused;
                for (const std::string& message : opened.messages)
                    if (message == String_Constants::LclString_DocumentIsDamaged()) ++damaged;
                if (refused <= 3) ADD_FAILURE() << "opening " << i << ": " << ::testing::PrintToString(opened.messages);
                continue;
            }
            EXPECT_EQ(counts.count(window.LB_WorksheetItems.ListCount()), 1u) << window.LB_WorksheetItems.ListCount();
        }
        EXPECT_TRUE(other.Working());
        EXPECT_EQ(damaged, 0);
        EXPECT_EQ(refused, 0);
    }

    TempFolder folder;
};

// Other programs save by writing a copy and renaming it over the document, as
// sync clients bring a file: the name then leads to another file than the
// one SQLite opened, which is read whole all the same.
TEST_F(AnotherProgramTest, ADocumentReplacedByRenameOpensWhole)
{
    const std::string file = SavedDocument(folder.File("replaced.klvn"));
    const std::string copy = folder.File("copy.tmp");
    const std::string bytes = ReadBytes(file);
    const OtherProgram other([&](const OtherProgram::Link& link) {
        for (int copies = 0;; ++copies) {
            if (copies == 1) link.AtWork();
            WriteBytes(copy, bytes);
            std::filesystem::rename(copy, file);
        }
    });
    OpenWhileAtWork(file, other, {Least});
}

// The same, at the moment that shows it: the name leads to another file
// right after SQLite opened the document, which is read as SQLite has it.
TEST_F(AnotherProgramTest, ADocumentReplacedAsSQLiteOpensItOpensWhole)
{
    const std::string file = SavedDocument(folder.File("replaced.klvn"));
    const std::string copy = folder.File("copy.tmp");
    std::filesystem::copy_file(file, copy);
    FaultyDisk disk;
    disk.RunAfterNextOpen([&](const std::string& path) { return path == file; },
                          [&] { std::filesystem::rename(copy, file); });
    MainWindowModel window;
    const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
    EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), Least);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

// A commit that grows the document tenfold after it was first measured and
// before SQLite reads it: measured again under SQLite's read lock, it is
// read whole.
TEST_F(AnotherProgramTest, ADocumentGrownBeforeItIsReadIsMeasuredUnderTheReadLock)
{
    const std::string file = SavedDocument(folder.File("grown.klvn"));
    const std::uint64_t before = std::filesystem::file_size(file);
    FaultyDisk disk;
    disk.RunAtNextLock(SQLITE_LOCK_SHARED, [&] {
        // Another program's SQLite: its caches and memory are none of the
        // opening's.
        const DocumentPageCache::Opening none(nullptr);
        const sqlite3_int64 limit = sqlite3_hard_heap_limit64(0);
        try {
            SQLite::Database other = OthersConnection(file);
            other.exec("INSERT INTO Data (" + ItemColumns() + ") SELECT " + ItemColumns() + " FROM Data, " +
                       Numbers(Grown / Least - 1) + " ORDER BY x");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        sqlite3_hard_heap_limit64(limit);
    });
    MainWindowModel window;
    const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
    EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), Grown);
    EXPECT_GT(std::filesystem::file_size(file), 5 * before);
}

// Commits that grow the file tenfold and shrink it again by VACUUM, in a
// rollback journal: an opening reads the file as one of them left it, and
// measures what it reads under SQLite's read lock.
TEST_F(AnotherProgramTest, ADocumentGrownAndShrunkInItsJournalModeOpensAsACommitLeftIt)
{
    const std::string file = SavedDocument(folder.File("grown.klvn"));
    const OtherProgram other([&](const OtherProgram::Link& link) {
        SQLite::Database db = OthersConnection(file);
        GrowAndShrink(db, true, [&link] { link.AtWork(); });
    });
    OpenWhileAtWork(file, other, {Least, Grown});
}

// The same in a log another program keeps open and takes into the file
// every few pages: read in place under SQLite's locks, never through a copy
// made without them.
TEST_F(AnotherProgramTest, ADocumentInALogInUseOpensAsACommitLeftIt)
{
    const std::string file = SavedDocument(folder.File("logged.klvn"));
    const OtherProgram other([&](const OtherProgram::Link& link) {
        SQLite::Database db = OthersConnection(file);
        db.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=5");
        GrowAndShrink(db, false, [&link] { link.AtWork(); });
    });
    OpenWhileAtWork(file, other, {Least, Grown});
}

}  // namespace
