#pragma once

#include <QComboBox>
#include <optional>
#include <string>

// A popup menu with the rows, row tags and selection the inspector relies
// on: adding rows selects none of them, and the selected row changes only
// when it is set. A change of the selected row, by the user or by the
// program, raises Change. A caption too long for the closed popup is cut in
// the middle, and the whole caption is its tooltip.
class PopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    // The selected row's caption as the closed popup shows it.
    QString ShownText() const;

    int ListCount() const { return count(); }
    std::string List(int row) const;
    // Appends a row; the selected row stays as it was (none in a new popup).
    void AddRow(const std::string& caption);
    void DeleteAllRows();
    void SetRowTag(int row, const std::string& tag);
    // The row's tag as text; nothing for a row without one.
    std::optional<std::string> RowTag(int row) const;
    // -1 when no row is selected.
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int row);

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateToolTip();
};
