#pragma once

#include <memory>
#include <string>

#include "model/LB_WorksheetItems_Row.h"
#include "model/RowTag.h"
#include "platform/ListBox.h"

// Task texts that no generator writes, in a row before it is filled: a
// filling that replaces them, or keeps them, shows.
inline std::string OldContent(int task)
{
    return "old content " + std::to_string(task);
}
inline std::string OldVisibility(int task)
{
    return "old visibility " + std::to_string(task);
}

// The record with the old texts in its four tasks.
inline LB_WorksheetItems_Row WithOldTasks(LB_WorksheetItems_Row record)
{
    for (int task = 1; task <= 4; ++task) {
        record.Content(task) = OldContent(task);
        record.ContentVisible(task) = OldVisibility(task);
    }
    return record;
}

// Appends a row to the list whose tag holds the record with old tasks; the
// record the row holds.
inline RowRecordPtr AddRowWithOldTasks(ListBox& list, const LB_WorksheetItems_Row& settings,
                                       const std::string& caption = "")
{
    auto record = std::make_shared<LB_WorksheetItems_Row>(WithOldTasks(settings));
    list.AddRow(caption);
    SetRowRecord(list, list.LastIndex(), record);
    return record;
}
