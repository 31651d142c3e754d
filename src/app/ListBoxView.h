#pragma once

#include <QTableView>
#include <cstdint>
#include <optional>

#include "platform/ListBox.h"

class ListBoxModel;

// A table view of a core list: rows and selection follow the list both
// ways, every double-click is reported with the row under the pointer, and
// Return or Enter with the current row. The keys move by rows, whatever
// columns the list hides, and the focused list marks its frame and its
// current row. The list must outlive the view.
class ListBoxView : public QTableView {
    Q_OBJECT
public:
    explicit ListBoxView(ListBox& list, QWidget* parent = nullptr);
    ~ListBoxView() override;

    ListBox& List() const { return list_; }
    ListBoxModel& Model() const { return *model_; }

signals:
    // The row under the pointer, -1 when there is none.
    void RowDoubleClicked(qint64 row);
    // Return or Enter pressed on the current row: once for one press,
    // however long it is held.
    void RowChosen(qint64 row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool RepeatedPress(const QKeyEvent& press);
    void ShowListSelection();
    void TakeViewSelection();
    int FirstShownColumn() const;
    int RowsPerPage() const;
    QRect RowRect(int row) const;
    void DrawFocusMark(QPainter& painter, const QRect& rect, const QColor& background, QStyle::State state) const;

    ListBox& list_;
    ListBoxModel* model_;
    ListBox::ListenerId selectionListener_ = 0;
    bool showing_ = false;
    bool taking_ = false;
    // The selection that makes the current row the start of the next Shift
    // selection, while the view sets it so.
    std::optional<QItemSelectionModel::SelectionFlags> anchoring_;
    // The key last pressed and not let go since (0: none), and the key and
    // time of the last release, which a repeat's press repeats.
    int heldKey_ = 0;
    int releasedKey_ = 0;
    quint64 releaseTime_ = 0;
};
