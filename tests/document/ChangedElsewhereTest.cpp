#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "document/DocumentFiles.h"
#include "document/DocumentTestFiles.h"
#include "document/DocumentWait.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "support/FaultyDisk.h"
#include "support/OtherProgram.h"

namespace {

using Changed = WorksheetDocument::ChangedElsewhere;

// A window's worksheet in its document, which it opened or saved last, in
// a folder of its own; then an item more, unsaved.
struct Window {
    explicit Window(bool opened)
    {
        if (opened) {
            EXPECT_FALSE(SavedDocument(folder, "Sheet.klvn", {"Text", "Group"}).empty());
            EXPECT_TRUE(document.WorksheetFile_Open(file, model).ok);
        } else {
            model.SetDefaultPageValues();
            AddRecord(model, ItemOf("Text"));
            AddRecord(model, ItemOf("Group"));
            EXPECT_TRUE(document.SaveAs_WorksheetToFile(model, file).ok);
        }
        AddRecord(model, ItemOf("Horizontal line"));
        model.ContentsChanged = true;
    }

    int StoredItems() const
    {
        SQLite::Database db(file, SQLite::OPEN_READONLY);
        return db.execAndGet("SELECT count(*) FROM Data").getInt();
    }

    TempFolder folder;
    const std::string file = folder.File("Sheet.klvn");
    MainWindowModel model;
    WorksheetDocument document;
};

// Another program's change to the document at file, in its folder.
using Change = std::function<void(const TempFolder& folder, const std::string& file)>;

// A change in place of the same size and time, as within one tick of the
// clock: only SQLite's change counter tells.
void ChangeInPlace(const TempFolder&, const std::string& file)
{
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    RunSql(file, "UPDATE Data SET Item = 'Group'");
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
}

void ReplaceByAnotherDocument(const TempFolder& folder, const std::string& file)
{
    const std::string other = SavedDocument(folder, "Other.klvn", {"Text", "Group"});
    ASSERT_EQ(std::rename(other.c_str(), file.c_str()), 0);
}

// Another program puts the document at file in a log, commits a change
// there, and is killed before it takes the log into the file.
// The save asked and replaced nothing: the other program's commit, which
// renamed every item "Pyramids", stays in the file.
void ExpectAskedAndTheCommitKept(const DocumentResult& saved, const std::string& file)
{
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.changedElsewhere);
    EXPECT_TRUE(saved.messages.empty()) << ::testing::PrintToString(saved.messages);
    SQLite::Database db(file, SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT group_concat(Item) FROM Data").getString(), "Pyramids,Pyramids");
}

void KillLogWriterAfterItsCommit(const std::string& file)
{
    OtherProgram writer(
        [&](const OtherProgram::Link&) {
            SQLite::Database db(file, SQLite::OPEN_READWRITE);
            db.exec("PRAGMA journal_mode=WAL");
            db.exec("PRAGMA wal_autocheckpoint=0");
            db.exec("UPDATE Data SET Item_1_Content = 'logged'");
            ::kill(::getpid(), SIGKILL);
        },
        OtherProgram::Start::AtOnce);
    const int status = writer.Ended();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u);
}

// Counts the save files made, each locked as it is made.
DocumentFiles::SaveFile::Locking::Handler CountingSaveFiles(int& made)
{
    return [&made](int fd) {
        ++made;
        return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? DocumentFiles::SaveFile::Locked::Taken
                                                   : DocumentFiles::SaveFile::Locked::Held;
    };
}

// Another program changes the document in place or puts another document
// in its place, after the window opened it or last saved it: Save, and Save
// As onto the document's own file, write nothing and say so, and the
// window keeps its mark. Told to replace it, the save does; the save after
// that asks nothing.
TEST(ChangedElsewhereTest, AChangeOfAnotherProgramIsReplacedOnlyWhenTheSaveIsToldTo)
{
    const std::pair<const char*, Change> changes[] = {
        {"changed in place", ChangeInPlace},
        {"replaced by another document", ReplaceByAnotherDocument},
    };
    using Save = std::function<DocumentResult(Window&, Changed)>;
    const std::pair<const char*, Save> roads[] = {
        {"Save", [](Window& w, Changed c) { return w.document.Save_WorksheetToFile(w.model, c); }},
        {"Save As onto its file",
         [](Window& w, Changed c) { return w.document.SaveAs_WorksheetToFile(w.model, w.file, c); }},
    };
    for (const bool opened : {true, false}) {
        for (const auto& [what, change] : changes) {
            for (const auto& [road, save] : roads) {
                SCOPED_TRACE(std::string(opened ? "opened, " : "saved, ") + what + ", " + road);
                Window w(opened);
                change(w.folder, w.file);
                const std::string changed = ReadBytes(w.file);

                int saveFiles = 0;
                DocumentResult kept;
                {
                    const DocumentFiles::SaveFile::Locking::Guard counting(CountingSaveFiles(saveFiles));
                    kept = save(w, Changed::Keep);
                }
                // Found before anything is written.
                EXPECT_EQ(saveFiles, 0);
                EXPECT_FALSE(kept.ok);
                EXPECT_TRUE(kept.changedElsewhere);
                EXPECT_TRUE(kept.messages.empty()) << ::testing::PrintToString(kept.messages);
                EXPECT_TRUE(ReadBytes(w.file) == changed);
                EXPECT_TRUE(w.model.ContentsChanged);
                EXPECT_EQ(w.folder.FileCount(), 1u);

                const DocumentResult replaced = save(w, Changed::Replace);
                EXPECT_TRUE(replaced.ok) << ::testing::PrintToString(replaced.messages);
                EXPECT_FALSE(replaced.changedElsewhere);
                EXPECT_EQ(w.StoredItems(), 3);
                EXPECT_FALSE(w.model.ContentsChanged);

                AddRecord(w.model, ItemOf("Text"));
                EXPECT_TRUE(save(w, Changed::Keep).ok);
                EXPECT_EQ(w.StoredItems(), 4);
            }
        }
    }
}

// A change that comes while the save writes its new file: the save still
// leaves it in place, and its new file goes.
TEST(ChangedElsewhereTest, AChangeWhileTheNewFileIsWrittenIsNotReplaced)
{
    Window w(true);
    bool changed = false;
    const DocumentFiles::SaveFile::Locking::Guard changeFirst([&](int fd) {
        if (!std::exchange(changed, true)) ChangeInPlace(w.folder, w.file);
        return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? DocumentFiles::SaveFile::Locked::Taken
                                                   : DocumentFiles::SaveFile::Locked::Held;
    });
    const DocumentResult saved = w.document.Save_WorksheetToFile(w.model);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.changedElsewhere);
    SQLite::Database db(w.file, SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT group_concat(Item) FROM Data").getString(), "Group,Group");
    EXPECT_EQ(w.folder.FileCount(), 1u);
    EXPECT_TRUE(w.model.ContentsChanged);
}

// A document in a write-ahead log takes another program's transactions
// into the log while that program keeps it open, and leaves the file as it
// was: the save sees the log changed. A program that only reads it leaves
// an empty log, which holds no change.
TEST(ChangedElsewhereTest, AChangeInTheWriteAheadLogOfAnotherProgramIsNotReplaced)
{
    for (const bool writes : {false, true}) {
        SCOPED_TRACE(writes ? "another program writes" : "another program reads");
        TempFolder folder;
        const std::string file = SavedDocument(folder, "Logged.klvn", {"Text", "Group"});
        RunSql(file, "PRAGMA journal_mode=WAL");
        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        const std::string before = ReadBytes(file);
        window.ContentsChanged = true;
        {
            SQLite::Database other(file, SQLite::OPEN_READWRITE);
            other.exec(writes ? "PRAGMA wal_autocheckpoint=0; UPDATE Data SET Item = 'Group'"
                              : "SELECT count(*) FROM Data");
            ASSERT_TRUE(ReadBytes(file) == before);
            const DocumentResult saved = document.Save_WorksheetToFile(window);
            EXPECT_EQ(saved.changedElsewhere, writes);
            if (writes) {
                EXPECT_TRUE(ReadBytes(file) == before);
            }
        }
        if (writes) {
            SQLite::Database db(file, SQLite::OPEN_READONLY);
            EXPECT_EQ(db.execAndGet("SELECT group_concat(Item) FROM Data").getString(), "Group,Group");
        }
    }
}

// Another program has the document's log open as the save is about to put
// its new file in place, and the save waits for it to close the log; that
// program commits and closes meanwhile, which takes its commit into the
// file (and may take the document out of log mode). The save looks at the
// document again after the wait and asks: the commit stays, and the window
// keeps its mark.
TEST(ChangedElsewhereTest, ACommitWhileTheSaveWaitsForAnotherProgramsLogIsNotReplaced)
{
    for (const char* change :
         {"UPDATE Data SET Item = 'Pyramids'", "UPDATE Data SET Item = 'Pyramids'; PRAGMA journal_mode=DELETE"}) {
        SCOPED_TRACE(change);
        TempFolder folder;
        const std::string file = SavedDocument(folder, "Logged.klvn", {"Text", "Group"});
        RunSql(file, "PRAGMA journal_mode=WAL");
        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        AddRecord(window, ItemOf("Horizontal line"));
        window.ContentsChanged = true;
        // It reads, keeping the log open; let go, it commits and closes.
        OtherProgram other([&file, change](const OtherProgram::Link& link) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK ||
                sqlite3_exec(db, "SELECT count(*) FROM Data", nullptr, nullptr, nullptr) != SQLITE_OK)
                ::_exit(2);
            link.AtWork();
            if (!link.AwaitLetGo()) ::_exit(3);
            const bool committed = sqlite3_exec(db, change, nullptr, nullptr, nullptr) == SQLITE_OK;
            ::_exit(sqlite3_close(db) == SQLITE_OK && committed ? 0 : 4);
        });
        ASSERT_TRUE(other.AtWork());
        bool committed = false;
        bool waited = false;
        DocumentWait::Clock::time_point now{};
        const DocumentWait::Pausing::Guard atTheFirstPause([&](std::chrono::milliseconds pause) {
            if (!std::exchange(waited, true)) committed = other.LetGo();
            return now += pause;
        });
        const DocumentResult saved = document.Save_WorksheetToFile(window);
        ASSERT_TRUE(waited) << "the save never waited";
        ASSERT_TRUE(committed);
        ExpectAskedAndTheCommitKept(saved, file);
        EXPECT_TRUE(window.ContentsChanged);
    }
}

// Another program completes a cut-off document and commits as the save's
// own connection is about to complete it (rolls its journal back, or takes
// its log up and in as it closes): the save finds that state, not the one
// the window read, and asks; the commit stays.
TEST(ChangedElsewhereTest, ACommitAsTheSaveCompletesACutOffDocumentIsNotReplaced)
{
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log ? "in a log" : "in a journal");
        TempFolder folder;
        const std::string file = SavedDocument(folder, "Cut.klvn", {"Text", "Group"});
        if (log) KillLogWriterAfterItsCommit(file);
        else KillWriterInsideTransaction(file);
        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        AddRecord(window, ItemOf("Horizontal line"));
        window.ContentsChanged = true;
        bool committed = false;
        DocumentResult saved;
        {
            FaultyDisk disk;
            // The save reads the document from a copy: it first opens the
            // document itself to complete it.
            disk.RunAtNextOpen([&file](const std::string& path) { return path == file; },
                               [&] {
                                   OtherProgram other([&file](const OtherProgram::Link&) {
                                       sqlite3* db = nullptr;
                                       const bool done = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE,
                                                                         "unix") == SQLITE_OK &&
                                                         sqlite3_exec(db, "UPDATE Data SET Item = 'Pyramids'", nullptr,
                                                                      nullptr, nullptr) == SQLITE_OK;
                                       ::_exit(sqlite3_close(db) == SQLITE_OK && done ? 0 : 2);
                                   });
                                   committed = other.Ended() == 0;
                               });
            saved = document.Save_WorksheetToFile(window);
        }
        ASSERT_TRUE(committed);
        ExpectAskedAndTheCommitKept(saved, file);
    }
}

// Another program takes up a cut-off document in a log as the save's own
// connection completes it, and begins a write; the checkpoint that takes
// the log in waits for it, and it commits meanwhile and closes. The save
// finds that commit after the wait, and asks; the commit stays.
TEST(ChangedElsewhereTest, ACommitWhileTheSavesCheckpointWaitsIsNotReplaced)
{
    TempFolder folder;
    const std::string file = SavedDocument(folder, "Cut.klvn", {"Text", "Group"});
    KillLogWriterAfterItsCommit(file);
    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    AddRecord(window, ItemOf("Horizontal line"));
    window.ContentsChanged = true;
    std::optional<OtherProgram> writer;
    bool committed = false;
    DocumentResult saved;
    {
        FaultyDisk disk;
        // The save reads the document from a copy: it first opens the
        // document itself to complete it.
        disk.RunAtNextOpen([&file](const std::string& path) { return path == file; },
                           [&] {
                               writer.emplace([&file](const OtherProgram::Link& link) {
                                   sqlite3* db = nullptr;
                                   if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK ||
                                       sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                                       ::_exit(2);
                                   link.AtWork();
                                   if (!link.AwaitLetGo()) ::_exit(3);
                                   const bool done = sqlite3_exec(db, "UPDATE Data SET Item = 'Pyramids'; COMMIT",
                                                                  nullptr, nullptr, nullptr) == SQLITE_OK;
                                   ::_exit(sqlite3_close(db) == SQLITE_OK && done ? 0 : 4);
                               });
                           });
        DocumentWait::Clock::time_point now{};
        const DocumentWait::Pausing::Guard atTheFirstPause([&](std::chrono::milliseconds pause) {
            if (writer && writer->Running()) committed = writer->LetGo();
            return now += pause;
        });
        saved = document.Save_WorksheetToFile(window);
    }
    ASSERT_TRUE(writer && writer->AtWork());
    ASSERT_TRUE(committed) << "the save never waited for the writer";
    ExpectAskedAndTheCommitKept(saved, file);
}

// The window's own document renamed or moved while open is no change: saved
// under its new name (followed, or chosen in Save As) it asks nothing. One
// that is gone is made anew, and another file chosen in Save As is
// replaced (the save dialog asked).
TEST(ChangedElsewhereTest, TheDocumentRenamedOrGoneOrAnotherFileIsSavedUnasked)
{
    for (const bool followed : {true, false}) {
        SCOPED_TRACE(followed ? "followed" : "Save As onto the new name");
        Window w(true);
        const std::string renamed = w.folder.File("Renamed.klvn");
        ASSERT_EQ(std::rename(w.file.c_str(), renamed.c_str()), 0);
        DocumentResult saved;
        if (followed) {
            ASSERT_TRUE(w.document.FollowRenamedFile(renamed));
            saved = w.document.Save_WorksheetToFile(w.model);
        } else {
            saved = w.document.SaveAs_WorksheetToFile(w.model, renamed);
        }
        EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        EXPECT_EQ(w.folder.FileCount(), 1u);

        std::filesystem::remove(renamed);
        w.model.ContentsChanged = true;
        EXPECT_TRUE(w.document.Save_WorksheetToFile(w.model).ok);
        EXPECT_EQ(w.folder.FileCount(), 1u);

        const std::string another = SavedDocument(w.folder, "Another.klvn", {"Text"});
        ChangeInPlace(w.folder, another);
        EXPECT_TRUE(w.document.SaveAs_WorksheetToFile(w.model, another).ok);
        EXPECT_EQ(w.document.theWorksheetDBFilePath, another);
    }
}

// An older document gains its columns as it opens, each in a commit of its
// own: the window's own change, which its save does not ask about, also
// where the document keeps its content in a log, or was cut off, in a
// journal or a log (it is then completed in place first); another
// program's commit between two of them, or as the connection that adds
// them opens the file, is not, and the save asks; nor is one of another
// program that completed a cut-off document and committed as the lock of
// its copy went, before the columns' connection opened it.
TEST(ChangedElsewhereTest, TheColumnsAnOlderDocumentGainsAsItOpensAreNoChangeOfAnotherProgram)
{
    enum class Kept { InPlace, InALog, CutOff, CutOffInALog };
    enum class Commit { None, BetweenColumns, AsTheColumnsOpen, AsTheCopysLockGoes };
    struct Case {
        const char* name;
        Kept kept;
        Commit commit;
    };
    const Case cases[] = {
        {"its own columns alone", Kept::InPlace, Commit::None},
        {"in a log", Kept::InALog, Commit::None},
        {"cut off", Kept::CutOff, Commit::None},
        {"cut off in a log", Kept::CutOffInALog, Commit::None},
        {"another program's commit between two columns", Kept::InPlace, Commit::BetweenColumns},
        {"another program's commit as the columns' connection opens", Kept::InPlace, Commit::AsTheColumnsOpen},
        {"in a log, another program's commit as the copy's lock goes", Kept::InALog, Commit::AsTheCopysLockGoes},
        {"cut off, another program's commit as the copy's lock goes", Kept::CutOff, Commit::AsTheCopysLockGoes},
        {"cut off in a log, another program's commit as the copy's lock goes", Kept::CutOffInALog,
         Commit::AsTheCopysLockGoes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.File("Old.klvn");
        RunSql(file, ReadSqlScript("document_before_versions.sql"));
        if (c.kept == Kept::InALog) RunSql(file, "PRAGMA journal_mode=WAL");
        if (c.kept == Kept::CutOff) KillWriterInsideTransaction(file);
        if (c.kept == Kept::CutOffInALog) KillLogWriterAfterItsCommit(file);
        const std::string before = ReadBytes(file);
        bool committed = false;
        const auto commit = [&] {
            OtherProgram other([&file](const OtherProgram::Link&) {
                sqlite3* db = nullptr;
                // It grows the file, which changes its first page, and so
                // its change counter, in a log too.
                const bool done = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK &&
                                  sqlite3_exec(db, "UPDATE Data SET Item = 'Group', Item_4_Content = zeroblob(20000)",
                                               nullptr, nullptr, nullptr) == SQLITE_OK;
                ::_exit(sqlite3_close(db) == SQLITE_OK && done ? 0 : 2);
            });
            committed = other.Ended() == 0;
        };
        MainWindowModel window;
        WorksheetDocument document;
        {
            FaultyDisk disk;
            // The first column's write, its commit, then the next lock,
            // which SQLite takes from none: between two columns.
            if (c.commit == Commit::BetweenColumns)
                disk.RunAtNextLock(SQLITE_LOCK_RESERVED, [&] {
                    disk.RunAtNextLock(SQLITE_LOCK_EXCLUSIVE, [&] { disk.RunAtNextLock(SQLITE_LOCK_SHARED, commit); });
                });
            // The second connection to the file, after the one that read it.
            int opens = 0;
            if (c.commit == Commit::AsTheColumnsOpen)
                disk.RunAfterNextOpen([&](const std::string& path) { return path == file && ++opens == 2; }, commit);
            // A cut-off document is read from its copy: SQLite first opens the
            // document itself once the copy's lock went.
            if (c.commit == Commit::AsTheCopysLockGoes)
                disk.RunAtNextOpen([&](const std::string& path) { return path == file; }, commit);
            const DocumentResult opened = document.WorksheetFile_Open(file, window);
            ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
            EXPECT_TRUE(opened.messages.empty()) << ::testing::PrintToString(opened.messages);
        }
        const bool asks = c.commit != Commit::None;
        ASSERT_EQ(committed, asks);
        ASSERT_FALSE(ReadBytes(file) == before);
        window.ContentsChanged = true;
        const DocumentResult saved = document.Save_WorksheetToFile(window);
        EXPECT_EQ(saved.ok, !asks) << ::testing::PrintToString(saved.messages);
        EXPECT_EQ(saved.changedElsewhere, asks);
    }
}

// An older document in a log another program has open gains its columns as
// it opens, on a connection that keeps its lock on the file to its end: a
// program that closes the document meanwhile finds it still in use, and
// leaves the log and its index to that connection, which takes the log in
// as it closes, the last to.
TEST(ChangedElsewhereTest, TheConnectionThatAddsAnOlderDocumentsColumnsKeepsItsLogToItsEnd)
{
    TempFolder folder;
    const std::string file = folder.File("Old.klvn");
    RunSql(file, ReadSqlScript("document_before_versions.sql"));
    RunSql(file, "PRAGMA journal_mode=WAL");
    // It reads, keeping the log open; let go, it closes.
    OtherProgram reader([&file](const OtherProgram::Link& link) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK ||
            sqlite3_exec(db, "SELECT count(*) FROM Data", nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(2);
        link.AtWork();
        if (!link.AwaitLetGo()) ::_exit(3);
        ::_exit(sqlite3_close(db) == SQLITE_OK ? 0 : 4);
    });
    ASSERT_TRUE(reader.AtWork());
    struct stat made {};
    ASSERT_EQ(::stat((file + "-wal").c_str(), &made), 0);
    bool closed = false;
    bool kept = false;
    {
        FaultyDisk disk;
        // The lock the connection that added the columns asks for as it
        // closes, the first after the columns went into the log (the
        // connections before only read it).
        std::function<void()> atTheClose;
        atTheClose = [&] {
            struct stat now {};
            if (::stat((file + "-wal").c_str(), &now) == 0 && now.st_mtim.tv_sec == made.st_mtim.tv_sec &&
                now.st_mtim.tv_nsec == made.st_mtim.tv_nsec) {
                disk.RunAtNextLock(SQLITE_LOCK_EXCLUSIVE, atTheClose);
                return;
            }
            closed = reader.LetGo();
            kept = std::filesystem::exists(file + "-wal") && std::filesystem::exists(file + "-shm");
        };
        disk.RunAtNextLock(SQLITE_LOCK_EXCLUSIVE, atTheClose);
        MainWindowModel window;
        const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
        ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    }
    ASSERT_TRUE(closed);
    EXPECT_TRUE(kept) << "another program took the log away from the connection that had it open";
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(file + "-shm"));
}

}  // namespace
