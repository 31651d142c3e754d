/*
 * Connects the window's controls, toolbar and window events to the item operations, the layout and
 * the inspector palette, and carries the window through opening, activation and closing. Opening
 * makes this window current and numbers its untitled title. Activating makes it current again and
 * refreshes an open palette for its selection. Closing first asks whether to save, then removes
 * the window from the menu, the globals, the palette and the registry. Text typed into the palette
 * counts as a change: it shows the modified mark, and the close question holds it until answered.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

#include "app/ActionGuard.h"
#include "app/M_WindowMenu.h"
#include "app/MainMenuBar.h"
#include "app/MainWindowDetail.h"
#include "app/MessageDialog.h"
#include "app/WindowTitle.h"
#include "document/ClosePrompt.h"
#include "inspector/InspectorPalette.h"
#include "layout/PreviewScrolling.h"
#include "layout/WorksheetLayout.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/ItemOperations.h"
#include "model/String_Constants.h"
#include "platform/qt/InstalledFonts.h"

using MainWindowDetail::Qs;
using MainWindowDetail::Unregister;

// Control handlers.

void MainWindow::LB_AvailableItems_Change()
{
    LB_AvailableItems_ChangeEvent();
}

void MainWindow::LB_AvailableItems_ChangeEvent()
{
    SelectedAvailableItem = availableItems_.Cell(availableItems_.ListIndex(), 0);
}

void MainWindow::LB_AvailableItems_DoubleClick(std::int64_t row)
{
    operations_->LB_AvailableItems_DoubleClickEvent(availableItems_, row);
}

void MainWindow::LB_AvailableItems_Return(std::int64_t row)
{
    // As a double-click, whose first click selects the row.
    if (!availableItems_.Selected(row)) availableItems_.SetListIndex(row);
    LB_AvailableItems_DoubleClick(row);
}

void MainWindow::MainWindowToolbar_Action(QAction* item)
{
    ToolBar_Action(item);
}

void MainWindow::LB_WorksheetItems_DoubleClick(std::int64_t row)
{
    operations_->LB_WorksheetItems_DoubleClickEvent(row);
}

bool MainWindow::LB_WorksheetItems_DragReorderRows(std::int64_t)
{
    operations_->LB_WorksheetItems_DragReorderRowsEvent();
    // The list moves the rows itself.
    return false;
}

void MainWindow::PreviewCanvas_MouseWheel(std::int64_t delta)
{
    PreviewScrolling::PreviewCanvas_MouseWheel(model_, *this, layout_->ScrollingFactor, delta);
}

void MainWindow::PreviewCanvas_Open()
{
    PreviewScrolling::PreviewCanvas_Open(*this, DesignHeight, layout_->CurrentYScrollPosition);
}

void MainWindow::ScrollBar_PreviewCanvas_ValueChanged()
{
    layout_->ScrollBar_PreviewCanvas_ValueChanged();
}

void MainWindow::ScrollBar_PreviewCanvas_MouseWheel(std::int64_t delta)
{
    PreviewScrolling::ScrollBar_PreviewCanvas_MouseWheel(model_, *this, layout_->ScrollingFactor, delta);
}

void MainWindow::PB_Duplicate_Action()
{
    operations_->Duplicate_SelectedItem();
}

void MainWindow::PB_Delete_Action()
{
    operations_->Delete_SelectedItems();
}

void MainWindow::CheckBox_ShowSolution_Action()
{
    operations_->ShowSolution();
}

void MainWindow::PB_Renew_Action()
{
    ActionGuard::Run(this, [this] { operations_->PB_Renew_Pushed(); });
}

void MainWindow::Timer1_Action()
{
    operations_->TimerAction();
}

// Window handlers.

bool MainWindow::event(QEvent* event)
{
    // Only activation is handled here; every event, activation included, still goes on to
    // QMainWindow.
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Once MainWindow_Close has run, closed_ is set, so any later close event goes through without
    // asking again.
    if (closed_) {
        event->accept();
        return;
    }
    // True from the save question means the user cancelled: the window stays open and nothing is
    // torn down.
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
}

QMenu* MainWindow::createPopupMenu()
{
    // Returning null suppresses the menu QMainWindow would otherwise offer on right-clicking its
    // toolbars or docks.
    return nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Each resize of the form pauses redrawing and places the controls at once. start restarts
    // resizeSettled_ if it is already running, so the timer keeps being pushed back while resizing
    // goes on.
    if (watched == form_ && event->type() == QEvent::Resize) {
        Event_Resizing();
        PlaceControls(form_->width(), form_->height());
        resizeSettled_->start();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::Event_Open()
{
    MainWindow_Open();
}

void MainWindow::Event_Close()
{
    MainWindow_Close();
}

void MainWindow::Event_Activate()
{
    MainWindow_Activate();
}

void MainWindow::Event_Resizing()
{
    model_.PauseRedrawing = true;
}

bool MainWindow::Event_CancelClose()
{
    return MainWindow_CancelClose();
}

void MainWindow::Event_Resized()
{
    MainWindow_ResizedEvent();
}

void MainWindow::MainWindow_Open()
{
    Debug::Log("MainWindow.MainWindow_Open");
    // The new window becomes current, and the count numbers its title: with two windows already
    // open, the third gets the untitled word followed by " 3".
    Globals::theCurrentMainWindow = &model_;
    Globals::theCurrentMainWindowCount += 1;
    SetTitle(Qs(String_Constants::LclString_Untitled()) + QLatin1Char(' ') +
             QString::number(Globals::theCurrentMainWindowCount));

    model_.FontList_Generate(InstalledFonts::Families());
    UI_Prepare();
}

void MainWindow::MainWindow_Close()
{
    Debug::Log("MainWindow.MainWindow_Close");
    // Teardown order: leave the window menu, stop the resize timer so it cannot fire for a closing
    // window, then drop this model from the globals and the palette. Closed is emitted only after
    // all of that.
    M_WindowMenu::RemoveWindowFromMenu(MainMenuBar::Instance(), QStringLiteral("WindowMenu"), this);
    Globals::theCurrentMainWindowCount -= 1;
    resizeSettled_->stop();
    // Another window in front stays the current one.
    Globals::ForgetMainWindow(&model_);
    if (InspectorPalette* inspector = InspectorPalette::Current()) inspector->ForgetMainWindow(&model_);
    // From here on closeEvent accepts without asking.
    closed_ = true;
    Unregister(this);
    StopHosting();
    emit Closed();
}

void MainWindow::MainWindow_Activate()
{
    Debug::Log("MainWindow.MainWindow_Activate");
    // This window becomes current even without a palette; the rest only refreshes an open palette.
    Globals::theCurrentMainWindow = &model_;
    InspectorPalette* inspector = InspectorPalette::Current();
    if (!inspector) return;
    inspector->FloatAbove(this);
    const ListBox& list = model_.LB_WorksheetItems;
    Inspector_GetCurrentVariables();
    Inspector_ResetControls();
    // Controls for an item are built only when exactly one worksheet item is selected; with none
    // or several, the palette stays reset.
    if (list.ListIndex() >= 0 && list.SelCount() == 1) {
        Inspector_PrepareStaticControls();
        Inspector_PrepareDynamicControls();
    }
}

void MainWindow::MainWindow_ResizedEvent()
{
    // When the layout's variables don't check out, the worksheet is left as it is. Painting is off
    // around the update, so the canvas is not repainted from a half-updated layout.
    if (!layout_->CheckVariables()) return;
    SetCanvasVisible(false);
    layout_->UpdateWorksheet();
    SetCanvasVisible(true);
}

void MainWindow::ToolBar_Action(QAction* item)
{
    // Actions are told apart by object name; a null action or an unknown name does nothing.
    if (!item) return;
    const QString name = item->objectName();
    if (name == QLatin1String("ToolItem_Save")) Save_WorksheetToFile();
    if (name == QLatin1String("ToolItem_Print")) Print();
    if (name == QLatin1String("ToolItem_Inspector")) ToggleInspector();
}

bool MainWindow::MainWindow_CancelClose()
{
    // Maps the dialog to the prompt's answers: Save for the action button, Don't Save for the
    // alternate, and Cancel otherwise, which also covers closing the dialog.
    const auto ask = [this] {
        // The user sees which worksheet the question is about, also when
        // quitting with it minimised or behind others.
        BringToFront();
        MessageDialog prompt;
        prompt.Title = Title().toStdString();
        prompt.Icon = 1;
        prompt.ActionButtonCaption = String_Constants::LclString_Save();
        prompt.AlternateActionButtonVisible = true;
        prompt.AlternateActionButtonCaption = String_Constants::LclString_DoNotSave();
        prompt.CancelButtonVisible = true;
        prompt.Message = String_Constants::LclString_DoYouWantToSave();
        prompt.Explanation = String_Constants::LclString_YourChangesWillBeLost();
        switch (prompt.ShowModalWithin(this)) {
        case MessageDialog::Button::Action: return ClosePrompt::Answer::Save;
        case MessageDialog::Button::AlternateAction: return ClosePrompt::Answer::DontSave;
        case MessageDialog::Button::Cancel: break;
        }
        return ClosePrompt::Answer::Cancel;
    };
    // The text typed for one of its items stays while the question is up,
    // whatever the user does meanwhile in another worksheet or the palette:
    // the answer decides.
    const bool held = HasPendingText();
    // Pending text exists only with a palette, so Current is not null here.
    if (held) InspectorPalette::Current()->HoldPendingText(model_);
    // True means the close is called off. The prompt receives this window's pending-text check,
    // the question above and the save as callbacks.
    const bool cancelled = ClosePrompt::MainWindow_CancelClose(
        model_, [this] { return HasPendingText(); }, ask, [this] { Save_WorksheetToFile(); });
    // The palette may have been closed meanwhile, its text with it.
    InspectorPalette* inspector = held ? InspectorPalette::Current() : nullptr;
    // Either nothing was held or the palette is gone: there is nothing to let go of.
    if (!inspector) return cancelled;
    // Answered in this window, which stays: the palette stands for its item
    // again, with the text the question kept.
    if (cancelled) MainWindow_Activate();
    // Releases the hold taken above, whether the window stays or closes.
    inspector->LetGoOfPendingText(model_);
    return cancelled;
}

bool MainWindow::HasPendingText() const
{
    const InspectorPalette* inspector = InspectorPalette::Current();
    // Without a palette, nothing is pending.
    return inspector && inspector->HasPendingText(model_);
}

bool MainWindow::StorePendingText()
{
    InspectorPalette* inspector = InspectorPalette::Current();
    // Without a palette there is nothing to store, so saving goes on. False from the palette stops
    // the caller's save.
    return !inspector || inspector->StorePendingText(model_);
}

void MainWindow::ShowChangeMark()
{
    // The modified mark shows for unsaved worksheet changes and also for text still pending in the
    // palette.
    setWindowModified(model_.ContentsChanged || HasPendingText());
}

void MainWindow::PendingTextChanged()
{
    ShowChangeMark();
}

void MainWindow::BringToFront()
{
    // Clears only the minimized flag, so a maximized or full-screen state is kept.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QString MainWindow::Title() const
{
    // Gives the plain title, without the mark SetTitle adds, for dialog titles and the suggested
    // file name.
    return WindowTitle::WithoutModifiedMark(windowTitle());
}

void MainWindow::SetTitle(const QString& title)
{
    setWindowTitle(WindowTitle::WithModifiedMark(title));
}

void MainWindow::ToggleInspector()
{
    InspectorPalette::Toggle();
    // The palette has no menu bar; the menus' keys work there all the same,
    // and their access keys open the current worksheet window's menus.
    auto* palette = dynamic_cast<QWidget*>(InspectorPalette::Current());
    // Toggling may have closed the palette.
    if (!palette) return;
    MainMenuBar::CommandsIn(*palette);
    // The lambda captures no window. It looks up the current window each time it runs, so the keys
    // reach whichever worksheet is current then, or none.
    MainMenuBar::AccessKeysIn(*palette, []() -> QMenuBar* {
        MainWindow* window = FromModel(Globals::theCurrentMainWindow);
        return window ? window->menuBar() : nullptr;
    });
}
