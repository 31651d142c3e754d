/*
 * Handles a window's worksheet item list: adding an item from the library on double-click,
 * duplicating, deleting, renumbering and renewing items' tasks. It also keeps the inspector in
 * step with the selection. Each row holds a record through SetRowRecord and RowRecordAt, and its
 * item cell's tag holds the kind key. KindOperations fills rows by that key, while MainWindowHooks
 * does what the window shows: messages, beeps, redraws and inspector steps. Adding and duplicating
 * set PauseLBWorksheetItemsChangeEvent, so the selection listener registered in the constructor
 * does not refresh the inspector midway. They clear it before the final redraw.
 */
#include "model/ItemOperations.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Debug.h"
#include "model/KindKeys.h"
#include "model/MainWindowHooks.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "platform/Text.h"

namespace {
// A cell tag that holds a kind key, as text; anything else reads as empty.
std::string TagText(const ListBox::Tag& tag)
{
    // Accepts the three string-like types a tag may hold. A null const char* reads as empty
    // instead of being read through.
    if (auto* text = std::any_cast<std::string>(&tag)) return *text;
    if (auto* view = std::any_cast<std::string_view>(&tag)) return std::string(*view);
    if (auto* chars = std::any_cast<const char*>(&tag)) return *chars ? *chars : "";
    return {};
}
}  // namespace

// The listener captures this, so its handle is kept for the destructor to remove it before the
// object goes away.
ItemOperations::ItemOperations(MainWindowModel& window, MainWindowHooks& hooks, const KindOperations& kinds)
    : window_(window),
      hooks_(hooks),
      kinds_(kinds),
      selectionListener_(window.LB_WorksheetItems.AddSelectionListener([this] { LB_WorksheetItems_ChangeEvent(); }))
{
}

ItemOperations::~ItemOperations()
{
    window_.LB_WorksheetItems.RemoveSelectionListener(selectionListener_);
}

ListBox& ItemOperations::List()
{
    return window_.LB_WorksheetItems;
}

void ItemOperations::LB_AvailableItems_DoubleClickEvent(const ListBox& library, std::int64_t clickedRow)
{
    Debug::Log("MainWindow.LB_AvailableItems_DoubleClickEvent");
    // A double-click beside the rows chooses no kind.
    if (clickedRow < 0 || clickedRow >= library.ListCount()) return;

    ListBox& list = List();
    // Also a document read with more rows than the limit takes no more.
    if (list.ListCount() >= MaximumItems) {
        hooks_.ShowMessage(String_Constants::LclString_MaximumNumberOfItems());
        return;
    }

    // The pause keeps the selection changes below from refreshing the inspector before the new row
    // has its record and settings.
    window_.PauseLBWorksheetItemsChangeEvent = true;
    const std::string name = library.Cell(clickedRow, 0);
    const ListBox::Tag kindTag = library.CellTag(clickedRow, 0);
    const std::int64_t current = list.ListIndex();
    const std::int64_t count = list.ListCount();
    // With no selection, an empty list or the last row selected, the row is appended; otherwise it
    // goes right below the selection. For example, with rows 0 to 4 and row 2 selected, it is
    // inserted and selected as row 3.
    if (current == -1 || count == 0 || current == count - 1) {
        list.AddRow("");
        const std::int64_t row = list.LastIndex();
        list.SetCell(row, MainWindowModel::ColumnItem, name);
        list.SetCellTag(row, MainWindowModel::ColumnItem, kindTag);
        list.SetListIndex(row);
    } else {
        const std::int64_t row = current + 1;
        list.InsertRow(row, "");
        list.SetListIndex(row);
        list.SetCell(row, MainWindowModel::ColumnItem, name);
        list.SetCellTag(row, MainWindowModel::ColumnItem, kindTag);
    }

    // Both branches select the new row, so ListIndex is its index here.
    Add_SelectedItem(TagText(kindTag), list.ListIndex());
    UpdateRowNumbers();
    // The pause ends before the redraw and the inspector refresh, so both see the new item.
    window_.PauseLBWorksheetItemsChangeEvent = false;
    hooks_.UpdateWorksheet();
    RefreshInspectorForNewItem();
    window_.ContentsChanged = true;
}

void ItemOperations::RefreshInspectorForNewItem()
{
    // Runs the same steps as a selection change, but without its single-row check and without
    // remembering the variables.
    if (!hooks_.InspectorOpen()) return;
    hooks_.Inspector_GetCurrentVariables();
    hooks_.Inspector_ResetControls();
    hooks_.Inspector_PrepareStaticControls();
    hooks_.Inspector_PrepareDynamicControls();
}

void ItemOperations::Add_SelectedItem(const std::string& kindKey, std::int64_t row)
{
    Debug::Log("MainWindow.Add_SelectedItem");
    ListBox& list = List();
    window_.PauseRedrawing = false;
    // Reads the newly selected row's index and kind before the row gets a fresh default record and
    // its kind's settings.
    GetCurrentVariables();
    SetRowRecord(list, row, std::make_shared<LB_WorksheetItems_Row>());

    kinds_.AddSettings(list, row, kindKey);
    // Kind keys are compared without regard to case. Text and group items get their own setup, and
    // every other key goes to GenerateTasks.
    if (Text::EqualsIgnoreCase(kindKey, KindKeys::Text)) kinds_.Text_Add(list, row);
    else if (Text::EqualsIgnoreCase(kindKey, KindKeys::Group)) kinds_.Group_Add(list, row);
    else kinds_.GenerateTasks(list, row, kindKey);  // layout items: nothing
}

void ItemOperations::UpdateRowNumbers()
{
    Debug::Log("MainWindow.UpdateRowNumbers");
    ListBox& list = List();
    for (std::int64_t i = 0; i < list.ListCount(); ++i) {
        // Numbers are 1-based, so row 0 shows 1. A row without a record still gets its number
        // cell.
        if (RowRecordPtr record = RowRecordAt(list, i)) {
            record->Nr = i + 1;
            SetRowRecord(list, i, record);
        }
        list.SetCell(i, MainWindowModel::ColumnNr, Text::FromInt(i + 1));
    }
}

void ItemOperations::LB_WorksheetItems_ChangeEvent()
{
    // Also a selection changed in a window behind the current one (its
    // Delete clicked while another is in front) refreshes the palette, which
    // binds to the current window's item.
    if (window_.PauseLBWorksheetItemsChangeEvent || !hooks_.InspectorOpen()) return;
    Debug::Log("MainWindow.LB_WorksheetItems_ChangeEvent");
    hooks_.Inspector_GetCurrentVariables();
    hooks_.Inspector_ResetControls();
    hooks_.Inspector_PrepareStaticControls();
    const ListBox& list = List();
    // Dynamic controls are prepared, and the values remembered, only when exactly one row is
    // selected. With none or several selected, only the static controls are shown.
    if (list.ListIndex() >= 0 && list.SelCount() == 1) {
        hooks_.Inspector_PrepareDynamicControls();
        hooks_.Inspector_RememberCurrentVariables();
    }
}

void ItemOperations::LB_WorksheetItems_DragReorderRowsEvent()
{
    Debug::Log("MainWindow.LB_WorksheetItems_DragReorderRowsEvent");
    window_.ContentsChanged = true;
    // The list moves the rows after this returns; renumber and redraw once it has.
    hooks_.StartReorderTimer();
}

void ItemOperations::TimerAction()
{
    Debug::Log("MainWindow.TimerAction");
    UpdateRowNumbers();
    hooks_.UpdateWorksheet();
}

void ItemOperations::Duplicate_SelectedItem()
{
    Debug::Log("MainWindow.Duplicate_SelectedItem");
    ListBox& list = List();
    const std::int64_t count = list.ListCount();
    const std::int64_t selectedCount = list.SelCount();
    std::vector<std::int64_t> selected;
    for (std::int64_t i = 0; i < count; ++i)
        if (list.Selected(i)) selected.push_back(i);

    if (count == 0 || list.ListIndex() == -1 || selectedCount == 0) {
        hooks_.ShowMessage(String_Constants::LclString_NothingIsSelected());
        return;
    }
    // Each selected row adds one copy, so the sum is checked before any row is inserted.
    if (selectedCount + count > MaximumItems) {
        hooks_.ShowMessage(String_Constants::LclString_MaximumNumberOfItems());
        return;
    }
    // The copy is made of what the palette shows, and selecting it would
    // drop a text still pending.
    if (!hooks_.StorePendingText()) return;

    window_.PauseLBWorksheetItemsChangeEvent = true;
    // Copies go below the last selected row in their sources' order, so no source index shifts.
    // With rows 1 and 3 selected, the copies land at rows 4 and 5, and row 5 (last + copies) is
    // selected at the end.
    const std::int64_t last = selected.back();
    std::int64_t copies = 0;
    bool copiesKeptTasks = false;
    for (std::int64_t source : selected) {
        RowRecordPtr record = RowRecordAt(list, source);
        if (!record) continue;
        const std::int64_t row = last + 1 + copies;
        list.InsertRow(row, "");
        // Cells from column 1 on are copied with their tags.
        for (int column = 1; column < list.ColumnCount(); ++column) {
            list.SetCell(row, column, list.Cell(source, column));
            list.SetCellTag(row, column, list.CellTag(source, column));
        }
        auto copy = std::make_shared<LB_WorksheetItems_Row>(*record);
        // The copy starts with ID and Nr at 0; UpdateRowNumbers below sets Nr.
        copy->ID = 0;
        copy->Nr = 0;
        SetRowRecord(list, row, copy);
        // Each copy's tasks are renewed at once. A copy whose kind kept the tasks is only noted
        // here, for the single beep after the loop.
        if (RenewRow(row) == FillResult::TasksKept) copiesKeptTasks = true;
        ++copies;
    }
    // The copies are made; one beep says that some have their original's tasks.
    if (copiesKeptTasks) hooks_.Beep();
    UpdateRowNumbers();
    window_.PauseLBWorksheetItemsChangeEvent = false;
    list.SetListIndex(last + copies);
    hooks_.UpdateWorksheet();
    window_.ContentsChanged = true;
}

void ItemOperations::Delete_SelectedItems()
{
    Debug::Log("MainWindow.Delete_SelectedItems");
    ListBox& list = List();
    if (list.SelCount() == 0) {
        hooks_.ShowMessage(String_Constants::LclString_NothingIsSelected());
        return;
    }

    // Redrawing is paused during the removals and resumed before the one redraw at the end.
    window_.PauseRedrawing = true;
    // Bottom-up, so the rows still to be visited keep their indices.
    std::int64_t topmost = -1;
    for (std::int64_t i = list.ListCount() - 1; i >= 0; --i) {
        if (!list.Selected(i)) continue;
        SetRowRecord(list, i, nullptr);
        list.RemoveRow(i);
        topmost = i;
    }
    if (list.ListCount() > 0) {
        UpdateRowNumbers();
        const std::int64_t lastRow = list.ListCount() - 1;
        // Selects the row now at the topmost deleted index, or the last row if that index is past
        // the end. Deleting rows 3 and 4 of 5 selects row 2.
        list.SetListIndex(topmost <= lastRow ? topmost : lastRow);
    }
    window_.PauseRedrawing = false;
    window_.ContentsChanged = true;
    hooks_.UpdateWorksheet();
}

// A row without a record gives NothingToFill; otherwise the kind named in record->Item decides the
// result.
FillResult ItemOperations::RenewRow(std::int64_t row)
{
    RowRecordPtr record = RowRecordAt(List(), row);
    if (!record) return FillResult::NothingToFill;
    // Layout items have no filling and keep what they hold.
    return kinds_.GenerateTasks(List(), row, record->Item);
}

void ItemOperations::RenewTasks()
{
    Debug::Log("MainWindow.RenewTasks");
    ListBox& list = List();
    if (list.ListCount() == 0) return;
    bool filled = false;
    bool kept = false;
    for (std::int64_t i = 0; i < list.ListCount(); ++i) {
        // theRowIndex follows the loop, so it is left at the last row afterwards.
        theRowIndex = i;
        const FillResult result = RenewRow(i);
        filled = filled || result == FillResult::Filled;
        kept = kept || result == FillResult::TasksKept;
    }
    // Nothing changed when every exercise item kept its tasks.
    if (filled || !kept) window_.ContentsChanged = true;
    if (kept) hooks_.Beep();
}

void ItemOperations::RenewTask(std::int64_t row)
{
    Debug::Log("MainWindow.RenewTask");
    ListBox& list = List();
    if (list.ListCount() == 0) return;
    // A row without a record renews nothing and marks nothing.
    if (!RowRecordAt(list, row)) return;
    // An item that kept its tasks is as it was: nothing to mark.
    if (RenewRow(row) == FillResult::TasksKept) {
        hooks_.Beep();
        return;
    }
    window_.ContentsChanged = true;
}

void ItemOperations::PB_Renew_Pushed()
{
    RenewTasks();
    hooks_.UpdateWorksheet();
}

void ItemOperations::LB_WorksheetItems_DoubleClickEvent(std::int64_t clickedRow)
{
    Debug::Log("MainWindow.LB_WorksheetItems_DoubleClickEvent");
    // A double-click beside the rows renews nothing.
    if (clickedRow < 0 || clickedRow >= List().ListCount()) return;
    RenewTask(clickedRow);
    hooks_.UpdateWorksheet();
}

void ItemOperations::GetCurrentVariables()
{
    Debug::Log("MainWindow.GetCurrentVariables");
    const ListBox& list = List();
    theRowIndex = list.ListIndex();
    // theCurrentTask is the kind key from the selected row's item tag, or empty when that tag
    // holds no text.
    theCurrentTask = TagText(list.CellTag(theRowIndex, MainWindowModel::ColumnItem));
}

void ItemOperations::ShowSolution()
{
    Debug::Log("MainWindow.ShowSolution");
    const bool shown = hooks_.ShowSolutionChecked();
    // The display is saved with the document.
    const bool changed = shown != window_.ShowTaskSolution;
    window_.ShowTaskSolution = shown;
    window_.PauseRedrawing = false;
    hooks_.UpdateWorksheet();
    // The document is marked only when the choice differs from the stored one, so applying the
    // same state again leaves it unmarked.
    if (changed) window_.ContentsChanged = true;
}
