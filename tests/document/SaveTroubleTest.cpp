// Saves and openings that meet a disk that stalls, fills up or may not be
// written: slow, never failed, for a stall; one message that says what
// stands in the way, the document as it was and the worksheet still marked
// changed, for the rest.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/DocumentFiles.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/FaultyDisk.h"

namespace fs = std::filesystem;

namespace {

// Longer than SQLite's work on a document was ever allowed to take.
constexpr std::chrono::seconds Stall{6};

const std::string UnableToSave = "Error: Unable to save file.";
const std::string DiskError = "The disk reported an error.";

// How a save in a child process ended, as the child wrote it down.
std::string Outcome(const DocumentResult& result, const MainWindowModel& window)
{
    std::string outcome = result.ok ? "saved" : "not saved";
    outcome += window.ContentsChanged ? ", marked changed" : ", unmarked";
    for (const std::string& message : result.messages) outcome += "\n" + message;
    return outcome;
}

struct ChildEnd {
    // What the child wrote, and its wait status.
    std::string output;
    int status = -1;
};

// Runs body in a child process, for what may not be done to the test's own
// process (a file-size limit, another user, a system call refused), and
// returns what it returned. The child ends with status 0 unless something
// ended it first.
ChildEnd InChild(const std::function<std::string()>& body)
{
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string output;
        try {
            output = body();
        } catch (const std::exception& e) {
            output = std::string("exception: ") + e.what();
        }
        for (std::size_t done = 0; done < output.size();) {
            const ssize_t written = ::write(ends[1], output.data() + done, output.size() - done);
            if (written <= 0) break;
            done += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    ChildEnd end;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        end.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    if (child > 0) ::waitpid(child, &end.status, 0);
    return end;
}

class SaveTroubleTest : public ::testing::Test {
protected:
    // A worksheet of count text items, each textBytes long, saved as a new
    // document at file.
    void MakeDocument(const std::string& file, int count, std::size_t textBytes)
    {
        window.SetDefaultPageValues();
        for (int i = 0; i < count; ++i) {
            auto record = ItemOf("Text");
            record.Item_1_Content = "<text>" + std::string(textBytes, static_cast<char>('a' + i % 26)) + "</text>";
            AddRecord(window, record);
        }
        ASSERT_TRUE(document.SaveAs_WorksheetToFile(window, file).ok);
    }

    // The save ended with the one message given, left the document and the
    // folder as they were, and the worksheet marked changed.
    void ExpectRefused(const DocumentResult& result, const std::string& file, const std::string& before,
                       std::size_t files, const std::string& message)
    {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.messages, std::vector<std::string>{message});
        EXPECT_TRUE(window.ContentsChanged);
        EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
        EXPECT_EQ(folder.FileCount(), files);
    }

    TempFolder folder;
    MainWindowModel window;
    WorksheetDocument document;
};

// A network share that stalls, a slow stick or a laptop put to sleep while
// the rows are written make the save slow, not failed.
TEST_F(SaveTroubleTest, ASaveThatStallsLongerThanAnyBoundOnTimeCompletes)
{
    const std::string file = folder.File("Stalled.klvn");
    MakeDocument(file, 60, 200);
    AddRecord(window, ItemOf("Group"));
    window.ContentsChanged = true;

    FaultyDisk disk;
    disk.PauseAtNextLock(SQLITE_LOCK_RESERVED, Stall);
    const auto saved = document.Save_WorksheetToFile(window);
    EXPECT_EQ(disk.Pauses(), 1);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_TRUE(saved.messages.empty());
    EXPECT_FALSE(window.ContentsChanged);

    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
    EXPECT_EQ(reopened.LB_WorksheetItems.ListCount(), 61);
}

// Reading stalls the same way, and the document opens whole.
TEST_F(SaveTroubleTest, AnOpeningThatStallsLongerThanAnyBoundOnTimeCompletes)
{
    const std::string file = folder.File("Stalled.klvn");
    MakeDocument(file, 60, 200);

    FaultyDisk disk;
    disk.PauseAtNextLock(SQLITE_LOCK_SHARED, Stall);
    MainWindowModel reopened;
    const auto opened = WorksheetDocument().WorksheetFile_Open(file, reopened);
    EXPECT_EQ(disk.Pauses(), 1);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(reopened.LB_WorksheetItems.ListCount(), 60);
}

// A disk that fills up or fails while the rows are written ends the save at
// once, with one message that says why, whatever number of rows was left.
TEST_F(SaveTroubleTest, ADiskThatFailsHalfWayEndsTheSaveWithOneMessageAndTheFileAsItWas)
{
    struct Case {
        int code;
        int systemError;
        const char* cause;
    };
    const Case cases[] = {
        {SQLITE_FULL, ENOSPC, "The disk is full."},
        {SQLITE_IOERR_WRITE, EDQUOT, "The disk is full."},
        {SQLITE_IOERR_WRITE, EIO, "The disk reported an error."},
    };
    const std::string file = folder.File("Large.klvn");
    // Larger than SQLite keeps in memory, so rows reach the disk before the end.
    MakeDocument(file, 40, 100'000);
    const std::string before = ReadBytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
        window.ContentsChanged = true;
        FaultyDisk disk;
        disk.FailWritesAfter(3, c.code, c.systemError);
        const auto saved = document.Save_WorksheetToFile(window);
        EXPECT_GT(disk.FailedWrites(), 0);
        ExpectRefused(saved, file, before, 1, UnableToSave + " " + c.cause);
    }
}

// A file or folder that may not be written, or a folder where the file
// should be, is named in one message before anything is written.
TEST_F(SaveTroubleTest, WhatMayNotBeWrittenIsNamedInOneMessage)
{
    const std::string file = folder.File("Kept.klvn");
    MakeDocument(file, 3, 10);
    window.ContentsChanged = true;
    const std::string before = ReadBytes(file);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);

    // Saved in place, and chosen in Save As from another worksheet.
    ExpectRefused(document.Save_WorksheetToFile(window), file, before, 1, UnableToSave + " The file is read-only.");
    WorksheetDocument other;
    ExpectRefused(other.SaveAs_WorksheetToFile(window, file), file, before, 1,
                  UnableToSave + " The file is read-only.");
    EXPECT_FALSE(other.HasFile());

    fs::create_directory(folder.File("Taken.klvn"));
    const auto taken = other.SaveAs_WorksheetToFile(window, folder.File("Taken.klvn"));
    EXPECT_EQ(taken.messages, std::vector<std::string>{UnableToSave + " A folder has that name."});
    const auto missing = other.SaveAs_WorksheetToFile(window, folder.File("Gone/New.klvn"));
    EXPECT_EQ(missing.messages, std::vector<std::string>{UnableToSave + " The folder no longer exists."});

    // The superuser writes into any folder.
    if (::geteuid() != 0) {
        const std::string closed = folder.File("Closed");
        fs::create_directory(closed);
        ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
        const auto refused = other.SaveAs_WorksheetToFile(window, closed + "/New.klvn");
        EXPECT_EQ(refused.messages, std::vector<std::string>{UnableToSave + " The folder is read-only."});
        EXPECT_TRUE(fs::is_empty(closed));
    }
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_FALSE(other.HasFile());

    // Writable again, it saves.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_TRUE(document.Save_WorksheetToFile(window).ok);
}

// A save under a file-size limit (ulimit -f, as on some shared machines)
// that the new file would pass: one message, the document as it was, and
// the program still running with its worksheets.
TEST_F(SaveTroubleTest, ASaveBeyondTheFileSizeLimitEndsWithOneMessageAndTheProgramRunning)
{
    const std::string file = folder.File("Limited.klvn");
    MakeDocument(file, 3, 10);
    const std::string before = ReadBytes(file);
    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>" + std::string(1 << 20, 'x') + "</text>";
    window.ContentsChanged = true;

    const ChildEnd end = InChild([this] {
        DocumentFiles::KeepRunningAtFileSizeLimit();
        const rlimit limit{256 * 1024, 256 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
        return Outcome(document.Save_WorksheetToFile(window), window);
    });
    ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status);
    EXPECT_EQ(end.output,
              "not saved, marked changed\n" + UnableToSave + " The file would be larger than the system allows.");
    EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
    EXPECT_EQ(folder.FileCount(), 1u);
}

// A disk that fails a read is named as such, not as a damaged document:
// wherever an opening, or a save reading the old document, meets it.
TEST_F(SaveTroubleTest, AReadThatTheDiskRefusesIsNamedAsTheDisksError)
{
    const std::string file = folder.File("Unreadable.klvn");
    MakeDocument(file, 12, 3000);
    // A table of a later version, copied by the save from the old file.
    RunSql(file, "CREATE TABLE Later (Value BLOB); INSERT INTO Later VALUES (randomblob(20000))");
    const std::string before = ReadBytes(file);

    int refusedOpenings = 0;
    for (int reads = 0;; ++reads) {
        SCOPED_TRACE(reads);
        FaultyDisk disk;
        disk.FailReadsAfter(file, reads, SQLITE_IOERR_CORRUPTFS, EIO);
        MainWindowModel opened;
        const auto result = WorksheetDocument().WorksheetFile_Open(file, opened);
        if (disk.FailedReads() == 0) {
            EXPECT_TRUE(result.ok);
            break;
        }
        if (result.ok) continue;
        ++refusedOpenings;
        EXPECT_EQ(result.messages, std::vector<std::string>{DiskError});
        ASSERT_LT(reads, 1000);
    }
    EXPECT_GT(refusedOpenings, 5);

    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
    int refusedSaves = 0;
    for (int reads = 0;; ++reads) {
        SCOPED_TRACE(reads);
        window.ContentsChanged = true;
        FaultyDisk disk;
        disk.FailReadsAfter(file, reads, SQLITE_IOERR_CORRUPTFS, EIO);
        const auto saved = document.Save_WorksheetToFile(window);
        if (disk.FailedReads() == 0) {
            EXPECT_TRUE(saved.ok);
            break;
        }
        ++refusedSaves;
        ExpectRefused(saved, file, before, 1, UnableToSave + " " + DiskError);
        ASSERT_LT(reads, 1000);
    }
    EXPECT_GT(refusedSaves, 5);
}

}  // namespace
