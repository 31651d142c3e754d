/*
 * Tests the written addition and subtraction renderers through their shared AddSubColumnContainer
 * base. Helpers build the tagged content and visibility texts that the renderer parses, with one
 * key per cell and six columns per row. Draw runs Constructor, sets position, Type and font, then
 * calls DrawItem, which attaches one task group to the last page. The task group's children are
 * the frame, the label, the rule and then the cells in rows of six, rightmost column first, so
 * cell 6 * r + c is row r, column c counted from the right.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/column/WrittenAdditionNContainer.h"
#include "exercises/column/WrittenSubtractionNContainer.h"
#include "kinds/KindTable.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/CurveShape.h"
#include "platform/RectShape.h"
#include "platform/SceneWriter.h"
#include "platform/StringShape.h"

namespace {

// The subtraction sign as the generators write it, one three-byte UTF-8 character; Characters
// keeps it in a single cell, and tests compare cell texts against it.
const std::string Dash = "\xE2\x80\x94";
// Key suffixes by column index, counted from the right: index 0 takes the last character of a row,
// index 5 the sixth from the end.
const char* Columns[] = {"e", "z", "h", "t", "zt", "ht"};

// Three rows are two numbers and the result; any other count gets the four rows of three numbers.
std::vector<std::string> RowNames(std::size_t rows)
{
    if (rows == 3) return {"n1", "n2", "n_result"};
    return {"n1", "n2", "n3", "n_result"};
}

// The characters of a row as written, left to right ("+22", "—27"; a blank
// is an empty cell).
std::vector<std::string> Characters(const std::string& written)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < written.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(written[i]);
        // The lead byte gives the UTF-8 sequence length: 0xF0 and up four bytes, 0xE0 three, 0xC0
        // two; anything below, including a stray continuation byte, stands alone.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        out.push_back(written.substr(i, length));
        i += length;
    }
    return out;
}

// Content text of the rows as written, right-aligned on the ones column,
// every element present as the generators write them.
std::string Content(const std::vector<std::string>& rows, const std::string& between = "")
{
    const auto names = RowNames(rows.size());
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto chars = Characters(rows[r]);
        // Column c takes the c-th character from the right, so "+22" gives "2", "2", "+" in
        // columns 0 to 2 and empty values in 3 to 5.
        for (std::size_t c = 0; c < 6; ++c) {
            const std::string key = "field_" + names[r] + "_" + Columns[c] + "_content";
            std::string value = c < chars.size() ? chars[chars.size() - 1 - c] : "";
            // A blank pads a row to move its sign further left: "+    1" puts "1" in column 0 and
            // "+" in column 5, with empty elements between.
            if (value == " ") value.clear();
            // Every key of every row is written, empty ones included, each followed by `between`,
            // so a test can put line endings between elements.
            text += "<" + key + ">" + value + "</" + key + ">" + between;
        }
    }
    return text;
}

// Visibility text of a grid of `rows` rows with the given cells hidden.
std::string Visibility(std::size_t rows, const std::set<int>& hidden = {})
{
    const auto names = RowNames(rows);
    std::string text;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < 6; ++c) {
            const std::string key = "field_" + names[r] + "_" + Columns[c] + "_contentvisible";
            // The index r * 6 + c matches the renderer's arrays and the task's cells: in a
            // three-row grid, 12 and 13 are the result's two rightmost columns.
            const bool shown = hidden.count(static_cast<int>(6 * r + c)) == 0;
            text += "<" + key + ">" + (shown ? "True" : "False") + "</" + key + ">";
        }
    return text;
}

// A4 portrait "normal" worksheet with one page, as the layout leaves it.
struct Worksheet {
    MainWindowModel window;
    Worksheet()
    {
        // The default page values give the portrait content width of 559 from which the expected
        // sizes in these tests are computed.
        window.SetDefaultPageValues();
        // Content and Task read the last page, so this one page must exist before anything is
        // drawn.
        window.PagesArray.push_back(std::make_shared<Page>());
    }
    Group2D& Content() { return *window.PagesArray.back()->PageContentVectorGraphics; }
    // The task group that the last DrawItem attached.
    const Group2D& Task() { return dynamic_cast<const Group2D&>(*Content().Items().back()); }
};

template <class Renderer>
void Draw(Worksheet& sheet, const std::string& type, const std::string& content, const std::string& visibility)
{
    Renderer renderer;
    renderer.Constructor(&sheet.window);
    // The task group is placed at (10, 100) and labelled "0.1", as the first lines of the expected
    // dumps show.
    renderer.ContainerXPos = 10;
    renderer.ContainerYPos = 100;
    renderer.ItemNumber = "0.1";
    renderer.Type = type;
    renderer.Font = "Palatino";
    renderer.DrawItem(content, visibility);
}

// A child that is not a group makes dynamic_cast on a reference throw std::bad_cast, which fails
// the test at that point.
const Group2D& Child(const Group2D& group, std::size_t index)
{
    return dynamic_cast<const Group2D&>(*group.Item(index));
}

// Children of a task group: frame, label, rule, then the cells.
const CurveShape& Rule(const Group2D& task)
{
    // The rule group is child 2, and its first item is the curve.
    return dynamic_cast<const CurveShape&>(*Child(task, 2).Item(0));
}
const Group2D& Cell(const Group2D& task, int index)
{
    // Cells come after frame, label and rule, so cell i is child 3 + i.
    return Child(task, 3 + static_cast<std::size_t>(index));
}

// The cell's text, or "(none)" when it draws none.
std::string CellText(const Group2D& task, int index)
{
    const Group2D& cell = Cell(task, index);
    // A cell holding only its rectangle has no text; when the text is present, it is item 1.
    if (cell.Count() < 2) return "(none)";
    return dynamic_cast<const StringShape&>(*cell.Item(1)).Text;
}
Color CellTextColor(const Group2D& task, int index)
{
    return dynamic_cast<const StringShape&>(*Cell(task, index).Item(1)).FillColor;
}
bool Boxed(const Group2D& task, int index)
{
    // Boxed cells have a black border; unboxed ones get the white #FFFFFFFF border seen in the
    // dumps.
    return dynamic_cast<const RectShape&>(*Cell(task, index).Item(0)).BorderColor == Colors::Black;
}

// The worked example: 35 + 22 = 57.
const std::string Example = Content({"35", "+22", "57"});

}  // namespace

TEST(AddSubColumnContainer, CalculateDimensionsByOrientationModeAndType)
{
    struct Case {
        bool landscape;
        const char* mode;
        double width;
        const char* type;
        double field;
        double container;
        double height;
    };
    // The field is the content width over 12 (portrait normal), 18 (portrait compact or landscape
    // normal) or 24 (landscape compact). The share is six fields, and the height is 2.5 fields for
    // two numbers or 3 for three: 559 / 12 = 46.583, 6 × 46.583 = 279.5, 2.5 × 46.583 = 116.458.
    const Case cases[] = {
        {false, "normal", 559, "2 numbers", 46.583333333, 279.5, 116.458333333},
        {false, "normal", 559, "3 numbers", 46.583333333, 279.5, 139.75},
        {false, "compact", 559, "2 numbers", 31.055555556, 186.333333333, 77.638888889},
        {false, "compact", 559, "3 numbers (no regrouping)", 31.055555556, 186.333333333, 93.166666667},
        {true, "normal", 783, "2 numbers (no regrouping)", 43.5, 261, 108.75},
        {true, "normal", 783, "3 numbers", 43.5, 261, 130.5},
        {true, "compact", 783, "2 numbers", 32.625, 195.75, 81.5625},
        {true, "COMPACT", 783, "3 NUMBERS", 32.625, 195.75, 97.875},
        // A Type outside the four leaves the height as it was.
        {false, "normal", 559, "", 46.583333333, 279.5, 7},
        {false, "normal", 559, "2 x 1", 46.583333333, 279.5, 7},
        // Modes the program never writes lay out as "normal".
        {false, "wide", 559, "2 numbers", 46.583333333, 279.5, 116.458333333},
        {true, "", 783, "3 numbers", 43.5, 261, 130.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.landscape ? " landscape, " : " portrait, ") + c.type);
        MainWindowModel window;
        window.SetDefaultPageValues();
        window.realContentWidth = c.width;
        window.wsPagesetupLandscape = c.landscape;
        window.LayoutMode = c.mode;
        WrittenAdditionNContainer addition;
        WrittenSubtractionNContainer subtraction;
        for (AddSubColumnContainer* renderer :
             {static_cast<AddSubColumnContainer*>(&addition), static_cast<AddSubColumnContainer*>(&subtraction)}) {
            renderer->Constructor(&window);
            renderer->Type = c.type;
            // A preset height of 7 shows whether CalculateDimensions assigns a height for this
            // Type or leaves it as it was.
            renderer->ContainerHeight = 7;
            renderer->CalculateDimensions();
            EXPECT_NEAR(renderer->FieldWidth, c.field, 1e-8);
            EXPECT_NEAR(renderer->FieldHeight, c.field / 2, 1e-8);
            EXPECT_NEAR(renderer->ContainerWidth, c.container, 1e-8);
            EXPECT_NEAR(renderer->ContainerHeight, c.height, 1e-8);
        }
        EXPECT_EQ(addition.ContainerHeight, subtraction.ContainerHeight);

        LB_WorksheetItems_Row row;
        row.Type = c.type;
        // The kind table's Size yields 0 for a Type outside the four, while the renderer itself
        // keeps its earlier height.
        for (const auto key : {KindKeys::WrittenAdditionsN, KindKeys::WrittenSubtractionsN})
            EXPECT_NEAR(ItemKinds::FindRenderer(key)->Size(window, row), c.height == 7 ? 0 : c.height, 1e-8);
    }
}

TEST(AddSubColumnContainer, SizesFollowTheWorksheetAsItIsWhenMeasured)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    WrittenAdditionNContainer renderer;
    renderer.Constructor(&window);
    renderer.Type = "2 numbers";
    window.LayoutMode = "compact";
    // Sizing uses the 559 taken at Constructor, while orientation and mode are read anew at each
    // CalculateDimensions.
    window.realContentWidth = 1000;  // the width is the one copied at construction
    renderer.CalculateDimensions();
    // Portrait compact: 2.5 × 559 / 18 = 77.639.
    EXPECT_NEAR(renderer.ContainerHeight, 77.638888889, 1e-8);
    window.wsPagesetupLandscape = true;
    renderer.CalculateDimensions();
    // Landscape compact: 2.5 × 559 / 24 = 5 × 559 / 48 = 58.229.
    EXPECT_NEAR(renderer.ContainerHeight, 5 * 559.0 / 48, 1e-8);
}

TEST(AddSubColumnContainer, InitializeArraysFillsOnlyTheSetTheTypeSelects)
{
    struct Case {
        const char* type;
        bool two;
        bool three;
    };
    // The leading digit picks the set whatever the case or suffix; any other Type leaves both sets
    // unset.
    const Case cases[] = {{"2 numbers", true, false}, {"2 Numbers (No Regrouping)", true, false},
                          {"3 NUMBERS", false, true}, {"3 numbers (no regrouping)", false, true},
                          {"", false, false},         {"2 x 1", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        WrittenSubtractionNContainer renderer;
        renderer.Type = c.type;
        renderer.InitializeArrays();
        std::set<const Field*> distinct;
        for (const auto& f : renderer.FieldsArray2N) {
            // A set that the Type does not select stays all null.
            EXPECT_EQ(f != nullptr, c.two);
            if (f) {
                EXPECT_TRUE(f->ContentVisible);
            }
            distinct.insert(f.get());
        }
        for (const auto& f : renderer.FieldsArray3N) {
            EXPECT_EQ(f != nullptr, c.three);
            distinct.insert(f.get());
        }
        distinct.erase(nullptr);
        // Every cell is its own object: 3 rows × 6 = 18 for two numbers, and 4 × 6 = 24 for three.
        EXPECT_EQ(distinct.size(), (c.two ? 18u : 0u) + (c.three ? 24u : 0u));
    }
}

TEST(AddSubColumnContainer, ReadsEachCellFromItsOwnKey)
{
    // 123456 over all six columns, with line endings between elements.
    const std::string two = Content({"123456", "+7", "123463"}, "\r\n");
    WrittenAdditionNContainer renderer;
    renderer.Type = "2 numbers (no regrouping)";
    // The n3 element has no place among two numbers and is ignored, and the three-number array
    // stays empty.
    renderer.getNumbers(two + "<field_n3_e_content>9</field_n3_e_content>");
    // Column e of n1 is index 0: "123456" read from the right puts "6" there and "1" at 5, while
    // "+7" fills indexes 6 and 7.
    EXPECT_EQ(renderer.NumbersArray2N[0], "6");
    EXPECT_EQ(renderer.NumbersArray2N[5], "1");
    EXPECT_EQ(renderer.NumbersArray2N[6], "7");
    EXPECT_EQ(renderer.NumbersArray2N[7], "+");
    EXPECT_EQ(renderer.NumbersArray2N[12], "3");
    EXPECT_EQ(renderer.NumbersArray2N[17], "1");  // field_n_result_ht_content
    for (const auto& value : renderer.NumbersArray3N) EXPECT_EQ(value, "");

    // Three numbers: n3 takes 12 to 17 and the result 18 to 23.
    WrittenSubtractionNContainer three;
    three.Type = "3 Numbers";
    // With its sign three places from the right, n2's "1" lands at 6 and its sign at 9; n3's "2"
    // lands at 13 and its sign at 15.
    three.getNumbers(Content({"900", Dash + "  1", Dash + " 20", "879"}));
    EXPECT_EQ(three.NumbersArray3N[6], "1");
    EXPECT_EQ(three.NumbersArray3N[9], Dash);
    EXPECT_EQ(three.NumbersArray3N[13], "2");
    EXPECT_EQ(three.NumbersArray3N[15], Dash);
    EXPECT_EQ(three.NumbersArray3N[18], "9");
    EXPECT_EQ(three.NumbersArray3N[20], "8");
    for (const auto& value : three.NumbersArray2N) EXPECT_EQ(value, "");

    // Values are stored as they stand; the first element of a key counts; a
    // second reading replaces every value.
    three.getNumbers(
        "<field_n1_e_content> 5</field_n1_e_content><field_n1_e_content>6</field_n1_e_content>"
        "<field_n_result_ht_content>x</field_n_result_ht_content>");
    // The blank of " 5" is kept, and the second n1_e element is skipped.
    EXPECT_EQ(three.NumbersArray3N[0], " 5");
    EXPECT_EQ(three.NumbersArray3N[23], "x");
    // Keys missing from this text are emptied rather than left at "1" and "9" from the previous
    // reading.
    EXPECT_EQ(three.NumbersArray3N[6], "");
    EXPECT_EQ(three.NumbersArray3N[18], "");

    // Any other Type reads nothing.
    three.Type = "2 x 1";
    three.getNumbers(Content({"1", "2", "3", "4"}));
    // "2 x 1" selects no array, so the earlier reading stands.
    EXPECT_EQ(three.NumbersArray3N[0], " 5");
}

TEST(AddSubColumnContainer, VisibilityIsTrueWithoutRegardToCase)
{
    struct Case {
        const char* value;
        bool shown;
    };
    const Case cases[] = {{"TRUE", true},   {"True", true}, {"true", true}, {"False", false},
                          {"FALSE", false}, {"", false},    {"1", false},   {" TRUE ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WrittenAdditionNContainer renderer;
        renderer.Type = "3 numbers";
        renderer.InitializeArrays();
        renderer.getVisibility(std::string("<field_n3_ht_contentvisible>") + c.value + "</field_n3_ht_contentvisible>" +
                               "<field_n1_e_contentvisible>True</field_n1_e_contentvisible>");
        // n3_ht is row 2, column 5: 6 × 2 + 5 = 17.
        EXPECT_EQ(renderer.FieldsArray3N[17]->ContentVisible, c.shown);
        EXPECT_TRUE(renderer.FieldsArray3N[0]->ContentVisible);
        EXPECT_FALSE(renderer.FieldsArray3N[1]->ContentVisible);  // missing: hidden
    }

    // Without cells, or with another Type, nothing is touched and nothing fails.
    WrittenAdditionNContainer bare;
    bare.Type = "2 numbers";
    // InitializeArrays has not run yet, so there are no cells to set.
    bare.getVisibility(Visibility(3));
    bare.Type = "";
    // With an empty Type, InitializeArrays creates no cells either.
    bare.InitializeArrays();
    bare.getVisibility(Visibility(3));
}

// Frame 279.5 x 116.4583; cells 32.6083 x 23.2917, text size 16.3042.
TEST(AddSubColumnContainer, DrawsTheWorkedExample)
{
    Worksheet sheet;
    // Cells 12 and 13 are the sum's two digits, hidden while solutions are off.
    Draw<WrittenAdditionNContainer>(sheet, "2 numbers", Example, Visibility(3, {12, 13}));
    // A cell is 0.7 field widths wide (0.7 × 46.583 = 32.608) and one field height tall (46.583 /
    // 2 = 23.292); its text size is half its width.
    const std::string digit =
        "    rect c(16.30,11.65) size(32.61x23.29) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    const std::string bare =
        "    rect c(16.30,11.65) size(32.61x23.29) border(#FFFFFFFF,100.00%,1.00) fill(#000000,0.00%)\n";
    auto text = [](const std::string& value) {
        return "    text \"" + value + "\" at(16.30,16.40) center font(\"Palatino\",16.30) color(#000000,100.00%)\n";
    };
    auto row = [&](const std::string& y, const std::string& cells) {
        // Columns step 1.1 cell widths leftwards from x0 = 6 × 32.608 = 195.65: 195.65 − 35.87 =
        // 159.78, and so on down to 16.30.
        const char* xs[] = {"195.65", "159.78", "123.91", "88.04", "52.17", "16.30"};
        std::string out;
        for (int c = 0; c < 6; ++c) {
            out += "  group at(" + std::string(xs[c]) + "," + y + ")\n";
            const char v = c < static_cast<int>(cells.size()) ? cells[cells.size() - 1 - c] : ' ';
            // A blank is an unboxed empty cell, "+" an unboxed cell with text, and '?' a boxed
            // cell without text.
            if (v == ' ') out += bare;
            else if (v == '+') out += bare + text("+");
            else if (v == '?') out += digit;  // hidden digit: boxed, blank
            else out += digit + text(std::string(1, v));
        }
        return out;
    };
    // Order within the group: the frame at full share and height, the label badge in its corner,
    // the rule, then 18 cells row by row.
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(10.00,100.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(139.75,58.23) size(279.50x116.46) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"0.1\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n"
              "  group at(0.00,0.00)\n"
              "    curve (122.43,73.37)-(232.26,73.37) ctrl(177.35,73.37) border(#000000,100.00%,2.00)\n" +
                  row("15.14", "35") + row("43.09", "+22") + row("78.03", "??"));

    // The same to three decimals.
    const Group2D& task = sheet.Task();
    // Number rows stand 1.2 field heights apart (43.09 − 15.14 = 27.95), and the result row sits
    // 1.5 below the last number (78.03 − 43.09 = 34.94).
    const double lefts[] = {195.650, 159.781, 123.912};
    const double tops[] = {15.140, 43.090, 78.027};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(Cell(task, 6 * r + c).X, lefts[c], 1e-3);
            EXPECT_NEAR(Cell(task, 6 * r + c).Y, tops[r], 1e-3);
        }
    // The rule runs from x0 − 2 × 32.608 − 8 = 122.433 (two digits, for 57) to x0 + 32.608 + 4 =
    // 232.258. It lies at 3.15 field heights, 73.369, which is 0.2 field heights above the result
    // row.
    EXPECT_NEAR(Rule(task).X, 122.433, 1e-3);
    EXPECT_NEAR(Rule(task).X2, 232.258, 1e-3);
    EXPECT_NEAR(Rule(task).Y, 73.369, 1e-3);
    EXPECT_EQ(Rule(task).Y2, Rule(task).Y);
    EXPECT_EQ(Rule(task).Order, 1);
}

TEST(AddSubColumnContainer, ThreeNumbersSitLowerWithTheRuleAboveTheResult)
{
    Worksheet sheet;
    Draw<WrittenAdditionNContainer>(sheet, "3 numbers", Example, Visibility(4));
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 3u + 24u);
    EXPECT_NEAR(dynamic_cast<const RectShape&>(*Child(task, 0).Item(0)).Height, 139.75, 1e-9);
    // Each number row adds 27.95, the result sits 34.937 below the third row, and the frame is 3 ×
    // 46.583 = 139.75 high.
    const double tops[] = {11.646, 39.596, 67.546, 102.483};
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(Cell(task, 6 * r).Y, tops[r], 1e-3);
    // The example has no n3 elements: its result row stays empty.
    EXPECT_EQ(CellText(task, 12), "(none)");
    // Again 0.2 field heights, 4.658, above the result row.
    EXPECT_NEAR(Rule(task).Y, 97.825, 1e-3);
    EXPECT_NEAR(Rule(task).X, 122.433, 1e-3);  // k = 2 on cells 18 to 23
    EXPECT_NEAR(Rule(task).X2, 232.258, 1e-3);
}

TEST(AddSubColumnContainer, HiddenCellsAreBlankOrInTheSolutionColour)
{
    for (const bool solutions : {false, true}) {
        SCOPED_TRACE(solutions ? "solutions shown" : "solutions hidden");
        Worksheet sheet;
        sheet.window.ShowTaskSolution = solutions;
        sheet.window.SolutionTextColor = 0xFF0000;
        // Result row and the sign hidden.
        Draw<WrittenAdditionNContainer>(sheet, "2 numbers", Example, Visibility(3, {8, 12, 13, 14, 15, 16, 17}));
        const Group2D& task = sheet.Task();
        for (int i : {12, 13}) {
            EXPECT_TRUE(Boxed(task, i));
            // Hidden digits keep their box; their text appears only while solutions are shown, and
            // then in SolutionTextColor.
            EXPECT_EQ(CellText(task, i), solutions ? (i == 12 ? "7" : "5") : "(none)");
            if (solutions) {
                EXPECT_EQ(CellTextColor(task, i), 0xFF0000u);
            }
        }
        // A hidden sign gets no box and shows only while solutions are shown.
        EXPECT_FALSE(Boxed(task, 8));
        EXPECT_EQ(CellText(task, 8), solutions ? "+" : "(none)");
        EXPECT_EQ(CellText(task, 14), "(none)");  // empty stays empty
        EXPECT_EQ(CellText(task, 0), "5");
        EXPECT_EQ(CellTextColor(task, 0), 0x000000u);
    }
}

TEST(AddSubColumnContainer, OnlyTheKindsOwnSignStandsWithoutABox)
{
    struct Case {
        bool subtraction;
        std::string sign;
        bool boxed;
    };
    // Only the kind's own sign is unboxed ("+" for addition, Dash for subtraction); any other sign
    // in that cell is boxed like a digit.
    const Case cases[] = {{false, "+", false}, {false, "-", true}, {false, Dash, true},
                          {true, Dash, false}, {true, "-", true},  {true, "+", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.subtraction ? "subtraction " : "addition ") + c.sign);
        Worksheet sheet;
        const std::string content = Content({"35", c.sign + "22", "57"});
        if (c.subtraction) Draw<WrittenSubtractionNContainer>(sheet, "2 numbers", content, Visibility(3));
        else Draw<WrittenAdditionNContainer>(sheet, "2 numbers", content, Visibility(3));
        const Group2D& task = sheet.Task();
        EXPECT_EQ(Boxed(task, 8), c.boxed);
        EXPECT_EQ(CellText(task, 8), c.sign);
        // Cells holding digits of 35, 22 and 57 are boxed, while empty columns such as 2, 9, 14
        // and 17 are not.
        for (int i : {0, 1, 6, 7, 12, 13}) EXPECT_TRUE(Boxed(task, i));
        for (int i : {2, 9, 14, 17}) EXPECT_FALSE(Boxed(task, i));
    }
}

TEST(AddSubColumnContainer, AdditionRuleSpansTheDigitsOfTheSum)
{
    // Field width 32.6083 on the default page: x0 = 195.65, right end 232.258.
    const double fw = 0.7 * 559.0 / 12;
    const double x0 = 6 * fw;
    struct Case {
        const char* name;
        std::string content;
        double start;
    };
    // The rule starts 8 left of x0 minus one cell width per non-empty sum element: 10000 gives
    // 195.65 − 5 × 32.608 − 8 = 24.608, and six digits reach −8. With only e and h set, the count
    // is 2 although h is the third column.
    const Case cases[] = {
        {"five-digit sum", Content({"9999", "+    1", "10000"}), x0 - 5 * fw - 8},
        {"gaps count as nothing",
         "<field_n_result_e_content>1</field_n_result_e_content><field_n_result_h_content>2</field_n_result_h_content>",
         x0 - 2 * fw - 8},
        {"six digits", Content({"1", "+1", "123456"}), -8},
        {"no result", "", 0},  // the start of a new curve
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        Draw<WrittenAdditionNContainer>(sheet, "2 numbers", c.content, Visibility(3));
        const CurveShape& rule = Rule(sheet.Task());
        EXPECT_NEAR(rule.X, c.start, 1e-9);
        // The right end is the same for every sum: x0 + 32.608 + 4 = 232.258.
        EXPECT_NEAR(rule.X2, x0 + fw + 4, 1e-9);
        // 0.65 + 2.5 field heights of 559 / 24 each: 3.15 × 23.292 = 73.369.
        EXPECT_NEAR(rule.Y, 0.65 * 559.0 / 24 + 2.5 * 559.0 / 24, 1e-9);
        EXPECT_EQ(rule.BorderWidth, 2);
        EXPECT_EQ(rule.BorderColor, Colors::Black);
        // Straight: the control point lies on the segment.
        EXPECT_NEAR(rule.ControlY[0], rule.Y, 1e-9);
    }

    // The sign of a five-digit sum stands one column further left.
    Worksheet sheet;
    Draw<WrittenAdditionNContainer>(sheet, "2 numbers", Content({"9999", "+    1", "10000"}), Visibility(3));
    // "+    1" places the sign in column 5, index 6 + 5 = 11, at x0 − 5 × 1.1 × fw = 16.30.
    EXPECT_EQ(CellText(sheet.Task(), 11), "+");
    EXPECT_NEAR(Cell(sheet.Task(), 11).X, x0 - 5.5 * fw, 1e-9);
}

TEST(AddSubColumnContainer, SubtractionRuleSpansTheMinuend)
{
    const double fw = 0.7 * 559.0 / 12;
    struct Case {
        const char* name;
        const char* type;
        std::string content;
        std::set<int> hidden;
        double start;
    };
    // The subtraction rule counts the minuend's digits instead. 1000 gives 195.65 − 4 × 32.608 − 8
    // = 57.217, even with those cells hidden, and 500 gives 3 × fw − 8 = 89.825.
    const Case cases[] = {
        {"83 - 27 = 56", "2 numbers", Content({"83", Dash + "27", "56"}), {}, 122.433},
        {"1000 - 990 = 10", "2 numbers", Content({"1000", Dash + " 990", "10"}), {}, 57.217},
        {"hidden minuend", "2 numbers", Content({"1000", Dash + " 990", "10"}), {0, 1, 2, 3}, 57.217},
        {"three numbers", "3 numbers", Content({"500", Dash + " 20", Dash + " 30", "450"}), {}, 3 * fw - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        const bool three = std::string(c.type) == "3 numbers";
        Draw<WrittenSubtractionNContainer>(sheet, c.type, c.content, Visibility(three ? 4 : 3, c.hidden));
        const Group2D& task = sheet.Task();
        EXPECT_NEAR(Rule(task).X, c.start, 1e-3);
        EXPECT_NEAR(Rule(task).X2, 232.258, 1e-3);
        EXPECT_NEAR(Rule(task).Y, three ? 97.825 : 73.369, 1e-3);
        int signs = 0;
        // The signs of n2, and of n3 in the three-number grid, are counted, and each Dash cell
        // must stay unboxed.
        for (int i = 6; i < (three ? 18 : 12); ++i) {
            if (CellText(task, i) != Dash) continue;
            ++signs;
            EXPECT_FALSE(Boxed(task, i));
        }
        EXPECT_EQ(signs, three ? 2 : 1);
    }

    // An empty content text: no boxes, the rule's start where a new curve has it.
    Worksheet sheet;
    Draw<WrittenSubtractionNContainer>(sheet, "2 numbers", "", Visibility(3));
    for (int i = 0; i < 18; ++i) EXPECT_FALSE(Boxed(sheet.Task(), i));
    // With no minuend digits, the curve's start stays 0 and no cell holds a value to box.
    EXPECT_EQ(Rule(sheet.Task()).X, 0);
    EXPECT_NEAR(Rule(sheet.Task()).X2, 232.258, 1e-3);
}

TEST(AddSubColumnContainer, TypeDecidesTheGridWithoutRegardToCase)
{
    Worksheet lower, upper, regrouping;
    Draw<WrittenAdditionNContainer>(lower, "2 numbers", Example, Visibility(3));
    Draw<WrittenAdditionNContainer>(upper, "2 NUMBERS", Example, Visibility(3));
    Draw<WrittenAdditionNContainer>(regrouping, "2 numbers (no regrouping)", Example, Visibility(3));
    // The Type matches whatever its case, and the "(no regrouping)" suffix draws the same grid.
    EXPECT_EQ(SceneWriter::Dump(upper.Content()), SceneWriter::Dump(lower.Content()));
    EXPECT_EQ(SceneWriter::Dump(regrouping.Content()), SceneWriter::Dump(lower.Content()));

    // Any other Type: frame (of height 0) and label only, still attached.
    for (const char* type : {"", "2 x 1"}) {
        SCOPED_TRACE(type);
        Worksheet sheet;
        Draw<WrittenSubtractionNContainer>(sheet, type, Example, Visibility(3));
        const Group2D& task = sheet.Task();
        // Only the frame and label are drawn, with no rule or cells; the height stays 0 because
        // CalculateDimensions sets none for this Type.
        ASSERT_EQ(task.Count(), 2u);
        EXPECT_EQ(SceneWriter::Dump(Child(task, 0)),
                  "group at(0.00,0.00)\n"
                  "  rect c(139.75,0.00) size(279.50x0.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n");
    }
}

TEST(AddSubColumnContainer, DrawingTwiceDoesNotNarrowTheCellsAgain)
{
    Worksheet sheet;
    WrittenAdditionNContainer renderer;
    renderer.Constructor(&sheet.window);
    renderer.Type = "3 numbers";
    renderer.DrawItem(Example, Visibility(4));
    renderer.DrawItem(Example, Visibility(4));
    // The width is 0.7 × 559 / 12 = 32.608 after the second draw too; narrowing the narrowed width
    // again would give 22.826.
    EXPECT_NEAR(renderer.FieldWidth, 0.7 * 559.0 / 12, 1e-9);
    ASSERT_EQ(sheet.Content().Count(), 2u);
    EXPECT_EQ(SceneWriter::Dump(*sheet.Content().Item(0)), SceneWriter::Dump(*sheet.Content().Item(1)));
}

TEST(AddSubColumnContainer, NoWindowOrOddModeStaysFinite)
{
    WrittenSubtractionNContainer orphan;
    orphan.Constructor(nullptr);
    orphan.Type = "3 numbers";
    orphan.CalculateDimensions();
    // Without a window, every size is 0.
    EXPECT_EQ(orphan.FieldWidth, 0);
    EXPECT_EQ(orphan.ContainerWidth, 0);
    EXPECT_EQ(orphan.ContainerHeight, 0);
    orphan.DrawItem(Example, Visibility(4));  // attaches nowhere, fails nothing

    Worksheet sheet;
    sheet.window.LayoutMode = "poster";
    Draw<WrittenSubtractionNContainer>(sheet, "2 numbers", Example, Visibility(3));
    const std::string dump = SceneWriter::Dump(sheet.Content());
    EXPECT_EQ(dump.find("nan"), std::string::npos);
    EXPECT_EQ(dump.find("inf"), std::string::npos);
    // An unknown mode is sized as "normal": 279.5 × 116.46.
    EXPECT_NE(dump.find("size(279.50x116.46)"), std::string::npos);  // laid out as "normal"
}
