#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/column/WrittenAdditionNContainer.h"
#include "exercises/column/WrittenMultiplicationNContainer.h"
#include "exercises/column/WrittenSubtractionNContainer.h"
#include "exercises/figures/ChainContainer.h"
#include "exercises/figures/CircleContainer.h"
#include "exercises/figures/GridContainer.h"
#include "exercises/figures/TriangleContainer.h"
#include "exercises/neighbours/NeighbourContainer.h"
#include "exercises/operators/CompareNumbersContainer.h"
#include "exercises/operators/MissingOperatorContainer.h"
#include "exercises/operators/OperatorContainer.h"
#include "exercises/pyramids_houses/HouseContainer.h"
#include "exercises/pyramids_houses/PyramidContainer.h"
#include "exercises/row_arithmetic/AdditionContainerN.h"
#include "exercises/row_arithmetic/DivisionContainerN.h"
#include "exercises/row_arithmetic/MultiplicationContainerN.h"
#include "exercises/row_arithmetic/SubtractionContainerN.h"
#include "kinds/KindTable.h"
#include "layout/TaskPlacement.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/RowTag.h"
#include "platform/RectShape.h"
#include "platform/SceneWriter.h"
#include "support/GlobalRandomScope.h"
#include "support/RendererFixture.h"

// Every exercise renderer stands on the task frame: its fields and its share
// of the content width follow from the worksheet alone, the kind adding only
// how high its task is, how high a field is and whether its tasks are wide
// enough to leave one out of the row. These tests hold every kind to that.

namespace {

struct Sizes {
    double fieldWidth;
    double fieldHeight;
    double containerWidth;
    double containerHeight;
};

// Sizes a renderer of the worksheet as the layout does, after `change` when
// given has changed the worksheet between construction and sizing.
template <class Renderer>
Sizes Measure(MainWindowModel* window, const std::string& type, const std::function<void()>& change)
{
    Renderer renderer;
    renderer.Constructor(window);
    renderer.Type = type;
    if (change) change();
    renderer.CalculateDimensions();
    return {renderer.FieldWidth, renderer.FieldHeight, renderer.ContainerWidth, renderer.ContainerHeight};
}

// A task without values, as a row with empty task texts draws it.
template <class Renderer>
void DrawEmpty(MainWindowModel* window, const std::string& type, const std::string& label)
{
    Draw<Renderer>(window, "", "", {.label = label, .type = type});
}

struct Kind {
    std::string_view key;
    std::string type;
    double height;       // of a task, in field widths
    double fieldHeight;  // in field widths
    int fewer;           // tasks fewer than the standard row
    Sizes (*measure)(MainWindowModel*, const std::string&, const std::function<void()>&);
    int (*fewerTasksPerRow)(const std::string&);
    void (*draw)(MainWindowModel*, const std::string&, const std::string&);
};

template <class Renderer>
Kind Row(std::string_view key, std::string type, double height, double fieldHeight = 0.5, int fewer = 0)
{
    return {key,
            std::move(type),
            height,
            fieldHeight,
            fewer,
            Measure<Renderer>,
            Renderer::FewerTasksPerRow,
            DrawEmpty<Renderer>};
}

// Every exercise kind, with each variant whose task is of another height or
// takes another share of the row, in the letter cases documents hold. A
// variant the kind does not know has no height.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        Row<AdditionContainerN>(KindKeys::AdditionsN, "", 0.75),
        Row<SubtractionContainerN>(KindKeys::SubtractionsN, "", 0.75),
        Row<MultiplicationContainerN>(KindKeys::MultiplicationsN, "", 0.75),
        Row<DivisionContainerN>(KindKeys::DivisionsN, "", 0.75),
        Row<WrittenAdditionNContainer>(KindKeys::WrittenAdditionsN, "2 numbers", 2.5),
        Row<WrittenAdditionNContainer>(KindKeys::WrittenAdditionsN, "3 numbers (no regrouping)", 3),
        Row<WrittenSubtractionNContainer>(KindKeys::WrittenSubtractionsN, "2 Numbers (No Regrouping)", 2.5),
        Row<WrittenSubtractionNContainer>(KindKeys::WrittenSubtractionsN, "3 NUMBERS", 3),
        Row<WrittenAdditionNContainer>(KindKeys::WrittenAdditionsN, "2 x 1", 0),
        Row<WrittenSubtractionNContainer>(KindKeys::WrittenSubtractionsN, "", 0),
        // By the second factor's digits.
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "2 x 1", 2.35),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "4 x 1", 2.35),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "3 x 2", 3.7),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "4 x 3", 4.3),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "2 x 4", 4.9),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "3 X 4", 4.9),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "", 0),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "2 numbers", 0),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "4 x 5", 0),
        Row<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN, "2 x 0", 0),
        Row<PyramidContainer>(KindKeys::Pyramids, "small", 2.5),
        Row<PyramidContainer>(KindKeys::Pyramids, "LARGE", 2.5),
        Row<HouseContainer>(KindKeys::Houses, "2 numbers", 3),
        Row<HouseContainer>(KindKeys::Houses, "3 numbers", 3),
        Row<NeighbourContainer>(KindKeys::Neighbours, "3 x 3 Grid", 2),
        Row<NeighbourContainer>(KindKeys::Neighbours, "4 X 4 GRID", 2.5),
        Row<NeighbourContainer>(KindKeys::Neighbours, "3x3 grid", 0),
        Row<NeighbourContainer>(KindKeys::Neighbours, "", 0),
        Row<GridContainer>(KindKeys::Grids, "", 2.5),
        Row<CircleContainer>(KindKeys::Circles, "", 4.2),
        Row<TriangleContainer>(KindKeys::Triangles, "", 3.25),
        // Round fields, one task fewer.
        Row<ChainContainer>(KindKeys::Chains, "", 1.4, 1, 1),
        Row<OperatorContainer>(KindKeys::Operators, "", 3.2),
        Row<MissingOperatorContainer>(KindKeys::MissingOperators, "", 0.75, 0.5, 1),
        // Only the comparison of two sums leaves a task out; the layout sizes
        // a row before it knows the Type.
        Row<CompareNumbersContainer>(KindKeys::CompareNumbers, "a > b", 0.75),
        Row<CompareNumbersContainer>(KindKeys::CompareNumbers, "a + b > c", 0.75),
        Row<CompareNumbersContainer>(KindKeys::CompareNumbers, "a > b + c", 0.75),
        Row<CompareNumbersContainer>(KindKeys::CompareNumbers, "a + b > c + d", 0.75, 0.5, 1),
        Row<CompareNumbersContainer>(KindKeys::CompareNumbers, "A + B > C + D", 0.75, 0.5, 1),
        Row<CompareNumbersContainer>(KindKeys::CompareNumbers, "", 0.75),
        Row<CompareNumbersContainer>(KindKeys::CompareNumbers, "a < b", 0.75),
    };
    return kinds;
}

std::string Name(const Kind& kind)
{
    return std::string(kind.key) + (kind.type.empty() ? "" : " / " + kind.type);
}

struct PageCase {
    bool landscape;
    const char* mode;
    int tasksPerRow;  // of the standard row
};

const PageCase Pages[] = {
    {false, "normal", 2},
    {false, "compact", 3},
    {true, "normal", 3},
    {true, "compact", 4},
    {false, "COMPACT", 3},
    {true, "Normal", 3},
    // Layout modes the program never writes lay out as "normal".
    {false, "poster", 2},
    {true, "", 3},
};

}  // namespace

TEST(TaskFrame, EveryExerciseKindIsSizedHere)
{
    std::set<std::string_view> sized;
    for (const Kind& kind : Kinds()) {
        sized.insert(kind.key);
        EXPECT_TRUE(ItemKinds::IsExerciseKind(kind.key)) << "no exercise kind has the key " << kind.key;
    }
    for (const auto key : ItemKinds::Keys()) {
        if (!ItemKinds::IsExerciseKind(key)) continue;
        EXPECT_TRUE(sized.contains(key)) << "the exercise kind " << key
                                         << " needs a row in Kinds() of this file: its renderer and its task's height";
    }
}

// A field is the content width over 12, 18 or 24 by orientation and layout
// mode; six fields are a task's share of the standard row of 2, 3 or 4 tasks,
// and a kind that shows a task fewer shares the width among one task fewer.
TEST(TaskFrame, FieldsAndShareByOrientationLayoutModeAndKind)
{
    for (const Kind& kind : Kinds()) {
        EXPECT_EQ(kind.fewerTasksPerRow(kind.type), kind.fewer) << Name(kind);
        for (const PageCase& page : Pages) {
            for (const double width : {540.0, 559.0, 783.0}) {
                SCOPED_TRACE(Name(kind) + ", " + page.mode + (page.landscape ? " landscape, " : " portrait, ") +
                             std::to_string(width));
                Worksheet sheet(width, page.landscape, page.mode);
                const Sizes sizes = kind.measure(&sheet.window, kind.type, {});
                const double field = width / (6.0 * page.tasksPerRow);
                EXPECT_NEAR(sizes.fieldWidth, field, 1e-9);
                EXPECT_NEAR(sizes.fieldHeight, kind.fieldHeight * field, 1e-9);
                EXPECT_NEAR(sizes.containerWidth, width / (page.tasksPerRow - kind.fewer), 1e-9);
                EXPECT_NEAR(sizes.containerHeight, kind.height * field, 1e-9);

                // The layout gives the row the height of its tasks.
                LB_WorksheetItems_Row row;
                row.Type = kind.type;
                const KindRenderer* renderer = ItemKinds::FindRenderer(kind.key);
                ASSERT_NE(renderer, nullptr);
                EXPECT_DOUBLE_EQ(renderer->Size(sheet.window, row), sizes.containerHeight);
            }
        }
    }
}

// Orientation and layout mode are read from the worksheet when sizing, the
// content width from the copy taken at construction.
TEST(TaskFrame, SizingFollowsTheWorksheetAsItIsWhenMeasured)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(Name(kind));
        Worksheet sheet;
        const Sizes sizes = kind.measure(&sheet.window, kind.type, [&] {
            sheet.window.wsPagesetupLandscape = true;
            sheet.window.LayoutMode = "compact";
            sheet.window.realContentWidth = 783;
        });
        EXPECT_NEAR(sizes.fieldWidth, 559.0 / 24, 1e-9);
        EXPECT_NEAR(sizes.containerWidth, 559.0 / (4 - kind.fewer), 1e-9);
    }
}

// The frame is the task's share and height, with the label in its corner:
// no badge for an empty label.
TEST(TaskFrame, FrameAndLabelOfEveryKind)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(Name(kind));
        Worksheet sheet(600);
        const Sizes sizes = kind.measure(&sheet.window, kind.type, {});
        kind.draw(&sheet.window, kind.type, "");
        const Group2D& task = sheet.Task();
        ASSERT_GE(task.Count(), 2u);
        const auto& frame = dynamic_cast<const RectShape&>(*CellAt(task, 0).Item(0));
        EXPECT_DOUBLE_EQ(frame.Width, sizes.containerWidth);
        EXPECT_DOUBLE_EQ(frame.Height, sizes.containerHeight);
        EXPECT_EQ(CellAt(task, 1).Count(), 0u);

        kind.draw(&sheet.window, kind.type, "4.1");
        EXPECT_EQ(CellAt(sheet.Task(), 1).Count(), 2u);  // badge and number
    }
}

TEST(TaskFrame, TasksGoOntoTheLastPageOnly)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(Name(kind));
        Worksheet sheet;
        sheet.window.PagesArray.push_back(std::make_shared<Page>());
        kind.draw(&sheet.window, kind.type, "1.1");
        EXPECT_EQ(sheet.window.PagesArray.front()->PageContentVectorGraphics->Count(), 0u);
        EXPECT_EQ(sheet.Content().Count(), 1u);

        // Without pages or without a worksheet nothing is drawn and nothing fails.
        sheet.window.PagesArray.clear();
        kind.draw(&sheet.window, kind.type, "1.1");
        kind.draw(nullptr, kind.type, "1.1");
    }
}

// Without a worksheet, or with a content width that is no width, nothing is
// sized and nothing drawn is other than finite.
TEST(TaskFrame, NoWorksheetOrNoWidthSizesNothing)
{
    const double widths[] = {0, -5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(Name(kind));
        const Sizes orphan = kind.measure(nullptr, kind.type, {});
        EXPECT_EQ(orphan.fieldWidth, 0);
        EXPECT_EQ(orphan.containerWidth, 0);
        EXPECT_EQ(orphan.containerHeight, 0);

        for (const double width : widths) {
            Worksheet sheet(width);
            sheet.window.ShowTaskSolution = true;
            const Sizes sizes = kind.measure(&sheet.window, kind.type, {});
            EXPECT_EQ(sizes.fieldWidth, 0) << width;
            EXPECT_EQ(sizes.containerWidth, 0) << width;
            EXPECT_EQ(sizes.containerHeight, 0) << width;
            kind.draw(&sheet.window, kind.type, "1.1");
            const std::string dump = SceneWriter::Dump(sheet.Content());
            EXPECT_EQ(dump.find("nan"), std::string::npos) << width;
            EXPECT_EQ(dump.find("inf"), std::string::npos) << width;
        }
    }
}

// The same with the tasks each kind's generator makes, so that every value
// cell, operator and line of a figure is drawn: nothing drawn is other than
// finite, whatever the width or layout mode.
TEST(TaskFrame, FilledTasksStayFiniteWithoutAWidth)
{
    GlobalRandomScope random(std::make_unique<Random>(11));
    const double widths[] = {0, -5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (const ItemKinds::Kind& kind : ItemKinds::All()) {
        if (!kind.Fill) continue;
        SCOPED_TRACE(std::string(kind.Key));
        ListBox list;
        list.AddRow("");
        SetRowRecord(list, 0, std::make_shared<LB_WorksheetItems_Row>());
        ItemKinds::AddSettings(list, 0, kind.Key);
        ASSERT_EQ(ItemKinds::GenerateTasks(list, 0, kind.Key), FillResult::Filled);
        const LB_WorksheetItems_Row& row = *RowRecordAt(list, 0);
        for (const double width : widths) {
            for (const char* mode : {"normal", "poster"}) {
                Worksheet sheet(width, false, mode);
                sheet.window.ShowTaskSolution = true;
                for (int task = 0; task < 4; ++task) {
                    TaskPlacement placement;
                    placement.Row = &row;
                    placement.Task = task;
                    placement.ItemNumber = "1.1";
                    placement.CurrentNumber = "1";
                    placement.Font = row.Font;
                    kind.Renderer.Draw(sheet.window, placement);
                }
                EXPECT_EQ(sheet.Content().Count(), 4u);
                const std::string dump = SceneWriter::Dump(sheet.Content());
                EXPECT_EQ(dump.find("nan"), std::string::npos) << width << " " << mode;
                EXPECT_EQ(dump.find("inf"), std::string::npos) << width << " " << mode;
            }
        }
    }
}
