/*
 * Tests WrittenMultiplicationNContainer, which sizes and draws written multiplication tasks.
 * Sizing depends on page orientation, layout mode and the second factor's digit count taken from
 * Type. getNumbers and getVisibility read content and visibility texts into a grid of Field cells
 * addressed by row and column. The drawing tests check the placement and look of the frame, label,
 * rules and cells, and the effect of Mode and solution display. Task builds the generator's texts
 * from two scripted factors, Draw places them as the layout does, and Worksheet supplies a
 * one-page window whose last page item is the drawn task group.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/column/WrittenMultiplicationN.h"
#include "exercises/column/WrittenMultiplicationNContainer.h"
#include "kinds/KindTable.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/CurveShape.h"
#include "platform/SceneWriter.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

// The sign text expected in cell (1, 4), the sign column of the first factor row.
constexpr const char* Times = "\xC3\x97";

// A4 portrait worksheet with one page, as the layout leaves it.
struct Worksheet {
    MainWindowModel window;
    Worksheet()
    {
        window.SetDefaultPageValues();
        window.PagesArray.push_back(std::make_shared<Page>());
    }
    Group2D& Content() { return *window.PagesArray.back()->PageContentVectorGraphics; }
    // Drawing is expected to append one group per task to the page, so the last item is the task
    // just drawn.
    const Group2D& LastTask() { return dynamic_cast<const Group2D&>(*Content().Items().back()); }
};

// The generator's texts of one task.
struct TaskTexts {
    std::string content;
    std::string visibility;
};

TaskTexts Task(const std::string& type, std::int64_t first, std::int64_t second)
{
    // The two scripted values become the two factors; GenerateNumbers gives the content, and
    // GenerateTasksWithNumbers derives the visibility from that content.
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{first, second}));
    WrittenMultiplicationN generator;
    generator.Constructor(nullptr);
    generator.Type = type;
    TaskTexts texts;
    texts.content = generator.GenerateNumbers();
    texts.visibility = generator.GenerateTasksWithNumbers(texts.content);
    return texts;
}

// Draws as the layout does and hands back the renderer for its cells.
std::unique_ptr<WrittenMultiplicationNContainer> Draw(MainWindowModel* window, const std::string& type,
                                                      std::int64_t mode, const TaskTexts& texts)
{
    auto renderer = std::make_unique<WrittenMultiplicationNContainer>();
    renderer->Constructor(window);
    // Positions 10 and 100 come back as the task group's X and Y in the placement test.
    renderer->ContainerXPos = 10;
    renderer->ContainerYPos = 100;
    renderer->CurrentNumber = "1";
    renderer->ItemNumber = "0.1";
    renderer->Type = type;
    renderer->Mode = mode;
    renderer->Font = "Palatino";
    renderer->DrawItem(texts.content, texts.visibility);
    return renderer;
}

// FieldsArray is indexed by row, then column; the returned reference is only good until
// InitializeArrays replaces the cells.
const Field& Cell(const WrittenMultiplicationNContainer& renderer, int r, int c)
{
    return *renderer.FieldsArray[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

const CurveShape& RuleOf(const Group2D& task, std::size_t child)
{
    // Each rule is its own group whose first child is the curve; child 2 is the factor rule and
    // child 3 the product rule.
    return dynamic_cast<const CurveShape&>(*dynamic_cast<const Group2D&>(*task.Item(child)).Item(0));
}

}  // namespace

TEST(WrittenMultiplicationNContainer, CalculateDimensionsByPageAndSecondFactor)
{
    struct Case {
        bool landscape;
        const char* mode;
        double width;
        double field;
        double container;
        double heights[4];  // for B = 1 to 4
    };
    // Field width is the width divided by 12 (portrait normal), 18 (portrait compact or landscape
    // normal) or 24 (landscape compact); the container is 6 field widths. Height is the field
    // width times 2.35, 3.7, 4.3 or 4.9 for B = 1 to 4, e.g. 46.583333 * 3.7 = 172.358333.
    const Case cases[] = {
        {false, "normal", 559, 46.583333, 279.5, {109.470833, 172.358333, 200.308333, 228.258333}},
        {false, "compact", 559, 31.055556, 186.333333, {72.980556, 114.905556, 133.538889, 152.172222}},
        {true, "normal", 783, 43.5, 261, {102.225, 160.95, 187.05, 213.15}},
        {true, "compact", 783, 32.625, 195.75, {76.66875, 120.7125, 140.2875, 159.8625}},
        {false, "COMPACT", 559, 31.055556, 186.333333, {72.980556, 114.905556, 133.538889, 152.172222}},
        // A mode the program never writes lays out as "normal".
        {false, "wide", 559, 46.583333, 279.5, {109.470833, 172.358333, 200.308333, 228.258333}},
    };
    // Types are grouped by second factor; the first factor does not change the size, and "3 X 4"
    // shows the sign is matched without regard to case.
    const char* types[][3] = {{"2 x 1", "3 x 1", "4 x 1"},
                              {"2 x 2", "3 x 2", "4 x 2"},
                              {"2 x 3", "3 x 3", "4 x 3"},
                              {"2 x 4", "3 x 4", "3 X 4"}};
    for (const Case& c : cases) {
        MainWindowModel window;
        window.SetDefaultPageValues();
        window.realContentWidth = c.width;
        window.wsPagesetupLandscape = c.landscape;
        window.LayoutMode = c.mode;
        for (int b = 0; b < 4; ++b)
            for (const char* type : types[b]) {
                SCOPED_TRACE(std::string(c.mode) + (c.landscape ? " landscape " : " portrait ") + type);
                WrittenMultiplicationNContainer renderer;
                renderer.Constructor(&window);
                renderer.Type = type;
                renderer.CalculateDimensions();
                EXPECT_NEAR(renderer.FieldWidth, c.field, 1e-6);
                EXPECT_DOUBLE_EQ(renderer.FieldHeight, renderer.FieldWidth / 2);
                EXPECT_NEAR(renderer.ContainerWidth, c.container, 1e-6);
                EXPECT_NEAR(renderer.ContainerHeight, c.heights[b], 2e-6);

                LB_WorksheetItems_Row row;
                row.Type = type;
                // The renderer registered for the kind must report the same height through Size,
                // so layout and drawing agree.
                EXPECT_DOUBLE_EQ(ItemKinds::FindRenderer(KindKeys::WrittenMultiplicationsN)->Size(window, row),
                                 renderer.ContainerHeight);
            }
    }
}

TEST(WrittenMultiplicationNContainer, TypeWithoutASecondFactorLeavesTheHeight)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    // Empty text, no sign, a second factor of 5 and of 0 all leave the height at 0, while the
    // widths are still set: 559 / 12 and 6 times that.
    for (const char* type : {"", "2 numbers", "4 x 5", "2 x 0"}) {
        SCOPED_TRACE(type);
        WrittenMultiplicationNContainer renderer;
        renderer.Constructor(&window);
        renderer.Type = type;
        renderer.CalculateDimensions();
        EXPECT_EQ(renderer.ContainerHeight, 0);
        EXPECT_NEAR(renderer.FieldWidth, 559.0 / 12, 1e-9);
        EXPECT_NEAR(renderer.ContainerWidth, 279.5, 1e-9);
    }
}

// Orientation and mode are read from the worksheet when sizing, the width
// from the snapshot; without a worksheet nothing is sized.
TEST(WrittenMultiplicationNContainer, SizingFollowsTheWorksheetAsItIsNow)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    WrittenMultiplicationNContainer renderer;
    renderer.Constructor(&window);
    renderer.Type = "2 x 1";
    window.wsPagesetupLandscape = true;
    window.LayoutMode = "compact";
    window.realContentWidth = 783;
    renderer.CalculateDimensions();
    // Landscape compact divides by 24, but the expected width is 559 / 24 rather than 783 / 24, so
    // the width change after Constructor is not used.
    EXPECT_NEAR(renderer.FieldWidth, 559.0 / 24, 1e-9);

    WrittenMultiplicationNContainer alone;
    alone.Constructor(nullptr);
    alone.Type = "2 x 1";
    alone.CalculateDimensions();
    // With no window the renderer has nothing to size from and leaves everything at 0.
    EXPECT_EQ(alone.FieldWidth, 0);
    EXPECT_EQ(alone.ContainerHeight, 0);
}

TEST(WrittenMultiplicationNContainer, ReadsEveryCellOnItsOwn)
{
    WrittenMultiplicationNContainer renderer;
    // InitializeArrays creates the cells and must come before any parsing.
    renderer.InitializeArrays();
    // Line endings between elements, elements out of order, one unclosed.
    renderer.getNumbers(
        "<field_3_5_content>\n"
        "<field_6_0_content>7</field_6_0_content>\r\n"
        "<field_1_4_content>\xC3\x97</field_1_4_content>\n"
        "<field_0_0_content> 4 </field_0_0_content>\n"
        "<field_7_0_content>9</field_7_0_content>");
    // Each element is found by its own name, whatever the order and line endings; text keeps its
    // spaces, and the unclosed element leaves its cell empty.
    EXPECT_EQ(Cell(renderer, 6, 0).Text, "7");
    EXPECT_EQ(Cell(renderer, 1, 4).Text, Times);
    EXPECT_EQ(Cell(renderer, 0, 0).Text, " 4 ");
    EXPECT_EQ(Cell(renderer, 3, 5).Text, "");

    renderer.getVisibility(
        "<field_0_0_contentvisible>True</field_0_0_contentvisible>\n"
        "<field_0_1_contentvisible>true</field_0_1_contentvisible>\n"
        "<field_0_2_contentvisible>FALSE</field_0_2_contentvisible>\n"
        "<field_0_3_contentvisible>1</field_0_3_contentvisible>\n"
        "<field_0_4_contentvisible> TRUE</field_0_4_contentvisible>\n"
        "<field_6_7_contentvisible>TRUE</field_6_7_contentvisible>\n");
    // Only "True" and "true" count as shown: "FALSE", "1" and " TRUE" with a leading space all
    // read as hidden.
    const bool shown[] = {true, true, false, false, false};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Cell(renderer, 0, c).ContentVisible, shown[c]) << c;
    EXPECT_TRUE(Cell(renderer, 6, 7).ContentVisible);
    // Cells start shown, so a cell with no visibility element is expected to end up hidden after
    // getVisibility.
    EXPECT_FALSE(Cell(renderer, 3, 3).ContentVisible);  // missing

    // New cells: empty and shown again, each its own object.
    const Field* before = &Cell(renderer, 0, 0);
    renderer.InitializeArrays();
    // The cells are new objects, not the old ones cleared.
    EXPECT_NE(&Cell(renderer, 0, 0), before);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(Cell(renderer, r, c).Text, "");
            EXPECT_TRUE(Cell(renderer, r, c).ContentVisible);
        }
}

// 347 x 26 on the default page, to four decimals.
TEST(WrittenMultiplicationNContainer, CellsAndRulesSitWhereTheWorkedExamplePutsThem)
{
    Worksheet sheet;
    sheet.window.LayoutMode = "normal";
    const auto renderer = Draw(&sheet.window, "3 x 2", 1, Task("3 x 2", 347, 26));
    // The field height is half the width, as in the sizing test.
    EXPECT_NEAR(renderer->FieldWidth, 32.6083, 1e-4);
    EXPECT_NEAR(renderer->FieldHeight, 23.2917, 1e-4);

    const Group2D& task = sheet.LastTask();
    EXPECT_EQ(task.X, 10);
    EXPECT_EQ(task.Y, 100);
    // Cell children start at index 4, eight per drawn row.
    ASSERT_EQ(task.Count(), 2u + 2u + 5u * 8u);  // frame, label, two rules, rows 0-3 and 6

    const CurveShape& factorRule = RuleOf(task, 2);
    // The rule runs from column 4's left edge less 0.1 field width (88.0425 - 3.2608) to column
    // 0's right edge plus 0.1 (231.5192 + 35.8692); its Y is y0 + 2.5 field heights, 11.6458 +
    // 58.2292 = 69.875.
    EXPECT_NEAR(factorRule.X, 84.7817, 1e-4);
    EXPECT_NEAR(factorRule.X2, 267.3883, 1e-4);
    EXPECT_NEAR(factorRule.Y, 69.875, 1e-4);
    EXPECT_EQ(factorRule.Y2, factorRule.Y);
    const CurveShape& productRule = RuleOf(task, 3);
    // The product rule starts 0.1 field width left of column 6 (16.3042 - 3.2608) and lies at y0 +
    // 5.2 field heights.
    EXPECT_NEAR(productRule.X, 13.0433, 1e-4);
    EXPECT_NEAR(productRule.X2, 267.3883, 1e-4);
    EXPECT_NEAR(productRule.Y, 132.7625, 1e-4);

    // Row tops are fh / 2 plus 0, 1.2, 2.7, 3.9 and 5.4 field heights; e.g. 11.6458 + 2.7 *
    // 23.2917 = 74.5333.
    const double rowTops[] = {11.6458, 39.5958, 74.5333, 102.4833, 137.4208};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const std::size_t first = 4 + 8 * static_cast<std::size_t>(row);
        // Columns step left by 1.1 field widths (35.8692) from column 0; column 7 lies at 231.5192
        // - 7 * 35.8692 = -19.565, left of the group's origin.
        EXPECT_NEAR(task.Item(first)->X, 231.5192, 1e-4);     // column 0
        EXPECT_NEAR(task.Item(first + 4)->X, 88.0425, 1e-4);  // column 4
        EXPECT_NEAR(task.Item(first + 7)->X, -19.565, 1e-4);  // column 7
        for (std::size_t c = 0; c < 8; ++c) EXPECT_NEAR(task.Item(first + c)->Y, rowTops[row], 1e-4);
    }
}

// The look of the pieces: frame, label, straight rules, a given digit, the
// sign without a box, a hidden digit's empty box and an empty cell.
TEST(WrittenMultiplicationNContainer, SceneOfTheWorkedExample)
{
    Worksheet sheet;
    sheet.window.LayoutMode = "normal";
    Draw(&sheet.window, "3 x 2", 1, Task("3 x 2", 347, 26));
    const Group2D& task = sheet.LastTask();
    std::string dump;
    // Children picked: frame, label, both rules, row 1's columns 0, 3 and 4, and row 2's columns 0
    // and 6.
    for (std::size_t child : {0u, 1u, 2u, 3u, 4u + 8u, 4u + 8u + 3u, 4u + 8u + 4u, 4u + 16u, 4u + 16u + 6u})
        dump += SceneWriter::Dump(*task.Item(child));
    // Rects are centred at half a field (16.30, 11.65) inside each cell group; boxed cells get a
    // black border, unboxed cells the other border value.
    const std::string digitBox =
        "  rect c(16.30,11.65) size(32.61x23.29) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    const std::string noBox =
        "  rect c(16.30,11.65) size(32.61x23.29) border(#FFFFFFFF,100.00%,1.00) fill(#000000,0.00%)\n";
    // The frame is the container size for a second factor of 2, 279.50 x 172.36; the label shows
    // ItemNumber, and cell text uses half the field width as its font size.
    EXPECT_EQ(dump,
              "group at(0.00,0.00)\n"
              "  rect c(139.75,86.18) size(279.50x172.36) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "group at(0.00,0.00)\n"
              "  rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  text \"0.1\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n"
              "group at(0.00,0.00)\n"
              "  curve (84.78,69.88)-(267.39,69.88) ctrl(176.08,69.88) border(#000000,100.00%,2.00)\n"
              "group at(0.00,0.00)\n"
              "  curve (13.04,132.76)-(267.39,132.76) ctrl(140.22,132.76) border(#000000,100.00%,2.00)\n"
              // Row 1: the 6 in column 0, an empty column 3, the sign in column 4.
              "group at(231.52,39.60)\n" +
                  digitBox +
                  "  text \"6\" at(16.30,16.40) center font(\"Palatino\",16.30) color(#000000,100.00%)\n"
                  "group at(123.91,39.60)\n" +
                  noBox + "group at(88.04,39.60)\n" + noBox + "  text \"" + Times +
                  "\" at(16.30,16.40) center font(\"Palatino\",16.30) color(#000000,100.00%)\n"
                  // Row 2: the hidden 2 of column 0 blank but boxed, empty column 6.
                  "group at(231.52,74.53)\n" +
                  digitBox + "group at(16.30,74.53)\n" + noBox);
}

TEST(WrittenMultiplicationNContainer, RowsAndProductRuleBySecondFactor)
{
    struct Case {
        const char* type;
        std::int64_t first;
        std::int64_t second;
        // Rows lie at 0 and 1.2 field heights for the factors, then one row per partial product
        // 1.2 apart when B is at least 2, and the result 1.5 below the last; the product rule lies
        // 0.2 above the result.
        std::vector<double> rowKs;  // k of each drawn row, in order
        double productRule;         // 0: none
    };
    const Case cases[] = {
        {"2 x 1", 47, 8, {0, 1.2, 2.7}, 0},
        {"4 x 1", 9999, 9, {0, 1.2, 2.7}, 0},
        {"2 x 2", 58, 40, {0, 1.2, 2.7, 3.9, 5.4}, 5.2},
        {"4 x 3", 9999, 999, {0, 1.2, 2.7, 3.9, 5.1, 6.6}, 6.4},
        {"3 x 4", 123, 4567, {0, 1.2, 2.7, 3.9, 5.1, 6.3, 7.8}, 7.6},
        // No second factor's digit count: the factors and their rule only.
        {"", 0, 0, {0, 1.2}, 0},
        {"2 x 5", 0, 0, {0, 1.2, 2.7, 3.9, 5.1, 6.3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Worksheet sheet;
        const auto renderer = Draw(&sheet.window, c.type, 1, Task(c.type, c.first, c.second));
        const double fh = renderer->FieldHeight;
        const double y0 = fh / 2;
        const Group2D& task = sheet.LastTask();
        const std::size_t rules = c.productRule > 0 ? 2 : 1;
        // Frame and label, then the rules, then eight cells per drawn row.
        ASSERT_EQ(task.Count(), 2 + rules + 8 * c.rowKs.size());
        // The factor rule lies at 2.5 field heights in every case, even without a second factor.
        EXPECT_NEAR(RuleOf(task, 2).Y, y0 + 2.5 * fh, 1e-9);
        if (rules == 2) {
            EXPECT_NEAR(RuleOf(task, 3).Y, y0 + c.productRule * fh, 1e-9);
        }
        for (std::size_t row = 0; row < c.rowKs.size(); ++row)
            EXPECT_NEAR(task.Item(2 + rules + 8 * row)->Y, y0 + c.rowKs[row] * fh, 1e-9) << "row " << row;
    }
}

TEST(WrittenMultiplicationNContainer, BoxesAndHiddenDigitsByModeAndSolutionDisplay)
{
    struct Case {
        std::int64_t mode;
        bool solutions;
        bool hiddenBoxed;  // the hidden 2 of row 2, column 0
        const char* hiddenText;
        Color hiddenColor;
        Color emptyBorder;  // the empty cell (0, 5)
    };
    const Color red = 0xFF0000;
    // Mode 2 without solutions drops the hidden digit's box; showing solutions fills the hidden
    // digit with its value in SolutionTextColor; modes 0 and 3 leave the empty cell's border
    // black.
    const Case cases[] = {
        {1, false, true, "", 0x000000, 0xFFFFFFFF},
        {1, true, true, "2", red, 0xFFFFFFFF},
        {2, false, false, "", 0x000000, 0xFFFFFFFF},
        {2, true, true, "2", red, 0xFFFFFFFF},
        // Modes the settings never offer keep every cell's new border.
        {0, false, true, "", 0x000000, 0x000000},
        {3, true, true, "2", red, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.solutions ? " with solutions" : ""));
        Worksheet sheet;
        sheet.window.ShowTaskSolution = c.solutions;
        sheet.window.SolutionTextColor = red;
        const auto r = Draw(&sheet.window, "3 x 2", c.mode, Task("3 x 2", 347, 26));
        const Field& given = Cell(*r, 0, 0);
        EXPECT_EQ(given.Text, "7");
        // The given digit keeps black text and a black box in every mode and uses the renderer's
        // font.
        EXPECT_EQ(given.TextColor, 0x000000u);
        EXPECT_EQ(given.BorderColor, 0x000000u);
        EXPECT_EQ(given.Font, "Palatino");
        const Field& hidden = Cell(*r, 2, 0);
        EXPECT_EQ(hidden.Text, c.hiddenText);
        EXPECT_EQ(hidden.TextColor, c.hiddenColor);
        EXPECT_EQ(hidden.BorderColor, c.hiddenBoxed ? 0x000000u : 0xFFFFFFFFu);
        EXPECT_EQ(Cell(*r, 0, 5).BorderColor, c.emptyBorder);
        // The sign is never boxed.
        EXPECT_EQ(Cell(*r, 1, 4).BorderColor, 0xFFFFFFFFu);  // the sign
        EXPECT_EQ(Cell(*r, 1, 4).Text, Times);
    }
}

// The second drawing keeps hidden values for modes other than 1 and 2.
TEST(WrittenMultiplicationNContainer, DrawItem1ShowsHiddenValuesOutsideModesOneAndTwo)
{
    const TaskTexts texts = Task("3 x 2", 347, 26);
    for (std::int64_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Worksheet sheet;
        WrittenMultiplicationNContainer renderer;
        renderer.Constructor(&sheet.window);
        renderer.Type = "3 x 2";
        renderer.Mode = mode;
        renderer.DrawItem1(texts.content, texts.visibility);
        // Only mode 0 keeps the hidden digit's value, and DrawItem1 still adds exactly one item to
        // the page.
        EXPECT_EQ(Cell(renderer, 2, 0).Text, mode == 0 ? "2" : "");
        EXPECT_EQ(sheet.Content().Count(), 1u);
    }
}

TEST(WrittenMultiplicationNContainer, DrawingWithoutAWorksheetAttachesNothing)
{
    const auto renderer = Draw(nullptr, "3 x 2", 1, Task("3 x 2", 347, 26));
    // Without a window nothing is sized, and the hidden digit stays empty.
    EXPECT_EQ(renderer->FieldWidth, 0);
    EXPECT_EQ(Cell(*renderer, 2, 0).Text, "");
}
