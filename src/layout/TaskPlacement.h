#pragma once

#include <string>

struct LB_WorksheetItems_Row;

// What the page flow hands the renderer of one row, or of one shown task of
// an exercise row: where it goes, its numbers and the row it comes from.
struct TaskPlacement {
    const LB_WorksheetItems_Row* Row = nullptr;
    double XPos = 0;
    double YPos = 0;
    std::string CurrentNumber;  // the row number in the numbering strip
    std::string ItemNumber;     // task label ("2.3") or group title number ("2.")
    std::string Font;           // the row's font, or the fallback when not installed
    int Task = 0;               // exercise rows: the stored task shown, from 0
    bool DrawRowNumber = true;  // exercise rows: only the first task draws it
};
