/*
 * Holds a list's rows in one vector. Each row keeps its own cells, cell tags, row tag and selected
 * flag, so the selection moves with the rows and is read by scanning them. An index outside the
 * rows is ignored by setters and gives an empty value from getters. Changes are reported in two
 * ways: RowsChanged calls the single OnRowsChanged callback, and SelectionChanged tells each
 * listener registered by id. Where both apply, rows are reported before the selection.
 */
#include "platform/ListBox.h"

#include <algorithm>
#include <utility>

// A column count below 1 becomes 1, so column 0 always exists.
ListBox::ListBox(int columnCount) : columnCount_(columnCount < 1 ? 1 : columnCount) {}

std::int64_t ListBox::ListIndex() const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].selected) return static_cast<std::int64_t>(i);
    return -1;
}

void ListBox::SetListIndex(std::int64_t row)
{
    // The change is reported even when that row was already the only one selected.
    for (auto& r : rows_) r.selected = false;
    if (Valid(row)) rows_[static_cast<std::size_t>(row)].selected = true;
    SelectionChanged();
}

std::int64_t ListBox::SelCount() const
{
    return std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; });
}

bool ListBox::Selected(std::int64_t row) const
{
    return Valid(row) && rows_[static_cast<std::size_t>(row)].selected;
}

void ListBox::SetSelected(std::int64_t row, bool selected)
{
    if (!Valid(row)) return;
    auto& r = rows_[static_cast<std::size_t>(row)];
    // Setting a row to the state it already has is not reported.
    if (r.selected == selected) return;
    r.selected = selected;
    SelectionChanged();
}

void ListBox::SetSelection(const std::vector<std::int64_t>& rows)
{
    for (auto& r : rows_) r.selected = false;
    for (auto row : rows)
        if (Valid(row)) rows_[static_cast<std::size_t>(row)].selected = true;
    SelectionChanged();
}

ListBox::Row ListBox::MakeRow(const std::string& text) const
{
    Row row;
    // Empty text leaves the row with no cells, in keeping with the rule that cells run only up to
    // the last one set.
    if (!text.empty()) row.cells.push_back(text);
    return row;
}

void ListBox::AddRow(const std::string& text)
{
    rows_.push_back(MakeRow(text));
    lastIndex_ = ListCount() - 1;
    RowsChanged();
}

void ListBox::InsertRow(std::int64_t index, const std::string& text)
{
    // An index out of range is clamped: -5 inserts at the top and any index past the end appends.
    index = std::clamp<std::int64_t>(index, 0, ListCount());
    rows_.insert(rows_.begin() + index, MakeRow(text));
    lastIndex_ = index;
    RowsChanged();
}

void ListBox::RemoveRow(std::int64_t row)
{
    if (!Valid(row)) return;
    // The flag is read before the erase; the selection is reported only when a selected row goes.
    const bool wasSelected = rows_[static_cast<std::size_t>(row)].selected;
    rows_.erase(rows_.begin() + row);
    RowsChanged();
    if (wasSelected) SelectionChanged();
}

void ListBox::DeleteAllRows()
{
    // Counted before the clear, since afterwards no row is left to ask.
    const bool hadSelection = SelCount() > 0;
    rows_.clear();
    lastIndex_ = -1;
    RowsChanged();
    if (hadSelection) SelectionChanged();
}

std::string ListBox::Cell(std::int64_t row, int column) const
{
    if (!Valid(row) || column < 0 || column >= columnCount_) return {};
    const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    const auto c = static_cast<std::size_t>(column);
    return c < cells.size() ? cells[c] : std::string();
}

void ListBox::SetCell(std::int64_t row, int column, std::string text)
{
    if (!Valid(row) || column < 0 || column >= columnCount_) return;
    auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    const auto c = static_cast<std::size_t>(column);
    // The cells grow only for non-empty text, so clearing a cell past the end stores nothing,
    // though rows are still reported as changed.
    if (c < cells.size()) {
        cells[c] = std::move(text);
    } else if (!text.empty()) {
        cells.resize(c + 1);
        cells[c] = std::move(text);
    }
    RowsChanged();
}

ListBox::Tag ListBox::CellTag(std::int64_t row, int column) const
{
    if (!Valid(row) || column < 0 || column >= columnCount_) return {};
    const auto& tags = rows_[static_cast<std::size_t>(row)].cellTags;
    const auto c = static_cast<std::size_t>(column);
    return c < tags.size() ? tags[c] : Tag();
}

void ListBox::SetCellTag(std::int64_t row, int column, Tag tag)
{
    if (!Valid(row) || column < 0 || column >= columnCount_) return;
    auto& tags = rows_[static_cast<std::size_t>(row)].cellTags;
    const auto c = static_cast<std::size_t>(column);
    // Cell tags follow the same rule as cells: an empty tag past the end stores nothing.
    if (c >= tags.size()) {
        if (!tag.has_value()) return;
        tags.resize(c + 1);
    }
    tags[c] = std::move(tag);
}

ListBox::Tag ListBox::RowTag(std::int64_t row) const
{
    if (!Valid(row)) return {};
    return rows_[static_cast<std::size_t>(row)].tag;
}

// The pointer stays valid only until rows are added, removed or moved.
const ListBox::Tag* ListBox::RowTagAt(std::int64_t row) const
{
    return Valid(row) ? &rows_[static_cast<std::size_t>(row)].tag : nullptr;
}

void ListBox::SetRowTag(std::int64_t row, Tag tag)
{
    if (!Valid(row)) return;
    rows_[static_cast<std::size_t>(row)].tag = std::move(tag);
}

void ListBox::MoveRows(std::vector<std::int64_t> rows, std::int64_t before)
{
    // The indices are sorted, duplicates removed and invalid ones dropped, so binary_search below
    // works and each row moves once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](auto r) { return !Valid(r); }), rows.end());
    if (rows.empty()) return;
    before = std::clamp<std::int64_t>(before, 0, ListCount());
    // The flags are taken by position before the move so that they can be compared with the flags
    // after it.
    const std::vector<bool> selectedBefore = SelectedFlags();

    std::vector<Row> moved;
    std::vector<Row> kept;
    std::int64_t insertAt = 0;
    for (std::int64_t i = 0; i < ListCount(); ++i) {
        auto& row = rows_[static_cast<std::size_t>(i)];
        if (std::binary_search(rows.begin(), rows.end(), i)) {
            moved.push_back(std::move(row));
        } else {
            // insertAt counts the kept rows standing before `before`. For example, moving {0}
            // before 3 in rows 0 to 4 keeps 1, 2, 3, 4 with insertAt 2, which gives 1, 2, 0, 3, 4.
            if (i < before) ++insertAt;
            kept.push_back(std::move(row));
        }
    }
    // The moved rows go in as a block, in their old order.
    kept.insert(kept.begin() + insertAt, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    rows_ = std::move(kept);
    RowsChanged();
    // Selected rows that now stand elsewhere are a change of the selection.
    if (SelectedFlags() != selectedBefore) SelectionChanged();
}

std::vector<bool> ListBox::SelectedFlags() const
{
    std::vector<bool> flags;
    flags.reserve(rows_.size());
    for (const auto& row : rows_) flags.push_back(row.selected);
    return flags;
}

ListBox::ListenerId ListBox::AddSelectionListener(std::function<void()> listener)
{
    // Ids start at 1 and only increase, so an id removed is never handed out again.
    selectionListeners_.push_back({++lastListenerId_, std::move(listener)});
    return lastListenerId_;
}

void ListBox::RemoveSelectionListener(ListenerId id)
{
    std::erase_if(selectionListeners_, [id](const Listener& listener) { return listener.id == id; });
}

void ListBox::SelectionChanged()
{
    // A listener may add or remove listeners, its own too, while it is told:
    // one added is told from the next change on, one removed no more.
    std::vector<ListenerId> ids;
    ids.reserve(selectionListeners_.size());
    for (const Listener& listener : selectionListeners_) ids.push_back(listener.id);
    for (const ListenerId id : ids) {
        // The listener is looked up again by id for each call, because an earlier listener may
        // have removed it or changed the vector.
        const auto it = std::find_if(selectionListeners_.begin(), selectionListeners_.end(),
                                     [id](const Listener& listener) { return listener.id == id; });
        if (it == selectionListeners_.end()) continue;
        // A copy, which stays while the listener removes itself.
        const std::function<void()> told = it->told;
        if (told) told();
    }
}

void ListBox::RowsChanged()
{
    // Unlike the selection, the row changes go to this one callback only, and only if it is set.
    if (OnRowsChanged) OnRowsChanged();
}
