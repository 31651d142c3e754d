/*
 * A combo box whose closed caption is cut in the middle to fit its edit field, with the whole
 * caption as tooltip only when it was cut. Each change of the current row updates the tooltip and
 * emits Change. Resizes and font or style changes recompute the tooltip too, since they change how
 * much fits. Rows are added quietly without moving the selection, and row tags are kept as item
 * data strings.
 */
#include "inspector/PopupMenu.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVariant>
#include <algorithm>

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent)
{
    // currentIndexChanged also fires for setCurrentIndex, so SetListIndex raises Change as well.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        UpdateToolTip();
        emit Change();
    });
}

QString PopupMenu::ShownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the caption one pixel in from each side of this field.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // For a field 100 pixels wide the caption is cut to 98; std::max keeps a tiny field from
    // giving a negative width.
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, std::max(0, field.width() - 2));
}

void PopupMenu::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = ShownText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void PopupMenu::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    UpdateToolTip();
}

void PopupMenu::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) UpdateToolTip();
}

void PopupMenu::UpdateToolTip()
{
    const QString shown = ShownText();
    // An empty tooltip when the whole caption fits, so none shows.
    setToolTip(shown == currentText() ? QString() : currentText());
}

std::string PopupMenu::List(int row) const
{
    return itemText(row).toStdString();
}

void PopupMenu::AddRow(const std::string& caption)
{
    // A combo box selects its first row by itself; the popup does not.
    const int selected = currentIndex();
    // Blocks the signal for both the add and the restore, so adding a row never raises Change. In
    // a new popup `selected` is -1, which undoes the automatic selection of row 0.
    const QSignalBlocker quiet(this);
    addItem(QString::fromStdString(caption));
    // The caption shown, and with it the tooltip, stays as it was.
    setCurrentIndex(selected);
}

void PopupMenu::DeleteAllRows()
{
    clear();
}

void PopupMenu::SetRowTag(int row, const std::string& tag)
{
    setItemData(row, QString::fromStdString(tag));
}

std::optional<std::string> PopupMenu::RowTag(int row) const
{
    const QVariant tag = itemData(row);
    // A row never tagged gives nothing, unlike a row tagged with empty text.
    if (!tag.isValid()) return std::nullopt;
    return tag.toString().toStdString();
}

void PopupMenu::SetListIndex(int row)
{
    setCurrentIndex(row);
}
