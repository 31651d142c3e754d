/*
 * Checks that TaskClass copies a window's layout values when Constructor runs and draws onto that
 * window's last page. Also checks that Number sizes its label from the page orientation and the
 * layout mode. Constructor is called before anything else. With nullptr, the copied values stay at
 * their initial ones and the drawing calls still return. Scenes are compared as SceneWriter::Dump
 * text, which gives positions, sizes, fonts and colours with two decimals.
 */
#include <gtest/gtest.h>

#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "model/Page.h"
#include "model/TaskClass.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {
// The worksheet of the renderers' tests, shown at a preview scale.
struct ScaledWorksheet : Worksheet {
    // Read back as the task's ScalingFactor, 0.92, once Constructor has copied the window.
    ScaledWorksheet() { window.ScalingFactor = 0.92; }
};
}  // namespace

// Each value below is the one a TaskClass keeps when no window is given; the two drawing calls
// must return without failing.
TEST(TaskClass, WithoutAWindowTheSnapshotKeepsTheInitialValues)
{
    TaskClass task;
    task.Constructor(nullptr);
    EXPECT_EQ(task.LineNumberingSpaceConstant, 40);
    EXPECT_EQ(task.ItemNumberingFontsize, 12);
    EXPECT_EQ(task.realContentWidth, 0);
    EXPECT_EQ(task.Layoutmode, "");
    EXPECT_EQ(task.Font, "Lucida Grande");
    EXPECT_EQ(task.FillColor, 0xFFFFFFFFu);
    task.DrawCurrentNumber();  // draws nothing, fails nothing
    task.AttachGraphics(std::make_shared<Group2D>());
}

TEST(TaskClass, SnapshotIsACopyTakenAtConstruction)
{
    ScaledWorksheet sheet;
    sheet.window.SolutionTextColor = 0xFF0000;
    TaskClass task;
    task.Constructor(&sheet.window);
    // Changed after Constructor, yet the task still reports "normal": Constructor copies the
    // values and does not keep reading the window.
    sheet.window.LayoutMode = "compact";
    EXPECT_EQ(task.LineNumberingSpaceConstant, 50);
    EXPECT_EQ(task.ItemNumberingFontsize, 10);
    EXPECT_EQ(task.realContentWidth, 559);
    EXPECT_EQ(task.realContentHeight, 783);
    EXPECT_EQ(task.ScalingFactor, 0.92);
    EXPECT_EQ(task.Layoutmode, "normal");
    EXPECT_EQ(task.SolutionTextColor, 0xFF0000u);
}

// The rect is centred at half the container size, 100 / 2 = 50 and 40 / 2 = 20, with border
// #CCCCCC, border width 1 and a fill of zero opacity.
TEST(TaskClass, DrawContainerIsALightGreyFrameOfWidthOne)
{
    TaskClass task;
    task.ContainerWidth = 100;
    task.ContainerHeight = 40;
    task.BorderWidth = 5;  // the frame ignores it
    EXPECT_EQ(SceneWriter::Dump(*task.DrawContainer()),
              "group at(0.00,0.00)\n"
              "  rect c(50.00,20.00) size(100.00x40.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n");
}

TEST(TaskClass, RowNumberGoesIntoTheNumberingStripOfTheLastPage)
{
    ScaledWorksheet sheet;
    // Adds a page at the end, so the number must land on this new last page and not on the first
    // one.
    sheet.window.PagesArray.push_back(std::make_shared<Page>());
    TaskClass task;
    task.Constructor(&sheet.window);
    task.CurrentNumber = "7";
    task.ContainerYPos = 250;
    task.DrawCurrentNumber();
    EXPECT_EQ(sheet.window.PagesArray.front()->ItemNumberingPaneGraphics->Count(), 0u);
    // The text group sits at x 4 and y 250 + 12 = 262, which is the container's top plus the
    // offset of 12 seen in the next test with a top of 0.
    EXPECT_EQ(SceneWriter::Dump(*sheet.LastPage().ItemNumberingPaneGraphics),
              "group at(0.00,0.00)\n"
              "  group at(4.00,262.00)\n"
              "    text \"7\" at(0.00,0.00) left font(\"\",10.87) color(#000000,100.00%)\n");
}

TEST(TaskClass, PageBreakRowNumberAndFirstRowBaseline)
{
    ScaledWorksheet sheet;
    TaskClass task;
    task.Constructor(&sheet.window);
    // The page-break marker stays in the drawn text as written.
    task.CurrentNumber = "5[PB]";
    task.ContainerYPos = 0;
    task.DrawCurrentNumber();
    const auto& group = static_cast<const Group2D&>(*sheet.LastPage().ItemNumberingPaneGraphics->Item(0));
    // With ContainerYPos at 0, only the offset of 12 remains.
    EXPECT_EQ(group.Y, 12);
    EXPECT_EQ(group.X, 4);
    EXPECT_NE(SceneWriter::Dump(group).find("\"5[PB]\""), std::string::npos);
}

TEST(TaskClass, AttachGraphicsPlacesTheGroupOnTheLastPageOnly)
{
    ScaledWorksheet sheet;
    TaskClass task;
    task.Constructor(&sheet.window);
    task.ContainerXPos = 30;
    task.ContainerYPos = 120;

    MainWindowModel empty;  // no pages yet: nothing moves, nothing is placed
    TaskClass early;
    early.Constructor(&empty);
    auto loose = std::make_shared<Group2D>();
    early.ContainerXPos = 9;
    // X stays 0 even though ContainerXPos is 9.
    early.AttachGraphics(loose);
    EXPECT_EQ(loose->X, 0);

    sheet.window.PagesArray.push_back(std::make_shared<Page>());
    auto group = task.DrawContainer();
    task.AttachGraphics(group);
    // The group takes the container position, 30 and 120.
    EXPECT_EQ(group->X, 30);
    EXPECT_EQ(group->Y, 120);
    EXPECT_EQ(sheet.window.PagesArray.front()->PageContentVectorGraphics->Count(), 0u);
    ASSERT_EQ(sheet.LastPage().PageContentVectorGraphics->Count(), 1u);
    // The page holds the very group passed in, compared as a shared pointer.
    EXPECT_EQ(sheet.LastPage().PageContentVectorGraphics->Item(0), group);
}

// Drawing follows the window given to Constructor; the pages of another worksheet stay empty.
TEST(TaskClass, EachWorksheetIsDrawnOntoItsOwnPages)
{
    ScaledWorksheet laidOut, other;
    TaskClass task;
    task.Constructor(&laidOut.window);
    task.AttachGraphics(task.DrawContainer());
    task.DrawCurrentNumber();
    EXPECT_EQ(laidOut.LastPage().PageContentVectorGraphics->Count(), 1u);
    EXPECT_EQ(laidOut.LastPage().ItemNumberingPaneGraphics->Count(), 1u);
    EXPECT_EQ(other.LastPage().PageContentVectorGraphics->Count(), 0u);
}

TEST(Number, LabelSizeFollowsOrientationAndLayoutMode)
{
    struct Case {
        double contentWidth;
        bool landscape;
        const char* mode;
        const char* expectedSize;
    };
    // In portrait the size depends on the mode, 7 for compact and 11 for normal, and the mode is
    // matched regardless of case ("NORMAL" gives 11). Landscape gives 8 for either mode.
    const Case cases[] = {
        {559, false, "normal", "11.00"}, {559, false, "compact", "7.00"}, {559, false, "NORMAL", "11.00"},
        {783, true, "normal", "8.00"},   {783, true, "compact", "8.00"},
    };
    for (const auto& c : cases) {
        MainWindowModel window;
        window.SetDefaultPageValues();
        window.realContentWidth = c.contentWidth;
        window.wsPagesetupLandscape = c.landscape;
        window.LayoutMode = c.mode;
        Number label;
        label.Constructor(&window);
        label.ItemNumber = "2.3";
        const std::string dump = SceneWriter::Dump(*label.DrawItem());
        // Only the font part of the dump is searched; on failure the mode and the full dump are
        // printed.
        EXPECT_NE(dump.find(std::string("font(\"Lucida Grande\",") + c.expectedSize + ")"), std::string::npos)
            << c.mode << "\n"
            << dump;
    }
}

TEST(Number, BoxIsSixPointsWiderThanTheTextWhichStartsFourPointsIn)
{
    MainWindowModel window;
    window.SetDefaultPageValues();  // portrait "normal": size 11
    Number label;
    label.Constructor(&window);
    label.ItemNumber = "2.3";
    // Fixed metrics at 11: width 3 × 5.5 = 16.5, ascent 9, line height 13.
    EXPECT_EQ(SceneWriter::Dump(*label.DrawItem()),
              "group at(0.00,0.00)\n"
              "  rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  text \"2.3\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n");
    // DrawItem also stores the size: width 16.5 + 6 = 22.5 and height 13 × 1.2 = 15.6. The rect
    // centre in the dump is half of each, 11.25 and 7.80.
    EXPECT_DOUBLE_EQ(label.ContainerWidth, 22.5);
    EXPECT_DOUBLE_EQ(label.ContainerHeight, 15.6);
}

TEST(Number, EmptyLabelIsAnEmptyGroupButStillSized)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    Number label;
    label.Constructor(&window);
    EXPECT_EQ(label.DrawItem()->Count(), 0u);
    // An empty text still gets the 6 points of width, and its height still uses the line height 13
    // × 1.2 = 15.6.
    EXPECT_EQ(label.ContainerWidth, 6);
    EXPECT_DOUBLE_EQ(label.ContainerHeight, 13 * 1.2);
}

TEST(Number, UnknownLayoutModeCountsAsNormalAndNoWindowDrawsWithoutFailing)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    // An unknown mode name draws at size 11, like "normal".
    window.LayoutMode = "wide";
    Number label;
    label.Constructor(&window);
    label.ItemNumber = "1.1";
    EXPECT_NE(SceneWriter::Dump(*label.DrawItem()).find("font(\"Lucida Grande\",11.00)"), std::string::npos);

    Number orphan;
    orphan.Constructor(nullptr);
    orphan.ItemNumber = "1.1";
    orphan.DrawItem();
    // Without a window the width is 6, the same as for an empty label.
    EXPECT_EQ(orphan.ContainerWidth, 6);
}
