/*
 * Sizes and draws compare-numbers tasks, with Type choosing the number of cells and where the row
 * of cells starts.
 */
#include "exercises/operators/CompareNumbersContainer.h"

#include "platform/Text.h"

namespace {
bool IsSums(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "a + b > c + d");
}
}  // namespace

int CompareNumbersContainer::FewerTasksPerRow(const std::string& type)
{
    // The four-number form asks for one task fewer per row.
    return IsSums(type) ? 1 : 0;
}

void CompareNumbersContainer::CalculateDimensions()
{
    SizeTerms(FewerTasksPerRow(Type));
}

void CompareNumbersContainer::DrawFigure(Group2D& task)
{
    // q is half the container width measured in field widths, and each form starts its cells a set
    // number of fields left of it. For example, a width of 10 fields gives q = 5, so "a > b"
    // starts at 2.9. A field width of 0 gives q = 0 instead of dividing by zero.
    const double q = FieldWidth > 0 ? ContainerWidth / FieldWidth * 0.5 : 0;
    if (Text::EqualsIgnoreCase(Type, "a > b")) {
        AppendCells(task, 3, q - 2.1);
    } else if (Text::EqualsIgnoreCase(Type, "a + b > c") || Text::EqualsIgnoreCase(Type, "a > b + c")) {
        AppendCells(task, 5, q - 2.1);
    } else if (IsSums(Type)) {
        AppendCells(task, 7, Text::EqualsIgnoreCase(Layoutmode, "compact") ? q - 3.1 : q - 3.5);
    }
}
