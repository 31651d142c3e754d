// Saves and openings that meet a disk that stalls, fills up or may not be
// written: slow, never failed, for a stall; one message that says what
// stands in the way, the document as it was and the worksheet still marked
// changed, for the rest.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
        EXPECT_EQ(ReadBytes(file), before);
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

}  // namespace
