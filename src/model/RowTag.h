#pragma once

#include <cstdint>
#include <memory>

#include "model/LB_WorksheetItems_Row.h"
#include "platform/ListBox.h"

// Row tags of the worksheet list hold a shared row record. Every operation on
// an item reaches its record through these two and leaves a row alone when
// its tag holds anything else.
using RowRecordPtr = std::shared_ptr<LB_WorksheetItems_Row>;

// The record held in the row's tag, or null when the tag holds none.
RowRecordPtr RowRecordAt(const ListBox& list, std::int64_t row);
void SetRowRecord(ListBox& list, std::int64_t row, RowRecordPtr record);
