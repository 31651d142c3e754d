/*
 * Tests the line, empty-row and page-break renderers. Each row gets a fresh renderer bound to a
 * worksheet window, is positioned and drawn, and the resulting scene is compared as text. The line
 * and the empty row each draw a frame across the 559-point content width plus a row number, while
 * a page break draws only its number. None of them fails when there is no window or the page
 * values are unusable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "layout/EmptyRowContainer.h"
#include "layout/LineContainer.h"
#include "layout/PageBreakContainer.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {
// The row numbers of the worksheet's last page.
Group2D& Numbers(Worksheet& sheet)
{
    return *sheet.LastPage().ItemNumberingPaneGraphics;
}

// Constructor runs first and binds the window, then the fields are set; the item is drawn before
// its number.
template <class Renderer>
void DrawRow(MainWindowModel* window, double y, const std::string& number)
{
    Renderer renderer;
    renderer.Constructor(window);
    // Row settings of these kinds change nothing.
    renderer.Font = "Palatino";
    renderer.FontSize = 30;
    renderer.TextColor = 0xFF0000;
    renderer.ContainerXPos = 0;
    renderer.ContainerYPos = y;
    renderer.CurrentNumber = number;
    renderer.DrawItem();
    renderer.DrawCurrentNumber();
}

// Sizes a renderer without drawing it, so the scene stays as it was.
template <class Renderer>
double Height(MainWindowModel* window)
{
    Renderer renderer;
    renderer.Constructor(window);
    renderer.CalculateDimensions();
    return renderer.ContainerHeight;
}
}  // namespace

TEST(SeparatorContainers, LineAndEmptyRowSpanTheContentWidth)
{
    Worksheet sheet;
    EXPECT_EQ(Height<LineContainer>(&sheet.window), 16);
    EXPECT_EQ(Height<EmptyRowContainer>(&sheet.window), 24);

    DrawRow<EmptyRowContainer>(&sheet.window, 0, "1");
    DrawRow<EmptyRowContainer>(&sheet.window, 24, "2");
    DrawRow<LineContainer>(&sheet.window, 48, "3");
    // Each row is a group offset by its y that holds a frame centred at half the content width,
    // 559 / 2 = 279.5. The line row at y 48 is 16 high, so its 2-point black stroke runs at y 8
    // from x 1 to 559.
    EXPECT_EQ(SceneWriter::Dump(sheet.Content()),
              "group at(0.00,0.00)\n"
              "  group at(0.00,0.00)\n"
              "    group at(0.00,0.00)\n"
              "      rect c(279.50,12.00) size(559.00x24.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,24.00)\n"
              "    group at(0.00,0.00)\n"
              "      rect c(279.50,12.00) size(559.00x24.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,48.00)\n"
              "    group at(0.00,0.00)\n"
              "      rect c(279.50,8.00) size(559.00x16.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    curve (1.00,8.00)-(559.00,8.00) border(#000000,100.00%,2.00)\n");
    // There is one number for each row, the line row included.
    EXPECT_EQ(Numbers(sheet).Count(), 3u);
}

TEST(SeparatorContainers, APageBreakDrawsOnlyItsRowNumber)
{
    Worksheet sheet;
    sheet.window.ScalingFactor = 1;
    DrawRow<PageBreakContainer>(&sheet.window, 0, "1[PB]");
    // The page break adds no content. Its number sits at (4, 12) in size 10 with no font name, so
    // the Palatino 30 red settings do not reach it.
    EXPECT_EQ(sheet.Content().Count(), 0u);
    EXPECT_EQ(SceneWriter::Dump(Numbers(sheet)),
              "group at(0.00,0.00)\n"
              "  group at(4.00,12.00)\n"
              "    text \"1[PB]\" at(0.00,0.00) left font(\"\",10.00) color(#000000,100.00%)\n");
}

// Without a worksheet, without a page, or with page values no layout would
// accept, the renderers still size and draw without failing.
TEST(SeparatorContainers, DrawingForNoWorksheetOrOddPageValuesIsHarmless)
{
    DrawRow<LineContainer>(nullptr, 0, "1");
    DrawRow<EmptyRowContainer>(nullptr, 0, "2");
    DrawRow<PageBreakContainer>(nullptr, 0, "3[PB]");
    EXPECT_EQ(Height<LineContainer>(nullptr), 16);
    EXPECT_EQ(Height<EmptyRowContainer>(nullptr), 24);

    MainWindowModel noPage;
    noPage.SetDefaultPageValues();
    DrawRow<LineContainer>(&noPage, 0, "1");
    // Default page values alone create no page, and drawing does not add one.
    EXPECT_TRUE(noPage.PagesArray.empty());

    Worksheet odd;
    odd.window.LayoutMode = "sideways";
    odd.window.realContentWidth = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Height<LineContainer>(&odd.window), 16);
    EXPECT_EQ(Height<EmptyRowContainer>(&odd.window), 24);
    DrawRow<EmptyRowContainer>(&odd.window, 0, "1");
    // A NaN content width still gives the fixed heights and one drawn frame.
    EXPECT_EQ(odd.Content().Count(), 1u);
}
