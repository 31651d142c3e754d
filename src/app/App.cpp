#include "app/App.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QMenu>
#include <QPointer>
#include <vector>

#include "app/AboutWindow.h"
#include "app/AccessKeys.h"
#include "app/ActionGuard.h"
#include "app/Caption.h"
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
#include "platform/qt/ExternalUrl.h"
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
    for (const QString& document : documents) Event_OpenDocument(document);
    starting_ = false;
    // Also when no document could be opened: a program without a window
    // could not be reached.
    Event_NewDocument();
}

void App::OpenHandedOver(const QStringList& documents)
{
    if (ended_) return;
    if (documents.isEmpty()) {
        Event_NewDocument();
        if (MainWindow* window = CurrentMainWindow()) ShowWindow(*window);
        return;
    }
    for (const QString& document : documents) Event_OpenDocument(document);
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
    if (path.isEmpty()) return;
    OpenDocument(path, ShowFirst::After);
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
    OpenDocument(path, ShowFirst::Before);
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

void App::OpenDocument(const QString& path, ShowFirst show)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) return;
    const std::string file = QFile::encodeName(path).toStdString();
    if (CheckIfFileAlreadyOpenOnOpen(file)) return;

    MainWindowModel* previous = Globals::theCurrentMainWindow;
    QPointer<MainWindow> window = CreateMainWindow();
    if (show == ShowFirst::Before) ShowWindow(*window);
    const auto present = [&] {
        if (show == ShowFirst::After) ShowWindow(*window);
        WorksheetLayout& layout = window->PageLayout();
        layout.PreviewCanvas_RebuildGraphics();
        layout.SetScrollBarMaximumValue();
        layout.UpdateWorksheet();
    };
    if (!window->WorksheetFile_Open(file) || !ActionGuard::Run(window, present)) {
        // No window stays behind for a document that could not be read.
        if (window) window->close();
        if (!Globals::theCurrentMainWindow && MainWindow::FromModel(previous)) Globals::theCurrentMainWindow = previous;
        return;
    }
    M_WindowMenu::AddWindowToMenu(MainMenuBar::Instance(), WindowMenu, window);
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
