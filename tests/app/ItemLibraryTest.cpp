/*
 * Adds every library kind to a new worksheet by double-clicking each library row in turn, then
 * checks that the worksheet's item column lists the library's names in the same order. It then
 * saves the worksheet to a temporary file and opens that file into a fresh model, expecting the
 * same names back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowDriver.h"
#include "MainWindowFixture.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"

namespace {

class ItemLibraryTest : public MainWindowFixture {};

// Every kind of the library, added and saved, opens again under the name the
// library gave it.
TEST_F(ItemLibraryTest, EveryKindOpensUnderTheNameItWasAddedWith)
{
    MainWindow& window = OpenWindow();
    const ListBox& library = window.AvailableItems();
    for (int row = 0; row < library.ListCount(); ++row)
        MainWindowDriver::DoubleClickRow(window.LB_AvailableItems(), row);
    const std::vector<std::string> added = MainWindowDriver::Column(window, MainWindowModel::ColumnItem);
    std::vector<std::string> shown;
    for (int row = 0; row < library.ListCount(); ++row) shown.push_back(library.Cell(row, 0));
    // Stops here if an add failed, so no save is tried.
    ASSERT_EQ(added, shown);

    TempFolder folder;
    WorksheetDocument saved;
    ASSERT_TRUE(saved.SaveAs_WorksheetToFile(window.Model(), folder.File("Every kind.klvn")).ok);
    MainWindowModel opened;
    WorksheetDocument reader;
    // Opens the path the save recorded, into an empty model, so only what the file holds is
    // compared.
    ASSERT_TRUE(reader.WorksheetFile_Open(saved.theWorksheetDBFilePath, opened).ok);
    std::vector<std::string> read;
    for (std::int64_t row = 0; row < opened.LB_WorksheetItems.ListCount(); ++row)
        read.push_back(opened.LB_WorksheetItems.Cell(row, MainWindowModel::ColumnItem));
    EXPECT_EQ(read, added);
}

}  // namespace
