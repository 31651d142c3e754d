#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class MainWindow;

// The application: its start, the opening of worksheet windows for new
// worksheets and for documents, the menu commands and their enabling, and
// its end. Main windows are created here and nowhere else.
class App : public QObject {
    Q_OBJECT
public:
    // Binds the menu commands; one instance at a time.
    App();
    ~App() override;

    // The running application; none when there is none.
    static App* Instance();

    // The start: documents named at start open as handed over by the
    // desktop; without one a new worksheet opens.
    void Start(const QStringList& documents);

    // A later start of the program handed over its documents: each opens as
    // a document handed over by the desktop. Without any, the program comes
    // forward as when it is started again, with a new window only when none
    // is current. While a modal dialog is up, this waits until it has
    // closed, so that its answer goes to the window it was opened from.
    void OpenHandedOver(const QStringList& documents);

    // How the application ends with an exit code; tests put a recorder here.
    std::function<void(int)> EndApplication;

    // Application events.
    void Event_Close();
    void Event_Open();
    void Event_OpenDocument(const QString& path);
    void Event_EnableMenuItems();
    void Event_NewDocument();

    // Menu commands; true when handled.
    bool _MenuItem_App_About_Action();
    bool _MenuItem_File_Print_Action();
    bool _MenuItem_File_PageSetup_Action();
    bool _MenuItem_File_New_Action();
    bool _MenuItem_File_Open_Action();
    bool _MenuItem_App_CheckForUpdates_Action();
    bool _MenuItem_File_SaveAs_Action();
    bool _MenuItem_File_Save_Action();
    bool _MenuItem_Help_Action();
    bool _MenuItem_File_Close_Action();
    bool _MenuItem_View_ShowInspector_Action();
    bool _MenuItem_Window_Minimize_Action();
    bool _MenuItem_App_Quit_Action();

    void App_Open();
    // Closes the main windows one by one and ends the application, unless
    // a window refuses to close.
    void App_Close();
    void OpenDocumentFromFileMenu();
    void OpenNewDocumentWindowFromFileMenu();
    // Whether a main window shows the document at path; that window is then
    // brought to the front.
    bool CheckIfFileAlreadyOpenOnOpen(const std::string& path);
    void App_NewDocument();
    void App_EnableMenuItems();
    void OpenDocumentFromDblClick(const QString& path);
    void MinimizeCurrentMainWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A document that could not be opened, and why.
    struct OpenFailure {
        QString path;
        std::string cause;
    };

    // A new, hidden main window, bound to the application's end.
    MainWindow* CreateMainWindow();
    // Opens the document at path in a new window, unless one shows it; the
    // window is shown once the document is read, and then warns when a
    // later version wrote it. A document that cannot be opened is added to
    // failures, and no window is shown for it.
    void OpenDocument(const QString& path, std::vector<OpenFailure>& failures);
    // Opens the documents of a start, of a later start or of File > Open;
    // those that cannot be opened are named in one message.
    void OpenDocuments(const QStringList& documents);
    void OpenHandedOverNow(const QStringList& documents);
    void ShowWindow(MainWindow& window);
    void MainWindowClosed();
    void End();

    // Where the documents being opened together report their failures.
    std::vector<OpenFailure>* openFailures_ = nullptr;
    bool starting_ = false;
    bool quitting_ = false;
    bool ended_ = false;
};
