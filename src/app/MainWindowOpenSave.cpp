/*
 * Saves the window's worksheet document and opens one into it, with the dialogs and messages
 * around both. A save first stores text pending in the palette. It picks a path when the document
 * has none or for Save As, and refuses a path that an open window already holds. It then runs
 * through SaveAsking, which asks before overwriting a file changed by another program. After a new
 * file, a rename or an opening, the title and the window menu follow the file's name.
 */
#include "app/MainWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <string>
#include <vector>

#include "app/ActionGuard.h"
#include "app/M_WindowMenu.h"
#include "app/MainMenuBar.h"
#include "app/MainWindowDetail.h"
#include "app/MessageDialog.h"
#include "document/AppFileTypes.h"
#include "document/DocumentSource.h"
#include "layout/WorksheetLayout.h"
#include "model/Debug.h"
#include "model/String_Constants.h"
#include "platform/Text.h"
#include "platform/qt/ModalDialogs.h"

using MainWindowDetail::Qs;

// Opening and saving the worksheet's document.

void MainWindow::Save_WorksheetToFile()
{
    // Saved from the palette, its text stored first.
    if (!StorePendingText()) return;
    // With a file, the document is saved in place and the title stays. Without one, a path is
    // chosen and the save counts as a new file, which updates the title.
    if (document_.HasFile()) {
        ActionGuard::Run(this, [this] {
            SaveAsking([this](auto changed) { return document_.Save_WorksheetToFile(model_, changed); },
                       document_.theWorksheetDBFilePath, false);
        });
        return;
    }
    Debug::Log("MainWindow.Save_WorksheetToFile: theWorksheetDB = nil");
    const std::string path = CreateNewDocument();
    // An empty path means the dialog was cancelled or the path refused; nothing is saved.
    if (path.empty()) {
        Debug::Log("MainWindow.Save_WorksheetToFile: theWorksheetDB = nil");
        return;
    }
    ActionGuard::Run(this, [this, &path] {
        SaveAsking([this, &path](auto changed) { return document_.SaveAs_WorksheetToFile(model_, path, changed); },
                   path, true);
    });
}

void MainWindow::SaveAs_WorksheetToFile()
{
    if (!StorePendingText()) return;
    const std::string path = CreateNewDocument();
    if (path.empty()) {
        Debug::Log("MainWindow.SaveAs_WorksheetToFile: theWorksheetDB = nil");
        return;
    }
    ActionGuard::Run(this, [this, &path] {
        SaveAsking([this, &path](auto changed) { return document_.SaveAs_WorksheetToFile(model_, path, changed); },
                   path, true);
    });
}

std::string MainWindow::CreateNewDocument()
{
    Debug::Log("MainWindow.CreateNewDocument");
    const QString title = Qs(String_Constants::LclString_SaveAs());
    const QString filter = QString::fromStdString(AppFileTypes::KalvonFileKLVN().Filter());
    // The dialog starts on the desktop and suggests the window's plain title as the name.
    const QString chosen = ModalDialogs::GetSaveFileName(
        this, title, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), Title(), filter);
    if (chosen.isEmpty()) return {};
    // encodeName gives the path in the local file system's encoding, as the std::string the
    // document layer takes.
    std::string path = QFile::encodeName(chosen).toStdString();
    // A path already open in a window is refused with a warning. The empty return then makes the
    // caller stop, as on cancel.
    if (CheckIfFileAlreadyOpenOnSave(path)) {
        MessageDialog refusal;
        refusal.Icon = 1;
        refusal.ActionButtonCaption = String_Constants::OK;
        refusal.Message = String_Constants::LclString_UnableToSaveFile();
        refusal.Explanation = String_Constants::LclString_ItSeemTheFileIsAlreadOpen();
        refusal.ShowModalWithin(this);
        return {};
    }
    return path;
}

bool MainWindow::CheckIfFileAlreadyOpenOnSave(const std::string& path) const
{
    std::vector<const WorksheetDocument*> documents;
    for (const MainWindow* window : OpenWindows()) documents.push_back(&window->document_);
    return document_.CheckIfFileAlreadyOpenOnSave(path, documents);
}

void MainWindow::SaveAsking(const std::function<DocumentResult(WorksheetDocument::ChangedElsewhere)>& save,
                            const std::string& path, bool newFile)
{
    // The first attempt keeps a file changed elsewhere. Only if it reports such a change and the
    // user agrees is the file saved again with Replace. Declining keeps the first result and its
    // messages.
    DocumentResult result = save(WorksheetDocument::ChangedElsewhere::Keep);
    if (result.changedElsewhere && ReplaceChangedFile(path))
        result = save(WorksheetDocument::ChangedElsewhere::Replace);
    SaveFinished(result, newFile);
}

bool MainWindow::ReplaceChangedFile(const std::string& path)
{
    using namespace String_Constants;
    // The user sees which worksheet it is about, also when saving from the
    // palette or in the close prompt of a window behind others.
    BringToFront();
    MessageDialog prompt;
    prompt.Title = Title().toStdString();
    prompt.Icon = 1;
    prompt.Message = Text::Filled(LclString_ChangedByAnotherProgram(), {{"{name}", DocumentSource::ShownName(path)}});
    prompt.Explanation = LclString_ReplacingLosesTheOtherChanges();
    prompt.ActionButtonCaption = LclString_Replace();
    prompt.CancelButtonVisible = true;
    // Return never loses the other program's work.
    prompt.CancelButtonDefault = true;
    // Only the Replace button agrees. Cancel, Return and closing the dialog all keep the other
    // program's file.
    return prompt.ShowModalWithin(this) == MessageDialog::Button::Action;
}

void MainWindow::SaveFinished(const DocumentResult& result, bool newFile)
{
    // Each message is shown in turn, even after a successful save.
    for (const std::string& message : result.messages) ShowMessage(message);
    // Only a successful first save to a new path renames the window.
    if (result.ok && newFile) ShowFileName();
}

void MainWindow::FollowRenamedFile(const std::string& path)
{
    // The title changes only when the document took up the new path.
    if (document_.FollowRenamedFile(path)) ShowFileName();
}

void MainWindow::ShowFileName()
{
    SetTitle(Qs(document_.theWorksheetDBFileName));
    MainMenuBar& bar = MainMenuBar::Instance();
    // The window menu's entry takes the new name, and this window stays checked there.
    M_WindowMenu::UpdateMenuItemTextInMenu(bar, QStringLiteral("WindowMenu"), this);
    M_WindowMenu::CheckActiveWindowInMenu(bar, QStringLiteral("WindowMenu"), this);
}

bool MainWindow::WorksheetFile_Open(const std::string& path, std::vector<std::string>& failures)
{
    bool opened = false;
    std::string failure;
    // When the guarded run fails, its text joins the caller's failures.
    if (!ActionGuard::Run([&] { opened = OpenAndShow(path, failures); }, failure)) failures.push_back(failure);
    return opened;
}

bool MainWindow::OpenAndShow(const std::string& path, std::vector<std::string>& failures)
{
    const DocumentResult result = document_.WorksheetFile_Open(path, model_);
    // A failed opening shows nothing itself. Its messages go to the caller's failures, to be
    // reported with the others.
    if (!result.ok) {
        failures.insert(failures.end(), result.messages.begin(), result.messages.end());
        return false;
    }
    SetTitle(Qs(document_.theWorksheetDBFileName));
    {
        // The stored display, without marking the worksheet changed.
        const QSignalBlocker blocker(CheckBox_ShowSolution_);
        // The blocker keeps the checkbox's change signal from firing, so restoring the stored
        // state does not run its handler.
        CheckBox_ShowSolution_->setChecked(model_.ShowTaskSolution);
    }
    // An opening that completed may still have something to say.
    for (const std::string& message : result.messages) ShowMessage(message);
    layout_->UpdateWorksheet();
    // The first item is selected when there is one; an empty worksheet is left without a
    // selection.
    if (model_.LB_WorksheetItems.ListCount() > 0) model_.LB_WorksheetItems.SetListIndex(0);
    return true;
}

void MainWindow::CheckDocumentVersion()
{
    Debug::Log("MainWindow.CheckDocumentVersion");
    // Only warns; nothing else is done about a newer document.
    if (document_.CheckDocumentVersion()) ShowMessage(String_Constants::LclString_NewerDocumentVersionWarning());
}
