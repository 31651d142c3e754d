/*
 * Tests the GridContainer and CircleContainer renderers, which turn a content text and a
 * visibility text into a scene group of shapes. The helpers build both texts from a key list in
 * field order. Tests then either compare the whole SceneWriter dump or pick shapes by index out of
 * the task group. In the grid task the group holds the frame, the badge and sixteen cell groups.
 * In the circle task it holds the frame, the badge, three rings, six spokes and fourteen field
 * groups. Each field group holds a box and, only when text is drawn, a StringShape at position 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/figures/CircleContainer.h"
#include "exercises/figures/GridContainer.h"
#include "platform/CurveShape.h"
#include "platform/OvalShape.h"
#include "platform/SceneWriter.h"
#include "platform/StringShape.h"
#include "support/RendererFixture.h"

namespace {
// Key order is also field order. It runs sign, the three h heads, then each v head followed by its
// three results, so field 15 is h3_v3 and task item 2 + i is field i.
const std::vector<std::string> GridKeys = {"op", "h1",    "h2",    "h3",    "v1", "h1_v1", "h2_v1", "h3_v1",
                                           "v2", "h1_v2", "h2_v2", "h3_v2", "v3", "h1_v3", "h2_v3", "h3_v3"};
// Field 0 is the sign and field 1 the centre, followed by inner ring m1..m6 and outer ring p1..p6.
// In the task group, field k sits at item 11 + k.
const std::vector<std::string> CircleKeys = {"op", "c",  "m1", "m2", "m3", "m4", "m5",
                                             "m6", "p1", "p2", "p3", "p4", "p5", "p6"};

std::string GridContent(const std::vector<std::string>& values)
{
    return ContentText(GridKeys, values);
}
std::string GridVisibility(const std::vector<std::string>& values)
{
    return VisibilityText(GridKeys, values);
}
std::string CircleContent(const std::vector<std::string>& values)
{
    return ContentText(CircleKeys, values);
}
std::string CircleVisibility(const std::vector<std::string>& values)
{
    return VisibilityText(CircleKeys, values);
}

// 3, 5, 8 by 2, 4, 6 with the heads given.
const std::string GridSums = GridContent(
    {"+", "3", "5", "8", "2", "5", "7", "10", "4", "7", "9", "12", "6", "9", "11", "14"});
// The sign and the six heads are shown, and all nine sums are hidden, which makes seven given
// cells.
const std::string HeadsShown = GridVisibility({"True", "True", "True", "True", "True", "False", "False", "False",
                                               "True", "False", "False", "False", "True", "False", "False", "False"});
// Centre 7 with 3, 9, 1, 12, 5, 8 inside; the inner ring given.
const std::string CircleSums = CircleContent(
    {"[ + ]", "7", "3", "9", "1", "12", "5", "8", "10", "16", "8", "19", "12", "15"});
// The sign, the centre and the six inner numbers are shown, and the six outer sums are hidden,
// which makes eight given fields.
const std::string InnerShown = CircleVisibility({"True", "True", "True", "True", "True", "True", "True", "True",
                                                 "False", "False", "False", "False", "False", "False"});

// A field with fewer than two items was drawn without text. The cast also returns null when item 1
// is some other shape.
const StringShape* TextShapeOf(const Group2D& task, std::size_t index)
{
    const Group2D& field = CellAt(task, index);
    return field.Count() < 2 ? nullptr : dynamic_cast<const StringShape*>(field.Item(1).get());
}

// Draws in the item font "Comic Sans MS", with a size and style of the item
// when `style`.
template <class Renderer>
void DrawInComicSans(Worksheet& sheet, bool style, const std::string& content, const std::string& visibility)
{
    // The renderer is bound to the sheet's window before the font is set. Size and bold are set
    // only when style is true, so the two sheets differ in those alone.
    Renderer renderer;
    renderer.Constructor(&sheet.window);
    renderer.Font = "Comic Sans MS";
    if (style) {
        renderer.FontSize = 24;
        renderer.TextBold = true;
    }
    renderer.DrawItem(content, visibility);
}

}  // namespace

// --- Grid ------------------------------------------------------------------

// Content width 600: cells 50 x 25, frame 300 x 125, badge at size 12, text
// size 17.5; the sign's box 49..99 by 11.5..36.5, h1's 100..150 beside it,
// v1's 49..99 by 37.5..62.5, h3_v3's 200..250 by 87.5..112.5.
TEST(GridContainer, SceneAtContentWidth600)
{
    Worksheet sheet(600);
    Draw<GridContainer>(&sheet.window, GridSums, HeadsShown);
    const std::string box =
        "    rect c(25.00,12.50) size(50.00x25.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    // A hidden cell gets an empty text here and so emits only its box. Without ShowTaskSolution,
    // the twelve hidden sums draw no text line.
    auto cell = [&](const char* at, const char* text) {
        std::string lines = std::string("  group at(") + at + ")\n" + box;
        if (*text)
            lines += std::string("    text \"") + text +
                     "\" at(25.00,17.75) center font(\"Palatino\",17.50) color(#000000,100.00%)\n";
        return lines;
    };
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(10.00,100.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(150.00,62.50) size(300.00x125.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(12.00,8.40) size(24.00x16.80) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"2.3\" at(4.00,13.40) left font(\"Lucida Grande\",12.00) color(#000000,100.00%)\n" +
                  cell("49.00,11.50", "+") + cell("100.00,11.50", "3") + cell("150.00,11.50", "5") +
                  cell("200.00,11.50", "8") +  //
                  cell("49.00,37.50", "2") + cell("100.00,37.50", "") + cell("150.00,37.50", "") +
                  cell("200.00,37.50", "") +  //
                  cell("49.00,62.50", "4") + cell("100.00,62.50", "") + cell("150.00,62.50", "") +
                  cell("200.00,62.50", "") +  //
                  cell("49.00,87.50", "6") + cell("100.00,87.50", "") + cell("150.00,87.50", "") +
                  cell("200.00,87.50", ""));
}

TEST(GridContainer, HiddenCellsShowTheirSolutionInItsColour)
{
    Worksheet sheet;
    // With solutions shown, every hidden cell also carries its text, coloured by
    // SolutionTextColor.
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0x0000FF;
    Draw<GridContainer>(&sheet.window, GridSums, HeadsShown);
    const Group2D& task = sheet.Task();
    // A cell is a head when it lies in the first four fields (the sign and the h heads) or at a
    // multiple of four (the v heads). Only heads stay black.
    ASSERT_EQ(task.Count(), 18u);  // frame, badge, sixteen cells
    const char* values[] = {"+", "3", "5", "8", "2", "5", "7", "10", "4", "7", "9", "12", "6", "9", "11", "14"};
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const StringShape* text = TextShapeOf(task, 2 + i);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text, values[i]);
        const bool head = i < 4 || i % 4 == 0;
        EXPECT_EQ(text->FillColor, head ? 0x000000u : 0x0000FFu);
        EXPECT_EQ(text->TextFont, "Palatino");
    }
}

// --- Both renderers ----------------------------------------------------------

TEST(GridCircleContainers, VisibilityIsTrueWithoutRegardToCase)
{
    // Each fixture word comes with its expected result. The grid puts it into the last field,
    // h3_v3, and the circle into the sign field.
    for (const VisibilityWord& c : VisibilityWords) {
        SCOPED_TRACE(c.value);
        GridContainer grid;
        grid.InitializeArrays();
        grid.getVisibility(GridVisibility({"True", "True", "True", "True", "True", "True", "True", "True", "True",
                                           "True", "True", "True", "True", "True", "True", c.value}));
        EXPECT_EQ(grid.FieldsArray[15]->ContentVisible, c.shown);
        EXPECT_TRUE(grid.FieldsArray[14]->ContentVisible);

        CircleContainer circle;
        circle.InitializeArrays();
        // Only two visibility elements are given, so m1 (field 2) has no element at all.
        circle.getVisibility(CircleVisibility({c.value, "True"}));
        EXPECT_EQ(circle.FieldsArray[0]->ContentVisible, c.shown);
        EXPECT_TRUE(circle.FieldsArray[1]->ContentVisible);
        EXPECT_FALSE(circle.FieldsArray[2]->ContentVisible);  // a missing element hides its field
    }
}

TEST(GridCircleContainers, SecondDrawCarriesNothingOver)
{
    Worksheet sheet;
    GridContainer grid;
    grid.Constructor(&sheet.window);
    grid.DrawItem(GridSums, HeadsShown);
    // The second content sets only op as empty and h1 as 1. Every field missing from it must come
    // out empty, not keep the 5, 8 and so on from the first draw. The uppercase "TRUE" still shows
    // h1.
    grid.DrawItem(GridContent({"", "1"}), GridVisibility({"False", "TRUE"}));
    const Group2D& second = sheet.Task();
    EXPECT_EQ(CellText(second, 2), "(none)");
    EXPECT_EQ(CellText(second, 3), "1");
    for (std::size_t i = 4; i < 18; ++i) EXPECT_EQ(CellText(second, i), "(none)") << i;
    // NumbersArray[5] is h1_v1, which held 5 after the first draw.
    EXPECT_EQ(grid.NumbersArray[5], "");

    CircleContainer circle;
    circle.Constructor(&sheet.window);
    circle.DrawItem(CircleSums, InnerShown);
    // The content sets op and c empty and m1 to 4. The sign at item 11 is marked visible but still
    // draws no text because its value is empty.
    circle.DrawItem(CircleContent({"", "", "4"}), CircleVisibility({"True", "True", "True"}));
    const Group2D& again = sheet.Task();
    ASSERT_EQ(again.Count(), 25u);  // frame, badge, three rings, six spokes, fourteen fields
    EXPECT_EQ(CellText(again, 11), "(none)");
    EXPECT_EQ(CellText(again, 13), "4");
    for (std::size_t i = 14; i < 25; ++i) EXPECT_EQ(CellText(again, i), "(none)") << i;
}

// The item's font reaches every field; its size and style play no part.
TEST(GridCircleContainers, OnlyTheFontOfTheItemCounts)
{
    Worksheet plain, styled;
    // Both renderers draw into the same sheet, so Content holds the grid and the circle together.
    const auto draw = [](Worksheet& sheet, bool style) {
        DrawInComicSans<GridContainer>(sheet, style, GridSums, HeadsShown);
        DrawInComicSans<CircleContainer>(sheet, style, CircleSums, InnerShown);
    };
    draw(plain, false);
    draw(styled, true);
    const std::string dump = SceneWriter::Dump(plain.Content());
    // Identical dumps show that the item's size and bold leave every field unchanged.
    EXPECT_EQ(SceneWriter::Dump(styled.Content()), dump);
    const std::size_t fonts = [&] {
        std::size_t count = 0;
        for (std::size_t at = dump.find("Comic Sans MS"); at != std::string::npos;
             at = dump.find("Comic Sans MS", at + 1))
            ++count;
        return count;
    }();
    // Hidden fields draw no text, so only given fields carry the font. The grid has the sign and
    // six heads, and the circle has the sign, the centre and six inner numbers.
    EXPECT_EQ(fonts, 7u + 8u);  // the grid's given cells and the circle's given fields
}

// Content width 600: fields 50 x 25, frame 300 x 210, centre (150, 105);
// rings at (151, 106) 40, 120 and 200 across; spokes from 20 to 100 points
// out; the sign's box 0..50 by 180..198.75 at text size 13.125.
TEST(CircleContainer, SceneAtContentWidth600)
{
    Worksheet sheet(600);
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0xFF0000;
    Draw<CircleContainer>(&sheet.window, CircleSums, InnerShown);
    // The circle's field boxes have a white border, unlike the grid's black one.
    const std::string box =
        "    rect c(25.00,12.50) size(50.00x25.00) border(#FFFFFFFF,100.00%,1.00) fill(#000000,0.00%)\n";
    // A field group is placed at its centre minus half the box. The centre field at (150, 105)
    // lands at (125, 92.5).
    auto field = [&](const char* at, const char* text, const char* color) {
        return std::string("  group at(") + at + ")\n" + box + "    text \"" + text +
               "\" at(25.00,17.75) center font(\"Palatino\",17.50) color(" + color + ",100.00%)\n";
    };
    const char* given = "#000000";
    const char* solution = "#FF0000";
    // Spokes run at 60 degree steps from the right, with y growing downward. The second spoke
    // starts at 150 + 20 cos 60 = 160, 105 + 20 sin 60 = 122.32. Inner fields sit 42.5 from the
    // centre and outer ones 82.5, so m1's centre is (150, 62.5) and p1's is (150, 22.5).
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(10.00,100.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(150.00,105.00) size(300.00x210.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(12.00,8.40) size(24.00x16.80) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"2.3\" at(4.00,13.40) left font(\"Lucida Grande\",12.00) color(#000000,100.00%)\n"
              "  oval c(151.00,106.00) size(40.00x40.00) border(#000000,100.00%,1.00) fill(#FFFFFFFF,100.00%)\n"
              "  oval c(151.00,106.00) size(120.00x120.00) border(#000000,100.00%,1.00) fill(#FFFFFFFF,100.00%)\n"
              "  oval c(151.00,106.00) size(200.00x200.00) border(#000000,100.00%,1.00) fill(#FFFFFFFF,100.00%)\n"
              "  curve (170.00,105.00)-(250.00,105.00) border(#000000,100.00%,1.00)\n"
              "  curve (160.00,122.32)-(200.00,191.60) border(#000000,100.00%,1.00)\n"
              "  curve (140.00,122.32)-(100.00,191.60) border(#000000,100.00%,1.00)\n"
              "  curve (130.00,105.00)-(50.00,105.00) border(#000000,100.00%,1.00)\n"
              "  curve (140.00,87.68)-(100.00,18.40) border(#000000,100.00%,1.00)\n"
              "  curve (160.00,87.68)-(200.00,18.40) border(#000000,100.00%,1.00)\n"
              "  group at(0.00,180.00)\n"
              "    rect c(25.00,9.38) size(50.00x18.75) border(#FFFFFFFF,100.00%,0.00) fill(#000000,0.00%)\n"
              "    text \"[ + ]\" at(25.00,13.63) center font(\"Palatino\",13.13) color(#000000,100.00%)\n" +
                  field("125.00,92.50", "7", given) +  // centre
                  field("125.00,50.00", "3", given) + field("160.00,75.00", "9", given) +
                  field("160.00,110.00", "1", given) + field("125.00,135.00", "12", given) +
                  field("90.00,110.00", "5", given) + field("90.00,75.00", "8", given) +
                  field("125.00,10.00", "10", solution) + field("195.00,55.00", "16", solution) +
                  field("195.00,130.00", "8", solution) + field("125.00,175.00", "19", solution) +
                  field("55.00,130.00", "12", solution) + field("55.00,55.00", "15", solution));
}

// Ring diameters and spoke radii are cut down to whole points.
TEST(CircleContainer, RingsAndSpokesInWholePoints)
{
    struct Case {
        bool landscape;
        const char* mode;
        double rings[3];
        double radii[2];
    };
    // The field width is 559 over 12, 18 or 24 columns. Rings are 0.8, 2.4 and 4 field widths
    // across, and spokes run from 0.4 to 2 field widths. Portrait normal gives 46.58, so the rings
    // are 37.27, 111.8 and 186.3, truncated to 37, 111 and 186.
    const Case cases[] = {
        {false, "normal", {37, 111, 186}, {18, 93}},
        {false, "compact", {24, 74, 124}, {12, 62}},
        {true, "normal", {24, 74, 124}, {12, 62}},
        {true, "compact", {18, 55, 93}, {9, 46}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.landscape ? " landscape" : " portrait"));
        Worksheet sheet(559);
        sheet.window.wsPagesetupLandscape = c.landscape;
        sheet.window.LayoutMode = c.mode;
        Draw<CircleContainer>(&sheet.window, "", "");
        const Group2D& task = sheet.Task();
        ASSERT_EQ(task.Count(), 25u);
        // Compact and landscape each raise the column count by half again, and together they reach
        // 24.
        const double fw = c.landscape ? 559.0 / (c.mode[0] == 'c' ? 24 : 18) : 559.0 / (c.mode[0] == 'c' ? 18 : 12);
        const double cx = 3 * fw;
        const double cy = 2.1 * fw;
        for (int r = 0; r < 3; ++r) {
            const auto& ring = dynamic_cast<const OvalShape&>(*task.Item(2 + r));
            EXPECT_EQ(ring.Width, c.rings[r]);
            EXPECT_EQ(ring.Height, c.rings[r]);
            // Rings are centred one point right of and below the frame's centre, as in the (151,
            // 106) of the scene at width 600.
            EXPECT_DOUBLE_EQ(ring.X, cx + 1);
            EXPECT_DOUBLE_EQ(ring.Y, cy + 1);
        }
        // Item 5 is the first spoke, pointing right, and item 8 is the fourth, pointing left, with
        // its end at the centre's height.
        const auto& right = dynamic_cast<const CurveShape&>(*task.Item(5));
        EXPECT_DOUBLE_EQ(right.X, cx + c.radii[0]);
        EXPECT_DOUBLE_EQ(right.X2, cx + c.radii[1]);
        const auto& left = dynamic_cast<const CurveShape&>(*task.Item(8));
        EXPECT_DOUBLE_EQ(left.X, cx - c.radii[0]);
        EXPECT_DOUBLE_EQ(left.Y2, cy);
        // Empty texts: every field is drawn without text.
        for (std::size_t i = 11; i < 25; ++i) EXPECT_EQ(CellText(task, i), "(none)") << i;
    }
}
