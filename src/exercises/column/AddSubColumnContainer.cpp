#include "exercises/column/AddSubColumnContainer.h"

#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "platform/CurveShape.h"
#include "platform/Text.h"

namespace {

constexpr std::array<std::string_view, 6> ColumnKeys = {"e", "z", "h", "t", "zt", "ht"};
constexpr std::array<std::string_view, 3> RowKeys2N = {"n1", "n2", "n_result"};
constexpr std::array<std::string_view, 4> RowKeys3N = {"n1", "n2", "n3", "n_result"};

bool IsTwoNumbers(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "2 numbers") || Text::EqualsIgnoreCase(type, "2 numbers (no regrouping)");
}

bool IsThreeNumbers(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "3 numbers") || Text::EqualsIgnoreCase(type, "3 numbers (no regrouping)");
}

// The task text keys of the cells of a set, row by row, with the suffix of
// their values and of their visibility, made once.
template <std::size_t Cells>
struct SetKeys {
    std::array<std::string, Cells> content;
    std::array<std::string, Cells> visibility;
};

template <std::size_t Rows>
SetKeys<6 * Rows> MakeKeys(const std::array<std::string_view, Rows>& rows)
{
    SetKeys<6 * Rows> keys;
    for (std::size_t r = 0; r < Rows; ++r)
        for (std::size_t c = 0; c < ColumnKeys.size(); ++c) {
            const std::string key = "field_" + std::string(rows[r]) + "_" + std::string(ColumnKeys[c]);
            keys.content[6 * r + c] = key + "_content";
            keys.visibility[6 * r + c] = key + "_contentvisible";
        }
    return keys;
}

const SetKeys<18> Keys2N = MakeKeys(RowKeys2N);
const SetKeys<24> Keys3N = MakeKeys(RowKeys3N);

template <std::size_t Cells>
void ReadValues(const SetKeys<Cells>& keys, std::span<std::string> values, const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < Cells; ++i) values[i] = parsed.Value(keys.content[i]);
}

template <std::size_t Cells>
void ReadVisibility(const SetKeys<Cells>& keys, std::span<std::shared_ptr<Field>> fields, const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < Cells; ++i)
        if (Field* field = fields[i].get())
            field->ContentVisible = M_TextProcessing::IsVisible(parsed.Value(keys.visibility[i]));
}

// The cells live in one block that each cell's pointer keeps alive.
void MakeFields(std::span<std::shared_ptr<Field>> fields, const MainWindowModel* window)
{
    const auto cells = std::make_shared<Field[]>(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = std::shared_ptr<Field>(cells, &cells[i]);
        fields[i]->Constructor(window);
    }
}

}  // namespace

AddSubColumnContainer::AddSubColumnContainer(std::string operatorSign, RuleRow ruleRow)
    : theOperatorSign(std::move(operatorSign)), theRuleRow(ruleRow)
{
}

void AddSubColumnContainer::InitializeArrays()
{
    if (IsTwoNumbers(Type)) MakeFields(FieldsArray2N, Window());
    if (IsThreeNumbers(Type)) MakeFields(FieldsArray3N, Window());
}

void AddSubColumnContainer::CalculateDimensions()
{
    // A nonsensical content width sizes nothing rather than spreading NaN.
    const double width = std::isfinite(realContentWidth) && realContentWidth > 0 ? realContentWidth : 0;
    const MainWindowModel* window = Window();
    const bool landscape = window ? window->wsPagesetupLandscape : wsPagesetupLandscape;
    const std::string& mode = window ? window->LayoutMode : Layoutmode;
    // Any mode other than "compact" lays out as "normal", so sizes stay finite.
    const bool compact = Text::EqualsIgnoreCase(mode, "compact");

    int tasksPerRow = 2;
    if (landscape) tasksPerRow = compact ? 4 : 3;
    else if (compact) tasksPerRow = 3;

    // Six field widths per task, one for each digit column.
    FieldWidth = width / (6.0 * tasksPerRow);
    FieldHeight = FieldWidth * 0.5;
    ContainerWidth = width / tasksPerRow;
    if (IsTwoNumbers(Type)) ContainerHeight = 5 * FieldHeight;
    if (IsThreeNumbers(Type)) ContainerHeight = 6 * FieldHeight;
}

void AddSubColumnContainer::getNumbers(const std::string& content)
{
    if (IsTwoNumbers(Type)) ReadValues(Keys2N, NumbersArray2N, content);
    if (IsThreeNumbers(Type)) ReadValues(Keys3N, NumbersArray3N, content);
}

void AddSubColumnContainer::getVisibility(const std::string& visibility)
{
    if (IsTwoNumbers(Type)) ReadVisibility(Keys2N, FieldsArray2N, visibility);
    if (IsThreeNumbers(Type)) ReadVisibility(Keys3N, FieldsArray3N, visibility);
}

void AddSubColumnContainer::DrawItem(const std::string& content, const std::string& visibility)
{
    auto task = std::make_shared<Group2D>();
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);
    FieldWidth = 0.7 * FieldWidth;

    task->Append(DrawContainer());

    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());

    const double fw = FieldWidth;
    const double fh = FieldHeight;
    auto drawGrid = [&](std::span<std::shared_ptr<Field>> fields, std::span<const std::string> values,
                        std::span<const double> rowTops, double top, double ruleOffset) {
        const double x0 = 6 * fw;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            Field& cell = *fields[i];
            const std::string& value = values[i];
            cell.Font = Font;
            ShowCellValue(cell, value);
            // Digits are boxed whether shown or not; the sign stands bare.
            cell.BorderColor = value.empty() ? Colors::None : Colors::Black;
            if (value == theOperatorSign) cell.BorderColor = Colors::None;
        }

        auto rule = std::make_shared<CurveShape>();
        auto ruleGroup = std::make_shared<Group2D>();
        rule->BorderWidth = 2;
        rule->BorderColor = Colors::Black;
        rule->Order = 1;
        // The rule spans the digits of the counted row: the result of an
        // addition, the minuend of a subtraction.
        const std::size_t counted = theRuleRow == RuleRow::First ? 0 : fields.size() - 6;
        int k = 0;
        for (std::size_t i = counted; i < counted + 6; ++i)
            if (!values[i].empty()) ++k;
        if (k >= 1 && k <= 6) rule->X = x0 - k * fw - 8;
        rule->Y = top + ruleOffset * fh;
        rule->X2 = x0 + fw + 4;
        rule->Y2 = rule->Y;
        // The control point on the segment keeps the rule straight.
        rule->ControlX[0] = (rule->X + rule->X2) / 2;
        rule->ControlY[0] = rule->Y;
        ruleGroup->Append(rule);
        task->Append(ruleGroup);

        for (std::size_t r = 0; r < rowTops.size(); ++r)
            for (std::size_t c = 0; c < 6; ++c) {
                Field& cell = *fields[6 * r + c];
                cell.ContainerWidth = fw;
                cell.ContainerHeight = fh;
                auto drawn = cell.drawField();
                drawn->X = x0 - static_cast<double>(c) * 1.1 * fw;
                drawn->Y = top + rowTops[r] * fh;
                task->Append(drawn);
            }
    };

    if (IsTwoNumbers(Type)) {
        static constexpr std::array<double, 3> rowTops = {0, 1.2, 2.7};
        drawGrid(FieldsArray2N, NumbersArray2N, rowTops, 0.65 * fh, 2.5);
    }
    if (IsThreeNumbers(Type)) {
        static constexpr std::array<double, 4> rowTops = {0, 1.2, 2.4, 3.9};
        drawGrid(FieldsArray3N, NumbersArray3N, rowTops, 0.5 * fh, 3.7);
    }

    AttachGraphics(task);
}
