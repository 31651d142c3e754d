#include "exercises/figures/ChainContainer.h"

#include <cmath>

#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "platform/Text.h"

namespace {
std::string Key(std::size_t index, const char* ending)
{
    return "field_n" + Text::FromInt(static_cast<std::int64_t>(index) + 1) + ending;
}
}  // namespace

void ChainContainer::CalculateDimensions()
{
    // Fields as wide as the other figures', but one task fewer per row.
    const RowGrid grid = CurrentRowGrid();
    FieldWidth = grid.FieldWidth;
    FieldHeight = FieldWidth;
    ContainerWidth = grid.ContentWidth / (grid.TasksPerRow - 1);
    ContainerHeight = FieldWidth * 1.4;
}

void ChainContainer::getNumbers(const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < NumbersArray.size(); ++i)
        NumbersArray[i] = parsed.Value(Key(i, "_content"));
}

void ChainContainer::getVisibility(const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        if (!FieldsArray[i]) continue;
        FieldsArray[i]->ContentVisible =
            M_TextProcessing::IsVisible(parsed.Value(Key(i, "_contentvisible")));
    }
}

void ChainContainer::InitializeArrays()
{
    for (auto& slot : FieldsArray) {
        slot = std::make_shared<Field>();
        slot->Constructor(Window());
    }
}

void ChainContainer::DrawItem(const std::string& content, const std::string& visibility)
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

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& field = *FieldsArray[i];
        field.Font = Font;
        ShowCellValue(field, NumbersArray[i]);
    }

    // Centred in "normal" layout; in "compact" layout the chain sits 0.4
    // field widths right of the centre, clear of the label.
    const double shift = Text::EqualsIgnoreCase(Layoutmode, "compact") ? 3.1 : 3.5;
    const double start = FieldWidth > 0 ? 0.5 * ContainerWidth / FieldWidth - shift : 0;

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& field = *FieldsArray[i];
        field.Shape = "Circle";
        field.ContainerWidth = FieldWidth;
        field.ContainerHeight = FieldHeight;
        field.BorderColor = 0x000000;
        auto circle = field.drawField();
        circle->X = (static_cast<double>(i) + start) * FieldWidth;
        // A little below the middle of the frame.
        circle->Y = 0.24 * FieldHeight;
        task->Append(circle);
    }

    AttachGraphics(task);
}
