#include "exercises/figures/ChainContainer.h"

#include "platform/Text.h"

namespace {
// The seven terms, left to right.
const CellKeys Keys = {"n1", "n2", "n3", "n4", "n5", "n6", "n7"};
}  // namespace

ChainContainer::ChainContainer() : CellsContainer(Keys) {}

void ChainContainer::CalculateDimensions()
{
    // Fields as wide as the other figures', but round.
    SizeRowTask(FewerTasksPerRow(Type));
    FieldHeight = FieldWidth;
    ContainerHeight = FieldWidth * 1.4;
}

int ChainContainer::FewerTasksPerRow(const std::string&)
{
    return 1;
}

void ChainContainer::DrawFigure(Group2D& task)
{
    ShowCellValues();

    // Centred in "normal" layout; in "compact" layout the chain sits 0.4
    // field widths right of the centre, clear of the label.
    const double shift = Text::EqualsIgnoreCase(Layoutmode, "compact") ? 3.1 : 3.5;
    const double start = FieldWidth > 0 ? 0.5 * ContainerWidth / FieldWidth - shift : 0;

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& field = *FieldsArray[i];
        field.Shape = "Circle";
        field.BorderColor = 0x000000;
        // A little below the middle of the frame.
        AppendCell(task, field, FieldWidth, FieldHeight, (static_cast<double>(i) + start) * FieldWidth,
                   0.24 * FieldHeight);
    }
}
