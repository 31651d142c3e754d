#include "exercises/operators/OperatorContainer.h"

#include <string_view>

#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "platform/CurveShape.h"
#include "platform/FigureShape.h"

namespace {
constexpr std::array<std::string_view, 8> FieldKeys = {"field_n1",  "field_n2",  "field_n3",  "field_n4",
                                                       "field_op1", "field_op2", "field_op3", "field_op4"};

// Place and size of each field, x and width in field widths, y and height
// in field heights, from the task's top-left corner.
struct Box {
    double x, y, width, height;
};
constexpr std::array<Box, 8> Boxes = {{
    {1, 1.2, 1, 1},
    {4, 1.2, 1, 1},
    {4, 4.2, 1, 1},
    {1, 4.2, 1, 1},
    {2.4, 0.5, 1.2, 1},
    {4.65, 2.7, 1.2, 1},
    {2.4, 5, 1.2, 1},
    {0.2, 2.7, 1.2, 1},
}};

struct Point {
    double x, y;
};
// Each arrow: its line from start to end, its head from the tip to two base corners.
struct Arrow {
    Point start, end, tip, base1, base2;
};
constexpr std::array<Arrow, 4> Arrows = {{
    {{2, 1.7}, {3.8, 1.7}, {4, 1.7}, {3.8, 1.9}, {3.8, 1.5}},
    {{4.5, 2.2}, {4.5, 3.8}, {4.5, 4.2}, {4.4, 3.8}, {4.6, 3.8}},
    {{2.2, 4.7}, {4, 4.7}, {2, 4.7}, {2.2, 4.9}, {2.2, 4.5}},
    {{1.5, 2.6}, {1.5, 4.2}, {1.5, 2.2}, {1.4, 2.6}, {1.6, 2.6}},
}};
}  // namespace

void OperatorContainer::CalculateDimensions()
{
    const RowGrid grid = CurrentRowGrid();
    FieldWidth = grid.FieldWidth;
    FieldHeight = 0.5 * FieldWidth;
    ContainerWidth = grid.ContentWidth / grid.TasksPerRow;
    ContainerHeight = 6.4 * FieldHeight;
}

void OperatorContainer::getNumbers(const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i)
        NumbersAndOperatorsArray[i] = parsed.Value(std::string(FieldKeys[i]) + "_content");
}

void OperatorContainer::getVisibility(const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i) {
        if (!FieldsArray[i]) continue;
        FieldsArray[i]->ContentVisible = M_TextProcessing::IsVisible(
            parsed.Value(std::string(FieldKeys[i]) + "_contentvisible"));
    }
}

void OperatorContainer::InitializeArrays()
{
    for (auto& slot : FieldsArray) {
        slot = std::make_shared<Field>();
        slot->Constructor(Window());
    }
}

void OperatorContainer::DrawItem(const std::string& content, const std::string& visibility)
{
    auto task = std::make_shared<Group2D>();
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);

    task->Append(DrawContainer());

    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());

    const double fw = FieldWidth;
    const double fh = FieldHeight;
    for (const Arrow& arrow : Arrows) {
        auto line = std::make_shared<CurveShape>();
        line->Order = 0;
        line->BorderWidth = 1;
        line->X = arrow.start.x * fw;
        line->Y = arrow.start.y * fh;
        line->X2 = arrow.end.x * fw;
        line->Y2 = arrow.end.y * fh;
        task->Append(line);
    }
    for (const Arrow& arrow : Arrows) {
        auto head = std::make_shared<FigureShape>();
        head->AddLine(arrow.tip.x * fw, arrow.tip.y * fh, arrow.base1.x * fw, arrow.base1.y * fh);
        head->AddLine(arrow.base1.x * fw, arrow.base1.y * fh, arrow.base2.x * fw, arrow.base2.y * fh);
        head->AddLine(arrow.base2.x * fw, arrow.base2.y * fh, arrow.tip.x * fw, arrow.tip.y * fh);
        head->BorderOpacity = 100;
        head->BorderWidth = 1;
        head->BorderColor = 0x000000;
        head->FillColor = 0x000000;
        head->FillOpacity = 0;
        task->Append(head);
    }

    for (std::size_t k = 0; k < FieldsArray.size(); ++k) {
        Field& field = *FieldsArray[k];
        field.Font = Font;
        ShowCellValue(field, NumbersAndOperatorsArray[k]);
    }

    for (std::size_t k = 0; k < FieldsArray.size(); ++k) {
        Field& field = *FieldsArray[k];
        const Box& box = Boxes[k];
        field.ContainerWidth = box.width * fw;
        field.ContainerHeight = box.height * fh;
        field.BorderColor = 0x000000;
        if (k >= 4) field.Shape = "Oval";
        auto group = field.drawField();
        group->X = box.x * fw;
        group->Y = box.y * fh;
        task->Append(group);
    }

    AttachGraphics(task);
}
