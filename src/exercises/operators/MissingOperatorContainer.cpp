#include "exercises/operators/MissingOperatorContainer.h"

#include "platform/Text.h"

int MissingOperatorContainer::FewerTasksPerRow(const std::string&)
{
    return 1;
}

void MissingOperatorContainer::CalculateDimensions()
{
    SizeTerms(FewerTasksPerRow(Type));
}

void MissingOperatorContainer::DrawFigure(Group2D& task)
{
    // Centred in "normal"; "compact" leaves the label a little more room.
    const double shift = Text::EqualsIgnoreCase(Layoutmode, "compact") ? 4.1 : 4.5;
    const double d = FieldWidth > 0 ? ContainerWidth / FieldWidth * 0.5 - shift : 0;
    AppendCells(task, 7, 1 + d);
}
