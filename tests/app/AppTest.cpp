#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "AppFixture.h"
#include "app/MainToolbar.h"
#include "app/WindowMenuItem.h"
#include "document/DocumentFormat.h"
#include "document/WorksheetDocument.h"
#include "inspector/InspectorWindow.h"
#include "kinds/GenerateTasks.h"
#include "kinds/ItemDefaults.h"
#include "model/DocumentLimits.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "support/qt/SpinUntil.h"

namespace {

// A worksheet document with items of these kinds, written as the program
// saves one.
void MakeDocument(const QString& path, const std::vector<std::string_view>& kinds)
{
    MainWindowModel model;
    model.SetDefaultPageValues();
    ListBox& list = model.LB_WorksheetItems;
    for (std::string_view kind : kinds) {
        list.AddRow("");
        const std::int64_t row = list.LastIndex();
        SetRowRecord(list, row, std::make_shared<LB_WorksheetItems_Row>());
        ItemKinds::AddSettings(list, row, kind);
        ItemKinds::GenerateTasks(list, row, kind);
    }
    WorksheetDocument document;
    ASSERT_TRUE(document.SaveAs_WorksheetToFile(model, path.toStdString()).ok);
}

// Garbles the page that holds the document's items, as a failing disk may.
void DamageItems(const QString& path)
{
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
    {
        SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
        page = db.execAndGet("SELECT rootpage FROM sqlite_schema WHERE name = 'Data'").getInt64();
        pageSize = db.execAndGet("PRAGMA page_size").getInt64();
    }
    ASSERT_GT(page, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(static_cast<qsizetype>(pageSize), '\xA5')), pageSize);
}

// Keeps a window open whatever closes it, as a cancelled save prompt does.
class RefuseClose : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        return true;
    }
};

// The desktop's opener program, found first on the PATH in place of
// xdg-open: it notes the address it was given and ends with a status.
class FakeOpener {
public:
    FakeOpener() : path_(qgetenv("PATH")) { qputenv("PATH", folder_.path().toLocal8Bit() + ':' + path_); }
    ~FakeOpener() { qputenv("PATH", path_); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    void EndsWith(int status)
    {
        QFile::remove(Asked());
        QFile script(folder_.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(Asked()).arg(status).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString Asked() const { return folder_.filePath(QStringLiteral("asked")); }

private:
    QTemporaryDir folder_;
    QByteArray path_;
};

class AppTest : public AppFixture {
protected:
    QTemporaryDir folder_;
    QString File(const char* name) const { return folder_.filePath(QLatin1String(name)); }
};

}  // namespace

TEST_F(AppTest, StartWithoutDocumentsOpensOneEmptyUntitledWindow)
{
    app().Start({});
    ASSERT_EQ(Windows().size(), 1u);
    MainWindow& window = *Windows()[0];
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Titles(), std::vector<std::string>{"Untitled 1"});
    EXPECT_EQ(Current(), &window);
    EXPECT_EQ(window.Model().realPageWidth, 595);
    EXPECT_EQ(window.Model().realPageHeight, 842);
    EXPECT_EQ(window.Model().LayoutMode, "normal");
    EXPECT_EQ(window.Model().LB_WorksheetItems.ListCount(), 0);
    EXPECT_EQ(EntryTexts(), std::vector<std::string>{"Untitled 1"});
    EXPECT_NE(Globals::RandomNumber, nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppTest, NewDocumentEventOpensOnlyWithoutACurrentWindowAndFileNewAlways)
{
    app().Start({});
    app().Event_NewDocument();
    EXPECT_EQ(Windows().size(), 1u);

    Choose("MenuItem_File_New");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Untitled 1", "Untitled 2"}));
    EXPECT_EQ(Current(), Windows()[1]);

    // The title's number is the count of open windows, so titles repeat.
    Windows()[0]->close();
    Choose("MenuItem_File_New");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Untitled 2", "Untitled 2"}));
    EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"Untitled 2", "Untitled 2"}));
    EXPECT_TRUE(endings.empty());
}

TEST_F(AppTest, WindowMenuTellsWindowsOfTheSameTitleApartByTheWindow)
{
    app().Start({});
    Choose("MenuItem_File_New");
    Windows()[0]->close();
    Choose("MenuItem_File_New");
    MainWindow* older = Windows()[0];
    MainWindow* newer = Windows()[1];
    ASSERT_EQ(older->Title(), newer->Title());

    // The check mark follows the current window object.
    app().Event_EnableMenuItems();
    auto entries = WindowEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
    Globals::theCurrentMainWindow = &older->Model();
    app().Event_EnableMenuItems();
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());

    // Choosing an entry brings its window back without touching the marks.
    older->showMinimized();
    entries[0]->trigger();
    EXPECT_FALSE(older->isMinimized());
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());

    // Closing the current window removes its own entry only; no entry is
    // checked until another window becomes current.
    older->close();
    entries = WindowEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(static_cast<WindowMenuItem*>(entries[0])->theMenuWindow, newer);
    app().Event_EnableMenuItems();
    EXPECT_FALSE(entries[0]->isChecked());
}

TEST_F(AppTest, MenuEnablingFollowsTheCurrentWindowAndTheInspector)
{
    const char* windowCommands[] = {"MenuItem_File_Save",  "MenuItem_File_SaveAs",    "MenuItem_File_Close",
                                    "MenuItem_File_Print", "MenuItem_File_PageSetup", "MenuItem_Window_Minimize"};
    const char* alwaysEnabled[] = {
        "MenuItem_File_New",           "MenuItem_File_Open", "MenuItem_App_About", "MenuItem_App_CheckForUpdates",
        "MenuItem_View_ShowInspector", "MenuItem_App_Quit",  "MenuItem_Help"};
    MainMenuBar& bar = MainMenuBar::Instance();
    const auto enabled = [&](const char* name) { return bar.Item(QLatin1String(name))->isEnabled(); };

    app().Event_EnableMenuItems();
    for (const char* name : windowCommands) EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : alwaysEnabled) EXPECT_TRUE(enabled(name)) << name;
    EXPECT_EQ(bar.Child(QStringLiteral("WindowMenu"))->actions().size(), 2);

    app().Start({});
    app().Event_EnableMenuItems();
    for (const char* name : windowCommands) EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : alwaysEnabled) EXPECT_TRUE(enabled(name)) << name;

    // The menu opening is the moment the items are brought up to date.
    Globals::theCurrentMainWindow = nullptr;
    emit bar.Child(QStringLiteral("FileMenu"))->aboutToShow();
    for (const char* name : windowCommands) EXPECT_FALSE(enabled(name)) << name;

    QAction* inspector = bar.Item(QStringLiteral("MenuItem_View_ShowInspector"));
    EXPECT_EQ(inspector->text(), "&Show inspector");
    Choose("MenuItem_View_ShowInspector");
    ASSERT_NE(Globals::theInspectorWindow, nullptr);
    app().Event_EnableMenuItems();
    EXPECT_EQ(inspector->text(), "&Hide inspector");
    Choose("MenuItem_View_ShowInspector");
    EXPECT_EQ(Globals::theInspectorWindow, nullptr);
    app().Event_EnableMenuItems();
    EXPECT_EQ(inspector->text(), "&Show inspector");
}

// Window > Minimize is for a window in sight: disabled while the current
// worksheet window is minimised, its key then doing nothing, and enabled
// again once it is restored.
TEST_F(AppTest, MinimizeIsDisabledWhileTheWindowIsMinimised)
{
    app().Start({});
    MainWindow& window = *Current();
    MainMenuBar& bar = MainMenuBar::Instance();
    QAction* minimize = bar.Item(QStringLiteral("MenuItem_Window_Minimize"));
    QMenu* menu = bar.Child(QStringLiteral("WindowMenu"));
    const auto enabledAsShown = [&] {
        emit menu->aboutToShow();
        return minimize->isEnabled();
    };
    EXPECT_TRUE(enabledAsShown());

    Choose("MenuItem_Window_Minimize");
    ASSERT_TRUE(window.isMinimized());
    EXPECT_FALSE(enabledAsShown());
    Choose("MenuItem_View_ShowInspector");
    ASSERT_NE(Globals::theInspectorWindow, nullptr);
    Press(Globals::theInspectorWindow, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(minimize->isEnabled());

    // Restored from its entry in the same menu.
    ASSERT_EQ(WindowEntries().size(), 1u);
    WindowEntries().front()->trigger();
    ASSERT_FALSE(window.isMinimized());
    EXPECT_TRUE(enabledAsShown());
    Choose("MenuItem_Window_Minimize");
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(AppTest, AMinimisedPaletteComesBackFromTheViewItemAndTheToolbar)
{
    app().Start({});
    QAction* item = MainMenuBar::Instance().Item(QStringLiteral("MenuItem_View_ShowInspector"));
    Choose("MenuItem_View_ShowInspector");
    const QPointer<InspectorWindow> palette = Globals::theInspectorWindow;
    ASSERT_NE(palette, nullptr);

    // Out of sight, the palette is shown again, not closed unseen; the menu
    // says what choosing it does.
    QAction* toolbarItem = Current()->MainWindowToolbar()->ToolItem_Inspector;
    const std::function<void()> asks[] = {[&] { Choose("MenuItem_View_ShowInspector"); },
                                          [&] { toolbarItem->trigger(); }};
    for (const auto& ask : asks) {
        palette->showMinimized();
        app().Event_EnableMenuItems();
        EXPECT_EQ(item->text().toStdString(), "&Show inspector");
        ask();
        ASSERT_EQ(Globals::theInspectorWindow, palette.data());
        EXPECT_TRUE(palette->isVisible());
        EXPECT_FALSE(palette->isMinimized());
        app().Event_EnableMenuItems();
        EXPECT_EQ(item->text().toStdString(), "&Hide inspector");
    }

    // In sight, the same choice closes it.
    Choose("MenuItem_View_ShowInspector");
    EXPECT_EQ(Globals::theInspectorWindow, nullptr);
}

TEST_F(AppTest, WorksheetCommandsWithoutACurrentWindowDoNothing)
{
    app().Start({});
    MainWindow* window = Windows()[0];
    Globals::theCurrentMainWindow = nullptr;
    // Called as a shortcut would, past the menu's enabling.
    EXPECT_TRUE(app()._MenuItem_File_Save_Action());
    EXPECT_TRUE(app()._MenuItem_File_SaveAs_Action());
    EXPECT_FALSE(app()._MenuItem_File_Close_Action());
    EXPECT_TRUE(app()._MenuItem_File_PageSetup_Action());
    EXPECT_TRUE(app()._MenuItem_File_Print_Action());
    EXPECT_TRUE(app()._MenuItem_Window_Minimize_Action());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(window->Model().ContentsChanged);

    Globals::theCurrentMainWindow = &window->Model();
    Choose("MenuItem_Window_Minimize");
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(app()._MenuItem_File_Close_Action());  // reports false even when it closed
    EXPECT_TRUE(Windows().empty());
}

TEST_F(AppTest, FileOpenReadsTheDocumentIntoANewWindowOnce)
{
    const QString path = File("Sums.klvn");
    MakeDocument(path, {KindKeys::AdditionsN, KindKeys::PageBreak, KindKeys::SubtractionsN});
    app().Start({});

    openAnswer.clear();
    Choose("MenuItem_File_Open");
    EXPECT_EQ(openFilters, std::vector<QString>{"kalvonfile/klvn (*.klvn)"});
    EXPECT_EQ(Windows().size(), 1u);

    openAnswer = path;
    Choose("MenuItem_File_Open");
    ASSERT_EQ(Windows().size(), 2u);
    MainWindow& document = *Windows()[1];
    EXPECT_TRUE(document.isVisible());
    EXPECT_EQ(document.Title(), "Sums.klvn");
    EXPECT_EQ(document.Model().LB_WorksheetItems.ListCount(), 3);
    EXPECT_EQ(document.Model().PagesArray.size(), 2u);
    EXPECT_FALSE(document.Model().ContentsChanged);
    EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"Untitled 1", "Sums.klvn"}));
    EXPECT_TRUE(messages.empty());

    // The same file by another spelling of its path: that window comes back
    // as it is, the file is not read again.
    document.Model().LB_WorksheetItems.AddRow("");
    openAnswer = folder_.path() + "/./../" + QFileInfo(folder_.path()).fileName() + "/Sums.klvn";
    Choose("MenuItem_File_Open");
    app().Event_OpenDocument(path);
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(document.Model().LB_WorksheetItems.ListCount(), 4);
    EXPECT_EQ(EntryTexts().size(), 2u);
}

// A document renamed in the file manager while it is open, then opened by
// its new name: its window comes forward named so, and saves go to the new
// name, not back to the old one. Another path that still leads to the file
// (a hard link) changes nothing.
TEST_F(AppTest, ADocumentRenamedWhileOpenAndOpenedByItsNewNameIsSavedThere)
{
    const QString old = File("Week 1.klvn");
    MakeDocument(old, {KindKeys::AdditionsN, KindKeys::SubtractionsN});
    app().Start({old});
    ASSERT_EQ(Windows().size(), 1u);
    MainWindow& window = *Windows()[0];
    const QString renamed = File("Week 2.klvn");
    ASSERT_TRUE(QFile::rename(old, renamed));

    window.Model().LB_WorksheetItems.AddRow("");
    SetRowRecord(window.Model().LB_WorksheetItems, 2, std::make_shared<LB_WorksheetItems_Row>());
    window.Model().ContentsChanged = true;
    // The new name first, then a hard link made to it: the second path still
    // leads to the file by the first, and the name stays.
    const QString link = File("Linked.klvn");
    for (const QString& path : {renamed, link}) {
        if (path == link) {
            ASSERT_EQ(::link(QFile::encodeName(renamed).constData(), QFile::encodeName(link).constData()), 0);
        }
        app().Event_OpenDocument(path);
        ASSERT_EQ(Windows().size(), 1u);
        EXPECT_EQ(Current(), &window);
    }
    EXPECT_EQ(window.Title(), "Week 2.klvn");
    EXPECT_EQ(EntryTexts(), std::vector<std::string>{"Week 2.klvn"});

    Choose("MenuItem_File_Save");
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(QFile::exists(old));
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(renamed.toStdString(), reopened).ok);
    EXPECT_EQ(reopened.LB_WorksheetItems.ListCount(), 3);
}

TEST_F(AppTest, ADocumentThatCannotBeReadLeavesNoWindowBehind)
{
    const QString path = File("notes.klvn");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shopping list\n");
    }
    app().Start({});
    MainWindow* first = Windows()[0];

    openAnswer = path;
    Choose("MenuItem_File_Open");
    DeleteClosedWindows();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(EntryTexts(), std::vector<std::string>{"Untitled 1"});
    EXPECT_TRUE(endings.empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "shopping list\n");

    // A file gone since the dialog closed is named as well.
    openAnswer = File("gone.klvn");
    Choose("MenuItem_File_Open");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1],
              "This document could not be opened:\n\n" + openAnswer.toStdString() + "\nThe file does not exist.");
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(AppTest, DocumentsNamedAtStartOpenInsteadOfAnUntitledWindow)
{
    const QString sums = File("Sums.klvn");
    const QString lines = File("Lines.klvn");
    MakeDocument(sums, {KindKeys::AdditionsN});
    MakeDocument(lines, {KindKeys::HorizontalLine, KindKeys::EmptyRow});

    app().Start({sums, File("missing.klvn"), lines});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Sums.klvn", "Lines.klvn"}));
    EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"Sums.klvn", "Lines.klvn"}));
    EXPECT_EQ(Windows()[1]->Model().LB_WorksheetItems.ListCount(), 2);
    EXPECT_EQ(messages, std::vector<std::string>{"This document could not be opened:\n\n" +
                                                 File("missing.klvn").toStdString() + "\nThe file does not exist."});
}

TEST_F(AppTest, AStartWhoseDocumentsAllFailStillOpensAWindow)
{
    const QString path = File("broken.klvn");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a worksheet");
    }
    app().Start({path});
    DeleteClosedWindows();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Untitled 1"});
    EXPECT_TRUE(endings.empty());
}

// Files named at a start, first or later, that cannot be opened are named in
// one message, each with why, and no window shows for any of them: the
// message comes over the worksheets that were open before, or over none.
TEST_F(AppTest, FilesOfAStartThatCannotBeOpenedAreNamedInOneMessageWithoutAWindow)
{
    const QString pipe = File("pipe.klvn");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = File("x.klvn");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = File("gone.klvn");
    const QString locked = File("locked.klvn");
    MakeDocument(locked, {KindKeys::Text});
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const QString notes = File("notes.klvn");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shopping list\n");
    }
    struct Shown {
        std::string text;
        std::vector<std::string> visible;
    };
    std::vector<Shown> shown;
    ModalMessage::SetHandler([&shown](QWidget*, const QString& text) {
        std::vector<std::string> visible;
        for (MainWindow* window : Windows())
            if (window->isVisible()) visible.push_back(window->Title().toStdString());
        shown.push_back({text.toStdString(), visible});
    });
    const auto named = [](const QString& path, const std::string& cause) {
        return "\n\n" + path.toStdString() + "\n" + cause;
    };
    const std::string pipeCause = "It is a named pipe, a device or a socket, not a document.";

    app().Start({pipe, folder});
    DeleteClosedWindows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "These documents could not be opened:" + named(pipe, pipeCause) +
                                 named(folder, "It is a folder, not a document."));
    EXPECT_TRUE(shown[0].visible.empty());
    // A program needs a window to be reached.
    EXPECT_EQ(Titles(), std::vector<std::string>{"Untitled 1"});

    struct Case {
        const char* what;
        QStringList files;
        std::string text;
    };
    std::vector<Case> cases = {
        {"a named pipe", {pipe}, "This document could not be opened:" + named(pipe, pipeCause)},
        {"a missing file",
         {missing},
         "This document could not be opened:" + named(missing, "The file does not exist.")},
    };
    // The superuser reads any file.
    if (::geteuid() != 0)
        cases.push_back(
            {"a file that may not be read",
             {locked},
             "This document could not be opened:" + named(locked, "You do not have permission to read it.")});
    for (const Case& c : cases) {
        shown.clear();
        app().OpenHandedOver(c.files);
        DeleteClosedWindows();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].text, c.text) << c.what;
        EXPECT_EQ(shown[0].visible, std::vector<std::string>{"Untitled 1"}) << c.what;
        EXPECT_EQ(Titles(), std::vector<std::string>{"Untitled 1"}) << c.what;
        EXPECT_EQ(EntryTexts(), std::vector<std::string>{"Untitled 1"}) << c.what;
    }

    // What only reading tells is named by the document's own words; a
    // document that opens among them opens as always.
    const QString sums = File("Sums.klvn");
    MakeDocument(sums, {KindKeys::AdditionsN});
    shown.clear();
    app().OpenHandedOver({notes, sums, folder});
    DeleteClosedWindows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.rfind("These documents could not be opened:" + named(notes, ""), 0), 0u) << shown[0].text;
    EXPECT_NE(shown[0].text.find(named(folder, "It is a folder, not a document.")), std::string::npos);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Untitled 1", "Sums.klvn"}));
    ModalMessage::SetHandler([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
}

namespace {

// The roads by which a document opens, each on a program of its own.
struct DocumentRoad {
    enum How { NamedAtStart, HandedOver, FileOpen };
    const char* name;
    How how;
};

void PrintTo(const DocumentRoad& road, std::ostream* out)
{
    *out << road.name;
}

class DocumentRoadTest : public AppTest, public testing::WithParamInterface<DocumentRoad> {
protected:
    // File > Open takes one document; the other roads take them all at once.
    void Open(const QStringList& files)
    {
        switch (GetParam().how) {
        case DocumentRoad::NamedAtStart: app().Start(files); break;
        case DocumentRoad::HandedOver:
            app().Start({});
            app().OpenHandedOver(files);
            break;
        case DocumentRoad::FileOpen:
            app().Start({});
            for (const QString& file : files) {
                openAnswer = file;
                Choose("MenuItem_File_Open");
            }
            break;
        }
    }
};

}  // namespace

// A document of a later version opens completely and shows its window; only
// then the one warning comes, over that window. Files of the same start that
// cannot be opened are still named in one message.
TEST_P(DocumentRoadTest, ALaterVersionShowsItsWindowFirstThenTheWarningOverIt)
{
    const QString later = File("Later.klvn");
    MakeDocument(later, {KindKeys::AdditionsN, KindKeys::Text});
    {
        SQLite::Database db(QFile::encodeName(later).toStdString(), SQLite::OPEN_READWRITE);
        db.exec("UPDATE Document SET DocumentVersion = '" + std::to_string(DocumentFormat::DocumentVersion + 1) + "'");
    }
    struct Shown {
        std::string text;
        QPointer<QWidget> parent;
        bool visible = false;
        bool active = false;
        std::vector<std::string> entries;
    };
    std::vector<Shown> shown;
    const ModalMessage::Replacement::Guard recording([&shown](QWidget* parent, const QString& text) {
        // The window system's answer to the activation arrives first.
        QCoreApplication::processEvents();
        shown.push_back({text.toStdString(), parent, parent && parent->isVisible(),
                         parent && QApplication::activeWindow() == parent, EntryTexts()});
    });

    const bool several = GetParam().how != DocumentRoad::FileOpen;
    const QString missing = File("gone.klvn");
    Open(several ? QStringList{later, missing} : QStringList{later});
    DeleteClosedWindows();

    ASSERT_FALSE(Windows().empty());
    MainWindow* window = Windows().back();
    ASSERT_EQ(window->Title(), "Later.klvn");
    ASSERT_EQ(shown.size(), several ? 2u : 1u);
    EXPECT_EQ(shown[0].text, String_Constants::LclString_NewerDocumentVersionWarning());
    EXPECT_EQ(shown[0].parent.data(), window);
    EXPECT_TRUE(shown[0].visible);
    EXPECT_TRUE(shown[0].active);
    // Already in the window menu, as every window open afterwards.
    EXPECT_EQ(shown[0].entries, Titles());
    EXPECT_EQ(window->Model().LB_WorksheetItems.ListCount(), 2);
    EXPECT_FALSE(window->Model().ContentsChanged);
    if (several) {
        EXPECT_EQ(shown[1].text,
                  "This document could not be opened:\n\n" + missing.toStdString() + "\nThe file does not exist.");
    }
}

// An older document whose missing columns cannot all be added (SQLite adds
// no key to a table) opens, and what it has to say of them is shown.
TEST_F(AppTest, AnOpeningThatCompletesWithAMessageShowsIt)
{
    const QString older = File("NoKey.klvn");
    SQLite::Database(QFile::encodeName(older).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
        .exec(
            "CREATE TABLE Document (ID INTEGER PRIMARY KEY, DocumentSettings TEXT, DocumentVersion TEXT); "
            "INSERT INTO Document (DocumentSettings, DocumentVersion) VALUES ('theDocumentSettings', '9'); "
            "CREATE TABLE Data (DisplayOrder TEXT, Item TEXT); INSERT INTO Data VALUES ('1', 'Chains')");
    openAnswer = older;
    app().Start({});
    Choose("MenuItem_File_Open");

    ASSERT_EQ(Titles().back(), "NoKey.klvn");
    EXPECT_EQ(Windows().back()->Model().LB_WorksheetItems.ListCount(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("PRIMARY KEY"), std::string::npos) << messages[0];
}

// A file that cannot be opened as a worksheet is named with why in the
// program's words, in the one message that names every document of a start
// that cannot be opened, by whichever road it came (File > Open takes one
// at a time, each in its message); the message comes over a window in
// sight, or over none, and no window stays for the document.
TEST_P(DocumentRoadTest, AFileThatCannotBeOpenedIsNamedWithWhyInOneMessage)
{
    const QString damaged = File("Damaged.klvn");
    MakeDocument(damaged, {KindKeys::AdditionsN, KindKeys::Text});
    ASSERT_NO_FATAL_FAILURE(DamageItems(damaged));
    const QString text = File("Notes.klvn");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shopping list\n");
    }
    const QString otherProgram = File("Contacts.klvn");
    SQLite::Database(QFile::encodeName(otherProgram).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
        .exec("CREATE TABLE Contacts (Name TEXT)");
    const QString longValue = File("Long.klvn");
    MakeDocument(longValue, {KindKeys::Text});
    SQLite::Database(QFile::encodeName(longValue).toStdString(), SQLite::OPEN_READWRITE)
        .exec("UPDATE Data SET Item_1_Content = printf('%.*c', " + std::to_string(DocumentLimits::MaxValueBytes + 1) +
              ", 'x')");
    const std::pair<QString, std::string> files[] = {{damaged, "The document is damaged."},
                                                     {text, "It is not a worksheet document."},
                                                     {otherProgram, "It is not a worksheet document."},
                                                     {longValue, "The document holds a value larger than 16 MB."}};
    struct Shown {
        std::string text;
        bool overAWindowInSight = false;
    };
    std::vector<Shown> shown;
    const ModalMessage::Replacement::Guard recording([&shown](QWidget* parent, const QString& text) {
        shown.push_back({text.toStdString(), !parent || parent->isVisible()});
    });

    QStringList paths;
    std::vector<std::string> expected;
    for (const auto& [path, why] : files) {
        paths.push_back(path);
        const std::string named = "\n\n" + path.toStdString() + "\n" + why;
        if (GetParam().how == DocumentRoad::FileOpen) expected.push_back("This document could not be opened:" + named);
        else if (expected.empty()) expected.push_back("These documents could not be opened:" + named);
        else expected.back() += named;
    }
    Open(paths);
    DeleteClosedWindows();

    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i]);
        EXPECT_TRUE(shown[i].overAWindowInSight);
    }
    EXPECT_EQ(Titles(), std::vector<std::string>{"Untitled 1"});
    EXPECT_EQ(EntryTexts(), std::vector<std::string>{"Untitled 1"});
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, DocumentRoadTest,
                         testing::Values(DocumentRoad{"NamedAtStart", DocumentRoad::NamedAtStart},
                                         DocumentRoad{"HandedOver", DocumentRoad::HandedOver},
                                         DocumentRoad{"FileOpen", DocumentRoad::FileOpen}),
                         [](const testing::TestParamInfo<DocumentRoad>& info) { return info.param.name; });

TEST_F(AppTest, QuitClosesTheWindowsInTurnAndStopsAtTheFirstThatStaysOpen)
{
    app().Start({});
    Choose("MenuItem_File_New");
    Choose("MenuItem_File_New");
    QPointer<MainWindow> first = Windows()[0];
    QPointer<MainWindow> second = Windows()[1];
    QPointer<MainWindow> third = Windows()[2];
    RefuseClose refuse;
    second->installEventFilter(&refuse);

    Choose("MenuItem_App_Quit");
    EXPECT_EQ(Windows(), (std::vector<MainWindow*>{second, third}));
    EXPECT_TRUE(endings.empty());

    second->removeEventFilter(&refuse);
    Choose("MenuItem_App_Quit");
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(endings, std::vector<int>{0});
    // A quit asked for while the application ends is granted already.
    app().Event_Close();
    EXPECT_EQ(endings, std::vector<int>{0});
}

TEST_F(AppTest, ClosingTheLastMainWindowEndsTheApplication)
{
    app().Start({});
    Choose("MenuItem_File_New");
    Windows()[1]->close();
    EXPECT_TRUE(endings.empty());
    // The desktop activates the window left in front.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(Windows()[0], &activate);
    Choose("MenuItem_File_Close");
    EXPECT_EQ(endings, std::vector<int>{0});
}

TEST_F(AppTest, AboutOpensOneWindowAtATime)
{
    app().Start({});
    const auto aboutWindows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<AboutWindow*>(widget) && widget->isVisible()) ++count;
        return count;
    };
    Choose("MenuItem_App_About");
    QPointer<AboutWindow> about = Globals::theAboutWindow;
    ASSERT_NE(about, nullptr);
    Choose("MenuItem_App_About");
    EXPECT_EQ(aboutWindows(), 1);
    EXPECT_EQ(Globals::theAboutWindow, about);

    EXPECT_EQ(about->windowTitle(), "About Kalvon");
    EXPECT_EQ(about->size(), QSize(284, 280));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_FALSE(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about->Label_AppName()->text(), "Kalvon");
    EXPECT_EQ(about->Label_Version()->text(), "Version 1.9.0 (1.9.0)");
    EXPECT_EQ(about->Label_ThankYou()->text(), "Thank you for choosing Kalvon.");
    EXPECT_EQ(about->Label_DeveloperLink()->text(),
              "Developer: Kalvon developers\nContact: https://example.org/kalvon");
    EXPECT_TRUE(about->Label_Version()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(about->Label_DeveloperLink()->textInteractionFlags(), Qt::NoTextInteraction);

    // The icon is drawn by the program itself.
    const QImage shown = about->grab().toImage();
    const QColor middle = shown.pixelColor(about->Canvas_AppIconAbout()->geometry().center());
    const QColor corner = shown.pixelColor(about->Canvas_AppIconAbout()->geometry().topLeft() + QPoint(8, 36));
    EXPECT_NE(middle, corner);
    EXPECT_GT(corner.blue(), corner.red() + 60);

    // Pointing at the developer's line shows a hand; pressing opens the page.
    QLabel* link = about->Label_DeveloperLink();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(link, &press);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://example.org/kalvon")});

    about->close();
    DeleteClosedWindows();
    EXPECT_EQ(Globals::theAboutWindow, nullptr);
    EXPECT_EQ(about, nullptr);
    Choose("MenuItem_App_About");
    EXPECT_NE(Globals::theAboutWindow, nullptr);
    EXPECT_EQ(aboutWindows(), 1);
}

TEST_F(AppTest, HelpOpensTheHelpPageThatComesWithTheProgram)
{
    EXPECT_TRUE(app()._MenuItem_Help_Action());
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0].isLocalFile());
    QFile page(opened[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<title>Kalvon Help</title>"));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(page).dir().filePath("style.css")));
}

TEST_F(AppTest, HelpSaysSoWhenTheDesktopsOpenerFindsNoBrowser)
{
    app().Start({});
    ExternalUrl::SetHandler(nullptr);
    FakeOpener opener;
    // xdg-open starts and only then finds no browser: 3 is its "no method
    // available for opening".
    opener.EndsWith(3);
    EXPECT_TRUE(app()._MenuItem_Help_Action());
    ASSERT_TRUE(SpinUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, std::vector<std::string>{String_Constants::LclString_HelpCannotBeShown()});
    QFile asked(opener.Asked());
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QUrl(QString::fromUtf8(asked.readAll())).toLocalFile().endsWith(QLatin1String("/help/index.html")));

    // A browser that shows the page: no message.
    messages.clear();
    opener.EndsWith(0);
    EXPECT_TRUE(app()._MenuItem_Help_Action());
    ASSERT_TRUE(SpinUntil([&] { return QFileInfo::exists(opener.Asked()); }));
    SpinUntil([] { return false; }, 300);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppTest, HelpThatNoBrowserCanShowSaysSo)
{
    app().Start({});
    ExternalUrl::SetHandler([](const QUrl&) { return false; });
    EXPECT_FALSE(app()._MenuItem_Help_Action());
    EXPECT_EQ(messages, std::vector<std::string>{String_Constants::LclString_HelpCannotBeShown()});
}
