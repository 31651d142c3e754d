/*
 * Helpers that feed synthetic Qt events to widgets with QApplication::sendEvent, so each event is
 * handled before the call returns. Other helpers read the worksheet list back, either from the
 * model's ListBox or from the view. The row helpers scroll a row into view and aim at its centre
 * before they click.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ListBoxView.h"
#include "app/MainWindow.h"
#include "kinds/KindTable.h"
#include "model/RowTag.h"

// Drives a main window the way a user does: mouse events on the lists'
// viewports, wheel events on the preview, clicks on the buttons.
namespace MainWindowDriver {

// Qt::LeftButton is always reported as the button that caused the event; buttons is the state of
// the buttons held afterwards, so a release passes Qt::NoButton.
inline void Send(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

inline void Click(QWidget* target, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Send(target, QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    Send(target, QEvent::MouseButtonRelease, pos, Qt::NoButton, modifiers);
}

// Sends press, release, double-click and release, the order in which Qt delivers a real double
// click.
inline void DoubleClick(QWidget* target, QPoint pos)
{
    Click(target, pos);
    Send(target, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::NoModifier);
    Send(target, QEvent::MouseButtonRelease, pos, Qt::NoButton, Qt::NoModifier);
}

// Middle of a row in the view's viewport.
inline QPoint RowCentre(ListBoxView* view, int row)
{
    // Starts at the first column that is not hidden, or stops at the last column if every column
    // before it is hidden, so that visualRect has a height to take the centre from.
    int column = 0;
    while (column + 1 < view->model()->columnCount() && view->isColumnHidden(column)) ++column;
    return QPoint(view->viewport()->width() / 2, view->visualRect(view->model()->index(row, column)).center().y());
}

inline void DoubleClickRow(ListBoxView* view, int row)
{
    // Scrolling first puts the row inside the viewport, so the computed point lands on it.
    view->scrollTo(view->model()->index(row, 0));
    DoubleClick(view->viewport(), RowCentre(view, row));
}

// Double-clicks the kind in the item library.
inline void Add(MainWindow& window, std::string_view kindKey)
{
    // The row index is the kind's position in ItemKinds::Keys(), the order in which the library
    // lists its rows.
    const auto at = std::find(ItemKinds::Keys().begin(), ItemKinds::Keys().end(), kindKey);
    DoubleClickRow(window.LB_AvailableItems(), static_cast<int>(at - ItemKinds::Keys().begin()));
}

// Clicks the first row and control-clicks the others.
inline void SelectRows(MainWindow& window, const std::vector<int>& rows)
{
    ListBoxView* view = window.LB_WorksheetItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The index uses column 1, the visible Nr. column, for the scroll.
        view->scrollTo(view->model()->index(rows[i], 1));
        // A control-click adds a row to the selection, so the rows after the first extend it
        // instead of replacing it.
        Click(view->viewport(), RowCentre(view, rows[i]), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
}

inline void Wheel(QWidget* target, QPoint angleDelta)
{
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    // The pixel delta is left empty and only angleDelta is set, so the receiver sees wheel angles
    // alone.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

inline std::vector<RowRecordPtr> Records(MainWindow& window)
{
    std::vector<RowRecordPtr> records;
    const ListBox& list = window.Model().LB_WorksheetItems;
    // Reads the model's ListBox rather than the view, so the values are what the window holds,
    // whatever the view shows.
    for (std::int64_t i = 0; i < list.ListCount(); ++i) records.push_back(RowRecordAt(list, i));
    return records;
}

inline std::vector<std::string> Column(MainWindow& window, int column)
{
    std::vector<std::string> texts;
    const ListBox& list = window.Model().LB_WorksheetItems;
    for (std::int64_t i = 0; i < list.ListCount(); ++i) texts.push_back(list.Cell(i, column));
    return texts;
}

// Selected rows as the view shows them.
inline std::vector<int> ShownSelection(MainWindow& window)
{
    std::vector<int> rows;
    for (const QModelIndex& index : window.LB_WorksheetItems()->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // selectedIndexes gives one index per selected cell, so a row selected across several columns
    // appears several times; sorting and then unique leaves each row once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The model's own selection flags, for comparison with ShownSelection.
inline std::vector<int> ListSelection(MainWindow& window)
{
    std::vector<int> rows;
    const ListBox& list = window.Model().LB_WorksheetItems;
    for (std::int64_t i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i)) rows.push_back(static_cast<int>(i));
    return rows;
}

}  // namespace MainWindowDriver
