#include "app/App.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "app/AboutWindow.h"
#include "app/ActionGuard.h"
#include "app/HelpPage.h"
#include "app/M_WindowMenu.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/ModalMessage.h"
#include "document/AppFileTypes.h"
#include "inspector/InspectorPalette.h"
#include "inspector/InspectorWindow.h"
#include "layout/WorksheetLayout.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/String_Constants.h"
#include "platform/Random.h"
#include "platform/qt/AccessKeys.h"
#include "platform/qt/Caption.h"
#include "platform/qt/ExternalUrl.h"
#include "platform/qt/KeyboardReturn.h"
#include "platform/qt/ModalDialogScope.h"
#include "platform/qt/ModalDialogs.h"
#include "update/UpdateWindow.h"

namespace {

App* theApp = nullptr;

const QString WindowMenu = QStringLiteral("WindowMenu");

MainWindow* CurrentMainWindow()
{
    return MainWindow::FromModel(Globals::theCurrentMainWindow);
}

// The commands that need a worksheet window.
const char* const WindowCommands[] = {"MenuItem_File_Save",  "MenuItem_File_SaveAs",    "MenuItem_File_Close",
                                      "MenuItem_File_Print", "MenuItem_File_PageSetup", "MenuItem_Window_Minimize"};

// Why the file at path cannot hold a document, in the program's words; empty
// when it may hold one, which only reading it tells.
std::string WhyNotADocument(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat st {};
    if (::stat(file.constData(), &st) != 0) {
        const int error = errno;
        // A link the file manager shows, which leads to no file.
        struct stat link {};
        const bool isLink = ::lstat(file.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        if (error == ELOOP) return String_Constants::LclString_LinkLeadsBackToItself();
        if (error == ENOENT || error == ENOTDIR)
            return isLink ? String_Constants::LclString_LinkLeadsNowhere()
                          : String_Constants::LclString_FileDoesNotExist();
        // Looking a file up takes no permission of its own, only that to
        // enter each folder on its way.
        return error == EACCES ? String_Constants::LclString_FolderMayNotBeEntered() : std::string();
    }
    if (S_ISDIR(st.st_mode)) return String_Constants::LclString_FileIsAFolder();
    if (!S_ISREG(st.st_mode)) return String_Constants::LclString_FileIsNotARegularFile();
    if (::access(file.constData(), R_OK) != 0 && errno == EACCES) return String_Constants::LclString_FileMayNotBeRead();
    return {};
}

// The window registers itself, checks and shows itself with the answer.
void ShowUpdateWindow()
{
    const QPointer<UpdateWindow> window = new UpdateWindow(CurrentMainWindow());
    if (window) MainMenuBar::CommandsIn(*window);
}

}  // namespace

App::App()
{
    theApp = this;
    EndApplication = [](int code) { QCoreApplication::exit(code); };

    MainMenuBar& bar = MainMenuBar::Instance();
    struct Binding {
        const char* item;
        bool (App::*handler)();
    };
    static const Binding bindings[] = {
        {"MenuItem_App_About", &App::_MenuItem_App_About_Action},
        {"MenuItem_File_Print", &App::_MenuItem_File_Print_Action},
        {"MenuItem_File_PageSetup", &App::_MenuItem_File_PageSetup_Action},
        {"MenuItem_File_New", &App::_MenuItem_File_New_Action},
        {"MenuItem_File_Open", &App::_MenuItem_File_Open_Action},
        {"MenuItem_App_CheckForUpdates", &App::_MenuItem_App_CheckForUpdates_Action},
        {"MenuItem_File_SaveAs", &App::_MenuItem_File_SaveAs_Action},
        {"MenuItem_File_Save", &App::_MenuItem_File_Save_Action},
        {"MenuItem_Help", &App::_MenuItem_Help_Action},
        {"MenuItem_File_Close", &App::_MenuItem_File_Close_Action},
        {"MenuItem_View_ShowInspector", &App::_MenuItem_View_ShowInspector_Action},
        {"MenuItem_Window_Minimize", &App::_MenuItem_Window_Minimize_Action},
        {"MenuItem_App_Quit", &App::_MenuItem_App_Quit_Action},
    };
    for (const Binding& binding : bindings)
        if (QAction* item = bar.Item(QLatin1String(binding.item)))
            connect(item, &QAction::triggered, this, [this, handler = binding.handler] { (this->*handler)(); });

    // Menus are brought up to date before they open.
    for (QAction* menu : bar.actions())
        if (menu->menu()) connect(menu->menu(), &QMenu::aboutToShow, this, [this] { Event_EnableMenuItems(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Event_Close(); });
    // Shortcuts and documents handed over by the desktop pass by here.
    qApp->installEventFilter(this);
    // Every dialog and small window gives the keyboard back as it closes.
    KeyboardReturn::Watch();
}

App::~App()
{
    qApp->removeEventFilter(this);
    if (theApp == this) theApp = nullptr;
}

App* App::Instance()
{
    return theApp;
}

void App::Start(const QStringList& documents)
{
    starting_ = true;
    Event_Open();
    OpenDocuments(documents);
    starting_ = false;
    // Also when no document could be opened: a program without a window
    // could not be reached.
    Event_NewDocument();
}

void App::OpenHandedOver(const QStringList& documents)
{
    // A window that opens or comes forward now would be current when the
    // dialog's answer is stored.
    ModalDialogScope::WhenClosed(this, [this, documents] { OpenHandedOverNow(documents); });
}

void App::OpenHandedOverNow(const QStringList& documents)
{
    if (ended_) return;
    if (documents.isEmpty()) {
        Event_NewDocument();
        if (MainWindow* window = CurrentMainWindow()) ShowWindow(*window);
        return;
    }
    OpenDocuments(documents);
}

void App::OpenDocuments(const QStringList& documents)
{
    std::vector<OpenFailure> failures;
    // Opening may show a message, and a start handed over meanwhile has its own.
    std::vector<OpenFailure>* outer = std::exchange(openFailures_, &failures);
    for (const QString& document : documents) Event_OpenDocument(document);
    openFailures_ = outer;
    if (failures.empty()) return;
    std::string text = failures.size() == 1 ? String_Constants::LclString_DocumentCannotBeOpened()
                                            : String_Constants::LclString_DocumentsCannotBeOpened();
    for (const OpenFailure& failure : failures)
        text += "\n\n" + QDir::toNativeSeparators(failure.path).toStdString() + "\n" + failure.cause;
    ModalMessage::Show(CurrentMainWindow(), text);
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    // Before a key can trigger a menu command, as before a menu opens.
    if (event->type() == QEvent::ShortcutOverride) Event_EnableMenuItems();
    if (event->type() == QEvent::FileOpen && watched == qApp) {
        Event_OpenDocument(static_cast<QFileOpenEvent*>(event)->file());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Application events.

void App::Event_Close()
{
    // The application is ending already; the quit it asks for is granted.
    ended_ = true;
    App_Close();
}

void App::Event_Open()
{
    App_Open();
}

void App::Event_OpenDocument(const QString& path)
{
    OpenDocumentFromDblClick(path);
}

void App::Event_EnableMenuItems()
{
    App_EnableMenuItems();
}

void App::Event_NewDocument()
{
    App_NewDocument();
}

// Menu commands.

bool App::_MenuItem_App_About_Action()
{
    if (Globals::theAboutWindow) return true;
    auto* about = new AboutWindow(CurrentMainWindow());
    MainMenuBar::CommandsIn(*about);
    about->show();
    return true;
}

bool App::_MenuItem_File_Print_Action()
{
    if (MainWindow* window = CurrentMainWindow()) window->Print();
    return true;
}

bool App::_MenuItem_File_PageSetup_Action()
{
    if (MainWindow* window = CurrentMainWindow()) window->PageSetup();
    return true;
}

bool App::_MenuItem_File_New_Action()
{
    OpenNewDocumentWindowFromFileMenu();
    return true;
}

bool App::_MenuItem_File_Open_Action()
{
    OpenDocumentFromFileMenu();
    return true;
}

bool App::_MenuItem_App_CheckForUpdates_Action()
{
    if (Globals::theUpdateWindow) return true;
    ShowUpdateWindow();
    return true;
}

bool App::_MenuItem_File_SaveAs_Action()
{
    if (MainWindow* window = CurrentMainWindow()) window->SaveAs_WorksheetToFile();
    return true;
}

bool App::_MenuItem_File_Save_Action()
{
    if (MainWindow* window = CurrentMainWindow()) window->Save_WorksheetToFile();
    return true;
}

bool App::_MenuItem_Help_Action()
{
    // Also when the desktop's opener finds no browser only after it started.
    const auto cannotShow = [window = QPointer<MainWindow>(CurrentMainWindow())] {
        ModalMessage::Show(window, String_Constants::LclString_HelpCannotBeShown());
    };
    if (ExternalUrl::Open(HelpPage::Location(), cannotShow)) return true;
    cannotShow();
    return false;
}

bool App::_MenuItem_File_Close_Action()
{
    if (MainWindow* window = CurrentMainWindow()) window->close();
    return false;
}

bool App::_MenuItem_View_ShowInspector_Action()
{
    MainWindow::ToggleInspector();
    return true;
}

bool App::_MenuItem_Window_Minimize_Action()
{
    MinimizeCurrentMainWindow();
    return true;
}

bool App::_MenuItem_App_Quit_Action()
{
    App_Close();
    return true;
}

// Operations.

void App::App_Open()
{
    Debug::Log("App.App_Open");
    Globals::RandomNumber = std::make_unique<Random>();
}

void App::App_Close()
{
    Debug::Log("App.App_Close");
    if (ended_ || quitting_) return;
    quitting_ = true;
    std::vector<QPointer<MainWindow>> windows(MainWindow::OpenWindows().begin(), MainWindow::OpenWindows().end());
    // The worksheet the palette holds a typed text for is asked first: the
    // question about another one brings that one forward, and the palette,
    // taken up for its item, would drop the text unasked.
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QPointer<MainWindow>& window) { return window && window->HasPendingText(); });
    for (const QPointer<MainWindow>& window : windows) {
        if (!window) continue;
        // A worksheet that stays open ends the quit.
        if (!window->close()) {
            quitting_ = false;
            return;
        }
    }
    quitting_ = false;
    End();
}

void App::OpenDocumentFromFileMenu()
{
    Debug::Log("App.OpenDocumentFromFileMenu");
    const QString filter = QString::fromStdString(AppFileTypes::KalvonFileKLVN().Filter());
    const QString path = ModalDialogs::GetOpenFileName(CurrentMainWindow(), filter);
    // A file gone since it was chosen is named as every other that cannot
    // be opened.
    if (path.isEmpty()) return;
    OpenDocuments({path});
}

void App::OpenNewDocumentWindowFromFileMenu()
{
    Debug::Log("App.OpenNewDocumentWindowFromFileMenu");
    MainWindow* window = CreateMainWindow();
    ShowWindow(*window);
    window->InitializeDefaultPageSettings();
    M_WindowMenu::AddWindowToMenu(MainMenuBar::Instance(), WindowMenu, window);
}

bool App::CheckIfFileAlreadyOpenOnOpen(const std::string& path)
{
    Debug::Log("App.CheckIfFileAlreadyOpenOnOpen");
    for (MainWindow* window : MainWindow::OpenWindows()) {
        if (window->Document().HoldsFile(path)) {
            window->FollowRenamedFile(path);
            ShowWindow(*window);
            return true;
        }
    }
    return false;
}

void App::App_NewDocument()
{
    Debug::Log("App.App_NewDocument");
    if (Globals::theCurrentMainWindow) return;
    MainWindow* window = CreateMainWindow();
    ShowWindow(*window);
    window->InitializeDefaultPageSettings();
    M_WindowMenu::AddWindowToMenu(MainMenuBar::Instance(), WindowMenu, window);
}

void App::App_EnableMenuItems()
{
    Debug::Log("App.App_EnableMenuItems");
    MainMenuBar& bar = MainMenuBar::Instance();
    const bool hasWindow = Globals::theCurrentMainWindow != nullptr;
    for (const char* name : WindowCommands)
        if (QAction* item = bar.Item(QLatin1String(name))) item->setEnabled(hasWindow);
    // A minimised window is minimised already; restored, it can be again.
    if (const MainWindow* window = CurrentMainWindow(); window && window->isMinimized())
        if (QAction* item = bar.Item(QStringLiteral("MenuItem_Window_Minimize"))) item->setEnabled(false);
    if (QAction* item = bar.Item(QStringLiteral("MenuItem_View_ShowInspector")))
        // A minimised palette is not in sight: the item brings it back.
        AccessKeys::SetCaption(*item,
                               Caption(InspectorPalette::InSight() ? String_Constants::LclString_HideInspector()
                                                                   : String_Constants::LclString_ShowInspector()));
    M_WindowMenu::CheckActiveWindowInMenu(bar, WindowMenu, CurrentMainWindow());
}

void App::OpenDocumentFromDblClick(const QString& path)
{
    Debug::Log("App.OpenDocumentFromDblClick");
    if (openFailures_) OpenDocument(path, *openFailures_);
    else OpenDocuments({path});
}

void App::MinimizeCurrentMainWindow()
{
    Debug::Log("App.MinimizeCurrentMainWindow");
    if (MainWindow* window = CurrentMainWindow()) window->showMinimized();
}

// Helpers.

MainWindow* App::CreateMainWindow()
{
    auto* window = new MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &MainWindow::Closed, this, &App::MainWindowClosed);
    return window;
}

void App::OpenDocument(const QString& path, std::vector<OpenFailure>& failures)
{
    if (path.isEmpty()) return;
    const std::string file = QFile::encodeName(path).toStdString();
    if (CheckIfFileAlreadyOpenOnOpen(file)) return;
    if (std::string cause = WhyNotADocument(path); !cause.empty()) {
        failures.push_back({path, std::move(cause)});
        return;
    }

    MainWindowModel* previous = Globals::theCurrentMainWindow;
    QPointer<MainWindow> window = CreateMainWindow();
    // Read while hidden, so that no empty window shows for a document that
    // cannot be read.
    std::vector<std::string> why;
    const auto present = [&] {
        ShowWindow(*window);
        WorksheetLayout& layout = window->PageLayout();
        layout.PreviewCanvas_RebuildGraphics();
        layout.SetScrollBarMaximumValue();
        layout.UpdateWorksheet();
    };
    bool opened = window->WorksheetFile_Open(file, why);
    if (opened) {
        std::string failure;
        opened = ActionGuard::Run(present, failure);
        if (!opened) why.push_back(std::move(failure));
    }
    if (!opened) {
        // No window stays behind for a document that could not be read.
        if (window) window->close();
        if (!Globals::theCurrentMainWindow && MainWindow::FromModel(previous)) Globals::theCurrentMainWindow = previous;
        std::string cause;
        for (const std::string& reason : why) cause += (cause.empty() ? "" : "\n") + reason;
        failures.push_back({path, std::move(cause)});
        return;
    }
    M_WindowMenu::AddWindowToMenu(MainMenuBar::Instance(), WindowMenu, window);
    // A later version's document is open and in sight before the warning
    // about it comes, over its own window.
    if (window) window->CheckDocumentVersion();
}

void App::ShowWindow(MainWindow& window)
{
    window.BringToFront();
}

void App::MainWindowClosed()
{
    // Without a menu bar of its own the program could not be reached
    // once its last worksheet window is gone.
    if (starting_ || quitting_ || ended_) return;
    if (MainWindow::OpenWindows().empty()) End();
}

void App::End()
{
    if (ended_) return;
    ended_ = true;
    if (EndApplication) EndApplication(0);
}
