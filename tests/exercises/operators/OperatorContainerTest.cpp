#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/operators/OperatorContainer.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/SceneWriter.h"
#include "platform/StringShape.h"

namespace {
struct Worksheet {
    MainWindowModel window;
    explicit Worksheet(double width = 600, bool landscape = false, const char* mode = "normal")
    {
        window.SetDefaultPageValues();
        window.realContentWidth = width;
        window.wsPagesetupLandscape = landscape;
        window.LayoutMode = mode;
        window.PagesArray.push_back(std::make_shared<Page>());
    }
    Group2D& Content() { return *window.PagesArray.back()->PageContentVectorGraphics; }
    const Group2D& Task() { return dynamic_cast<const Group2D&>(*Content().Items().back()); }
};

const char* Keys[] = {"n1", "n2", "n3", "n4", "op1", "op2", "op3", "op4"};

std::string Content(const std::vector<std::string>& values)
{
    std::string text;
    for (int i = 0; i < 8; ++i)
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

const std::string Times = "\xC3\x97";
const std::string EnDash = "\xE2\x80\x93";
const std::string Ring = Content({"3", "12", "24", "6", Times + "4", Times + "2", ":4", ":2"});
// Mode 1: the numbers given, the operations blank.
const std::string NumbersGiven = Visibility({"True", "True", "True", "True", "False", "False", "False", "False"});

void Draw(MainWindowModel& window, const std::string& content, const std::string& visibility)
{
    OperatorContainer renderer;
    renderer.Constructor(&window);
    renderer.ContainerXPos = 300;
    renderer.ContainerYPos = 20;
    renderer.ItemNumber = "1.1";
    renderer.Font = "Palatino";
    renderer.DrawItem(content, visibility);
}

// The field group at position k (after frame, label, four lines, four heads).
const Group2D& FieldGroup(const Group2D& task, int k)
{
    return dynamic_cast<const Group2D&>(*task.Item(10 + static_cast<std::size_t>(k)));
}

std::string FieldText(const Group2D& task, int k)
{
    const Group2D& field = FieldGroup(task, k);
    if (field.Count() < 2) return "(none)";
    return dynamic_cast<const StringShape&>(*field.Item(1)).Text;
}
}  // namespace

// Content width 600, portrait "normal": field 50 x 25, task 300 x 160,
// label at size 12, field text at 17.5.
TEST(OperatorContainer, DrawsTheRingWithItsArrows)
{
    Worksheet sheet;
    Draw(sheet.window, Ring, NumbersGiven);
    const std::string dump = SceneWriter::Dump(sheet.Task());
    const std::string expectedStart =
        "group at(300.00,20.00)\n"
        "  group at(0.00,0.00)\n"
        "    rect c(150.00,80.00) size(300.00x160.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
        "  group at(0.00,0.00)\n"
        "    rect c(12.00,8.40) size(24.00x16.80) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
        "    text \"1.1\" at(4.00,13.40) left font(\"Lucida Grande\",12.00) color(#000000,100.00%)\n"
        "  curve (100.00,42.50)-(190.00,42.50) border(#000000,100.00%,1.00)\n"
        "  curve (225.00,55.00)-(225.00,95.00) border(#000000,100.00%,1.00)\n"
        "  curve (110.00,117.50)-(200.00,117.50) border(#000000,100.00%,1.00)\n"
        "  curve (75.00,65.00)-(75.00,105.00) border(#000000,100.00%,1.00)\n"
        "  figure at(0.00,0.00) (200.00,42.50)-(190.00,47.50) (190.00,47.50)-(190.00,37.50) "
        "(190.00,37.50)-(200.00,42.50) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "  figure at(0.00,0.00) (225.00,105.00)-(220.00,95.00) (220.00,95.00)-(230.00,95.00) "
        "(230.00,95.00)-(225.00,105.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "  figure at(0.00,0.00) (100.00,117.50)-(110.00,122.50) (110.00,122.50)-(110.00,112.50) "
        "(110.00,112.50)-(100.00,117.50) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "  figure at(0.00,0.00) (75.00,55.00)-(70.00,65.00) (70.00,65.00)-(80.00,65.00) "
        "(80.00,65.00)-(75.00,55.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "  group at(50.00,30.00)\n"
        "    rect c(25.00,12.50) size(50.00x25.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "    text \"3\" at(25.00,17.75) center font(\"Palatino\",17.50) color(#000000,100.00%)\n";
    EXPECT_EQ(dump.substr(0, expectedStart.size()), expectedStart);
    // op2, an empty oval right of the square.
    EXPECT_EQ(SceneWriter::Dump(FieldGroup(sheet.Task(), 5)),
              "group at(232.50,67.50)\n"
              "  oval c(30.00,12.50) size(60.00x30.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n");
}

TEST(OperatorContainer, FieldsSitWhereTheRingPutsThem)
{
    Worksheet sheet;
    Draw(sheet.window, Ring, NumbersGiven);
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 18u);
    // Left, top of n1 to n4 and op1 to op4 with field 50 x 25.
    const double places[8][2] = {{50, 30},    {200, 30},     {200, 105}, {50, 105},
                                 {120, 12.5}, {232.5, 67.5}, {120, 125}, {10, 67.5}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(FieldGroup(task, k).X, places[k][0]) << k;
        EXPECT_DOUBLE_EQ(FieldGroup(task, k).Y, places[k][1]) << k;
    }
}

TEST(OperatorContainer, SizesByOrientationAndLayoutMode)
{
    struct Case {
        double width;
        bool landscape;
        const char* mode;
        double field;
        double container;
    };
    const Case cases[] = {
        {600, false, "normal", 50, 300},           {720, true, "compact", 30, 180},
        {559, false, "normal", 559.0 / 12, 279.5}, {559, false, "COMPACT", 559.0 / 18, 559.0 / 3},
        {783, true, "Normal", 783.0 / 18, 261},    {559, false, "poster", 559.0 / 12, 279.5},  // counts as "normal"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet(c.width, c.landscape, c.mode);
        OperatorContainer renderer;
        renderer.Constructor(&sheet.window);
        renderer.CalculateDimensions();
        EXPECT_DOUBLE_EQ(renderer.FieldWidth, c.field);
        EXPECT_DOUBLE_EQ(renderer.FieldHeight, c.field / 2);
        EXPECT_DOUBLE_EQ(renderer.ContainerWidth, c.container);
        EXPECT_DOUBLE_EQ(renderer.ContainerHeight, 3.2 * c.field);
    }
}

TEST(OperatorContainer, BlankFieldsAndTheSolutionDisplay)
{
    Worksheet sheet;
    Draw(sheet.window, Ring, Visibility({"TRUE", "true", "False", "yes", "", "True"}));
    const Group2D& hidden = sheet.Task();
    EXPECT_EQ(FieldText(hidden, 0), "3");
    EXPECT_EQ(FieldText(hidden, 1), "12");
    EXPECT_EQ(FieldText(hidden, 2), "(none)");
    EXPECT_EQ(FieldText(hidden, 3), "(none)");
    EXPECT_EQ(FieldText(hidden, 4), "(none)");
    EXPECT_EQ(FieldText(hidden, 5), Times + "2");
    EXPECT_EQ(FieldText(hidden, 7), "(none)");  // its element is missing

    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0xFF0000;
    Draw(sheet.window, Content({"5", "9", "5", "9", "+4", EnDash + "4", "+4", EnDash + "4"}), NumbersGiven);
    const Group2D& shown = sheet.Task();
    EXPECT_EQ(FieldText(shown, 5), EnDash + "4");
    EXPECT_EQ(dynamic_cast<const StringShape&>(*FieldGroup(shown, 5).Item(1)).FillColor, 0xFF0000u);
    EXPECT_EQ(dynamic_cast<const StringShape&>(*FieldGroup(shown, 0).Item(1)).FillColor, 0x000000u);
    // The second task shows nothing of the first.
    EXPECT_EQ(FieldText(shown, 0), "5");
}

TEST(OperatorContainer, NoWindowAndNoPagesFailNothing)
{
    OperatorContainer orphan;
    orphan.Constructor(nullptr);
    orphan.DrawItem(Ring, NumbersGiven);
    EXPECT_EQ(orphan.ContainerHeight, 0);

    Worksheet sheet;
    sheet.window.PagesArray.clear();
    Draw(sheet.window, Ring, NumbersGiven);
}
