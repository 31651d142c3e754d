#include "inspector/PopupMenu.h"

#include <QSignalBlocker>
#include <QVariant>

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
}

std::string PopupMenu::List(int row) const
{
    return itemText(row).toStdString();
}

void PopupMenu::AddRow(const std::string& caption)
{
    // A combo box selects its first row by itself; the popup does not.
    const int selected = currentIndex();
    const QSignalBlocker quiet(this);
    addItem(QString::fromStdString(caption));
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
    if (!tag.isValid()) return std::nullopt;
    return tag.toString().toStdString();
}

void PopupMenu::SetListIndex(int row)
{
    setCurrentIndex(row);
}
