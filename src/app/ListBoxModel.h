#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <cstdint>
#include <functional>
#include <vector>

class ListBox;

// Shows a core list to a Qt view: its cells, headings and striped rows, and
// turns a drag of rows within the view into a move of the list's rows.
// The list must outlive the model.
class ListBoxModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListBoxModel(ListBox& list, QObject* parent = nullptr);
    ~ListBoxModel() override;

    ListBox& List() const { return list_; }
    void SetHeading(int column, const QString& text);
    void SetDragReorder(bool on);
    bool DragReorder() const { return dragReorder_; }

    // Asked before dragged rows are moved to stand before row `before`;
    // returning false lets the list move them itself.
    std::function<bool(std::int64_t before)> OnDragReorderRows;

    // White rows with a tinted row between them.
    static QColor RowColor(int row);
    static constexpr const char* RowsMimeType = "application/x-kalvon-list-rows";

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    void ListRowsChanged();
    std::vector<std::int64_t> DraggedRows(const QMimeData* data) const;

    ListBox& list_;
    std::vector<QString> headings_;
    int shownRows_ = 0;
    bool dragReorder_ = false;
};
