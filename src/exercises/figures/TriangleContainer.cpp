#include "exercises/figures/TriangleContainer.h"

#include "platform/CurveShape.h"
#include "platform/FigureShape.h"
#include "platform/ScenePool.h"

namespace {
// The sign, the corners 1 to 3, the sides 1 to 3.
const CellKeys Keys = {"op", "inner1", "inner2", "inner3", "outer1", "outer2", "outer3"};

// The apex of the triangle, in field widths across and field heights down.
constexpr double A = 3;
constexpr double B = 0.25;

struct Cell {
    double width, height;  // in field widths / field heights
    double x, y;           // top-left corner, likewise
    bool boxed;            // sides get a black box, the rest no outline
};

constexpr std::array<Cell, 7> Places = {{
    {1, 0.75, 0, B + 5.1, false},     // sign, at the left edge below the figure
    {1, 1, A - 0.5, 1.5, false},      // corner 1, at the top
    {1, 1, A + 0.2, B + 3, false},    // corner 2, lower right
    {1, 1, A - 1.2, B + 3, false},    // corner 3, lower left
    {1, 1, A + 1, B + 1, true},       // side 1, right
    {1, 1, A - 0.5, B + 4.75, true},  // side 2, below the base
    {1, 1, A - 2, B + 1, true},       // side 3, left
}};
}  // namespace

TriangleContainer::TriangleContainer() : CellsContainer(Keys) {}

void TriangleContainer::CalculateDimensions()
{
    SizeRowTask();
    ContainerHeight = FieldHeight * 6.5;
}

void TriangleContainer::DrawFigure(Group2D& task)
{
    ShowCellValues();

    const double fw = FieldWidth;
    const double fh = FieldHeight;

    auto outline = ScenePool::Make<Group2D>();
    auto figure = ScenePool::Make<FigureShape>();
    figure->BorderOpacity = 100;
    figure->BorderWidth = 1;
    figure->BorderColor = 0x000000;
    figure->FillColor = Colors::None;
    const double baseY = (B + 2) * 2 * fh;
    figure->AddLine(A * fw, B * fh, (A + 1.5) * fw, baseY);
    figure->AddLine((A + 1.5) * fw, baseY, (A - 1.5) * fw, baseY);
    figure->AddLine((A - 1.5) * fw, baseY, A * fw, B * fh);
    outline->Append(figure);
    task.Append(outline);

    // Three lines from the sides and the base meet inside and part the
    // triangle into one region per corner.
    auto line = [&](double x1, double y1, double x2, double y2) {
        auto curve = ScenePool::Make<CurveShape>();
        curve->Order = 0;
        curve->X = x1 * fw;
        curve->Y = y1 * fh;
        curve->X2 = x2 * fw;
        curve->Y2 = y2 * fh;
        task.Append(curve);
    };
    line(A - 0.7, B + 2, A, B + 2.85);
    line(A + 0.7, B + 2, A, B + 2.85);
    line(A, B + 2.85, A, B + 4.25);

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& field = *FieldsArray[i];
        const Cell& cell = Places[i];
        if (i == 0) field.Shape = "Rect";
        if (cell.boxed) {
            field.BorderColor = 0x000000;
        } else {
            field.BorderWidth = 0;
            field.BorderColor = Colors::None;
        }
        AppendCell(task, field, cell.width * fw, cell.height * fh, cell.x * fw, cell.y * fh);
    }
}
