#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/operators/CompareNumbersContainer.h"
#include "exercises/operators/MissingOperatorContainer.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/SceneWriter.h"
#include "platform/StringShape.h"

namespace {
struct Worksheet {
    MainWindowModel window;
    explicit Worksheet(bool landscape = false, const char* mode = "normal")
    {
        window.SetDefaultPageValues();
        window.wsPagesetupLandscape = landscape;
        window.LayoutMode = mode;
        window.PagesArray.push_back(std::make_shared<Page>());
    }
    Group2D& Content() { return *window.PagesArray.back()->PageContentVectorGraphics; }
    const Group2D& Task() { return dynamic_cast<const Group2D&>(*Content().Items().back()); }
};

const char* Keys[] = {"n1", "op1", "n2", "op2", "n3", "op3", "n4"};

std::string Content(const std::vector<std::string>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += "<field_" + std::string(Keys[i]) + "_content>" + values[i] + "</field_" + Keys[i] + "_content>";
    return text;
}

std::string Visibility(const std::vector<std::string>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += "<field_" + std::string(Keys[i]) + "_contentvisible>" + values[i] + "</field_" + Keys[i] +
                "_contentvisible>";
    return text;
}

const std::string EmDash = "\xE2\x80\x94";
// 7 + 8 - 5 = 10 with both drawn signs blank.
const std::string Equation = Content({"7", "+", "8", EmDash, "5", "=", "10"});
const std::string SignsBlank = Visibility({"True", "False", "True", "False", "True", "True", "True"});

template <class Renderer>
void Draw(MainWindowModel& window, const std::string& type, const std::string& content, const std::string& visibility)
{
    Renderer renderer;
    renderer.Constructor(&window);
    renderer.ContainerXPos = 279.5;
    renderer.ContainerYPos = 40;
    renderer.ItemNumber = "1.2";
    renderer.Type = type;
    renderer.Font = "Palatino";
    renderer.DrawItem(content, visibility);
}

// Left edges of the cells (after the frame and the label), in field widths.
std::vector<double> CellLefts(const Group2D& task, double fieldWidth)
{
    std::vector<double> lefts;
    for (std::size_t i = 2; i < task.Count(); ++i) lefts.push_back(task.Item(i)->X / fieldWidth);
    return lefts;
}

std::string CellText(const Group2D& task, int cell)
{
    const auto& group = dynamic_cast<const Group2D&>(*task.Item(2 + static_cast<std::size_t>(cell)));
    if (group.Count() < 2) return "(none)";
    return dynamic_cast<const StringShape&>(*group.Item(1)).Text;
}
}  // namespace

// Default page: field 46.5833 x 23.2917, slot 559 x 34.9375, cells from
// 116.4583 on, 5.8229 from the top, text size 16.3042.
TEST(MissingOperatorContainer, DrawsTheEquationWithBlankSigns)
{
    Worksheet sheet;
    Draw<MissingOperatorContainer>(sheet.window, "", Equation, SignsBlank);
    const std::string box =
        "    rect c(23.29,11.65) size(46.58x23.29) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    const std::string text = "\" at(23.29,16.40) center font(\"Palatino\",16.30) color(#000000,100.00%)\n";
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(279.50,40.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(279.50,17.47) size(559.00x34.94) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"1.2\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n"
              "  group at(116.46,5.82)\n" +
                  box + "    text \"7" + text + "  group at(163.04,5.82)\n" + box + "  group at(209.63,5.82)\n" + box +
                  "    text \"8" + text + "  group at(256.21,5.82)\n" + box + "  group at(302.79,5.82)\n" + box +
                  "    text \"5" + text + "  group at(349.38,5.82)\n" + box + "    text \"=" + text +
                  "  group at(395.96,5.82)\n" + box + "    text \"10" + text);
}

TEST(MissingOperatorContainer, SizesAndCellsByOrientationAndLayoutMode)
{
    struct Case {
        bool landscape;
        const char* mode;
        double width;
        double divisor;
        int tasksPerRow;
        double firstLeft;
    };
    const Case cases[] = {
        {false, "normal", 559, 12, 1, 2.5}, {false, "compact", 559, 18, 2, 1.4}, {true, "normal", 783, 18, 2, 1.0},
        {true, "compact", 783, 24, 3, 0.9}, {false, "Compact", 559, 18, 2, 1.4}, {true, "poster", 783, 18, 2, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.landscape ? " landscape" : " portrait"));
        Worksheet sheet(c.landscape, c.mode);
        sheet.window.realContentWidth = c.width;
        MissingOperatorContainer sizing;
        sizing.Constructor(&sheet.window);
        sizing.CalculateDimensions();
        const double field = c.width / c.divisor;
        EXPECT_DOUBLE_EQ(sizing.FieldWidth, field);
        EXPECT_DOUBLE_EQ(sizing.FieldHeight, field / 2);
        EXPECT_DOUBLE_EQ(sizing.ContainerWidth, c.width / c.tasksPerRow);
        EXPECT_DOUBLE_EQ(sizing.ContainerHeight, 0.75 * field);

        Draw<MissingOperatorContainer>(sheet.window, "", Equation, SignsBlank);
        const auto lefts = CellLefts(sheet.Task(), field);
        ASSERT_EQ(lefts.size(), 7u);
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(lefts[i], c.firstLeft + i, 1e-9);
        EXPECT_NEAR(sheet.Task().Item(2)->Y, 0.125 * field, 1e-9);
    }
}

TEST(MissingOperatorContainer, SolutionDisplayFillsHiddenCellsInItsColour)
{
    Worksheet sheet;
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0x0000FF;
    Draw<MissingOperatorContainer>(sheet.window, "", Equation, SignsBlank);
    const Group2D& task = sheet.Task();
    EXPECT_EQ(CellText(task, 1), "+");
    EXPECT_EQ(CellText(task, 3), EmDash);
    const auto& hidden = dynamic_cast<const Group2D&>(*task.Item(3));
    EXPECT_EQ(dynamic_cast<const StringShape&>(*hidden.Item(1)).FillColor, 0x0000FFu);
    const auto& shown = dynamic_cast<const Group2D&>(*task.Item(2));
    EXPECT_EQ(dynamic_cast<const StringShape&>(*shown.Item(1)).FillColor, 0x000000u);
}

TEST(MissingOperatorContainer, VisibilityWordsAndMissingElements)
{
    MissingOperatorContainer renderer;
    renderer.InitializeArrays();
    renderer.getVisibility(Visibility({"TRUE", "True", "true", "False", "", "yes"}));
    const bool expected[] = {true, true, true, false, false, false, false};  // n4 is missing
    for (int i = 0; i < 7; ++i) EXPECT_EQ(renderer.FieldsArray[i]->ContentVisible, expected[i]) << i;
}

TEST(MissingOperatorContainer, NoWindowAndNoPagesFailNothing)
{
    MissingOperatorContainer orphan;
    orphan.Constructor(nullptr);
    orphan.DrawItem(Equation, SignsBlank);
    EXPECT_EQ(orphan.FieldWidth, 0);

    Worksheet sheet;
    sheet.window.PagesArray.clear();
    Draw<MissingOperatorContainer>(sheet.window, "", Equation, SignsBlank);
}

TEST(CompareNumbersContainer, CellsByTypeAndLayout)
{
    struct Case {
        const char* type;
        bool landscape;
        const char* mode;
        int tasksPerRow;
        int cells;
        double firstLeft;
    };
    const Case cases[] = {
        {"a > b", false, "normal", 2, 3, 0.9},
        {"a + b > c", false, "compact", 3, 5, 0.9},
        {"A > B + C", true, "normal", 3, 5, 0.9},
        {"a > b", true, "compact", 4, 3, 0.9},
        {"a + b > c + d", false, "normal", 1, 7, 2.5},
        {"a + b > c + d", false, "compact", 2, 7, 1.4},
        {"a + b > c + d", true, "normal", 2, 7, 1.0},
        {"A + B > C + D", true, "compact", 3, 7, 0.9},
        // Unknown forms draw the frame and label only, in a common slot.
        {"a < b", false, "normal", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.mode + (c.landscape ? " landscape" : " portrait"));
        Worksheet sheet(c.landscape, c.mode);
        const double w = sheet.window.realContentWidth;
        const double field = w / (c.landscape ? (std::string(c.mode) == "compact" ? 24 : 18)
                                              : (std::string(c.mode) == "compact" ? 18 : 12));
        Draw<CompareNumbersContainer>(sheet.window, c.type, Content({"9", "+", "4", "<", "6", "+", "0"}),
                                      Visibility({"True", "False", "True", "False", "True", "False", "False"}));
        const Group2D& task = sheet.Task();
        const auto& frame = dynamic_cast<const Group2D&>(*task.Item(0));
        EXPECT_NEAR(dynamic_cast<const Object2D&>(*frame.Item(0)).X * 2, w / c.tasksPerRow, 1e-9);
        const auto lefts = CellLefts(task, field);
        ASSERT_EQ(lefts.size(), static_cast<std::size_t>(c.cells));
        for (int i = 0; i < c.cells; ++i) EXPECT_NEAR(lefts[i], c.firstLeft + i, 1e-9);
    }
}

TEST(CompareNumbersContainer, WorkedExampleOnTheDefaultPage)
{
    Worksheet sheet;
    Draw<CompareNumbersContainer>(sheet.window, "a > b", Content({"8", ">", "3"}),
                                  Visibility({"True", "False", "True"}));
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 5u);
    const double xs[] = {41.925, 88.5083, 135.0917};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(task.Item(2 + k)->X, xs[k], 1e-4);
        EXPECT_NEAR(task.Item(2 + k)->Y, 5.8229, 1e-4);
    }
    EXPECT_EQ(CellText(task, 0), "8");
    EXPECT_EQ(CellText(task, 1), "(none)");  // the relation is the pupil's
    EXPECT_EQ(CellText(task, 2), "3");
}

TEST(CompareNumbersContainer, RowHeightDoesNotDependOnType)
{
    for (bool landscape : {false, true}) {
        for (const char* mode : {"normal", "compact"}) {
            Worksheet sheet(landscape, mode);
            CompareNumbersContainer sizing;  // as the layout sizes a row: no Type
            sizing.Constructor(&sheet.window);
            sizing.CalculateDimensions();
            for (const char* type : {"a > b", "a + b > c", "a > b + c", "a + b > c + d"}) {
                CompareNumbersContainer renderer;
                renderer.Constructor(&sheet.window);
                renderer.Type = type;
                renderer.CalculateDimensions();
                EXPECT_DOUBLE_EQ(renderer.ContainerHeight, sizing.ContainerHeight) << type;
            }
        }
    }
}
