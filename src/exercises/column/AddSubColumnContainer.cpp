/*
 * Lays out and draws a column addition or subtraction for the two-number and three-number task
 * types. Cells picks the key table, field array and value array that match Type, and
 * CalculateDimensions sets the container height. DrawFigure styles each cell from its value, adds
 * a straight rule under the numbers, and places the cells in a grid that runs leftwards from the
 * ones column. A Type matching neither count gets an empty cell set, keeps its previous height and
 * draws nothing.
 */
#include "exercises/column/AddSubColumnContainer.h"

#include <span>
#include <string_view>
#include <utility>

#include "model/CellKeys.h"
#include "platform/CurveShape.h"
#include "platform/ScenePool.h"
#include "platform/Text.h"

namespace {

// Column suffixes from the ones leftwards; a cell's index modulo 6 picks its entry here.
constexpr std::array<std::string_view, 6> ColumnKeys = {"e", "z", "h", "t", "zt", "ht"};
constexpr std::array<std::string_view, 3> RowKeys2N = {"n1", "n2", "n_result"};
constexpr std::array<std::string_view, 4> RowKeys3N = {"n1", "n2", "n3", "n_result"};

// The regrouping and no-regrouping variants share one layout, and the comparison ignores case.
bool IsTwoNumbers(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "2 numbers") || Text::EqualsIgnoreCase(type, "2 numbers (no regrouping)");
}

bool IsThreeNumbers(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "3 numbers") || Text::EqualsIgnoreCase(type, "3 numbers (no regrouping)");
}

// The cells of a set, row by row: "<row>_<column>".
template <std::size_t Rows>
CellKeys SetKeys(const std::array<std::string_view, Rows>& rows)
{
    // Example: cell 7 is row 7 / 6 = 1 and column 7 % 6 = 1, so its key is "n2_z".
    return CellKeys(6 * Rows, [&rows](std::size_t cell) {
        return std::string(rows[cell / 6]) + "_" + std::string(ColumnKeys[cell % 6]);
    });
}

const CellKeys Keys2N = SetKeys(RowKeys2N);
const CellKeys Keys3N = SetKeys(RowKeys3N);

}  // namespace

AddSubColumnContainer::AddSubColumnContainer(std::string operatorSign, RuleRow ruleRow)
    : theOperatorSign(std::move(operatorSign)), theRuleRow(ruleRow)
{
}

TaskContainer::CellSet AddSubColumnContainer::Cells()
{
    if (IsTwoNumbers(Type)) return {&Keys2N, FieldsArray2N, NumbersArray2N};
    if (IsThreeNumbers(Type)) return {&Keys3N, FieldsArray3N, NumbersArray3N};
    return {};
}

void AddSubColumnContainer::CalculateDimensions()
{
    // Six field widths per task, one for each digit column.
    SizeRowTask();
    if (IsTwoNumbers(Type)) ContainerHeight = 5 * FieldHeight;
    if (IsThreeNumbers(Type)) ContainerHeight = 6 * FieldHeight;
}

void AddSubColumnContainer::DrawFigure(Group2D& task)
{
    // The rule and cell positions below all use this narrowed width.
    FieldWidth = 0.7 * FieldWidth;
    const double fw = FieldWidth;
    const double fh = FieldHeight;
    auto drawGrid = [&](std::span<std::shared_ptr<Field>> fields, std::span<const std::string> values,
                        std::span<const double> rowTops, double top, double ruleOffset) {
        // The ones column sits six field widths in, and each further column sits 1.1 field widths
        // to its left.
        const double x0 = 6 * fw;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            Field& cell = *fields[i];
            const std::string& value = values[i];
            ShowCellValue(cell, value);
            // The font shows only in a cell with a text.
            if (!cell.Text.empty()) cell.Font = Font;
            // Digits are boxed whether shown or not; the sign stands bare.
            cell.BorderColor = value.empty() ? Colors::None : Colors::Black;
            if (value == theOperatorSign) cell.BorderColor = Colors::None;
        }

        auto rule = ScenePool::Make<CurveShape>();
        auto ruleGroup = ScenePool::Make<Group2D>();
        rule->BorderWidth = 2;
        rule->BorderColor = Colors::Black;
        rule->Order = 1;
        // The rule spans the digits of the counted row: the result of an
        // addition, the minuend of a subtraction.
        const std::size_t counted = theRuleRow == RuleRow::First ? 0 : fields.size() - 6;
        int k = 0;
        for (std::size_t i = counted; i < counted + 6; ++i)
            if (!values[i].empty()) ++k;
        // With k filled cells the rule starts k widths left of the ones column, e.g. k = 3 gives 3
        // fw - 8; an empty row leaves X unset.
        if (k >= 1 && k <= 6) rule->X = x0 - k * fw - 8;
        rule->Y = top + ruleOffset * fh;
        rule->X2 = x0 + fw + 4;
        rule->Y2 = rule->Y;
        // The control point on the segment keeps the rule straight.
        rule->ControlX[0] = (rule->X + rule->X2) / 2;
        rule->ControlY[0] = rule->Y;
        ruleGroup->Append(rule);
        task.Append(ruleGroup);

        for (std::size_t r = 0; r < rowTops.size(); ++r)
            for (std::size_t c = 0; c < 6; ++c) {
                AppendCell(task, *fields[6 * r + c], fw, fh, x0 - static_cast<double>(c) * 1.1 * fw,
                           top + rowTops[r] * fh);
            }
    };

    if (IsTwoNumbers(Type)) {
        // A rule at 2.5 heights falls between the second number's row, which ends at 2.2, and the
        // result row at 2.7.
        static constexpr std::array<double, 3> rowTops = {0, 1.2, 2.7};
        drawGrid(FieldsArray2N, NumbersArray2N, rowTops, 0.65 * fh, 2.5);
    }
    if (IsThreeNumbers(Type)) {
        static constexpr std::array<double, 4> rowTops = {0, 1.2, 2.4, 3.9};
        drawGrid(FieldsArray3N, NumbersArray3N, rowTops, 0.5 * fh, 3.7);
    }
}
