#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <errno.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "AppFixture.h"
#include "app/ActionGuard.h"
#include "app/MainToolbar.h"
#include "app/MainWindowDriver.h"
#include "app/MessageDialog.h"
#include "document/AppFileTypes.h"
#include "document/DocumentFormat.h"
#include "document/WorksheetDocument.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/RowTag.h"
#include "support/PermissionsHeld.h"

namespace {

using Button = MessageDialog::Button;

struct SaveDialogCall {
    QString title;
    QString folder;
    QString suggestedName;
    QString filter;
};

// The page values a document keeps.
struct PageValues {
    double pageWidth, pageHeight, contentWidth, contentHeight, marginLeft, marginTop;
    bool landscape;
    std::string layoutMode;
    Color solutionColor;
    bool showSolution;
    bool operator==(const PageValues&) const = default;
};

PageValues PageValuesOf(const MainWindow& window)
{
    const MainWindowModel& m = window.Model();
    return {m.realPageWidth,         m.realPageHeight,       m.realContentWidth,     m.realContentHeight,
            m.realContentMarginLeft, m.realContentMarginTop, m.wsPagesetupLandscape, m.LayoutMode,
            m.SolutionTextColor,     m.ShowTaskSolution};
}

std::vector<LB_WorksheetItems_Row> Items(MainWindow& window)
{
    std::vector<LB_WorksheetItems_Row> items;
    for (const RowRecordPtr& record : MainWindowDriver::Records(window)) items.push_back(*record);
    return items;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int StoredItems(const QString& path)
{
    SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT COUNT(*) FROM Data").getInt();
}

// A running application whose save dialogs and questions the test answers.
// Worksheets still open at the end are let go without a question.
class DocumentWindowTest : public AppFixture {
protected:
    DocumentWindowTest()
    {
        ModalDialogs::SetSaveFileHandler([this](QWidget*, const QString& title, const QString& folder,
                                                const QString& suggestedName, const QString& filter) {
            saveDialogs.push_back({title, folder, suggestedName, filter});
            return saveAnswer;
        });
        MessageDialog::SetHandler([this](QWidget*, const MessageDialog& dialog) {
            questions.push_back(dialog);
            return questionAnswer;
        });
    }
    ~DocumentWindowTest() override
    {
        for (MainWindow* window : Windows()) window->Model().ContentsChanged = false;
        ModalDialogs::SetSaveFileHandler(nullptr);
        MessageDialog::SetHandler(nullptr);
    }

    QString File(const char* name) const { return folder_.filePath(QLatin1String(name)); }
    std::size_t FilesInFolder() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(); }

    // A new worksheet window with items added from the library, in front.
    MainWindow& NewWorksheet(const std::vector<std::string_view>& kinds)
    {
        Choose("MenuItem_File_New");
        MainWindow& window = *Windows().back();
        for (std::string_view kind : kinds) MainWindowDriver::Add(window, kind);
        return window;
    }

    static void Activate(MainWindow& window)
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
    }

    // Saves through File > Save As into path.
    void SaveAs(MainWindow& window, const QString& path)
    {
        Activate(window);
        saveAnswer = path;
        Choose("MenuItem_File_SaveAs");
    }

    QTemporaryDir folder_;
    std::vector<SaveDialogCall> saveDialogs;
    QString saveAnswer;
    std::vector<MessageDialog> questions;
    Button questionAnswer = Button::Cancel;
};

TEST_F(DocumentWindowTest, ASavedWorksheetOpensAgainWithTheSameItemsAndPageValues)
{
    app().Start({});
    MainWindow& window = *Windows()[0];
    for (std::string_view kind : {KindKeys::AdditionsN, KindKeys::Group, KindKeys::DivisionsN, KindKeys::PageBreak,
                                  KindKeys::Text, KindKeys::SubtractionsN})
        MainWindowDriver::Add(window, kind);
    MainWindowModel& model = window.Model();
    model.realPageWidth = 842;
    model.realPageHeight = 595;
    model.realContentWidth = 783;
    model.realContentHeight = 559;
    model.wsPagesetupLandscape = true;
    model.LayoutMode = "normal";
    model.SolutionTextColor = 0xCC2200;
    window.CheckBox_ShowSolution()->click();
    ASSERT_TRUE(model.ContentsChanged);

    // The first save asks where, starting on the desktop with the title as the name.
    saveAnswer = File("Sums.klvn");
    Choose("MenuItem_File_Save");
    ASSERT_EQ(saveDialogs.size(), 1u);
    EXPECT_EQ(saveDialogs[0].title, "Save As...");
    EXPECT_EQ(saveDialogs[0].folder, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(saveDialogs[0].suggestedName, "Untitled 1");
    EXPECT_EQ(saveDialogs[0].filter, "kalvonfile/klvn (*.klvn)");
    EXPECT_FALSE(model.ContentsChanged);
    EXPECT_EQ(window.Title(), "Sums.klvn");
    EXPECT_EQ(EntryTexts(), std::vector<std::string>{"Sums.klvn"});
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(questions.empty());

    // Later saves write into the same file without asking.
    MainWindowDriver::Add(window, KindKeys::MultiplicationsN);
    window.MainWindowToolbar()->ToolItem_Save->trigger();
    EXPECT_EQ(saveDialogs.size(), 1u);
    EXPECT_FALSE(model.ContentsChanged);
    EXPECT_EQ(StoredItems(File("Sums.klvn")), 7);
    EXPECT_EQ(FilesInFolder(), 1u);
    // Only the ID is new: the one the document gave each row, in list order.
    std::vector<LB_WorksheetItems_Row> saved = Items(window);
    for (std::size_t i = 0; i < saved.size(); ++i) saved[i].ID = static_cast<std::int64_t>(i) + 1;
    const PageValues page = PageValuesOf(window);

    Choose("MenuItem_File_New");
    window.close();
    DeleteClosedWindows();
    EXPECT_TRUE(questions.empty());

    openAnswer = File("Sums.klvn");
    Choose("MenuItem_File_Open");
    ASSERT_EQ(Windows().size(), 2u);
    MainWindow& opened = *Windows()[1];
    EXPECT_EQ(opened.Title(), "Sums.klvn");
    EXPECT_EQ(Items(opened), saved);
    EXPECT_EQ(PageValuesOf(opened), page);
    EXPECT_TRUE(opened.CheckBox_ShowSolution()->isChecked());
    EXPECT_FALSE(opened.Model().ContentsChanged);
    EXPECT_EQ(MainWindowDriver::Column(opened, MainWindowModel::ColumnItem)[1], "Group");
    EXPECT_FALSE(opened.Model().PagesArray.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentWindowTest, TheClosePromptSavesDiscardsOrKeepsTheWindowOpen)
{
    app().Start({});
    struct Case {
        const char* file;
        Button answer;
        bool saveFails;  // the file no longer holds a worksheet document
        bool stays;
        int storedAfter;  // -1: the file is left byte for byte
    };
    const Case cases[] = {
        {"cancel.klvn", Button::Cancel, false, true, -1},
        {"dont.klvn", Button::AlternateAction, false, false, -1},
        {"save.klvn", Button::Action, false, false, 2},
        {"failing.klvn", Button::Action, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MainWindow& created = NewWorksheet({KindKeys::AdditionsN});
        QPointer<MainWindow> window = &created;
        SaveAs(*window, File(c.file));
        MainWindowDriver::Add(*window, KindKeys::Text);
        ASSERT_TRUE(window->Model().ContentsChanged);
        if (c.saveFails) {
            QFile file(File(c.file));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("shopping list\n");
        }
        const QByteArray before = Bytes(File(c.file));
        questions.clear();
        messages.clear();

        questionAnswer = c.answer;
        Activate(*window);
        Choose("MenuItem_File_Close");
        DeleteClosedWindows();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(window.isNull(), !c.stays);
        if (window) {
            EXPECT_TRUE(window->Model().ContentsChanged);
        }
        if (c.storedAfter < 0) EXPECT_EQ(Bytes(File(c.file)), before);
        else EXPECT_EQ(StoredItems(File(c.file)), c.storedAfter);
        EXPECT_EQ(messages.size(), c.saveFails ? 1u : 0u);
    }
    EXPECT_EQ(FilesInFolder(), 4u);  // nothing left beside them

    const MessageDialog& prompt = questions[0];
    EXPECT_EQ(prompt.Icon, 1);
    EXPECT_EQ(prompt.Message, "Do you want to save changes to this document before closing?");
    EXPECT_EQ(prompt.Explanation, "If you don't save, your changes will be lost.");
    EXPECT_EQ(prompt.ActionButtonCaption, "Save");
    EXPECT_TRUE(prompt.AlternateActionButtonVisible);
    EXPECT_EQ(prompt.AlternateActionButtonCaption, "Don't Save");
    EXPECT_TRUE(prompt.CancelButtonVisible);
    EXPECT_EQ(prompt.CancelButtonCaption, "");

    // Save in the prompt of a worksheet without a file first asks where; a
    // cancelled choice keeps the window open.
    questions.clear();
    QPointer<MainWindow> untitled = &NewWorksheet({KindKeys::EmptyRow});
    questionAnswer = Button::Action;
    saveAnswer.clear();
    untitled->close();
    DeleteClosedWindows();
    EXPECT_EQ(questions.size(), 1u);
    ASSERT_FALSE(untitled.isNull());
    EXPECT_TRUE(untitled->Model().ContentsChanged);

    // An unchanged worksheet closes without a question.
    questions.clear();
    QPointer<MainWindow> unchanged = &NewWorksheet({});
    unchanged->close();
    DeleteClosedWindows();
    EXPECT_TRUE(unchanged.isNull());
    EXPECT_TRUE(questions.empty());
}

// Another program changed the document since the window saved it: a save
// asks before it writes, naming the document, with its window restored and
// in front. Cancel writes nothing and keeps the mark, also as the close
// prompt's Save, which then keeps the window open; Replace saves, and the
// next save asks nothing.
TEST_F(DocumentWindowTest, ASaveOverAnotherProgramsChangeAsksFirst)
{
    app().Start({});
    QPointer<MainWindow> window = Windows()[0];
    MainWindowDriver::Add(*window, KindKeys::AdditionsN);
    SaveAs(*window, File("Shared.klvn"));
    {
        SQLite::Database other(QFile::encodeName(File("Shared.klvn")).toStdString(), SQLite::OPEN_READWRITE);
        other.exec("DELETE FROM Data");
    }
    const QByteArray changed = Bytes(File("Shared.klvn"));
    MainWindowDriver::Add(*window, KindKeys::Text);

    std::vector<Button> answers;
    bool seenMinimised = false;
    bool seenInFront = true;
    const MessageDialog::Replacement::Guard answering([&](QWidget* parent, const MessageDialog& dialog) {
        // The window system's answer to the activation arrives first.
        QCoreApplication::processEvents();
        questions.push_back(dialog);
        seenMinimised = seenMinimised || (parent && parent->isMinimized());
        seenInFront = seenInFront && parent && QApplication::activeWindow() == parent;
        if (answers.empty()) return Button::Cancel;
        const Button answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });

    window->showMinimized();
    window->Save_WorksheetToFile();
    ASSERT_EQ(questions.size(), 1u);
    const MessageDialog prompt = questions[0];
    EXPECT_EQ(prompt.Title, "Shared.klvn");
    EXPECT_EQ(prompt.Icon, 1);
    EXPECT_EQ(prompt.Message, "\"Shared.klvn\" was changed by another program since it was opened or last saved here.");
    EXPECT_EQ(prompt.Explanation,
              "Replacing it with this worksheet loses the other program's changes. Cancel keeps them, and this "
              "worksheet stays unsaved.");
    EXPECT_EQ(prompt.ActionButtonCaption, "Replace");
    EXPECT_FALSE(prompt.AlternateActionButtonVisible);
    EXPECT_TRUE(prompt.CancelButtonVisible);
    EXPECT_EQ(prompt.CancelButtonCaption, "");
    EXPECT_TRUE(prompt.CancelButtonDefault);
    EXPECT_FALSE(seenMinimised);
    EXPECT_TRUE(seenInFront);
    EXPECT_EQ(Bytes(File("Shared.klvn")), changed);
    EXPECT_TRUE(window->Model().ContentsChanged);
    EXPECT_TRUE(window->isWindowModified());

    answers = {Button::Action, Button::Cancel};
    Activate(*window);
    Choose("MenuItem_File_Close");
    DeleteClosedWindows();
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[1].Message, "Do you want to save changes to this document before closing?");
    EXPECT_EQ(questions[2].Message, prompt.Message);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(Bytes(File("Shared.klvn")), changed);
    EXPECT_TRUE(window->Model().ContentsChanged);

    answers = {Button::Action};
    Choose("MenuItem_File_Save");
    EXPECT_EQ(questions.size(), 4u);
    EXPECT_EQ(StoredItems(File("Shared.klvn")), 2);
    EXPECT_FALSE(window->Model().ContentsChanged);
    MainWindowDriver::Add(*window, KindKeys::Group);
    Choose("MenuItem_File_Save");
    EXPECT_EQ(questions.size(), 4u);
    EXPECT_EQ(StoredItems(File("Shared.klvn")), 3);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(DocumentWindowTest, QuitStopsAtTheFirstWorksheetWhosePromptIsCancelled)
{
    app().Start({});
    QPointer<MainWindow> first = Windows()[0];
    QPointer<MainWindow> second = &NewWorksheet({KindKeys::AdditionsN});
    QPointer<MainWindow> third = &NewWorksheet({KindKeys::Text});

    questionAnswer = Button::Cancel;
    Choose("MenuItem_App_Quit");
    DeleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_FALSE(third.isNull());
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(endings.empty());

    questionAnswer = Button::AlternateAction;
    Choose("MenuItem_App_Quit");
    DeleteClosedWindows();
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(questions.size(), 3u);
    EXPECT_EQ(endings, std::vector<int>{0});
}

TEST_F(DocumentWindowTest, SaveAsWritesOnlyWhenAPlaceIsChosen)
{
    app().Start({});
    MainWindow& window = *Windows()[0];
    MainWindowDriver::Add(window, KindKeys::AdditionsN);

    // Cancelled on a worksheet without a file: no file of any kind.
    saveAnswer.clear();
    Choose("MenuItem_File_SaveAs");
    Choose("MenuItem_File_Save");
    EXPECT_EQ(saveDialogs.size(), 2u);
    EXPECT_EQ(FilesInFolder(), 0u);
    EXPECT_EQ(window.Title(), "Untitled 1");
    EXPECT_TRUE(window.Model().ContentsChanged);
    EXPECT_FALSE(window.Document().HasFile());

    // Cancelled on a worksheet with a file: that file is left as it was.
    SaveAs(window, File("first.klvn"));
    MainWindowDriver::Add(window, KindKeys::Text);
    const QByteArray first = Bytes(File("first.klvn"));
    SaveAs(window, QString());
    EXPECT_EQ(Bytes(File("first.klvn")), first);
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_EQ(window.Title(), "first.klvn");
    EXPECT_TRUE(window.Model().ContentsChanged);

    // A new place: the worksheet goes there, the earlier file keeps its last save.
    SaveAs(window, File("second.klvn"));
    EXPECT_EQ(StoredItems(File("second.klvn")), 2);
    EXPECT_EQ(Bytes(File("first.klvn")), first);
    EXPECT_EQ(window.Title(), "second.klvn");
    EXPECT_EQ(EntryTexts(), std::vector<std::string>{"second.klvn"});
    EXPECT_FALSE(window.Model().ContentsChanged);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(questions.empty());
}

TEST_F(DocumentWindowTest, TheTitleMarksUnsavedChangesUntilASaveCompletes)
{
    app().Start({});
    MainWindow& window = *Windows()[0];
    const auto shownTitle = [&window] { return window.windowHandle()->title(); };
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(shownTitle(), "Untitled 1");

    MainWindowDriver::Add(window, KindKeys::AdditionsN);
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(shownTitle(), "Untitled 1*");

    // A completed save drops the mark; a "[*]" in the file's name is no mark.
    SaveAs(window, File("Week [*] 3.klvn"));
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(shownTitle(), "Week [*] 3.klvn");
    EXPECT_EQ(EntryTexts(), std::vector<std::string>{"Week [*] 3.klvn"});

    window.CheckBox_ShowSolution()->click();
    EXPECT_EQ(shownTitle(), "Week [*] 3.klvn*");

    // A failed save keeps it.
    QFile file(File("Week [*] 3.klvn"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("shopping list\n");
    file.close();
    Choose("MenuItem_File_Save");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(shownTitle(), "Week [*] 3.klvn*");
}

// A document that may not be written is named so in one message box, by
// File > Save, the toolbar and Save As alike; the worksheet keeps its
// changes and its mark, and the file is left as it was.
TEST_F(DocumentWindowTest, SavingAReadOnlyDocumentShowsOneMessageThatSaysSo)
{
    app().Start({});
    MainWindow& window = *Windows()[0];
    for (std::string_view kind : {KindKeys::AdditionsN, KindKeys::Group, KindKeys::Houses, KindKeys::Text})
        MainWindowDriver::Add(window, kind);
    SaveAs(window, File("Kept.klvn"));
    MainWindowDriver::Add(window, KindKeys::PageBreak);
    ASSERT_EQ(::chmod(QFile::encodeName(File("Kept.klvn")).constData(), 0444), 0);
    const QByteArray before = Bytes(File("Kept.klvn"));

    const std::string readOnly = "Error: Unable to save file. The file is read-only.";
    Choose("MenuItem_File_Save");
    EXPECT_EQ(messages, std::vector<std::string>{readOnly});
    window.MainWindowToolbar()->ToolItem_Save->trigger();
    SaveAs(window, File("Kept.klvn"));
    EXPECT_EQ(messages, std::vector<std::string>(3, readOnly));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(window.Model().ContentsChanged);
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(Bytes(File("Kept.klvn")), before);
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(DocumentWindowTest, SavingOverAFileOpenInAnotherWindowIsRefused)
{
    app().Start({});
    MainWindow& holder = *Windows()[0];
    MainWindowDriver::Add(holder, KindKeys::AdditionsN);
    SaveAs(holder, File("held.klvn"));
    const QByteArray held = Bytes(File("held.klvn"));
    MainWindow& other = NewWorksheet({KindKeys::Text, KindKeys::Group});

    // Another spelling of the same file, through Save As and a first Save.
    SaveAs(other, folder_.path() + "/./held.klvn");
    Choose("MenuItem_File_Save");
    ASSERT_EQ(questions.size(), 2u);
    const MessageDialog& refusal = questions[0];
    EXPECT_EQ(refusal.Icon, 1);
    EXPECT_EQ(refusal.Message, "Error: Unable to save file.");
    EXPECT_EQ(refusal.Explanation, "It seems the file you are trying to overwrite is already open in an other window.");
    EXPECT_TRUE(refusal.ActionButtonVisible);
    EXPECT_EQ(refusal.ActionButtonCaption, "OK");
    EXPECT_FALSE(refusal.AlternateActionButtonVisible);
    EXPECT_FALSE(refusal.CancelButtonVisible);
    EXPECT_EQ(Bytes(File("held.klvn")), held);
    EXPECT_EQ(other.Title(), "Untitled 2");
    EXPECT_FALSE(other.Document().HasFile());
    EXPECT_TRUE(other.Model().ContentsChanged);
    EXPECT_EQ(FilesInFolder(), 1u);

    // The holder may write over its own file; a name in other letters is
    // another file here.
    MainWindowDriver::Add(holder, KindKeys::EmptyRow);
    SaveAs(holder, File("held.klvn"));
    EXPECT_EQ(StoredItems(File("held.klvn")), 2);
    SaveAs(other, File("HELD.klvn"));
    EXPECT_EQ(other.Title(), "HELD.klvn");
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(messages.empty());

    // A document that could not be opened leaves no window holding it.
    {
        QFile file(File("notes.klvn"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shopping list\n");
    }
    openAnswer = File("notes.klvn");
    Choose("MenuItem_File_Open");
    DeleteClosedWindows();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Windows().size(), 2u);
    SaveAs(other, File("notes.klvn"));
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(StoredItems(File("notes.klvn")), 2);
}

// A Save As of an untitled worksheet that fails, by any road, leaves it as
// it was: its title and its entry in the Window menu, its changes marked,
// no file of its own, and the file it was to write as it was.
TEST_F(DocumentWindowTest, AFailedSaveAsLeavesAnUntitledWorksheetAndTheFileAsTheyWere)
{
    app().Start({});
    MainWindow& holder = *Windows()[0];
    MainWindowDriver::Add(holder, KindKeys::AdditionsN);
    SaveAs(holder, File("held.klvn"));
    const QByteArray held = Bytes(File("held.klvn"));
    ASSERT_TRUE(QDir().mkdir(File("shut")));
    ASSERT_EQ(::chmod(QFile::encodeName(File("shut")).constData(), 0555), 0);
    MainWindow& untitled = NewWorksheet({KindKeys::Text});
    const QString title = untitled.Title();
    const std::vector<std::string> entries = EntryTexts();
    ASSERT_EQ(entries, (std::vector<std::string>{"held.klvn", title.toStdString()}));

    const struct {
        const char* road;
        QString chosen;
        std::string message;  // empty: the refusal asked in its own box
    } roads[] = {
        {"the folder is missing", File("gone/Sheet.klvn"), "Error: Unable to save file. The folder no longer exists."},
        {"the folder is read-only", File("shut/Sheet.klvn"), "Error: Unable to save file. The folder is read-only."},
        {"the file is open in another window", File("held.klvn"), ""},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        messages.clear();
        questions.clear();
        {
            // As a user, the superuser too.
            const PermissionsHeld permissions;
            ASSERT_TRUE(permissions.Held()) << "the superuser's permissions could not be set aside";
            SaveAs(untitled, road.chosen);
        }
        if (road.message.empty()) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0].Message, "Error: Unable to save file.");
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{road.message});
            EXPECT_TRUE(questions.empty());
        }
        EXPECT_EQ(untitled.Title().toStdString(), title.toStdString());
        EXPECT_EQ(EntryTexts(), entries);
        EXPECT_TRUE(untitled.Model().ContentsChanged);
        EXPECT_TRUE(untitled.isWindowModified());
        EXPECT_FALSE(untitled.Document().HasFile());
        EXPECT_EQ(Bytes(File("held.klvn")), held);
    }
    EXPECT_FALSE(QFileInfo::exists(File("gone")));
    EXPECT_TRUE(QDir(File("shut")).isEmpty());
    EXPECT_EQ(FilesInFolder(), 1u);
    ASSERT_EQ(::chmod(QFile::encodeName(File("shut")).constData(), 0755), 0);
}

// A hard link (or a bind mount) is a second path to the same file: it is the
// document that the window holding the file shows, also after that window
// has saved (a save puts a new file in place).
TEST_F(DocumentWindowTest, ASecondPathToAnOpenFileIsTheDocumentItsWindowShows)
{
    app().Start({});
    MainWindow& holder = *Windows()[0];
    MainWindowDriver::Add(holder, KindKeys::AdditionsN);
    SaveAs(holder, File("held.klvn"));
    MainWindowDriver::Add(holder, KindKeys::EmptyRow);
    Choose("MenuItem_File_Save");
    const QString link = File("linked.klvn");
    ASSERT_EQ(::link(QFile::encodeName(File("held.klvn")).constData(), QFile::encodeName(link).constData()), 0);
    const QByteArray held = Bytes(link);

    // Another window cannot save over it by the second path.
    MainWindow& other = NewWorksheet({KindKeys::Text});
    SaveAs(other, link);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].Explanation,
              "It seems the file you are trying to overwrite is already open in an other window.");
    EXPECT_EQ(Bytes(File("held.klvn")), held);
    EXPECT_FALSE(other.Document().HasFile());

    // Opened by the second path, from the menu or handed over by a later
    // start: the holder comes forward with its unsaved work, nothing is read.
    MainWindowDriver::Add(holder, KindKeys::PageBreak);
    openAnswer = link;
    Choose("MenuItem_File_Open");
    QCoreApplication::processEvents();
    EXPECT_EQ(Current(), &holder);
    other.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(Current(), &other);
    app().OpenHandedOver({link});
    QCoreApplication::processEvents();
    EXPECT_EQ(Current(), &holder);
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(holder.Model().LB_WorksheetItems.ListCount(), 3);
    EXPECT_TRUE(holder.Model().ContentsChanged);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentWindowTest, ADocumentNamedOnTheCommandLineShowsItsItems)
{
    {
        MainWindowModel model;
        model.SetDefaultPageValues();
        ListBox& list = model.LB_WorksheetItems;
        for (const char* kind : {"Text", "Horizontal line", "Empty row"}) {
            list.AddRow("");
            auto record = std::make_shared<LB_WorksheetItems_Row>();
            record->Item = kind;
            SetRowRecord(list, list.LastIndex(), record);
        }
        WorksheetDocument document;
        ASSERT_TRUE(document.SaveAs_WorksheetToFile(model, File("Lines.klvn").toStdString()).ok);
    }

    // As main.cpp hands over its arguments: a name relative to where the program starts.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    app().Start({QStringLiteral("Lines.klvn")});
    QDir::setCurrent(started);

    ASSERT_EQ(Windows().size(), 1u);
    MainWindow& window = *Windows()[0];
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Title(), "Lines.klvn");
    EXPECT_EQ(MainWindowDriver::Column(window, MainWindowModel::ColumnItem),
              (std::vector<std::string>{"Text", "Horizontal line", "Empty  row"}));
    EXPECT_FALSE(window.Model().PagesArray.empty());
    EXPECT_TRUE(messages.empty());

    // The document stays where it was found, wherever the program runs now.
    MainWindowDriver::Add(window, KindKeys::PageBreak);
    Choose("MenuItem_File_Save");
    EXPECT_TRUE(saveDialogs.empty());
    EXPECT_EQ(StoredItems(File("Lines.klvn")), 4);
    EXPECT_FALSE(window.Model().ContentsChanged);
}

// A file that cannot be read as a worksheet, whatever it holds or is,
// ends its opening with a message; no window stays for it, and the
// worksheets already open keep their unsaved work.
TEST_F(DocumentWindowTest, AFileThatCannotBeReadLeavesAMessageAndTheOtherWorksheetsAsTheyWere)
{
    MainWindow& working = NewWorksheet({KindKeys::Text});
    ASSERT_TRUE(working.Model().ContentsChanged);
    const QString pipe = File("pipe.klvn");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString view = File("view.klvn");
    {
        MainWindowModel model;
        model.SetDefaultPageValues();
        ASSERT_TRUE(WorksheetDocument().SaveAs_WorksheetToFile(model, view.toStdString()).ok);
        SQLite::Database db(view.toStdString(), SQLite::OPEN_READWRITE);
        db.exec(
            "DROP TABLE Data; CREATE VIEW Data AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
            "FROM n) SELECT x AS ID FROM n");
    }
    const QByteArray viewBytes = Bytes(view);

    app().Start({pipe});
    openAnswer = view;
    Choose("MenuItem_File_Open");

    EXPECT_EQ(messages, (std::vector<std::string>{"This document could not be opened:\n\n" + pipe.toStdString() +
                                                      "\nIt is a named pipe, a device or a socket, not a document.",
                                                  "This document could not be opened:\n\n" + view.toStdString() +
                                                      "\nIt is not a worksheet document."}));
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0], &working);
    EXPECT_TRUE(working.Model().ContentsChanged);
    EXPECT_EQ(Bytes(view), viewBytes);
}

// File > Open in the program's own file dialog, which lists the program's
// documents, of a name typed into it: in a folder the user may not enter,
// the dialog cannot look the name up, and the opening says why in the
// program's words, as for every other road; a name whose file is gone the
// dialog itself refuses, and into a folder's it goes, as before.
TEST_F(DocumentWindowTest, FileOpenOfANameInAFolderTheUserMayNotEnterSaysSo)
{
    if (::getuid() == 0) {
        // The superuser enters every folder, and the dialog looks names up by
        // what the process may do, which no thread can set aside for a while
        // (PermissionsHeld): this test runs again as an ordinary user, in a
        // program of its own.
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534), 0);
        const std::string self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
        const std::string filter = std::string("--gtest_filter=") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string homeEnv = "HOME=" + QFile::encodeName(home.path()).toStdString();
        const std::string runtimeEnv = "XDG_RUNTIME_DIR=" + QFile::encodeName(home.path()).toStdString();
        char* const argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
        char* const envp[] = {const_cast<char*>(homeEnv.c_str()), const_cast<char*>(runtimeEnv.c_str()),
                              const_cast<char*>("QT_QPA_PLATFORM=offscreen"), nullptr};
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const gid_t group = 65534;
            if (::setgroups(1, &group) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)
                ::execve(argv[0], argv, envp);
            ::_exit(127);
        }
        int status = 0;
        QElapsedTimer waited;
        waited.start();
        pid_t ended = 0;
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && waited.elapsed() < 300000) ::usleep(20000);
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the run as an ordinary user did not end";
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the run as an ordinary user failed (its output is above)";
        return;
    }

    app().Start({});
    ASSERT_TRUE(QDir().mkdir(File("shut")));
    const QString shut = File("shut/Sheet.klvn");
    {
        QFile file(shut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(File("shut")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(File("open")));
    ModalDialogs::SetOpenFileHandler(nullptr);

    const struct {
        const char* road;
        QString typed;
        std::vector<std::string> messages;
        bool dialogRefused;
    } roads[] = {
        {"a folder the user may not enter",
         shut,
         {"This document could not be opened:\n\n" + shut.toStdString() +
          "\nYou do not have permission to open its folder."},
         false},
        {"a file that is gone", File("gone.klvn"), {}, true},
        {"a folder, which the dialog goes into", File("open"), {}, false},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        messages.clear();
        // The dialog's own refusals, read and closed as they show; the file
        // dialog given the name, then closed if it stays up.
        std::vector<QString> refusals;
        std::string listed;
        bool typed = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                refusals.push_back(box->text());
                box->reject();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!typed && name) {
                    typed = true;
                    listed = dialog->nameFilters().join(QLatin1Char(';')).toStdString();
                    name->setText(road.typed);
                    // Whatever a failed call before left in errno.
                    QMetaObject::invokeMethod(
                        dialog,
                        [dialog] {
                            errno = EACCES;
                            static_cast<QDialog*>(dialog)->accept();
                        },
                        Qt::QueuedConnection);
                } else {
                    dialog->reject();
                }
            }
        });
        user.start(20);
        Choose("MenuItem_File_Open");
        user.stop();
        DeleteClosedWindows();
        EXPECT_TRUE(typed);
        EXPECT_EQ(listed, AppFileTypes::KalvonFileKLVN().Filter());
        EXPECT_EQ(messages, road.messages);
        EXPECT_EQ(refusals.size(), road.dialogRefused ? 1u : 0u);
        EXPECT_EQ(Windows().size(), 1u);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(File("shut")).constData(), 0755), 0);
}

// Whatever fails inside an action that opens, saves, prints or renews ends
// that action with a message in its window, not the program.
TEST_F(DocumentWindowTest, AFailureInsideAnActionIsAMessageInItsWindow)
{
    MainWindow& window = NewWorksheet({KindKeys::Text});
    EXPECT_TRUE(ActionGuard::Run(&window, [] {}));
    EXPECT_FALSE(ActionGuard::Run(&window, [] { throw std::bad_alloc(); }));
    EXPECT_FALSE(ActionGuard::Run(&window, [] { throw SQLite::Exception("disk I/O error"); }));
    EXPECT_FALSE(ActionGuard::Run(&window, [] { throw std::length_error("basic_string::_M_create"); }));
    EXPECT_EQ(messages, (std::vector<std::string>{"out of memory", "disk I/O error", "basic_string::_M_create"}));
}

}  // namespace

// The warning about a newer document comes once, when its worksheet is in
// the window with its first row selected; a document of this version, and
// a later save, show none.
TEST_F(DocumentWindowTest, ADocumentOfANewerVersionWarnsOnceAfterItsItemsAreShown)
{
    {
        MainWindowModel model;
        model.SetDefaultPageValues();
        for (const char* kind : {"Text", "Horizontal line"}) {
            ListBox& list = model.LB_WorksheetItems;
            list.AddRow("");
            auto record = std::make_shared<LB_WorksheetItems_Row>();
            record->Item = kind;
            SetRowRecord(list, list.LastIndex(), record);
        }
        WorksheetDocument document;
        for (const char* name : {"Now.klvn", "Later.klvn"})
            ASSERT_TRUE(document.SaveAs_WorksheetToFile(model, File(name).toStdString()).ok);
        SQLite::Database db(QFile::encodeName(File("Later.klvn")).toStdString(), SQLite::OPEN_READWRITE);
        db.exec("UPDATE Document SET DocumentVersion = '" + std::to_string(DocumentFormat::DocumentVersion + 1) + "'");
    }
    app().Start({});
    struct Shown {
        std::string text;
        std::int64_t rows;
        std::int64_t selected;
    };
    std::vector<Shown> shown;
    ModalMessage::SetHandler([&shown](QWidget* parent, const QString& text) {
        auto* window = qobject_cast<MainWindow*>(parent);
        const ListBox* list = window ? &window->Model().LB_WorksheetItems : nullptr;
        shown.push_back({text.toStdString(), list ? list->ListCount() : -1, list ? list->ListIndex() : -2});
    });

    openAnswer = File("Now.klvn");
    Choose("MenuItem_File_Open");
    EXPECT_TRUE(shown.empty());

    openAnswer = File("Later.klvn");
    Choose("MenuItem_File_Open");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "Warning:\nThe document you opened was created with a newer version of Kalvon. Editing and saving the "
              "document with this version of Kalvon can cause data loss.");
    EXPECT_EQ(shown[0].rows, 2);
    EXPECT_EQ(shown[0].selected, 0);

    MainWindow& later = *Windows().back();
    ASSERT_EQ(later.Title(), "Later.klvn");
    later.CheckDocumentVersion();
    EXPECT_EQ(shown.size(), 2u);
    MainWindowDriver::Add(later, KindKeys::PageBreak);
    Choose("MenuItem_File_Save");
    EXPECT_EQ(shown.size(), 2u);
    SQLite::Database db(QFile::encodeName(File("Later.klvn")).toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT DocumentVersion FROM Document").getString(),
              std::to_string(DocumentFormat::DocumentVersion));
}
