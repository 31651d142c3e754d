#include "model/RowTag.h"

RowRecordPtr RowRecordAt(const ListBox& list, std::int64_t row)
{
    ListBox::Tag tag = list.RowTag(row);
    if (auto* record = std::any_cast<RowRecordPtr>(&tag)) return *record;
    return nullptr;
}

void SetRowRecord(ListBox& list, std::int64_t row, RowRecordPtr record)
{
    if (record) list.SetRowTag(row, ListBox::Tag(std::move(record)));
    else list.SetRowTag(row, ListBox::Tag());
}
