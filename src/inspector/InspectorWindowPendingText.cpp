#include "inspector/InspectorWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "inspector/InspectorHost.h"
#include "inspector/InspectorWindowDetail.h"
#include "inspector/SpellHighlighter.h"
#include "inspector/TextAreaSpelling.h"
#include "model/Globals.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/String_Constants.h"

using InspectorWindowDetail::ListHolds;

namespace {

// Whether the text is blank as an item stores it (InspectorRules): nothing
// but spaces, no-break ones too, tabs and line ends.
bool IsBlank(const QTextDocument& text)
{
    for (int i = 0, end = text.characterCount() - 1; i < end; ++i) {
        const char16_t c = text.characterAt(i).unicode();
        if (c != u' ' && c != u'\t' && c != QChar::Nbsp && !M_TextProcessing::IsLineEnd(c)) return false;
    }
    return true;
}

}  // namespace

// A text typed and not yet stored.

bool InspectorWindow::AreaPendingFor(const MainWindowModel& worksheet) const
{
    // The area is enabled only while it shows the one row bound in the
    // current window, whose list holds its record.
    if (theInspectorsCurrentMainWindow != &worksheet || theRowindex < 0 || !TextArea_Text_->isEnabled()) return false;
    if (!ListHolds(worksheet.LB_WorksheetItems, tempRow)) return false;
    // InspectorRules::TextPending, without reading the whole text at every
    // keystroke: the area's text is compared with the stored text as the
    // area shows it, as every other use of the stored text does.
    const LB_WorksheetItems_Row& record = *tempRow;
    if (textArea_.ShowsStoredText(record, *TextArea_Text_)) return false;
    const QTextDocument& text = *TextArea_Text_->document();
    return !IsBlank(text) || !InspectorRules::HoldsPlaceholder(record);
}

bool InspectorWindow::KeptTextPendingFor(const MainWindowModel& worksheet) const
{
    // Every binding drops a text kept for another item (GetCurrentVariables,
    // DropTextOfAnotherItem), so a kept text outlives a refresh only while the
    // palette binds its own item again, in the same window.
    if (!textKept_ || theInspectorsRecentMainWindow != &worksheet) return false;
    const RowRecordPtr kept = theInspectorsRecentRow.lock();
    if (!ListHolds(worksheet.LB_WorksheetItems, kept)) return false;
    // While the area shows its item, the area's text is the one that counts.
    if (kept == tempRow && theInspectorsCurrentMainWindow == &worksheet && theRowindex >= 0 &&
        TextArea_Text_->isEnabled())
        return false;
    return InspectorRules::TextPending(*kept, textBuffer, textArea_.StoredAsShownUtf8(*kept));
}

bool InspectorWindow::HasPendingText(const MainWindowModel& worksheet) const
{
    // A closed palette holds no text.
    return !closed_ && (AreaPendingFor(worksheet) || KeptTextPendingFor(worksheet));
}

bool InspectorWindow::StorePendingText(MainWindowModel& worksheet)
{
    // As HasPendingText.
    if (closed_) return true;
    if (AreaPendingFor(worksheet)) {
        const ListBox& list = worksheet.LB_WorksheetItems;
        const bool selected = Globals::theCurrentMainWindow == &worksheet && list.SelCount() == 1 &&
                              RowRecordAt(list, list.ListIndex()) == tempRow;
        if (selected) {
            // The palette stands for the current window's selected item:
            // exactly what the button does.
            PB_UpdateText_Action(PB_UpdateText_);
        } else {
            // A copy: the text shown after the store may be another.
            const std::string typed = textArea_.AreaTypedUtf8(*TextArea_Text_);
            if (const auto shown = StoreTextInto(worksheet, *tempRow, typed); shown && *shown != typed) {
                ShowText(TextAreaState::FromTyped(*shown));
                RememberCurrentVariables();
            }
        }
    } else if (KeptTextPendingFor(worksheet)) {
        // What comes back when the item is shown again: a blank text is stored
        // as the placeholder, and shown so, as Update text does.
        if (const auto shown = StoreTextInto(worksheet, *theInspectorsRecentRow.lock(), textBuffer))
            textBuffer = *shown;
    }
    CheckPendingText();
    return !HasPendingText(worksheet);
}

std::optional<std::string> InspectorWindow::StoreTextInto(MainWindowModel& worksheet, LB_WorksheetItems_Row& record,
                                                          const std::string& typed)
{
    InspectorHost* window = InspectorHost::Of(&worksheet);
    // A worksheet whose window is gone stores nothing.
    if (!window) return std::nullopt;
    // Kept until the record's text is asked for again, after the store.
    const std::string& shown = textArea_.StoredAsShownUtf8(record);
    if (InspectorRules::TextRefused(record, typed, shown)) {
        RefuseLongText(*window);
        return std::nullopt;
    }
    const std::optional<std::string> placeholder = InspectorRules::ApplyText(record, typed, shown);
    window->RedrawKeepingScrollPosition();
    worksheet.ContentsChanged = true;
    return placeholder ? *placeholder : typed;
}

void InspectorWindow::ShowText(const QString& text)
{
    textShownFor_.reset();
    spelling_->Highlighter()->Forget();
    TextArea_Text_->ShowText(text);
}

bool InspectorWindow::BoundToKeptItem() const
{
    // tempRow outlives the selection; it is the item only while a row is
    // bound. A record is of one worksheet.
    return theRowindex >= 0 && tempRow && tempRow == theInspectorsRecentRow.lock();
}

bool InspectorWindow::KeptTextHeld() const
{
    return textKept_ && std::find(heldFor_.begin(), heldFor_.end(), theInspectorsRecentMainWindow) != heldFor_.end();
}

void InspectorWindow::HoldPendingText(MainWindowModel& worksheet)
{
    heldFor_.push_back(&worksheet);
}

void InspectorWindow::LetGoOfPendingText(const MainWindowModel& worksheet)
{
    // Answered, the text follows the one rule again from the next binding on.
    if (const auto held = std::find(heldFor_.begin(), heldFor_.end(), &worksheet); held != heldFor_.end())
        heldFor_.erase(held);
}

void InspectorWindow::DropTextOfAnotherItem()
{
    // The same item is the same record in the same worksheet, wherever it
    // stands in the list now.
    const bool sameItem = theInspectorsCurrentMainWindow && theRowindex >= 0 && tempRow &&
                          theInspectorsCurrentMainWindow == theInspectorsRecentMainWindow &&
                          tempRow == theInspectorsRecentRow.lock();
    if (sameItem || !textKept_) return;
    // A text a question is about stays until the question is answered.
    if (KeptTextHeld()) return;
    textKept_ = false;
    textBuffer.clear();
    theTextAreasRecentScrollPosition = 0;
    // The mark goes as soon as the running event is done, in every window.
    CheckPendingText();
}

void InspectorWindow::RefuseLongText(InspectorHost& window)
{
    window.ShowMessage(String_Constants::LclString_TextTooLong());
    // Wherever the refusal came from (a key or a button here, a save in the
    // worksheet window), the keyboard goes to the text to shorten, but not
    // from a dialog held up nor into a palette the user minimised.
    if (!isVisible() || isMinimized() || QApplication::activeModalWidget() || !TextArea_Text_->isEnabled()) return;
    TextArea_Text_->setFocus(Qt::OtherFocusReason);
    raise();
    activateWindow();
}

void InspectorWindow::CheckPendingText()
{
    // The timer is made in the constructor once the controls are.
    if (pendingCheck_) pendingCheck_->start();
}

void InspectorWindow::TellPendingText()
{
    std::vector<const MainWindowModel*> pending;
    // A closed palette holds no text; the worksheets it names may be gone.
    if (!closed_)
        for (const MainWindowModel* worksheet : {theInspectorsCurrentMainWindow, theInspectorsRecentMainWindow})
            // At every check once the last worksheet closes: no window here.
            if (worksheet && std::find(pending.begin(), pending.end(), worksheet) == pending.end() &&
                HasPendingText(*worksheet))
                pending.push_back(worksheet);
    const std::vector<const MainWindowModel*> changed = textArea_.PendingNow(std::move(pending));
    for (const MainWindowModel* worksheet : changed)
        if (InspectorHost* window = InspectorHost::Of(worksheet)) window->PendingTextChanged();
}
