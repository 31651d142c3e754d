// Saves and openings that meet a disk that stalls: slow, never failed.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <string>

#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/FaultyDisk.h"

namespace {

// Longer than SQLite's work on a document was ever allowed to take.
constexpr std::chrono::seconds Stall{6};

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

}  // namespace
