#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A list of rows with text cells, a tag per cell and a tag per row, with the
// semantics the item operations rely on:
// - setting ListIndex selects that row alone and reports the selection change
//   to every selection listener before it returns;
// - rows are moved with their cells, cell tags and row tag;
// - the list allows multiple selection.
// Views (the Qt list widgets) only show it and forward user actions.
class ListBox {
public:
    using Tag = std::any;

    explicit ListBox(int columnCount = 1);

    int ColumnCount() const { return columnCount_; }
    std::int64_t ListCount() const { return static_cast<std::int64_t>(rows_.size()); }

    // First selected row, or -1.
    std::int64_t ListIndex() const;
    // Selects that row alone (or nothing for -1) and reports the change.
    void SetListIndex(std::int64_t row);

    std::int64_t SelCount() const;
    bool Selected(std::int64_t row) const;
    void SetSelected(std::int64_t row, bool selected);
    // Replaces the whole selection at once (one change report); a view's rubber band.
    void SetSelection(const std::vector<std::int64_t>& rows);

    // Appends an unselected row with text in column 0.
    void AddRow(const std::string& text);
    // Inserts an unselected row at index; rows from index on move down.
    void InsertRow(std::int64_t index, const std::string& text);
    // Index of the row added last, or -1.
    std::int64_t LastIndex() const { return lastIndex_; }
    void RemoveRow(std::int64_t row);
    void DeleteAllRows();

    std::string Cell(std::int64_t row, int column) const;
    void SetCell(std::int64_t row, int column, std::string text);
    Tag CellTag(std::int64_t row, int column) const;
    void SetCellTag(std::int64_t row, int column, Tag tag);
    Tag RowTag(std::int64_t row) const;
    // The row's tag where it is kept, without a copy; null for no row.
    const Tag* RowTagAt(std::int64_t row) const;
    void SetRowTag(std::int64_t row, Tag tag);

    // Moves the given rows (in their current order) so that they stand before
    // the row that was at index `before` (ListCount() for the end), each with
    // its cells, cell tags, row tag and selection; a selection that now
    // stands at other indices is reported as a change.
    void MoveRows(std::vector<std::int64_t> rows, std::int64_t before);

    // Told after every change of the selection, in the order they were
    // added. Each listener removes itself (by the number it was given)
    // before it goes; one removed while the others are being told is not
    // told any more.
    using ListenerId = std::uint64_t;
    ListenerId AddSelectionListener(std::function<void()> listener);
    void RemoveSelectionListener(ListenerId id);

    // Reported after rows were added, removed, moved or their cells changed.
    std::function<void()> OnRowsChanged;

private:
    struct Row {
        // Up to the last cell and cell tag set; those after them are empty.
        // Most of a row's cells stay empty, and a list may hold many rows.
        std::vector<std::string> cells;
        std::vector<Tag> cellTags;
        Tag tag;
        bool selected = false;
    };

    bool Valid(std::int64_t row) const { return row >= 0 && row < ListCount(); }
    Row MakeRow(const std::string& text) const;
    std::vector<bool> SelectedFlags() const;
    void SelectionChanged();
    void RowsChanged();

    struct Listener {
        ListenerId id;
        std::function<void()> told;
    };

    int columnCount_;
    std::vector<Row> rows_;
    std::int64_t lastIndex_ = -1;
    std::vector<Listener> selectionListeners_;
    ListenerId lastListenerId_ = 0;
};
