#include "exercises/figures/TriangleContainer.h"

#include <string_view>

#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "platform/CurveShape.h"
#include "platform/FigureShape.h"

namespace {
constexpr std::array<std::string_view, 7> FieldKeys = {"field_op",     "field_inner1", "field_inner2",
                                                       "field_inner3", "field_outer1", "field_outer2",
                                                       "field_outer3"};

// The apex of the triangle, in field widths across and field heights down.
constexpr double A = 3;
constexpr double B = 0.25;

struct Cell {
    double width, height;  // in field widths / field heights
    double x, y;           // top-left corner, likewise
    bool boxed;            // sides get a black box, the rest no outline
};

constexpr std::array<Cell, 7> Cells = {{
    {1, 0.75, 0, B + 5.1, false},     // sign, at the left edge below the figure
    {1, 1, A - 0.5, 1.5, false},      // corner 1, at the top
    {1, 1, A + 0.2, B + 3, false},    // corner 2, lower right
    {1, 1, A - 1.2, B + 3, false},    // corner 3, lower left
    {1, 1, A + 1, B + 1, true},       // side 1, right
    {1, 1, A - 0.5, B + 4.75, true},  // side 2, below the base
    {1, 1, A - 2, B + 1, true},       // side 3, left
}};
}  // namespace

void TriangleContainer::CalculateDimensions()
{
    const RowGrid grid = CurrentRowGrid();
    FieldWidth = grid.FieldWidth;
    FieldHeight = FieldWidth * 0.5;
    ContainerWidth = grid.ContentWidth / grid.TasksPerRow;
    ContainerHeight = FieldHeight * 6.5;
}

void TriangleContainer::getNumbers(const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i)
        NumbersArray[i] = parsed.Value(std::string(FieldKeys[i]) + "_content");
}

void TriangleContainer::getVisibility(const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i) {
        if (!FieldsArray[i]) continue;
        FieldsArray[i]->ContentVisible = M_TextProcessing::IsVisible(
            parsed.Value(std::string(FieldKeys[i]) + "_contentvisible"));
    }
}

void TriangleContainer::InitializeArrays()
{
    for (auto& slot : FieldsArray) {
        slot = std::make_shared<Field>();
        slot->Constructor(Window());
    }
}

void TriangleContainer::DrawItem(const std::string& content, const std::string& visibility)
{
    auto task = std::make_shared<Group2D>();
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);

    task->Append(DrawContainer());

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& field = *FieldsArray[i];
        field.Font = Font;
        ShowCellValue(field, NumbersArray[i]);
    }

    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());

    const double fw = FieldWidth;
    const double fh = FieldHeight;

    auto outline = std::make_shared<Group2D>();
    auto figure = std::make_shared<FigureShape>();
    figure->BorderOpacity = 100;
    figure->BorderWidth = 1;
    figure->BorderColor = 0x000000;
    figure->FillColor = Colors::None;
    const double baseY = (B + 2) * 2 * fh;
    figure->AddLine(A * fw, B * fh, (A + 1.5) * fw, baseY);
    figure->AddLine((A + 1.5) * fw, baseY, (A - 1.5) * fw, baseY);
    figure->AddLine((A - 1.5) * fw, baseY, A * fw, B * fh);
    outline->Append(figure);
    task->Append(outline);

    // Three lines from the sides and the base meet inside and part the
    // triangle into one region per corner.
    auto line = [&](double x1, double y1, double x2, double y2) {
        auto curve = std::make_shared<CurveShape>();
        curve->Order = 0;
        curve->X = x1 * fw;
        curve->Y = y1 * fh;
        curve->X2 = x2 * fw;
        curve->Y2 = y2 * fh;
        task->Append(curve);
    };
    line(A - 0.7, B + 2, A, B + 2.85);
    line(A + 0.7, B + 2, A, B + 2.85);
    line(A, B + 2.85, A, B + 4.25);

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& field = *FieldsArray[i];
        const Cell& cell = Cells[i];
        if (i == 0) field.Shape = "Rect";
        field.ContainerWidth = cell.width * fw;
        field.ContainerHeight = cell.height * fh;
        if (cell.boxed) {
            field.BorderColor = 0x000000;
        } else {
            field.BorderWidth = 0;
            field.BorderColor = Colors::None;
        }
        auto group = field.drawField();
        group->X = cell.x * fw;
        group->Y = cell.y * fh;
        task->Append(group);
    }

    AttachGraphics(task);
}
