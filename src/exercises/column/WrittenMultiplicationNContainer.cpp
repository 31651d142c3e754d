#include "exercises/column/WrittenMultiplicationNContainer.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Debug.h"
#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "platform/CurveShape.h"
#include "platform/ScenePool.h"
#include "platform/Text.h"

namespace {

constexpr std::string_view Times = "\xC3\x97";
// The shapes of a task: the frame, the label, two rules and every cell.
constexpr std::size_t FrameLabelRulesAndCells = 4 + WrittenMultiplicationNContainer::Rows *
                                                        WrittenMultiplicationNContainer::Columns;
constexpr Color Black = 0x000000;
constexpr Color NoBorder = 0xFFFFFFFF;

// The second factor's digit count: the last character of "A x B", 0 when it
// is no digit.
int SecondFactorDigits(const std::string& type)
{
    if (type.empty()) return 0;
    const char last = type.back();
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

// The task text keys of every cell, row by row, "field_<row>_<column>" with
// the suffix of its value or of its visibility, made once.
struct CellKeys {
    M_TextProcessing::ParsedKeys::KeySet content;
    M_TextProcessing::ParsedKeys::KeySet visibility;
};

const CellKeys& Keys()
{
    static const CellKeys keys = [] {
        std::vector<std::string> content;
        std::vector<std::string> visibility;
        for (int r = 0; r < WrittenMultiplicationNContainer::Rows; ++r)
            for (int c = 0; c < WrittenMultiplicationNContainer::Columns; ++c) {
                const std::string key = "field_" + Text::FromInt(r) + "_" + Text::FromInt(c);
                content.push_back(key + "_content");
                visibility.push_back(key + "_contentvisible");
            }
        return CellKeys{M_TextProcessing::ParsedKeys::KeySet(std::move(content)),
                        M_TextProcessing::ParsedKeys::KeySet(std::move(visibility))};
    }();
    return keys;
}

// A rule across the task at height y. The quadratic's control point lies
// halfway between its ends, so the curve is a straight line.
std::shared_ptr<Group2D> Rule(double x, double x2, double y)
{
    auto curve = ScenePool::Make<CurveShape>();
    curve->BorderWidth = 2;
    curve->BorderColor = Black;
    curve->Order = 1;
    curve->X = x;
    curve->X2 = x2;
    curve->Y = y;
    curve->Y2 = y;
    curve->ControlX[0] = (x + x2) / 2;
    curve->ControlY[0] = y;
    auto group = ScenePool::Make<Group2D>();
    group->Append(curve);
    return group;
}

void BoxByText(Field& cell)
{
    cell.BorderColor = cell.Text.empty() ? NoBorder : Black;
}

}  // namespace

void WrittenMultiplicationNContainer::CalculateDimensions()
{
    Debug::Log("WrittenMultiplicationNContainer.CalculateDimensions");
    SizeRowTask();

    switch (SecondFactorDigits(Type)) {
    case 1: ContainerHeight = FieldHeight * 4.7; break;
    case 2: ContainerHeight = FieldHeight * 7.4; break;
    case 3: ContainerHeight = FieldHeight * 8.6; break;
    case 4: ContainerHeight = FieldHeight * 9.8; break;
    default: break;
    }
}

void WrittenMultiplicationNContainer::getNumbers(const std::string& content)
{
    Debug::Log("WrittenMultiplicationNContainer.getNumbers");
    const M_TextProcessing::ParsedKeys parsed(content);
    const auto& values = parsed.Values(Keys().content);
    std::size_t next = 0;
    for (const auto& row : FieldsArray)
        for (const auto& cell : row) {
            // Most cells are empty, and new cells have no text yet.
            if (cell && !(values[next].empty() && cell->Text.empty())) cell->Text = values[next];
            ++next;
        }
}

void WrittenMultiplicationNContainer::getVisibility(const std::string& visibility)
{
    Debug::Log("WrittenMultiplicationNContainer.getVisibility");
    const M_TextProcessing::ParsedKeys parsed(visibility);
    const auto& values = parsed.Values(Keys().visibility);
    std::size_t next = 0;
    for (const auto& row : FieldsArray)
        for (const auto& cell : row) {
            if (cell) cell->ContentVisible = M_TextProcessing::IsVisible(values[next]);
            ++next;
        }
}

void WrittenMultiplicationNContainer::InitializeArrays()
{
    Debug::Log("WrittenMultiplicationNContainer.InitializeArrays");
    theCells = std::make_unique_for_overwrite<std::array<Field, Rows * Columns>>();
    std::size_t next = 0;
    for (auto& row : FieldsArray)
        for (auto& cell : row) {
            cell = &(*theCells)[next++];
            cell->Constructor(Window());
        }
}

void WrittenMultiplicationNContainer::DrawItem(const std::string& content, const std::string& visibility)
{
    Debug::Log("WrittenMultiplicationNContainer.DrawItem");
    theBlankHiddenInAnyMode = true;
    DrawTask(content, visibility, FrameLabelRulesAndCells);
}

void WrittenMultiplicationNContainer::DrawItem1(const std::string& content, const std::string& visibility)
{
    Debug::Log("WrittenMultiplicationNContainer.DrawItem1");
    theBlankHiddenInAnyMode = false;
    DrawTask(content, visibility, FrameLabelRulesAndCells);
}

TaskContainer::CellSet WrittenMultiplicationNContainer::Cells()
{
    // The cells are a table, read by this renderer's own getNumbers and getVisibility.
    return {};
}

void WrittenMultiplicationNContainer::DrawFigure(Group2D& task)
{
    FieldWidth *= 0.7;
    const double fw = FieldWidth;
    const double fh = FieldHeight;
    const double w = 7.1 * fw;
    const double y0 = 0.5 * fh;
    const int b = SecondFactorDigits(Type);

    const bool showSolution = ShowTaskSolution();
    const bool hideStep = theBlankHiddenInAnyMode || Mode == 1 || Mode == 2;
    for (auto& row : FieldsArray)
        for (auto& slot : row) {
            Field& cell = *slot;
            // Mode 1 boxes every digit place, hidden or not; Mode 2 only what
            // is left to show.
            if (Mode == 1) BoxByText(cell);
            if (hideStep) {
                if (cell.ContentVisible) cell.TextColor = TextColor;
                else if (showSolution) cell.TextColor = SolutionTextColor;
                else cell.Text.clear();
            }
            if (Mode == 2) BoxByText(cell);
            if (cell.Text.starts_with(Times)) cell.BorderColor = NoBorder;
            // The font shows only in a cell with a text; most are empty.
            if (!cell.Text.empty()) cell.Font = Font;
        }

    task.Append(Rule(w - 4.5 * fw, w + 1.1 * fw, y0 + 2.5 * fh));
    // The product row and its rule belong to second factors of 2 to 4 digits.
    const bool product = b >= 2 && b <= 4;
    const double productRule[] = {5.2, 6.4, 7.6};
    const double productRow[] = {5.4, 6.6, 7.8};
    if (product) task.Append(Rule(w - 6.7 * fw, w + 1.1 * fw, y0 + productRule[b - 2] * fh));

    struct DrawnRow {
        int row;
        double k;
        bool drawn;
    };
    const DrawnRow rows[] = {
        {0, 0, true},
        {1, 1.2, true},
        {2, 2.7, b >= 1},
        {3, 3.9, b >= 2},
        {4, 5.1, b >= 3},
        {5, 6.3, b >= 4},
        {6, product ? productRow[b - 2] : 0, product},
    };
    for (const DrawnRow& r : rows) {
        if (!r.drawn) continue;
        for (int c = 0; c < Columns; ++c) {
            Field& cell = *FieldsArray[static_cast<std::size_t>(r.row)][static_cast<std::size_t>(c)];
            cell.ContainerWidth = fw;
            cell.ContainerHeight = fh;
            task.Append(cell.drawFieldAt(w - c * 1.1 * fw, y0 + r.k * fh));
        }
    }
}
