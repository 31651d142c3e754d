#include "app/ListBoxView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "app/ListBoxModel.h"
#include "platform/ListBox.h"

namespace {

// A cell draws no focus mark of its own: the view marks the whole current row.
class RowFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

}  // namespace

ListBoxView::ListBoxView(ListBox& list, QWidget* parent)
    : QTableView(parent), list_(list), model_(new ListBoxModel(list, this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    // Tab goes on to the next control; only the arrow keys move the selection.
    setTabKeyNavigation(false);
    setItemDelegate(new RowFocusDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(20);
    verticalHeader()->setDefaultSectionSize(20);
    // The rows keep the worksheet's order: a heading is no sort button.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    selectionListener_ = list_.AddSelectionListener([this] { ShowListSelection(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { TakeViewSelection(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ShowListSelection(); });
}

ListBoxView::~ListBoxView()
{
    list_.RemoveSelectionListener(selectionListener_);
}

int ListBoxView::FirstShownColumn() const
{
    for (int column = 0; column < model_->columnCount(); ++column)
        if (!isColumnHidden(column)) return column;
    return 0;
}

int ListBoxView::RowsPerPage() const
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    return rowHeight > 0 ? std::max(1, viewport()->height() / rowHeight) : 1;
}

QModelIndex ListBoxView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // A table moves Home, End and the page keys along the columns, and with
    // hidden columns in its way; a list moves them by rows.
    const int rows = model_->rowCount();
    if (rows == 0) return {};
    const QModelIndex current = currentIndex();
    const int column = current.isValid() && !isColumnHidden(current.column()) ? current.column() : FirstShownColumn();
    const int row = current.isValid() ? current.row() : -1;
    switch (cursorAction) {
    case MoveHome: return model_->index(0, column);
    case MoveEnd: return model_->index(rows - 1, column);
    case MovePageUp: return model_->index(std::max(0, row - RowsPerPage()), column);
    case MovePageDown: return model_->index(row < 0 ? 0 : std::min(rows - 1, row + RowsPerPage()), column);
    default: return QTableView::moveCursor(cursorAction, modifiers);
    }
}

QItemSelectionModel::SelectionFlags ListBoxView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (anchoring_ && !event) return *anchoring_;
    // Control with Home or End selects as the key alone does (with Shift,
    // extends as Shift alone does); a multiple-selection view would only
    // move its cursor there.
    if (event && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() & Qt::ControlModifier) {
            const QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier);
            return QTableView::selectionCommand(index, &plain);
        }
    }
    return QTableView::selectionCommand(index, event);
}

bool ListBoxView::RepeatedPress(const QKeyEvent& press)
{
    // X11 sends a held key's repeats as a release and a press at one time,
    // and Qt does not mark every such pair as a repeat; other desktops send
    // the presses alone. A time of 0 is none known.
    const int key = press.key();
    const bool repeated = press.isAutoRepeat() || heldKey_ == key ||
                          (releasedKey_ == key && press.timestamp() != 0 && press.timestamp() == releaseTime_);
    heldKey_ = key;
    releasedKey_ = 0;
    return repeated;
}

void ListBoxView::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat()) {
        if (event->key() == heldKey_) heldKey_ = 0;
        releasedKey_ = event->key();
        releaseTime_ = event->timestamp();
    }
    QTableView::keyReleaseEvent(event);
}

void ListBoxView::keyPressEvent(QKeyEvent* event)
{
    const bool repeated = RepeatedPress(*event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter go no further than the list; what choosing a row
        // does is its owner's.
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held key chooses once, as a double-click does.
            if (!repeated && currentIndex().isValid()) emit RowChosen(currentIndex().row());
            event->accept();
            return;
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        // On the first (last) row already the view would not move and keep
        // a selection of several rows; the key still selects that row alone.
        if (event->modifiers() & Qt::ShiftModifier) break;
        const QModelIndex target = moveCursor(event->key() == Qt::Key_Home ? MoveHome : MoveEnd, event->modifiers());
        if (!target.isValid() || target != currentIndex()) break;
        // Set as the current index anew, the row is where a following
        // Shift selection starts, as when the key moved there.
        const QScopedValueRollback<std::optional<QItemSelectionModel::SelectionFlags>> command(
            anchoring_, selectionCommand(target, event));
        setCurrentIndex(target);
        scrollTo(target);
        event->accept();
        return;
    }
    default: break;
    }
    QTableView::keyPressEvent(event);
}

QRect ListBoxView::RowRect(int row) const
{
    QRect rect;
    for (int column = 0; column < model_->columnCount(); ++column)
        if (!isColumnHidden(column)) rect |= visualRect(model_->index(row, column));
    return rect;
}

void ListBoxView::DrawFocusMark(QPainter& painter, const QRect& rect, const QColor& background,
                                QStyle::State state) const
{
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.state |= state | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    option.rect = rect;
    option.backgroundColor = background;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

bool ListBoxView::event(QEvent* event)
{
    const bool handled = QTableView::event(event);
    // The focused list's frame takes the style's focus mark, which shows
    // which list the keys go to whatever its rows look like.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        DrawFocusMark(painter, frameRect(), palette().color(QPalette::Window), QStyle::State_None);
    }
    return handled;
}

void ListBoxView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid()) return;
    // And the row the keys move from.
    QPainter painter(viewport());
    const bool selected = selectionModel()->isSelected(current);
    DrawFocusMark(painter, RowRect(current.row()), palette().color(selected ? QPalette::Highlight : QPalette::Base),
                  QStyle::State_Item);
}

void ListBoxView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void ListBoxView::focusOutEvent(QFocusEvent* event)
{
    // The key's release goes elsewhere now: the next press is a new one.
    heldKey_ = 0;
    releasedKey_ = 0;
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void ListBoxView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The mark spans the row, beyond the cells the table repaints itself.
    if (previous.isValid()) viewport()->update(RowRect(previous.row()));
    if (current.isValid()) viewport()->update(RowRect(current.row()));
}

void ListBoxView::ShowListSelection()
{
    // A change that the view itself handed to the list is shown already.
    if (taking_) return;
    QScopedValueRollback<bool> guard(showing_, true);
    const int rows = model_->rowCount();
    const int lastColumn = model_->columnCount() - 1;
    QItemSelection selection;
    for (int row = 0; row < rows; ++row) {
        if (!list_.Selected(row)) continue;
        int end = row;
        while (end + 1 < rows && list_.Selected(end + 1)) ++end;
        selection.select(model_->index(row, 0), model_->index(end, lastColumn));
        row = end;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const std::int64_t current = list_.ListIndex();
    if (current >= 0 && current < rows) {
        const QModelIndex index = model_->index(static_cast<int>(current), FirstShownColumn());
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
}

void ListBoxView::TakeViewSelection()
{
    if (showing_) return;
    std::vector<std::int64_t> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    std::vector<std::int64_t> listed;
    for (std::int64_t row = 0; row < list_.ListCount(); ++row)
        if (list_.Selected(row)) listed.push_back(row);
    if (rows == listed) return;

    QScopedValueRollback<bool> guard(taking_, true);
    list_.SetSelection(rows);
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    QTableView::mouseDoubleClickEvent(event);
    emit RowDoubleClicked(row);
}
