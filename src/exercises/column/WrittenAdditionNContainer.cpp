#include "exercises/column/WrittenAdditionNContainer.h"

#include "model/LB_WorksheetItems_Row.h"

WrittenAdditionNContainer::WrittenAdditionNContainer() : AddSubColumnContainer("+", RuleRow::Result)
{
}

double WrittenAdditionNContainer::Size(MainWindowModel& window, const LB_WorksheetItems_Row& row)
{
    WrittenAdditionNContainer renderer;
    renderer.Constructor(&window);
    renderer.Type = row.Type;
    renderer.CalculateDimensions();
    return renderer.ContainerHeight;
}
