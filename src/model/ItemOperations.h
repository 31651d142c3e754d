#pragma once

#include <cstdint>
#include <string>

#include "model/KindOperations.h"
#include "platform/ListBox.h"

class MainWindowModel;
class MainWindowHooks;

// The main window's operations on its worksheet list: adding, duplicating,
// deleting, renewing and renumbering items, the solution display and the
// list's event handlers. Everything the desktop does for them goes through
// the hooks, and everything a kind does for its items through the kinds'
// operations.
class ItemOperations {
public:
    // A worksheet holds at most this many items.
    static constexpr std::int64_t MaximumItems = 250;

    // Listens to the worksheet list's selection changes, beside any other
    // listener, for LB_WorksheetItems_ChangeEvent.
    ItemOperations(MainWindowModel& window, MainWindowHooks& hooks, const KindOperations& kinds);
    ~ItemOperations();
    ItemOperations(const ItemOperations&) = delete;
    ItemOperations& operator=(const ItemOperations&) = delete;

    // Index and kind key of the current row, as GetCurrentVariables last saw them.
    std::int64_t theRowIndex = 0;
    std::string theCurrentTask;

    // Double-click on the item library; clickedRow is the library row under
    // the pointer, -1 when there was none.
    void LB_AvailableItems_DoubleClickEvent(const ListBox& library, std::int64_t clickedRow);
    // Gives the new row `row` a record with the defaults and tasks of kindKey.
    void Add_SelectedItem(const std::string& kindKey, std::int64_t row);

    void UpdateRowNumbers();
    void LB_WorksheetItems_ChangeEvent();
    // Called before the list moves the dragged rows itself.
    void LB_WorksheetItems_DragReorderRowsEvent();
    // Timer1's action.
    void TimerAction();

    void Duplicate_SelectedItem();
    void Delete_SelectedItems();

    // A renewal that leaves an exercise item with the tasks it had (its
    // settings give no four different tasks, or its variant is unknown)
    // beeps, and marks the worksheet changed only when something else was
    // renewed.
    void RenewTasks();
    void RenewTask(std::int64_t row);
    void PB_Renew_Pushed();
    // Double-click on the worksheet list; clickedRow is the row under the
    // pointer, -1 when there was none.
    void LB_WorksheetItems_DoubleClickEvent(std::int64_t clickedRow);
    void GetCurrentVariables();
    void ShowSolution();

private:
    ListBox& List();
    // Fills the row's item anew, without marking or beeping.
    FillResult RenewRow(std::int64_t row);
    void RefreshInspectorForNewItem();

    MainWindowModel& window_;
    MainWindowHooks& hooks_;
    KindOperations kinds_;
    ListBox::ListenerId selectionListener_ = 0;
};
