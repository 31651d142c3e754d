/*
 * Binds the palette to the current worksheet window and its one selected row, and keeps or forgets
 * the typed text that belongs to the previous binding. A refresh goes through GetCurrentVariables
 * in a fixed order: keep the text area's text if the text-area state asks for it, bind, drop a
 * kept text of another item, then check the pending text. RememberCurrentVariables copies the
 * current binding into the recent fields and, while the text area is enabled, keeps its text.
 * ForgetMainWindow clears every field that refers to a closing worksheet.
 */
#include "inspector/InspectorWindow.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include "inspector/InspectorWindowDetail.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/InspectorSettingsClass.h"
#include "model/MainWindowModel.h"
#include "platform/Text.h"

using InspectorWindowDetail::ListHolds;

// Binding.

void InspectorWindow::KeepTextBeforeRefresh()
{
    // Runs only when the text-area state asks for a keep before a refresh and the area is enabled;
    // the state is then told that the keep happened.
    if (!textArea_.KeepsBeforeRefresh() || !TextArea_Text_->isEnabled()) return;
    RememberCurrentVariables();
    textArea_.KeptBeforeRefresh();
}

void InspectorWindow::GetCurrentVariables()
{
    // Every refresh binds first: the text still belongs to the old binding.
    KeepTextBeforeRefresh();
    textArea_.BoundForRefresh();
    BindToCurrentItem();
    DropTextOfAnotherItem();
    CheckPendingText();
}

void InspectorWindow::BindToCurrentItem()
{
    MainWindowModel* current = Globals::theCurrentMainWindow;
    if (!current) {
        theInspectorsCurrentMainWindow = nullptr;
        Debug::Log("theInspectorsCurrentMainWindow = nil");
        return;
    }
    theInspectorsCurrentMainWindow = current;
    const ListBox& list = current->LB_WorksheetItems;
    // Any selection other than exactly one row gives -1; for example, two selected rows give
    // SelCount 2, so no row is bound and the task is cleared.
    theRowindex = list.SelCount() == 1 ? static_cast<std::int32_t>(list.ListIndex()) : -1;
    if (theRowindex < 0) {
        theRowindex = -1;
        Debug::Log("theRowindex = -1");
        theInspectorsCurrentTask.clear();
        Debug::Log("theInspectorsCurrentTask = none");
        return;
    }
    if (RowRecordPtr record = RowRecordAt(list, theRowindex)) {
        tempRow = record;
        theInspectorsCurrentTask = record->Item;
    } else {
        tempRow.reset();
    }
}

bool InspectorWindow::BoundToKeptText() const
{
    const RowRecordPtr recent = theInspectorsRecentRow.lock();
    // The window and the task name (ignoring case) must match, and the remembered record must
    // still exist and be the very record in tempRow. A moved row keeps its text, but another item
    // with the same name does not.
    return textKept_ && theInspectorsCurrentMainWindow == theInspectorsRecentMainWindow &&
           Text::EqualsIgnoreCase(theInspectorsCurrentTask, theInspectorsRecentTask) && recent && recent == tempRow;
}

bool InspectorWindow::ShowsKeptText() const
{
    return theRowindex >= 0 && BoundToKeptText() && textArea_.AreaHoldsKept(*TextArea_Text_, textBuffer);
}

bool InspectorWindow::ShowsStoredText() const
{
    // textShownFor_ must name this very record, so text that was given to the area for another
    // item never counts as this item's stored text.
    return theRowindex >= 0 && tempRow && textShownFor_.lock() == tempRow &&
           textArea_.ShowsStoredText(*tempRow, *TextArea_Text_);
}

void InspectorWindow::LetGoOfRow()
{
    theRowindex = -1;
    theInspectorsCurrentTask.clear();
}

void InspectorWindow::RememberCurrentVariables()
{
    Debug::Log("InspectorWindow.RememberCurrentVariables");
    // Bound to another item while a question holds the kept text, the
    // palette keeps that text, not what it shows now.
    if (KeptTextHeld() && !BoundToKeptItem()) return;
    theInspectorsRecentMainWindow = theInspectorsCurrentMainWindow;
    theInspectorsRecentTask = theInspectorsCurrentTask;
    theRecentRowindex = theRowindex;
    // tempRow outlives the selection; it is the item only while a row is bound.
    theInspectorsRecentRow = theRowindex >= 0 ? tempRow : RowRecordPtr();
    // A disabled area shows no item's text, so nothing is kept and the previous keep stands.
    if (TextArea_Text_->isEnabled()) {
        // Kept also when empty: the user deleted the text.
        textKept_ = true;
        textBuffer = textArea_.AreaTypedUtf8(*TextArea_Text_);
        theTextAreasRecentScrollPosition = TextArea_Text_->verticalScrollBar()->value();
        textArea_.TextKept();
    }
    CheckPendingText();
}

void InspectorWindow::ForgetMainWindow(const MainWindowModel* window)
{
    if (!window) return;
    textArea_.ForgetWorksheet(window);
    // tempRow can outlive the selection; it is dropped here only when it belongs to the closing
    // window's list.
    if (ListHolds(window->LB_WorksheetItems, tempRow)) tempRow.reset();
    if (theInspectorsRecentMainWindow == window) {
        theInspectorsRecentMainWindow = nullptr;
        theInspectorsRecentRow.reset();
        theInspectorsRecentTask.clear();
        textKept_ = false;
        textBuffer.clear();
        theTextAreasRecentScrollPosition = 0;
    }
    // Forgetting the bound window also drops its settings and resets the controls, so no control
    // is left editing a closed worksheet.
    if (theInspectorsCurrentMainWindow == window) {
        theInspectorsCurrentMainWindow = nullptr;
        theRowindex = -1;
        theInspectorsCurrentTask.clear();
        tempRow.reset();
        theInspectorSettings.reset();
        ResetControls();
    }
}
