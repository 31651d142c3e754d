#include "exercises/operators/TermCellsContainer.h"

#include <cmath>
#include <string_view>

#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "platform/Text.h"

namespace {
constexpr std::array<std::string_view, 7> FieldKeys = {"field_n1", "field_op1", "field_n2", "field_op2",
                                                       "field_n3", "field_op3", "field_n4"};
}  // namespace

void TermCellsContainer::getNumbers(const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i)
        NumbersArray[i] = parsed.Value(std::string(FieldKeys[i]) + "_content");
}

void TermCellsContainer::getVisibility(const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i) {
        if (!FieldsArray[i]) continue;
        FieldsArray[i]->ContentVisible = M_TextProcessing::IsVisible(
            parsed.Value(std::string(FieldKeys[i]) + "_contentvisible"));
    }
}

void TermCellsContainer::InitializeArrays()
{
    for (auto& slot : FieldsArray) {
        slot = std::make_shared<Field>();
        slot->Constructor(Window());
    }
}

bool TermCellsContainer::CompactNow() const
{
    const MainWindowModel* window = Window();
    return Text::EqualsIgnoreCase(window ? window->LayoutMode : Layoutmode, "compact");
}

bool TermCellsContainer::LandscapeNow() const
{
    const MainWindowModel* window = Window();
    return window ? window->wsPagesetupLandscape : wsPagesetupLandscape;
}

void TermCellsContainer::SizeSlot(int tasksPerRow, int tasksPerRowCompact, int tasksPerRowLandscape,
                                  int tasksPerRowLandscapeCompact)
{
    // A nonsensical content width sizes nothing rather than spreading NaN.
    const double w = std::isfinite(realContentWidth) && realContentWidth > 0 ? realContentWidth : 0;
    const bool landscape = LandscapeNow();
    const bool compact = CompactNow();
    double divisor = 12;
    int tasks = tasksPerRow;
    if (!landscape && compact) {
        divisor = 18;
        tasks = tasksPerRowCompact;
    } else if (landscape && !compact) {
        divisor = 18;
        tasks = tasksPerRowLandscape;
    } else if (landscape && compact) {
        divisor = 24;
        tasks = tasksPerRowLandscapeCompact;
    }
    FieldWidth = w / divisor;
    FieldHeight = 0.5 * FieldWidth;
    ContainerWidth = w / tasks;
    ContainerHeight = 1.5 * FieldHeight;
}

std::shared_ptr<Group2D> TermCellsContainer::FrameAndLabel()
{
    auto task = std::make_shared<Group2D>();
    task->Append(DrawContainer());
    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());
    return task;
}

void TermCellsContainer::PrepareCellTexts()
{
    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& cell = *FieldsArray[i];
        cell.Font = Font;
        ShowCellValue(cell, NumbersArray[i]);
    }
}

void TermCellsContainer::AppendCells(Group2D& task, int count, double start)
{
    for (int k = 0; k < count; ++k) {
        Field& cell = *FieldsArray[static_cast<std::size_t>(k)];
        cell.ContainerWidth = FieldWidth;
        cell.ContainerHeight = FieldHeight;
        cell.BorderColor = 0x000000;
        auto group = cell.drawField();
        group->X = (start + k) * FieldWidth;
        group->Y = 0.25 * FieldHeight;
        task.Append(group);
    }
}
