#pragma once

#include "exercises/column/AddSubColumnContainer.h"

class MainWindowModel;
struct LB_WorksheetItems_Row;

// Renderer of the tasks of "Written additions (N)" items: "+" stands bare and
// the result rule spans the sum.
class WrittenAdditionNContainer : public AddSubColumnContainer {
public:
    WrittenAdditionNContainer();

    // Height of a row of "Written additions (N)" or "Written subtractions (N)"
    // on the worksheet's pages: both kinds are measured with this class.
    static double Size(MainWindowModel& window, const LB_WorksheetItems_Row& row);
};
