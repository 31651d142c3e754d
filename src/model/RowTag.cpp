/*
 * Keeps a shared row record in a list row's tag as a std::any, and reads it back.
 */
#include "model/RowTag.h"

RowRecordPtr RowRecordAt(const ListBox& list, std::int64_t row)
{
    const ListBox::Tag* tag = list.RowTagAt(row);
    // A tag holding any other type fails the pointer cast and reads as null.
    if (const auto* record = tag ? std::any_cast<RowRecordPtr>(tag) : nullptr) return *record;
    return nullptr;
}

void SetRowRecord(ListBox& list, std::int64_t row, RowRecordPtr record)
{
    if (record) list.SetRowTag(row, ListBox::Tag(std::move(record)));
    else list.SetRowTag(row, ListBox::Tag());
}
