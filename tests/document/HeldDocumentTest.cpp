// A document that another program holds: an opening or a save waits for it
// once, however many connections it opens, then says so in the program's
// words and leaves the document as it was.

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/DocumentConnection.h"
#include "document/DocumentTestFiles.h"
#include "document/DocumentWait.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/CraftedFiles.h"
#include "support/FaultyDisk.h"
#include "support/OtherProgram.h"

namespace {

using std::chrono::milliseconds;

const std::string Held = "Another program is using the document. Try again when it has finished.";
const std::string UnableToSave = "Error: Unable to save file.";

// How another program holds the document.
enum class Hold {
    // A shell left in BEGIN EXCLUSIVE after a write.
    ExclusiveTransaction,
    // A writer whose change spilled into the file (a cache of one page), so
    // that it holds the lock for writing, stopped before its commit.
    StoppedMidCommit,
    // A writer inside its transaction on a document in write-ahead-log
    // mode: readers go on, a checkpoint waits for it.
    LogWriter,
    // A program that keeps a document in write-ahead-log mode to itself
    // (locking_mode=EXCLUSIVE).
    LogKeptToItself,
    // A writer inside its transaction (SQLite's reserved lock): readers go
    // on, another writer waits.
    Writer,
    // A reader inside its transaction: another writer waits to commit.
    Reader,
    // A program that grew a document in write-ahead-log mode twentyfold in
    // its log, never taken into the file, and reads it on.
    LogGrownAndRead,
};

std::string StatementsOf(Hold hold)
{
    switch (hold) {
    case Hold::ExclusiveTransaction: return "BEGIN EXCLUSIVE; UPDATE Data SET Item_1_Content = 'other'";
    case Hold::StoppedMidCommit:
        return "PRAGMA cache_size=1; BEGIN IMMEDIATE; UPDATE Data SET Item_1_Content = printf('%.*c', 20000, 'z')";
    case Hold::LogWriter: return "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; UPDATE Data SET Item_1_Content = 'other'";
    case Hold::LogKeptToItself:
        return "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; BEGIN; UPDATE Data SET Item_1_Content = "
               "'other'; COMMIT; BEGIN";
    case Hold::Writer: return "BEGIN IMMEDIATE; UPDATE Data SET Item_1_Content = 'other'";
    case Hold::Reader: return "BEGIN; SELECT count(*) FROM Data";
    case Hold::LogGrownAndRead:
        return "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE Data SET Item_1_Content = printf('%.*c', "
               "8000000, 'z'); BEGIN; SELECT count(*) FROM Data";
    }
    return {};
}

// Another program, a process of its own using SQLite's own file system,
// that holds the document at file from its making until it lets go (or the
// test ends): it then commits and ends.
class Holder {
public:
    Holder(const std::string& file, Hold hold)
        : program_([&file, hold](const OtherProgram::Link& link) {
              sqlite3* db = nullptr;
              if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK ||
                  sqlite3_exec(db, StatementsOf(hold).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                  ::_exit(2);
              link.AtWork();
              if (hold == Hold::StoppedMidCommit) ::raise(SIGSTOP);
              else if (!link.AwaitLetGo()) ::_exit(4);
              const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
              ::_exit(sqlite3_close(db) == SQLITE_OK && committed ? 0 : 5);
          }),
          holding_(program_.AtWork() && (hold != Hold::StoppedMidCommit || program_.Stopped()))
    {
    }

    bool Holding() const { return holding_; }

    // Lets the program commit and end; whether it did.
    bool LetGo() { return program_.LetGo(); }

private:
    OtherProgram program_;
    bool holding_;
};

// A later version's table whose statement goes on past the document's first
// page: an opening looks at such a schema on a connection of its own before
// it reads it.
const std::string PastTheFirstPage = "CREATE TABLE Later (Value TEXT CHECK (Value <> '" + std::string(5000, 'x') +
                                     "'))";

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class HeldDocumentTest : public DocumentFileTest {};

// Whatever holds the document and wherever an opening or a save meets it,
// it waits once for it and says so in the program's words alone: a save
// under its heading, the document and the folder left as they were. Once
// the other program lets go, the document opens.
TEST_F(HeldDocumentTest, ADocumentAnotherProgramHoldsIsWaitedForOnceAndSaidSo)
{
    struct Case {
        const char* name;
        Hold hold;
        // An older document, which gains its columns as it opens.
        bool older;
        // Whether the opening reads the document, and what it says.
        bool opens;
        std::vector<std::string> opening;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"Exclusive.klvn", Hold::ExclusiveTransaction, false, false, {Held}},
        {"Stopped.klvn", Hold::StoppedMidCommit, false, false, {Held}},
        // Read in place as its last commit left it, under SQLite's locks:
        // the save meets the program as it completes the log.
        {"LogWriter.klvn", Hold::LogWriter, false, true, none},
        // A log no other program's index tells in use is read from a copy,
        // under SQLite's shared lock of the document, which a program that
        // keeps the document to itself holds off.
        {"LogKept.klvn", Hold::LogKeptToItself, false, false, {Held}},
        // Read as its last commit left it; its columns wait for the next
        // opening or save.
        {"OlderWritten.klvn", Hold::Writer, true, true, {Held}},
        {"OlderRead.klvn", Hold::Reader, true, true, {Held}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(c.name);
        if (c.older) {
            RunSql(file, ReadSqlScript("document_before_versions.sql"));
        } else {
            MakeDocument(c.name);
            RunSql(file, PastTheFirstPage);
        }
        Holder other(file, c.hold);
        ASSERT_TRUE(other.Holding());

        const std::string before = ReadBytes(file);
        const std::set<std::string> names = NamesIn(folder.File(""));
        {
            WaitedTime time;
            MainWindowModel window;
            WorksheetDocument document;
            const DocumentResult opened = document.WorksheetFile_Open(file, window);
            EXPECT_EQ(opened.ok, c.opens);
            EXPECT_EQ(opened.messages, c.opening);
            EXPECT_EQ(time.Waited(), c.opening.empty() ? milliseconds(0) : DocumentWait::Length);
        }
        EXPECT_TRUE(ReadBytes(file) == before) << "the opening changed the document";
        if (!c.older) {
            WaitedTime time;
            MainWindowModel window;
            window.SetDefaultPageValues();
            AddRecord(window, ItemOf("Text"));
            window.ContentsChanged = true;
            WorksheetDocument document;
            document.theWorksheetDBFilePath = file;
            const DocumentResult saved = document.Save_WorksheetToFile(window);
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ(saved.messages, std::vector<std::string>{UnableToSave + " " + Held});
            EXPECT_TRUE(window.ContentsChanged);
            EXPECT_EQ(time.Waited(), DocumentWait::Length);
            EXPECT_TRUE(ReadBytes(file) == before) << "the save changed the document";
            EXPECT_EQ(NamesIn(folder.File("")), names);
        }

        ASSERT_TRUE(other.LetGo());
        MainWindowModel window;
        const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
        EXPECT_TRUE(opened.ok);
        EXPECT_EQ(opened.messages, none);
        EXPECT_EQ(window.LB_WorksheetItems.ListCount(), c.older ? 10 : 2);
    }
}

// An older document that another program takes hold of as the connection
// that adds its columns opens it, before anything is added, opens as it was
// read, with the program's words, and the next save asks, as that program
// has committed since.
TEST_F(HeldDocumentTest, AnOlderDocumentTakenHoldOfAsItsColumnsAreAddedOpensWithTheProgramsWords)
{
    const std::string file = folder.File("Older.klvn");
    RunSql(file, ReadSqlScript("document_before_versions.sql"));
    std::optional<Holder> other;
    MainWindowModel window;
    WorksheetDocument document;
    {
        FaultyDisk disk;
        // The second connection to the file, after the one that read it.
        int opens = 0;
        disk.RunAfterNextOpen([&](const std::string& path) { return path == file && ++opens == 2; },
                              [&] { other.emplace(file, Hold::ExclusiveTransaction); });
        const WaitedTime time;
        const DocumentResult opened = document.WorksheetFile_Open(file, window);
        EXPECT_TRUE(opened.ok);
        EXPECT_EQ(opened.messages, std::vector<std::string>{Held});
        EXPECT_EQ(time.Waited(), DocumentWait::Length);
    }
    ASSERT_TRUE(other && other->Holding());
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 10);
    ASSERT_TRUE(other->LetGo());
    window.ContentsChanged = true;
    EXPECT_TRUE(document.Save_WorksheetToFile(window).changedElsewhere);
}

// A writer that dies while an opening or a save waits for it leaves the
// document cut off, and no lock: the opening completes it as any cut-off
// one, as the writer's last commit left it; the save goes on, reads it so
// and puts the worksheet in its place, leaving no journal. Met as the
// opening looks at a long schema, or as it reads.
TEST_F(HeldDocumentTest, AWriterThatDiesDuringTheWaitLeavesTheDocumentCutOff)
{
    for (const bool longSchema : {false, true}) {
        for (const bool save : {false, true}) {
            const std::string name = std::string(longSchema ? "Long" : "Short") + (save ? "Saved" : "Opened") + ".klvn";
            SCOPED_TRACE(name);
            const std::string file = folder.File(name);
            MakeDocument(name);
            if (longSchema) RunSql(file, PastTheFirstPage);
            std::optional<Holder> writer(std::in_place, file, Hold::StoppedMidCommit);
            ASSERT_TRUE(writer->Holding());
            DocumentWait::Clock::time_point now{};
            const DocumentWait::Pausing::Guard killedAtTheFirstPause([&](milliseconds pause) {
                writer.reset();
                return now += pause;
            });
            MainWindowModel window;
            WorksheetDocument document;
            if (save) {
                window.SetDefaultPageValues();
                AddRecord(window, ItemOf("Text"));
                window.ContentsChanged = true;
                document.theWorksheetDBFilePath = file;
                const DocumentResult saved = document.Save_WorksheetToFile(window);
                EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
                EXPECT_TRUE(saved.messages.empty()) << ::testing::PrintToString(saved.messages);
            } else {
                const DocumentResult opened = document.WorksheetFile_Open(file, window);
                EXPECT_TRUE(opened.ok);
                EXPECT_EQ(opened.messages, std::vector<std::string>{});
            }
            EXPECT_FALSE(writer) << "the writer was never waited for";
            if (save) {
                EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
                MainWindowModel saved;
                ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, saved).ok);
                EXPECT_EQ(ItemsOf(saved), std::vector<std::string>{"Text"});
                continue;
            }
            ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
            // SQLite's own reading rolls the writer's transaction back.
            SQLite::Database db(file, SQLite::OPEN_READWRITE, 0, "unix");
            SQLite::Statement rows(db, "SELECT Item, Item_1_Content FROM Data ORDER BY rowid");
            std::vector<std::string> expected;
            while (rows.executeStep())
                expected.push_back(rows.getColumn(0).getString() + ": " + rows.getColumn(1).getString());
            std::vector<std::string> shown;
            for (std::int64_t row = 0; row < window.LB_WorksheetItems.ListCount(); ++row) {
                const RowRecordPtr record = RowRecordAt(window.LB_WorksheetItems, row);
                shown.push_back(record->Item + ": " + record->Item_1_Content);
            }
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(expected.size(), 2U);
        }
    }
}

// A document that another program keeps in a log it has open is read in
// place, and measured by what the log's index counts: grown twentyfold
// there, and never taken into the file, it opens whole, as it stands, at
// the least page size and at the largest, which the index counts as 1.
TEST_F(HeldDocumentTest, ADocumentGrownInALogAnotherProgramHasOpenOpensWhole)
{
    for (const int pageSize : {512, 65536}) {
        SCOPED_TRACE(pageSize);
        const std::string name = "Grown" + std::to_string(pageSize) + ".klvn";
        const std::string file = folder.File(name);
        MakeDocument(name);
        RunSql(file, "PRAGMA page_size=" + std::to_string(pageSize) + "; VACUUM");
        const auto before = std::filesystem::file_size(file);
        ASSERT_EQ(before % pageSize, 0U);
        Holder other(file, Hold::LogGrownAndRead);
        ASSERT_TRUE(other.Holding());
        ASSERT_GT(std::filesystem::file_size(file + "-wal"), 20 * before);
        ASSERT_EQ(std::filesystem::file_size(file), before);
        MainWindowModel window;
        const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
        EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        ASSERT_EQ(window.LB_WorksheetItems.ListCount(), 2);
    }
}

// A document refused as locked, by SQLite's other word for it, is said the
// same; and so is one SQLite would complete to read it each time the
// opening takes it again (a writer cut off anew each time).
TEST_F(HeldDocumentTest, ADocumentRefusedAsLockedIsSaidSo)
{
    const std::string file = MakeDocument("Locked.klvn");
    const WaitedTime time;
    for (const int code : {SQLITE_BUSY, SQLITE_LOCKED, SQLITE_READONLY}) {
        SCOPED_TRACE(code);
        // The file opens, and the lock is refused as its tables are read. A
        // lock refused leaves no error of the system behind.
        MainWindowModel window;
        {
            FaultyDisk disk;
            disk.FailReadsAfter(file, 1, code, 0);
            const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
            EXPECT_FALSE(opened.ok);
            EXPECT_EQ(opened.messages, std::vector<std::string>{Held});
        }
        FaultyDisk disk;
        disk.FailReadsAfter(file, 1, code, 0);
        WorksheetDocument document;
        document.theWorksheetDBFilePath = file;
        EXPECT_EQ(document.Save_WorksheetToFile(window).messages, std::vector<std::string>{UnableToSave + " " + Held});
    }
}

// A connection that serves no opening or save waits as long on its own.
TEST_F(HeldDocumentTest, AConnectionOutsideAnOpeningOrASaveWaitsOnItsOwn)
{
    const std::string file = MakeDocument("Alone.klvn");
    Holder other(file, Hold::ExclusiveTransaction);
    ASSERT_TRUE(other.Holding());
    WaitedTime time;
    for (int connections = 1; connections <= 2; ++connections) {
        DocumentConnection connection(file, DocumentConnection::Use::Reading);
        try {
            connection.Db().exec("SELECT count(*) FROM Data");
            ADD_FAILURE() << "read a document another program holds";
        } catch (const SQLite::Exception& e) {
            EXPECT_EQ(e.getErrorCode(), SQLITE_BUSY);
        }
        EXPECT_EQ(time.Waited(), connections * DocumentWait::Length);
    }
}

}  // namespace
