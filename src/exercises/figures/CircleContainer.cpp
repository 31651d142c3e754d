#include "exercises/figures/CircleContainer.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "exercises/figures/GridCircleSizes.h"
#include "model/Globals.h"
#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/Number.h"
#include "platform/CurveShape.h"
#include "platform/OvalShape.h"

namespace {
// Task text keys: the sign, the centre, the inner ring and the outer ring,
// each ring from sector 1 at the top clockwise.
constexpr std::array<std::string_view, 14> FieldKeys = {
    "field_op", "field_c",  "field_m1", "field_m2", "field_m3", "field_m4", "field_m5",
    "field_m6", "field_p1", "field_p2", "field_p3", "field_p4", "field_p5", "field_p6"};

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

void CircleContainer::CalculateDimensions()
{
    FieldWidth = GridCircleSizes::FieldWidth(*this);
    FieldHeight = 0.5 * FieldWidth;
    ContainerWidth = 6 * FieldWidth;
    ContainerHeight = 4.2 * FieldWidth;
}

void CircleContainer::getNumbers(const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i)
        NumbersArray[i] = parsed.Value(std::string(FieldKeys[i]) + "_content");
}

void CircleContainer::getVisibility(const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i) {
        if (!FieldsArray[i]) continue;
        FieldsArray[i]->ContentVisible = M_TextProcessing::IsVisible(
            parsed.Value(std::string(FieldKeys[i]) + "_contentvisible"));
    }
}

void CircleContainer::InitializeArrays()
{
    for (auto& slot : FieldsArray) {
        slot = std::make_shared<Field>();
        slot->Constructor(Window());
    }
}

void CircleContainer::DrawItem(const std::string& content, const std::string& visibility)
{
    auto task = std::make_shared<Group2D>();
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);

    const double fw = FieldWidth;
    const double fh = FieldHeight;
    const double cx = ContainerWidth * 0.5;
    const double cy = ContainerHeight * 0.5;
    const double ringDiameters[3] = {WholePoints(fw * 0.8), WholePoints(fw * 2.4), WholePoints(fw * 4)};
    const double innerRadius = WholePoints(fw * 0.4);
    const double outerRadius = WholePoints(fw * 2);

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

    // The rings sit one point right of and below the centre of the spokes.
    for (double diameter : ringDiameters) {
        auto ring = std::make_shared<OvalShape>();
        ring->Width = diameter;
        ring->Height = diameter;
        ring->X = cx + 1;
        ring->Y = cy + 1;
        ring->FillColor = 0xFFFFFFFF;
        ring->BorderColor = 0x000000;
        ring->BorderOpacity = 100;
        ring->BorderWidth = 1;
        task->Append(ring);
    }

    // Clockwise on the page from the right; the horizontal ones exactly.
    for (int angle = 0; angle < 360; angle += 60) {
        auto spoke = std::make_shared<CurveShape>();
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
        task->Append(spoke);
    }

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& field = *FieldsArray[i];
        field.ContainerWidth = fw;
        // The sign stands smaller, in a box three quarters as high.
        field.ContainerHeight = i == 0 ? fh * 0.75 : fh;
        field.BorderColor = 0xFFFFFFFF;
        if (i == 0) field.BorderWidth = 0;
        auto group = field.drawField();
        group->X = i == 0 ? 0 : cx + Offsets[i].across * fw;
        group->Y = cy + Offsets[i].down * fh;
        task->Append(group);
    }

    AttachGraphics(task);
}
