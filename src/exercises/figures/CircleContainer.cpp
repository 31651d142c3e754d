#include "exercises/figures/CircleContainer.h"

#include <cmath>
#include <cstdint>

#include "model/Globals.h"
#include "platform/CurveShape.h"
#include "platform/OvalShape.h"
#include "platform/ScenePool.h"

namespace {
// The sign, the centre, the inner ring and the outer ring, each ring from
// sector 1 at the top clockwise.
const CellKeys Keys = {"op", "c", "m1", "m2", "m3", "m4", "m5", "m6", "p1", "p2", "p3", "p4", "p5", "p6"};

// Top-left corner of each field's box relative to the figure centre, in
// field widths across and field heights down. The sign's box is anchored
// at the container's left edge instead.
struct Offset {
    double across;
    double down;
};
constexpr std::array<Offset, 14> Offsets = {{
    {0, 3},  // the sign: x from the left edge
    {-0.5, -0.5},
    {-0.5, -2.2},
    {0.2, -1.2},
    {0.2, 0.2},
    {-0.5, 1.2},
    {-1.2, 0.2},
    {-1.2, -1.2},
    {-0.5, -3.8},
    {0.9, -2},
    {0.9, 1},
    {-0.5, 2.8},
    {-1.9, 1},
    {-1.9, -2},
}};

// Whole points, cut toward zero; a size that is not finite counts as 0.
double WholePoints(double value)
{
    return std::isfinite(value) ? static_cast<double>(static_cast<std::int64_t>(value)) : 0;
}
}  // namespace

CircleContainer::CircleContainer() : CellsContainer(Keys) {}

void CircleContainer::CalculateDimensions()
{
    SizeRowTask();
    ContainerHeight = 4.2 * FieldWidth;
}

void CircleContainer::DrawFigure(Group2D& task)
{
    const double fw = FieldWidth;
    const double fh = FieldHeight;
    const double cx = ContainerWidth * 0.5;
    const double cy = ContainerHeight * 0.5;
    const double ringDiameters[3] = {WholePoints(fw * 0.8), WholePoints(fw * 2.4), WholePoints(fw * 4)};
    const double innerRadius = WholePoints(fw * 0.4);
    const double outerRadius = WholePoints(fw * 2);

    ShowCellValues();

    // The rings sit one point right of and below the centre of the spokes.
    for (double diameter : ringDiameters) {
        auto ring = ScenePool::Make<OvalShape>();
        ring->Width = diameter;
        ring->Height = diameter;
        ring->X = cx + 1;
        ring->Y = cy + 1;
        ring->FillColor = 0xFFFFFFFF;
        ring->BorderColor = 0x000000;
        ring->BorderOpacity = 100;
        ring->BorderWidth = 1;
        task.Append(ring);
    }

    // Clockwise on the page from the right; the horizontal ones exactly.
    for (int angle = 0; angle < 360; angle += 60) {
        auto spoke = ScenePool::Make<CurveShape>();
        spoke->Order = 0;
        if (angle == 0 || angle == 180) {
            const double side = angle == 0 ? 1 : -1;
            spoke->X = cx + side * innerRadius;
            spoke->Y = cy;
            spoke->X2 = cx + side * outerRadius;
            spoke->Y2 = cy;
        } else {
            const double t = angle * Globals::Pi / 180;
            spoke->X = cx + innerRadius * std::cos(t);
            spoke->Y = cy + innerRadius * std::sin(t);
            spoke->X2 = cx + outerRadius * std::cos(t);
            spoke->Y2 = cy + outerRadius * std::sin(t);
        }
        task.Append(spoke);
    }

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& field = *FieldsArray[i];
        const bool sign = i == 0;
        field.BorderColor = 0xFFFFFFFF;
        if (sign) field.BorderWidth = 0;
        // The sign stands smaller, in a box three quarters as high.
        const double x = sign ? 0 : cx + Offsets[i].across * fw;
        AppendCell(task, field, fw, sign ? fh * 0.75 : fh, x, cy + Offsets[i].down * fh);
    }
}
