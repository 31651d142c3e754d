/*
 * Adapts a ListBox to QAbstractTableModel. Cells and the column count are read from the list on
 * each call, and headings are held by the model. The list's OnRowsChanged hook tells the model to
 * refresh. The row count the view sees is cached in shownRows_ and changes only inside a model
 * reset. With drag reordering on, mimeData encodes this model's address and the dragged rows, and
 * DraggedRows decodes them. dropMimeData then offers the target to OnDragReorderRows, or otherwise
 * moves the rows through the list's MoveRows.
 */
#include "app/ListBoxModel.h"

#include <QMimeData>
#include <algorithm>

#include "platform/ListBox.h"

ListBoxModel::ListBoxModel(ListBox& list, QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      headings_(static_cast<std::size_t>(list.ColumnCount())),
      shownRows_(static_cast<int>(list.ListCount()))
{
    // Assigning replaces any hook set on the list before. The destructor clears it, so the list
    // does not call into a destroyed model.
    list_.OnRowsChanged = [this] { ListRowsChanged(); };
}

ListBoxModel::~ListBoxModel()
{
    list_.OnRowsChanged = nullptr;
}

void ListBoxModel::SetHeading(int column, const QString& text)
{
    // Headings are sized to the column count the list had at construction. Columns outside that
    // range are ignored.
    if (column < 0 || column >= static_cast<int>(headings_.size())) return;
    headings_[static_cast<std::size_t>(column)] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListBoxModel::SetDragReorder(bool on)
{
    dragReorder_ = on;
}

QColor ListBoxModel::RowColor(int row)
{
    // Odd rows are tinted: row 0 is white, row 1 is 0xEFF3F8, row 2 is white again.
    return row % 2 == 1 ? QColor::fromRgb(0xEFF3F8) : QColor::fromRgb(0xFFFFFF);
}

void ListBoxModel::ListRowsChanged()
{
    const int rows = static_cast<int>(list_.ListCount());
    // With an unchanged count, only contents may differ, so every cell is repainted without a
    // reset and the view keeps its selection. With zero rows there is no range to name, hence the
    // check.
    if (rows == shownRows_) {
        if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        return;
    }
    // The list tells only that its rows changed, not which.
    beginResetModel();
    // shownRows_ changes only between begin and end, so rowCount never disagrees with what the
    // view was told.
    shownRows_ = rows;
    endResetModel();
}

int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int ListBoxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : list_.ColumnCount();
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(list_.Cell(index.row(), index.column()));
    case Qt::BackgroundRole: return RowColor(index.row());
    default: return {};
    }
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= static_cast<int>(headings_.size())) return {};
    return headings_[static_cast<std::size_t>(section)];
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const
{
    // Rows are dropped between rows, never onto one.
    if (!index.isValid()) return dragReorder_ ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (dragReorder_) flags |= Qt::ItemIsDragEnabled;
    return flags;
}

Qt::DropActions ListBoxModel::supportedDragActions() const
{
    return dragReorder_ ? Qt::MoveAction : Qt::IgnoreAction;
}

Qt::DropActions ListBoxModel::supportedDropActions() const
{
    return dragReorder_ ? Qt::MoveAction : Qt::IgnoreAction;
}

QStringList ListBoxModel::mimeTypes() const
{
    return {QString::fromLatin1(RowsMimeType)};
}

QMimeData* ListBoxModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    // A view passes one index per selected cell, so each row appears once per column. For example,
    // row 2 in three columns gives [2,2,2], which becomes [2].
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    // Names the model, so that rows are only ever dropped into their own list.
    QByteArray encoded = QByteArray::number(reinterpret_cast<quintptr>(this));
    // For example, rows 1 and 4 encode as the address followed by " 1 4".
    for (int row : rows) encoded += ' ' + QByteArray::number(row);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(RowsMimeType), encoded);
    return data;
}

std::vector<std::int64_t> ListBoxModel::DraggedRows(const QMimeData* data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(RowsMimeType))) return {};
    const QList<QByteArray> parts = data->data(QString::fromLatin1(RowsMimeType)).split(' ');
    bool ok = false;
    // Data from another model, or a first part that does not parse, gives no rows, and
    // canDropMimeData then refuses the drop.
    if (parts.isEmpty() || parts.front().toULongLong(&ok) != reinterpret_cast<quintptr>(this) || !ok) return {};
    std::vector<std::int64_t> rows;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qlonglong row = parts[i].toLongLong(&ok);
        // Rows that do not parse or lie outside the list's current count are left out.
        if (ok && row >= 0 && row < list_.ListCount()) rows.push_back(row);
    }
    return rows;
}

bool ListBoxModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) const
{
    return dragReorder_ && action == Qt::MoveAction && !DraggedRows(data).empty();
}

bool ListBoxModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    const std::vector<std::int64_t> rows = DraggedRows(data);
    std::int64_t before = row;
    // Row -1 means the drop landed on an item or past the rows. On an item, the rows go before
    // that item's row. Past the rows, they go to the end.
    if (before < 0) before = parent.isValid() ? parent.row() : list_.ListCount();
    // The callback gets only the target. The list moves the dragged rows itself when no callback
    // is set or it returns false.
    const bool handled = OnDragReorderRows && OnDragReorderRows(before);
    if (!handled) list_.MoveRows(rows, before);
    return true;
}
