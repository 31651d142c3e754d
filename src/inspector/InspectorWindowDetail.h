/*
 * Helpers shared by the InspectorWindow files: turning text into a QString, a platform Color into
 * an opaque QColor, and testing whether a list box holds a given row record.
 */
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

#include "model/RowTag.h"
#include "platform/Color.h"
#include "platform/ListBox.h"

// What several files of InspectorWindow share; for those files only.
namespace InspectorWindowDetail {

inline QString Qs(const std::string& text)
{
    return QString::fromStdString(text);
}

inline QColor ToQColor(Color color)
{
    return QColor(Colors::Red(color), Colors::Green(color), Colors::Blue(color));
}

inline bool ListHolds(const ListBox& list, const RowRecordPtr& record)
{
    // A null record is held by no list, even by a list whose rows carry none.
    if (!record) return false;
    // Walks every row and compares its record with ==, so it finds the record at any position.
    for (std::int64_t i = 0; i < list.ListCount(); ++i)
        if (RowRecordAt(list, i) == record) return true;
    return false;
}

}  // namespace InspectorWindowDetail
