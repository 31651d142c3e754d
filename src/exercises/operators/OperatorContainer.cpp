#include "exercises/operators/OperatorContainer.h"

#include "platform/CurveShape.h"
#include "platform/FigureShape.h"
#include "platform/ScenePool.h"

namespace {
// The four numbers clockwise from the top left, then the four operations
// from the top side clockwise.
const CellKeys Keys = {"n1", "n2", "n3", "n4", "op1", "op2", "op3", "op4"};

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

OperatorContainer::OperatorContainer() : CellsContainer(Keys) {}

void OperatorContainer::CalculateDimensions()
{
    SizeRowTask();
    ContainerHeight = 6.4 * FieldHeight;
}

void OperatorContainer::DrawFigure(Group2D& task)
{
    const double fw = FieldWidth;
    const double fh = FieldHeight;
    for (const Arrow& arrow : Arrows) {
        auto line = ScenePool::Make<CurveShape>();
        line->Order = 0;
        line->BorderWidth = 1;
        line->X = arrow.start.x * fw;
        line->Y = arrow.start.y * fh;
        line->X2 = arrow.end.x * fw;
        line->Y2 = arrow.end.y * fh;
        task.Append(line);
    }
    for (const Arrow& arrow : Arrows) {
        auto head = ScenePool::Make<FigureShape>();
        head->AddLine(arrow.tip.x * fw, arrow.tip.y * fh, arrow.base1.x * fw, arrow.base1.y * fh);
        head->AddLine(arrow.base1.x * fw, arrow.base1.y * fh, arrow.base2.x * fw, arrow.base2.y * fh);
        head->AddLine(arrow.base2.x * fw, arrow.base2.y * fh, arrow.tip.x * fw, arrow.tip.y * fh);
        head->BorderOpacity = 100;
        head->BorderWidth = 1;
        head->BorderColor = 0x000000;
        head->FillColor = 0x000000;
        head->FillOpacity = 0;
        task.Append(head);
    }

    ShowCellValues();
    for (std::size_t k = 0; k < FieldsArray.size(); ++k) {
        Field& field = *FieldsArray[k];
        const Box& box = Boxes[k];
        field.BorderColor = 0x000000;
        if (k >= 4) field.Shape = "Oval";
        AppendCell(task, field, box.width * fw, box.height * fh, box.x * fw, box.y * fh);
    }
}
