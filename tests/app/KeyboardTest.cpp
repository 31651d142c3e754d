#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AppFixture.h"
#include "MainWindowDriver.h"
#include "app/MainToolbar.h"
#include "app/MessageDialog.h"
#include "inspector/ColorPicker.h"
#include "inspector/InspectorWindow.h"
#include "inspector/PopupMenu.h"
#include "model/DocumentLimits.h"
#include "model/KindKeys.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "platform/qt/AccessKeys.h"
#include "platform/qt/KeyboardReturn.h"
#include "support/qt/DamagedDocument.h"
#include "support/qt/SpinUntil.h"
#include "update/UpdateSettings.h"
#include "update/UpdateWindow.h"

namespace {

class KeyboardTest : public AppFixture {
protected:
    KeyboardTest()
    {
        MessageDialog::SetHandler(
            [](QWidget*, const MessageDialog&) { return MessageDialog::Button::AlternateAction; });
        ModalDialogs::SetSaveFileHandler(
            [this](QWidget* parent, const QString&, const QString&, const QString&, const QString&) {
                saveAsked.push_back(parent);
                return saveAnswer;
            });
        ModalDialogs::SetPageSetupHandler([this](QWidget* parent, QPrinter&) {
            pageSetupAsked.push_back(parent);
            return false;
        });
    }
    ~KeyboardTest() override
    {
        delete Globals::theInspectorWindow;
        // Changed worksheets close while their question is still answered.
        const std::vector<MainWindow*> open = Windows();
        const std::vector<QPointer<MainWindow>> windows(open.begin(), open.end());
        for (const QPointer<MainWindow>& window : windows)
            if (window) window->close();
        ModalDialogs::SetSaveFileHandler(nullptr);
        MessageDialog::SetHandler(nullptr);
    }

    // A worksheet with one text item, and the palette open on it, active,
    // its text area focused.
    InspectorWindow& PaletteOnATextItem()
    {
        app().Start({});
        MainWindowDriver::Add(*Current(), KindKeys::Text);
        Choose("MenuItem_View_ShowInspector");
        InspectorWindow& palette = *Globals::theInspectorWindow;
        QApplication::setActiveWindow(&palette);
        palette.TextArea_Text()->setFocus();
        return palette;
    }

    // The about window, opened from the menu and activated as the window
    // system activates it as it shows; none where it did not open.
    QPointer<QWidget> OpenAbout()
    {
        Choose("MenuItem_App_About");
        QCoreApplication::processEvents();
        const QPointer<QWidget> about = Globals::theAboutWindow;
        if (about) QApplication::setActiveWindow(about);
        return about;
    }

    // The palette has the keyboard back: a letter typed without a click,
    // where the desktop sends it, lands after typed in its text, which stays
    // pending, and the worksheet's first row stays the one selected.
    static void ExpectThePaletteToTypeOn(InspectorWindow& palette, MainWindow& window, const QString& typed)
    {
        QPlainTextEdit* area = palette.TextArea_Text();
        EXPECT_EQ(QApplication::activeWindow(), &palette);
        EXPECT_EQ(QApplication::focusWidget(), area);
        if (QWidget* focus = QApplication::focusWidget()) QTest::keyClicks(focus, QStringLiteral("s"));
        EXPECT_EQ(area->toPlainText().toStdString(), (typed + QLatin1Char('s')).toStdString());
        EXPECT_TRUE(window.HasPendingText());
        EXPECT_EQ(MainWindowDriver::ListSelection(window), std::vector<int>{0});
    }

    std::vector<QWidget*> saveAsked;
    QString saveAnswer;
    std::vector<QWidget*> pageSetupAsked;
    QTemporaryDir folder_;
};

// The first item's text as a saved document holds it.
std::string SavedText(const QString& path)
{
    SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT Item_1_Content FROM Data").getString();
}

// The menu of the bar that holds the item.
QMenu* MenuHolding(QMenuBar* bar, const char* item)
{
    for (QAction* title : bar->actions())
        if (title->menu())
            for (QAction* action : title->menu()->actions())
                if (action->objectName() == QLatin1String(item)) return title->menu();
    return nullptr;
}

}  // namespace

// The palette and the about window have no menu bar of their own; the menus'
// keys act on the current worksheet window from there as well.
TEST_F(KeyboardTest, MenuShortcutsWorkFromThePaletteAndTheAboutWindow)
{
    app().Start({});
    Choose("MenuItem_View_ShowInspector");
    Choose("MenuItem_App_About");
    QPointer<QWidget> palette = Globals::theInspectorWindow;
    QPointer<QWidget> about = Globals::theAboutWindow;
    ASSERT_TRUE(palette && about);

    for (QWidget* window : {palette.data(), about.data()}) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The palette and the about window do not take the current
        // worksheet window's place.
        QWidget* worksheet = Current();
        saveAsked.clear();
        pageSetupAsked.clear();

        Press(window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(saveAsked, std::vector<QWidget*>{worksheet});
        Press(window, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(pageSetupAsked, std::vector<QWidget*>{worksheet});

        const std::size_t before = Windows().size();
        Press(window, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(Windows().size(), before + 1);
    }

    // From the palette the inspector's own key closes it; from the about
    // window it opens it again.
    Press(palette, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    DeleteClosedWindows();
    EXPECT_EQ(Globals::theInspectorWindow, nullptr);
    Press(about, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NE(Globals::theInspectorWindow, nullptr);
}

TEST_F(KeyboardTest, AShortcutInAWorksheetWindowActsOnce)
{
    app().Start({});
    Choose("MenuItem_View_ShowInspector");
    Choose("MenuItem_App_About");
    Press(Current(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Windows().size(), 2u);
}

// The editing keys stay with the focused text field of the palette.
TEST_F(KeyboardTest, EditingKeysInThePaletteActOnItsTextArea)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    QPlainTextEdit* text = palette.TextArea_Text();
    ASSERT_TRUE(text->isEnabled());
    text->setPlainText(QStringLiteral("Week 3 test"));

    Press(&palette, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text->textCursor().selectedText().toStdString(), "Week 3 test");
    Press(&palette, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText().toStdString(), "");
    Press(&palette, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText().toStdString(), "Week 3 test");
    // The worksheet list kept its one row and its selection.
    EXPECT_EQ(window.Model().LB_WorksheetItems.ListCount(), 1);
    EXPECT_EQ(MainWindowDriver::ListSelection(window), std::vector<int>{0});
}

namespace {

// The focused control by name; a toolbar button by its item's name.
std::string FocusName(MainWindow& window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "(none)";
    MainToolbar* toolbar = window.MainWindowToolbar();
    for (QAction* item : toolbar->actions())
        if (toolbar->widgetForAction(item) == focus) return item->objectName().toStdString();
    return focus->objectName().toStdString();
}

}  // namespace

// Tab follows the order of the window's controls, around and back with
// Shift+Tab; in the lists it moves the focus, never the selection.
TEST_F(KeyboardTest, TabMovesThroughTheControlsInOrderAndKeepsTheSelections)
{
    app().Start({});
    MainWindow& window = *Current();
    for (std::string_view kind : {KindKeys::Text, KindKeys::Pyramids, KindKeys::EmptyRow})
        MainWindowDriver::Add(window, kind);
    MainWindowDriver::SelectRows(window, {1});
    const std::int64_t library = window.AvailableItems().ListIndex();
    ASSERT_GE(library, 0);
    QApplication::setActiveWindow(&window);
    window.LB_AvailableItems()->setFocus();

    const std::vector<std::string> order = {"LB_AvailableItems",  "ToolItem_Save",         "ToolItem_Print",
                                            "ToolItem_Inspector", "LB_WorksheetItems",     "PB_Duplicate",
                                            "PB_Delete",          "CheckBox_ShowSolution", "PB_Renew"};
    std::vector<std::string> forward = {FocusName(window)};
    for (std::size_t i = 0; i < order.size(); ++i) {
        Press(&window, Qt::Key_Tab, Qt::NoModifier);
        forward.push_back(FocusName(window));
    }
    std::vector<std::string> expected = order;
    expected.push_back(order.front());
    EXPECT_EQ(forward, expected);

    std::vector<std::string> backward = {FocusName(window)};
    for (std::size_t i = 0; i < order.size(); ++i) {
        Press(&window, Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(FocusName(window));
    }
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(backward, expected);

    // Tab out of the worksheet list leaves its selected row as it was.
    window.LB_WorksheetItems()->setFocus();
    Press(&window, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(FocusName(window), "PB_Duplicate");

    EXPECT_EQ(MainWindowDriver::ListSelection(window), std::vector<int>{1});
    EXPECT_EQ(MainWindowDriver::ShownSelection(window), std::vector<int>{1});
    EXPECT_EQ(window.AvailableItems().ListIndex(), library);
}

// The palette's keyboard stays where the user left it while the worksheet
// window changes what the palette shows: the window's activation alone (the
// refresh empties the popups and fills them again), the row deleted (the
// next one takes its place), several rows selected and then one again, two
// other items after the keyboard was moved away from a control that the
// item before had not. Back in the palette the keys go there.
TEST_F(KeyboardTest, ThePalettesKeyboardStaysWhereItWasWhileTheWorksheetChangesItsItem)
{
    app().Start({});
    MainWindow& window = *Current();
    Choose("MenuItem_View_ShowInspector");
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    struct Case {
        const char* what;
        QWidget* focus;
        int row;  // selected when the focus is moved
        std::function<void()> change;
        const char* shown;  // the text area's text after the change
        std::function<void()> before = [] {};
    };
    const Case cases[] = {
        {"activation", palette.PopupMenu_FontSize(), 1, [] {}, "Week 3"},
        {"Delete", area, 0, [&] { QTest::mouseClick(window.PB_Delete(), Qt::LeftButton); }, "Week 3"},
        {"several rows and then one", area, 0,
         [&] {
             MainWindowDriver::SelectRows(window, {0, 1});
             EXPECT_FALSE(area->isEnabled());
             QCoreApplication::processEvents();
             MainWindowDriver::SelectRows(window, {1});
         },
         "Week 3"},
        {"from the text area of a text item to an exercise's Type, then two exercises", palette.PopupMenu_Type(), 2,
         [&] {
             MainWindowDriver::SelectRows(window, {3});
             QCoreApplication::processEvents();
             MainWindowDriver::SelectRows(window, {2});
         },
         "",
         [&] {
             MainWindowDriver::SelectRows(window, {0});
             QApplication::setActiveWindow(&palette);
             area->setFocus();
             QApplication::setActiveWindow(&window);
             QCoreApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.Model().LB_WorksheetItems.DeleteAllRows();
        MainWindowDriver::Add(window, KindKeys::Text);
        MainWindowDriver::Add(window, KindKeys::Text);
        MainWindowDriver::Add(window, KindKeys::AdditionsN);
        MainWindowDriver::Add(window, KindKeys::AdditionsN);
        RowRecordAt(window.Model().LB_WorksheetItems, 1)->Item_1_Content = "<text>Week 3</text>";
        c.before();
        MainWindowDriver::SelectRows(window, {c.row});
        QApplication::setActiveWindow(&palette);
        palette.TabPanel_Preferences()->setCurrentIndex(palette.PageOf(c.focus));
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);

        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        c.change();
        QCoreApplication::processEvents();
        ASSERT_EQ(area->toPlainText(), c.shown);

        QApplication::setActiveWindow(&palette);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        if (c.focus != area) continue;
        // The keys go where the desktop sends them.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QStringLiteral("ABC "));
        EXPECT_EQ(area->toPlainText(), "ABC Week 3");
    }
}

// A text typed in the palette and not yet stored goes into the document that
// Save, pressed in the palette itself, writes; a text too long to store
// stops the save before it asks for a place.
TEST_F(KeyboardTest, SaveFromThePaletteStoresTheTypedTextFirst)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    QPlainTextEdit* text = palette.TextArea_Text();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Name and date"));

    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    Press(&palette, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(saveAsked, std::vector<QWidget*>{&window});
    EXPECT_EQ(SavedText(saveAnswer), "<text>Name and date</text>");
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isWindowModified());

    // Save As the same, into a new document.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral(" (week 3)"));
    saveAnswer = folder_.filePath(QStringLiteral("week 3.klvn"));
    Press(&palette, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(saveAsked.size(), 2u);
    EXPECT_EQ(SavedText(saveAnswer), "<text>Name and date (week 3)</text>");

    // Refused with the message "Update text" gives, it leaves the document
    // as it was and asks for no place.
    // Quotes are stored as markers four times their length.
    const QString line = QString(63, QLatin1Char('"')) + QLatin1Char('\n');
    text->setPlainText(line.repeated(static_cast<qsizetype>(DocumentLimits::MaxValueBytes / (4 * 63 + 1) + 1)));
    Press(&palette, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(messages, std::vector<std::string>{String_Constants::LclString_TextTooLong()});
    EXPECT_EQ(saveAsked.size(), 2u);
    Press(&palette, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(SavedText(saveAnswer), "<text>Name and date (week 3)</text>");
    EXPECT_TRUE(window.HasPendingText());
}

// Page Setup and Print, asked for from the palette, give it the keyboard
// back when their dialog closes, whatever the answer: the next key lands at
// the text area's cursor, not in the worksheet window.
TEST_F(KeyboardTest, PageSetupAndPrintFromThePaletteGiveItTheKeyboardBack)
{
    InspectorWindow& palette = PaletteOnATextItem();
    QPlainTextEdit* area = palette.TextArea_Text();
    bool confirm = false;
    std::vector<std::string> dialogs;
    // The window system gives the activation to a closed dialog's parent.
    const auto closed = [](QWidget* parent) {
        if (parent) parent->activateWindow();
        QCoreApplication::processEvents();
    };
    const ModalDialogs::PageSetupReplacement::Guard pageSetup([&](QWidget* parent, QPrinter&) {
        dialogs.emplace_back("page setup");
        closed(parent);
        return confirm;
    });
    const QString pdf = folder_.filePath(QStringLiteral("printed.pdf"));
    const ModalDialogs::PrintReplacement::Guard print([&](QWidget* parent, QPrinter& printer, std::int64_t) {
        dialogs.emplace_back("print");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        closed(parent);
        return confirm;
    });

    const Qt::KeyboardModifiers printKeys = Qt::ControlModifier;
    const Qt::KeyboardModifiers pageSetupKeys = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        bool confirm;
        const char* dialog;
    };
    const Case cases[] = {
        {"Print, its first page setup cancelled", printKeys, false, "page setup"},
        {"Page Setup cancelled", pageSetupKeys, false, "page setup"},
        {"Page Setup confirmed", pageSetupKeys, true, "page setup"},
        {"Print cancelled", printKeys, false, "print"},
        {"Print confirmed", printKeys, true, "print"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area->setPlainText(QStringLiteral("Name and date"));
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(4);
        area->setTextCursor(cursor);
        confirm = c.confirm;
        dialogs.clear();

        Press(&palette, Qt::Key_P, c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs, std::vector<std::string>{c.dialog});
        EXPECT_EQ(QApplication::activeWindow(), &palette);
        EXPECT_EQ(QApplication::focusWidget(), area);
        // The keys go where the desktop sends them.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QStringLiteral("s"));
        EXPECT_EQ(area->toPlainText().toStdString(), "Names and date");
    }
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// The text and the solution colour dialogs give the palette the keyboard
// back when they close, chosen or cancelled: it lands on the colour button
// that opened the dialog, not in the worksheet window.
TEST_F(KeyboardTest, ColourDialogsFromThePaletteGiveItTheKeyboardBack)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    std::vector<QWidget*> asked;
    std::optional<Color> answer;
    const ColorPicker::Replacement::Guard picker([&](QWidget* parent, Color, const QString&) {
        asked.push_back(parent);
        // The window system gives the activation to the worksheet window.
        window.activateWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &window);
        return answer;
    });

    struct Case {
        const char* what;
        QPushButton* button;
        std::optional<Color> answer;
    };
    const Case cases[] = {
        {"text colour chosen", palette.BB_TextColor(), Colors::Rgb(200, 0, 0)},
        {"text colour cancelled", palette.BB_TextColor(), std::nullopt},
        {"solution colour chosen", palette.BB_SolutionTextColor(), Colors::Rgb(0, 0, 200)},
        {"solution colour cancelled", palette.BB_SolutionTextColor(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        palette.TabPanel_Preferences()->setCurrentIndex(palette.PageOf(c.button));
        ASSERT_TRUE(c.button->isEnabled());
        ASSERT_TRUE(c.button->isVisible());
        c.button->setFocus();
        answer = c.answer;
        asked.clear();

        Press(&palette, Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, std::vector<QWidget*>{&palette});
        EXPECT_EQ(QApplication::activeWindow(), &palette);
        EXPECT_EQ(QApplication::focusWidget(), c.button);
    }
}

namespace {

// The settings of the test's own, in a folder of its own; the place settings
// were read from before comes back with it.
class SettingsIn {
public:
    explicit SettingsIn(const QString& folder)
        : previous_(QFileInfo(QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalvon"),
                                                  QStringLiteral("Kalvon"))
                                            .fileName())
                                  .path())
                        .path())
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }
    ~SettingsIn() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, previous_); }
    SettingsIn(const SettingsIn&) = delete;
    SettingsIn& operator=(const SettingsIn&) = delete;

private:
    QString previous_;
};

// An address on this machine where nothing answers.
QString NoServer()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) return {};
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    server.close();
    return address;
}

// Settings of a folder of their own, for as long as it lives, whose update
// check asks an address on this machine where nothing answers.
class UpdatesFromNoServer {
public:
    UpdatesFromNoServer() : settings_(folder_.path()), server_(NoServer())
    {
        if (!Set()) return;
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalvon"), QStringLiteral("Kalvon"))
            .setValue(QLatin1String(UpdateSettings::ServerKey), server_);
    }

    // Whether such an address was found.
    bool Set() const { return !server_.isEmpty(); }

private:
    QTemporaryDir folder_;
    SettingsIn settings_;
    QString server_;
};

}  // namespace

// Every dialog, message and small window opened while the palette's text
// holds the keyboard gives it back as it closes, whatever road opened it: a
// letter typed then lands in the text, after what was typed before. The
// window system gives a closed dialog's activation to the window it was
// opened over, the worksheet window, and the user goes on typing.
TEST_F(KeyboardTest, EveryDialogAndSmallWindowGivesThePalettesTextTheKeyboardBack)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    // Letters typed into the worksheet list would select another row.
    MainWindowDriver::Add(window, KindKeys::Text);
    MainWindowDriver::Add(window, KindKeys::Text);
    MainWindowDriver::SelectRows(window, {0});
    QPlainTextEdit* area = palette.TextArea_Text();

    // As the window system closes a dialog: the window it was opened over
    // comes in front.
    const auto closed = [&window] {
        window.activateWindow();
        QCoreApplication::processEvents();
    };
    std::vector<std::string> shown;
    const ModalMessage::Replacement::Guard messages([&](QWidget*, const QString& text) {
        shown.push_back(text.toStdString());
        closed();
    });
    const MessageDialog::Replacement::Guard questions([&](QWidget*, const MessageDialog& dialog) {
        shown.push_back(dialog.Message);
        closed();
        return MessageDialog::Button::Cancel;
    });
    QString chosen;
    const ModalDialogs::OpenFileReplacement::Guard open([&](QWidget*, const QString&) {
        closed();
        return chosen;
    });
    const ModalDialogs::SaveFileReplacement::Guard save(
        [&](QWidget*, const QString&, const QString&, const QString&, const QString&) {
            closed();
            return QString();
        });
    const ModalDialogs::PageSetupReplacement::Guard pageSetup([&](QWidget*, QPrinter&) {
        closed();
        return false;
    });
    const ExternalUrl::Replacement::Guard noBrowser([](const QUrl&) { return false; });

    const QString damaged = DamagedDocument(folder_);
    ASSERT_FALSE(damaged.isEmpty());
    const UpdatesFromNoServer updates;
    ASSERT_TRUE(updates.Set());

    // Presses a key in a small window of its own as the user does there.
    const auto closeWith = [](QWidget* small, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        ASSERT_NE(small, nullptr);
        ASSERT_TRUE(small->isVisible());
        Press(small, key, modifiers);
    };
    struct Road {
        const char* what;
        std::function<void()> open;
        std::size_t messages;  // shown on the way
    };
    const Road roads[] = {
        {"File > Open cancelled",
         [&] {
             chosen.clear();
             Press(&palette, Qt::Key_O, Qt::ControlModifier);
         },
         0},
        {"File > Open of a damaged document, refused",
         [&] {
             chosen = damaged;
             Press(&palette, Qt::Key_O, Qt::ControlModifier);
         },
         1},
        {"About closed by Escape",
         [&] {
             Choose("MenuItem_App_About");
             closeWith(Globals::theAboutWindow, Qt::Key_Escape, Qt::NoModifier);
         },
         0},
        {"About closed by Ctrl+W",
         [&] {
             Choose("MenuItem_App_About");
             closeWith(Globals::theAboutWindow, Qt::Key_W, Qt::ControlModifier);
         },
         0},
        {"the update window closed",
         [&] {
             Choose("MenuItem_App_CheckForUpdates");
             ASSERT_TRUE(SpinUntil([] { return Globals::theUpdateWindow && Globals::theUpdateWindow->isVisible(); }));
             closeWith(Globals::theUpdateWindow, Qt::Key_Escape, Qt::NoModifier);
         },
         0},
        {"Help that cannot be shown", [&] { Choose("MenuItem_Help"); }, 1},
        {"a damaged document a later start hands over, refused while another program is in front",
         [&] {
             QApplication::setActiveWindow(nullptr);
             app().OpenHandedOver({damaged});
         },
         1},
        {"a message box of a road with no code of its own",
         [&] {
             QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Done."), QMessageBox::Ok, &window);
             QTimer::singleShot(0, &box, [&] {
                 closed();
                 box.accept();
             });
             box.exec();
         },
         0},
        {"Save, its dialog cancelled", [&] { Press(&palette, Qt::Key_S, Qt::ControlModifier); }, 0},
        {"Save As cancelled",
         [&] { Press(&palette, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier); }, 0},
        {"Print, its page setup cancelled", [&] { Press(&palette, Qt::Key_P, Qt::ControlModifier); }, 0},
        {"Page Setup cancelled", [&] { Press(&palette, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); }, 0},
        {"the close question cancelled", [&] { Press(&palette, Qt::Key_W, Qt::ControlModifier); }, 1},
    };
    int week = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        QApplication::setActiveWindow(&palette);
        area->setFocus();
        area->selectAll();
        // Each road's text differs from the one a save stored before.
        const QString typed = QStringLiteral("Week %1").arg(++week);
        QTest::keyClicks(area, typed);
        ASSERT_TRUE(window.HasPendingText());
        ASSERT_EQ(QApplication::focusWidget(), area);
        shown.clear();

        road.open();
        QCoreApplication::processEvents();
        DeleteClosedWindows();
        EXPECT_EQ(shown.size(), road.messages);
        ASSERT_EQ(Windows(), std::vector<MainWindow*>{&window});
        EXPECT_EQ(Globals::theAboutWindow, nullptr);
        EXPECT_EQ(Globals::theUpdateWindow, nullptr);

        ExpectThePaletteToTypeOn(palette, window, typed);
    }
}

// A small window opened from the palette gives it the keyboard back as it
// closes, also after a dialog or a message came and went while it was up:
// one opened by a menu key pressed in it (acting on the worksheet window,
// whose close question raises it first), or a refusal of a document a later
// start hands over. Neither the worksheet window the window system
// activates as each closes, nor the one raised for the question, is a window
// the user went to.
TEST_F(KeyboardTest, ASmallWindowGivesThePaletteTheKeyboardBackAfterADialogOverIt)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    // Letters typed into the worksheet list would select another row.
    MainWindowDriver::Add(window, KindKeys::Text);
    MainWindowDriver::Add(window, KindKeys::Text);
    MainWindowDriver::SelectRows(window, {0});
    QPlainTextEdit* area = palette.TextArea_Text();

    // As the window system closes a dialog: the window it was opened over
    // comes in front.
    const auto closed = [&window] {
        window.activateWindow();
        QCoreApplication::processEvents();
    };
    std::size_t shown = 0;
    const ModalMessage::Replacement::Guard messages([&](QWidget*, const QString&) {
        ++shown;
        closed();
    });
    MessageDialog::Button answer = MessageDialog::Button::Cancel;
    const MessageDialog::Replacement::Guard questions([&](QWidget*, const MessageDialog&) {
        ++shown;
        closed();
        return answer;
    });
    QString chosen;
    const ModalDialogs::OpenFileReplacement::Guard open([&](QWidget*, const QString&) {
        closed();
        return chosen;
    });
    const ModalDialogs::PageSetupReplacement::Guard pageSetup([&](QWidget*, QPrinter&) {
        closed();
        return false;
    });
    // The worksheet in a document, which another program then changes.
    saveAnswer = folder_.filePath(QStringLiteral("Weeks.klvn"));
    Press(&palette, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(saveAnswer));
    const auto changedElsewhere = [&] {
        SQLite::Database db(QFile::encodeName(saveAnswer).toStdString(), SQLite::OPEN_READWRITE);
        db.exec("CREATE TABLE IF NOT EXISTS Other (x); INSERT INTO Other VALUES (1)");
    };
    const QString damaged = DamagedDocument(folder_);
    ASSERT_FALSE(damaged.isEmpty());
    const UpdatesFromNoServer updates;
    ASSERT_TRUE(updates.Set());

    struct Small {
        const char* what;
        std::function<QWidget*()> open;
    };
    const Small smalls[] = {
        {"about", [this]() -> QWidget* { return OpenAbout(); }},
        {"update",
         [this]() -> QWidget* {
             Choose("MenuItem_App_CheckForUpdates");
             if (!SpinUntil([] { return Globals::theUpdateWindow && Globals::theUpdateWindow->isVisible(); }))
                 return nullptr;
             QApplication::setActiveWindow(Globals::theUpdateWindow);
             return Globals::theUpdateWindow;
         }},
    };
    struct Road {
        const char* what;
        std::function<void(QWidget* small)> open;
        std::size_t messages;  // shown on the way
        // Where the keyboard goes as the last of them closes: back to the
        // small window, or, where another program was in front, to the
        // window the user was in last.
        bool toTheSmallWindow;
    };
    const Road roads[] = {
        {"File > Open cancelled",
         [&](QWidget* small) {
             chosen.clear();
             Press(small, Qt::Key_O, Qt::ControlModifier);
         },
         0, true},
        {"File > Open of a damaged document, refused",
         [&](QWidget* small) {
             chosen = damaged;
             Press(small, Qt::Key_O, Qt::ControlModifier);
         },
         1, true},
        {"Page Setup cancelled",
         [&](QWidget* small) { Press(small, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); }, 0, true},
        {"Quit, its close question cancelled",
         [&](QWidget* small) {
             answer = MessageDialog::Button::Cancel;
             Press(small, Qt::Key_Q, Qt::ControlModifier);
         },
         1, true},
        {"Save, the question about another program's change cancelled",
         [&](QWidget* small) {
             changedElsewhere();
             answer = MessageDialog::Button::Cancel;
             Press(small, Qt::Key_S, Qt::ControlModifier);
         },
         1, true},
        {"Save, the question about another program's change answered Replace",
         [&](QWidget* small) {
             changedElsewhere();
             answer = MessageDialog::Button::Action;
             Press(small, Qt::Key_S, Qt::ControlModifier);
         },
         1, true},
        {"a damaged document a later start hands over, refused", [&](QWidget*) { app().OpenHandedOver({damaged}); }, 1,
         true},
        {"the same, refused while another program is in front",
         [&](QWidget*) {
             QApplication::setActiveWindow(nullptr);
             app().OpenHandedOver({damaged});
         },
         1, false},
    };
    int week = 0;
    for (const Small& small : smalls) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(small.what) + ": " + road.what);
            QApplication::setActiveWindow(&palette);
            area->setFocus();
            area->selectAll();
            const QString typed = QStringLiteral("Week %1").arg(++week);
            QTest::keyClicks(area, typed);
            ASSERT_EQ(QApplication::focusWidget(), area);
            const QPointer<QWidget> up = small.open();
            ASSERT_TRUE(up);
            shown = 0;

            road.open(up);
            QCoreApplication::processEvents();
            DeleteClosedWindows();
            EXPECT_EQ(shown, road.messages);
            ASSERT_EQ(Windows(), std::vector<MainWindow*>{&window});
            ASSERT_TRUE(up && up->isVisible());
            if (road.toTheSmallWindow) {
                EXPECT_EQ(QApplication::activeWindow(), up.data());
            } else {
                EXPECT_EQ(QApplication::activeWindow(), &palette);
                // The user goes back to it.
                up->activateWindow();
                QCoreApplication::processEvents();
            }
            // Closed by Escape, pressed in it.
            Press(up, Qt::Key_Escape);
            QCoreApplication::processEvents();
            DeleteClosedWindows();
            EXPECT_FALSE(up);

            ExpectThePaletteToTypeOn(palette, window, typed);
        }
    }
}

// The worksheet window a question raised is the user's again once the
// question is answered: gone to then, it is where a small window opened
// there gives the keyboard back.
TEST_F(KeyboardTest, AWindowRaisedForAQuestionIsTheUsersOnceTheyGoThere)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    QTest::keyClicks(palette.TextArea_Text(), QStringLiteral("Week"));
    ASSERT_TRUE(window.HasPendingText());
    std::size_t asked = 0;
    const MessageDialog::Replacement::Guard questions([&](QWidget*, const MessageDialog&) {
        ++asked;
        // As a dialog's own loop runs while it is up: the window raised for
        // it comes in front meanwhile.
        QCoreApplication::processEvents();
        return MessageDialog::Button::Cancel;
    });
    Press(&palette, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(asked, 1u);
    ASSERT_EQ(Windows(), std::vector<MainWindow*>{&window});
    EXPECT_EQ(QApplication::activeWindow(), &palette);

    // The user clicks into it.
    QApplication::setActiveWindow(&window);
    QWidget* list = window.LB_WorksheetItems();
    list->setFocus();
    QTest::mouseClick(list, Qt::LeftButton);
    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    Press(about, Qt::Key_Escape);
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    EXPECT_FALSE(about);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), list);
}

// A small window the user can leave gives back only the keyboard it holds,
// to the window the user was in last: left open for the worksheet window or
// another small window, it closes without taking the keyboard from there;
// closed in it after a visit to the worksheet window, it gives the keyboard
// to that window.
TEST_F(KeyboardTest, ASmallWindowGivesTheKeyboardToTheWindowTheUserWasInLast)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    QWidget* list = window.LB_WorksheetItems();
    enum class Closed { InIt, FromTheWorksheet, FromAnotherSmallWindow };
    for (const Closed closed : {Closed::FromTheWorksheet, Closed::FromAnotherSmallWindow, Closed::InIt}) {
        SCOPED_TRACE(static_cast<int>(closed));
        QApplication::setActiveWindow(&palette);
        palette.TextArea_Text()->setFocus();
        const QPointer<QWidget> about = OpenAbout();
        ASSERT_TRUE(about);
        QApplication::setActiveWindow(&window);
        list->setFocus();
        QDialog other(&window);
        if (closed == Closed::FromAnotherSmallWindow) {
            other.show();
            QApplication::setActiveWindow(&other);
        }

        if (closed == Closed::InIt) Press(about, Qt::Key_Escape);
        else about->close();
        QCoreApplication::processEvents();
        DeleteClosedWindows();
        EXPECT_FALSE(about);
        if (closed == Closed::FromAnotherSmallWindow) {
            EXPECT_EQ(QApplication::activeWindow(), &other);
            continue;
        }
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_EQ(QApplication::focusWidget(), list);
    }
}

// Two small windows up at once: the second, opened from the palette while
// the first stays up, gives the palette the keyboard back as it closes in
// it, as the first alone would.
TEST_F(KeyboardTest, ASecondSmallWindowUpGivesTheKeyboardBackAsItCloses)
{
    InspectorWindow& palette = PaletteOnATextItem();
    QPlainTextEdit* area = palette.TextArea_Text();
    const UpdatesFromNoServer updates;
    ASSERT_TRUE(updates.Set());

    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    QApplication::setActiveWindow(&palette);
    area->setFocus();
    Choose("MenuItem_App_CheckForUpdates");
    ASSERT_TRUE(SpinUntil([] { return Globals::theUpdateWindow && Globals::theUpdateWindow->isVisible(); }));
    const QPointer<QWidget> update = Globals::theUpdateWindow;
    QApplication::setActiveWindow(update);

    Press(update, Qt::Key_Escape);
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    EXPECT_FALSE(update);
    ASSERT_TRUE(about);
    EXPECT_EQ(QApplication::activeWindow(), &palette);
    EXPECT_EQ(QApplication::focusWidget(), area);
    about->close();
    DeleteClosedWindows();
}

// A window minimised while a small window was up is left minimised as the
// small window closes, and is given no keyboard where nothing shows it.
TEST_F(KeyboardTest, AWindowMinimisedMeanwhileStaysSoAsASmallWindowCloses)
{
    app().Start({});
    MainWindow& window = *Current();
    QApplication::setActiveWindow(&window);
    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    window.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());

    Press(about, Qt::Key_Escape);
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    EXPECT_FALSE(about);
    EXPECT_TRUE(window.isMinimized());
    EXPECT_NE(QApplication::activeWindow(), &window);
}

// A message that closes over a modal dialog still up gives the keyboard
// to nothing of its own: the dialog keeps it, and the palette gets it back
// only as the dialog closes.
TEST_F(KeyboardTest, AMessageOverADialogStillUpLeavesTheKeyboardToTheDialog)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    QApplication::setActiveWindow(&palette);
    palette.TextArea_Text()->setFocus();
    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    {
        QDialog message(&dialog);
        message.setModal(true);
        message.show();
        QApplication::setActiveWindow(&message);
        QCoreApplication::processEvents();
        message.close();
        QCoreApplication::processEvents();
    }
    EXPECT_NE(QApplication::activeWindow(), &palette);
    dialog.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &palette);
    EXPECT_EQ(QApplication::focusWidget(), palette.TextArea_Text());
}

// A message over a modal dialog that closes before the message does gives
// the keyboard back where the dialog would have: to the small window the
// dialog was opened from, not to the window the user was in before it, nor
// left where the window system puts it.
TEST_F(KeyboardTest, AMessageOverADialogThatClosesFirstGivesTheKeyboardWhereTheDialogWould)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    ASSERT_EQ(QApplication::activeWindow(), about.data());
    QWidget* focus = about->focusWidget();
    {
        QDialog dialog(&window);
        dialog.setModal(true);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QCoreApplication::processEvents();
        QDialog message(&dialog);
        message.setModal(true);
        message.show();
        QApplication::setActiveWindow(&message);
        QCoreApplication::processEvents();
        // As the window system closes each: the worksheet window comes in
        // front.
        const auto closing = [&window](QDialog& closed) {
            window.activateWindow();
            QCoreApplication::processEvents();
            closed.hide();
            QCoreApplication::processEvents();
        };
        closing(dialog);
        closing(message);
    }
    EXPECT_EQ(QApplication::activeWindow(), about.data());
    EXPECT_EQ(QApplication::focusWidget(), focus);
    Press(about, Qt::Key_Escape);
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    EXPECT_EQ(QApplication::activeWindow(), &palette);
    EXPECT_EQ(QApplication::focusWidget(), palette.TextArea_Text());
}

// The window the window system activates as a dialog closes, before or
// after the one the keyboard is given back to, is none the user went to:
// the small window the dialog was opened from then gives the keyboard back
// as it closes to the window it was opened from.
TEST_F(KeyboardTest, AWindowActivatedAsTheKeyboardIsGivenBackIsNoneTheUserWentTo)
{
    // The test plays the window system, which a loaded machine may slow
    // between two of its activations.
    const KeyboardReturn::Trailing::Guard slow([] { return std::chrono::milliseconds(std::chrono::hours(1)); });
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "before" : "after");
        QApplication::setActiveWindow(&palette);
        palette.TextArea_Text()->setFocus();
        const QPointer<QWidget> about = OpenAbout();
        ASSERT_TRUE(about);
        {
            QDialog dialog(&window);
            dialog.setModal(true);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QCoreApplication::processEvents();
            // As the window system closes it: the dialog's parent is
            // activated too.
            if (before) window.activateWindow();
            dialog.hide();
            QCoreApplication::processEvents();
            if (!before) {
                // Long after the give-back was asked for: the time the window
                // system has for it counts from the given-back window's own
                // activation, not from the asking.
                QTest::qWait(1500);
                window.activateWindow();
                QCoreApplication::processEvents();
                about->activateWindow();
                QCoreApplication::processEvents();
            }
        }
        EXPECT_EQ(QApplication::activeWindow(), about.data());
        Press(about, Qt::Key_Escape);
        QCoreApplication::processEvents();
        DeleteClosedWindows();
        EXPECT_EQ(QApplication::activeWindow(), &palette);
        EXPECT_EQ(QApplication::focusWidget(), palette.TextArea_Text());
    }

    // Once the user has typed there, a window brought forward is theirs
    // again.
    QTest::keyClick(palette.TextArea_Text(), Qt::Key_A);
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    Press(about, Qt::Key_Escape);
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

// A dialog that opens as the keyboard has just been given back, while the
// window system's own activations of that closing may still come in (a
// save's message after its dialog), gives it back to the same place.
TEST_F(KeyboardTest, ADialogOpenedJustAfterAGiveBackGivesTheKeyboardBackThereToo)
{
    // The test plays the window system, which a loaded machine may slow
    // between two of its activations.
    const KeyboardReturn::Trailing::Guard slow([] { return std::chrono::milliseconds(std::chrono::hours(1)); });
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    Press(about, Qt::Key_Escape);
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    ASSERT_EQ(QApplication::activeWindow(), &palette);
    ASSERT_FALSE(KeyboardReturn::Settled());

    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    // As the window system closes it: the dialog's parent is activated.
    window.activateWindow();
    dialog.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &palette);
    EXPECT_EQ(QApplication::focusWidget(), palette.TextArea_Text());
}

// Where the window system never carries out the activation the keyboard's
// return asks for (another program keeps it), the window it was asked for is
// forgotten once the time for it has passed: the windows the user then goes
// to by the window manager, with no key or click, that one too, are the
// user's, and the next message, a later start's refusal, and the next small
// window give the keyboard to the last of them.
TEST_F(KeyboardTest, AGiveBackTheWindowSystemNeverCarriesOutIsForgotten)
{
    // A late activation of that window taken for the give-back would leave
    // the window system's activations unsettled for the rest of the test.
    const KeyboardReturn::Trailing::Guard slow([] { return std::chrono::milliseconds(std::chrono::hours(1)); });
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    palette.TextArea_Text()->selectAll();
    QTest::keyClicks(palette.TextArea_Text(), QStringLiteral("Week"));
    const QPointer<QWidget> small = OpenAbout();
    ASSERT_TRUE(small);
    // Another program is in front, and keeps the activation the palette's
    // return asks for as the about window closes.
    QApplication::setActiveWindow(nullptr);
    QWindow* refusing = palette.windowHandle();
    ASSERT_NE(refusing, nullptr);
    refusing->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    small->close();
    QCoreApplication::processEvents();
    refusing->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    DeleteClosedWindows();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ASSERT_TRUE(SpinUntil([] { return KeyboardReturn::Settled(); }));

    // The user goes to the palette, then to the worksheet window, by their
    // title bars.
    palette.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &palette);
    window.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window);
    const QString damaged = DamagedDocument(folder_);
    ASSERT_FALSE(damaged.isEmpty());
    app().OpenHandedOver({damaged});
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(palette.TextArea_Text()->toPlainText().toStdString(), "Week");
    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    Press(about, Qt::Key_Escape);
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

// The first dialog of a run that opens while another program is in front
// (a damaged document a later start hands over) knows the window the user
// was in all the same: the watch began with the program. Run in a program
// of its own, since any dialog of a test before it would have begun it.
TEST_F(KeyboardTest, TheFirstDialogOfARunGivesTheKeyboardBackThoughAnotherProgramIsInFront)
{
    const char* const alone = "KALVON_FIRST_DIALOG_OF_A_RUN";
    if (qEnvironmentVariableIsEmpty(alone)) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(alone), QStringLiteral("1"));
        // A run dealt out in shards would leave the one test to another.
        for (const char* shard : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
            environment.remove(QLatin1String(shard));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        ASSERT_TRUE(run.waitForFinished(120000));
        const std::string output = run.readAll().toStdString();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(run.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    QPlainTextEdit* area = palette.TextArea_Text();
    area->selectAll();
    QTest::keyClicks(area, QStringLiteral("Week"));
    ASSERT_TRUE(window.HasPendingText());
    const QString damaged = DamagedDocument(folder_);
    ASSERT_FALSE(damaged.isEmpty());
    std::vector<std::string> shown;
    const ModalMessage::Replacement::Guard messages([&](QWidget*, const QString& text) {
        shown.push_back(text.toStdString());
        // As the window system closes it: the window it was shown over
        // comes in front.
        window.activateWindow();
        QCoreApplication::processEvents();
    });

    QApplication::setActiveWindow(nullptr);
    app().OpenHandedOver({damaged});
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    EXPECT_EQ(shown.size(), 1U);
    EXPECT_EQ(QApplication::activeWindow(), &palette);
    EXPECT_EQ(QApplication::focusWidget(), area);
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClicks(focus, QStringLiteral(" 2"));
    EXPECT_EQ(area->toPlainText().toStdString(), "Week 2");
}

// Ctrl+W and Escape in the about window close that window alone: the
// worksheet behind it stays, and so does the program.
TEST_F(KeyboardTest, CloseKeysInTheAboutWindowCloseItAlone)
{
    app().Start({});
    MainWindow* worksheet = Current();
    ASSERT_NO_FATAL_FAILURE(ExpectCloseKeysCloseItAlone(
        [this]() -> QWidget* {
            Choose("MenuItem_App_About");
            return Globals::theAboutWindow;
        },
        [] { return static_cast<QWidget*>(Globals::theAboutWindow); }));
    // The other menu keys still act on the worksheet from there.
    Choose("MenuItem_App_About");
    Press(Globals::theAboutWindow, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saveAsked, std::vector<QWidget*>{worksheet});
}

// Alt and the key of a menu's title open that menu (Alt+F the File menu);
// the key of an item then chooses it.
TEST_F(KeyboardTest, TheMenusAndTheirItemsOpenByTheirAccessKeys)
{
    app().Start({});
    MainWindow& window = *Current();
    QApplication::setActiveWindow(&window);
    QMenu* file = MainMenuBar::Instance().Child(QStringLiteral("FileMenu"));
    Press(&window, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), file);
    Press(file, Qt::Key_Escape);
    Press(&window, Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);

    QMenu* menu = MenuHolding(window.menuBar(), "MenuItem_App_About");
    ASSERT_NE(menu, nullptr);
    const QChar menuKey = AccessKeys::Of(menu->menuAction()->text());
    const QChar itemKey = AccessKeys::Of(MainMenuBar::Instance().Item(QStringLiteral("MenuItem_App_About"))->text());
    ASSERT_TRUE(menuKey.isLetterOrNumber() && itemKey.isLetterOrNumber());
    Press(&window, static_cast<Qt::Key>(menuKey.unicode()), Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, static_cast<Qt::Key>(itemKey.unicode()));
    EXPECT_NE(Globals::theAboutWindow, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// From the palette's text, Alt and the key of a menu's title open that menu
// as in the worksheet window, its first item chosen, also after the palette
// was minimised and brought back; the text takes neither the key nor the
// Return that then chooses the item.
TEST_F(KeyboardTest, AMenusAccessKeyInThePalettesTextOpensTheMenuAndTypesNothing)
{
    InspectorWindow& palette = PaletteOnATextItem();
    QPlainTextEdit* area = palette.TextArea_Text();
    area->selectAll();
    QTest::keyClicks(area, QStringLiteral("Week 3"));
    QMenu* file = MainMenuBar::Instance().Child(QStringLiteral("FileMenu"));
    ASSERT_EQ(AccessKeys::Of(file->menuAction()->text()), u'F');

    // Also once the palette, minimised, is brought back by the View item.
    for (const bool broughtBack : {false, true}) {
        SCOPED_TRACE(broughtBack ? "brought back" : "opened");
        if (broughtBack) {
            palette.showMinimized();
            Choose("MenuItem_View_ShowInspector");
            ASSERT_EQ(Globals::theInspectorWindow, &palette);
            area->setFocus();
        }
        Press(&palette, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), file);
        EXPECT_EQ(area->toPlainText(), "Week 3");
        QTest::keyClick(file, Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), area);
    }

    Press(&palette, Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    EXPECT_EQ(file->activeAction(), MainMenuBar::Instance().Item(QStringLiteral("MenuItem_App_About")));
    QTest::keyClick(file, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    const QPointer<QWidget> about = Globals::theAboutWindow;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(area->toPlainText(), "Week 3");
    // Closed, it gives the text the keyboard back: the menu the keys went
    // to is no window the user works in.
    Press(about, Qt::Key_Escape);
    QCoreApplication::processEvents();
    DeleteClosedWindows();
    EXPECT_EQ(QApplication::activeWindow(), &palette);
    EXPECT_EQ(QApplication::focusWidget(), area);
}

// With its worksheet window in sight, Alt and a menu's key in the palette
// open that menu under its title in the worksheet window's bar, as the key
// opens it there, wherever the palette stands.
TEST_F(KeyboardTest, AMenusAccessKeyOpensTheMenuUnderItsTitleInTheWorksheetsBar)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    window.move(60, 30);
    palette.move(500, 300);
    QCoreApplication::processEvents();
    QMenuBar* bar = window.menuBar();
    for (const char* name : {"FileMenu", "EditMenu", "WindowMenu"}) {
        SCOPED_TRACE(name);
        QMenu* menu = MainMenuBar::Instance().Child(QLatin1String(name));
        QAction* title = menu->menuAction();
        const QChar key = AccessKeys::Of(title->text());
        ASSERT_TRUE(key.isLetter());
        const QRect titleBox = bar->actionGeometry(title);
        ASSERT_FALSE(titleBox.isEmpty());
        palette.TextArea_Text()->setFocus();

        Press(&palette, static_cast<Qt::Key>(key.unicode()), Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        EXPECT_EQ(menu->pos(), bar->mapToGlobal(titleBox.bottomLeft()));
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// With its worksheet window minimised, Alt+F in the palette opens the File
// menu at the palette, where the user is, not at the hidden window's bar.
TEST_F(KeyboardTest, AMenusAccessKeyOpensTheMenuAtThePaletteWhileItsWorksheetIsMinimised)
{
    InspectorWindow& palette = PaletteOnATextItem();
    Choose("MenuItem_Window_Minimize");
    ASSERT_TRUE(Current()->isMinimized());
    ASSERT_TRUE(palette.isVisible());
    // Where the menu fits on the screen below and beside it.
    palette.move(40, 40);
    palette.TextArea_Text()->setFocus();

    Press(&palette, Qt::Key_F, Qt::AltModifier);
    QMenu* file = MainMenuBar::Instance().Child(QStringLiteral("FileMenu"));
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    EXPECT_EQ(file->pos(), palette.mapToGlobal(QPoint(0, 0)));
    QTest::keyClick(file, Qt::Key_Escape);
}

// A menu opened by its access key from the palette highlights its first
// item that can be chosen: with the worksheet window minimised, the Window
// menu's Minimize is disabled, and Return then brings the window back by
// its entry, not nothing.
TEST_F(KeyboardTest, AMenusAccessKeyHighlightsItsFirstEnabledItem)
{
    InspectorWindow& palette = PaletteOnATextItem();
    MainWindow& window = *Current();
    Choose("MenuItem_Window_Minimize");
    ASSERT_TRUE(window.isMinimized());
    palette.TextArea_Text()->setFocus();
    QMenu* menu = MainMenuBar::Instance().Child(QStringLiteral("WindowMenu"));
    ASSERT_NE(menu, nullptr);
    const QChar key = AccessKeys::Of(menu->menuAction()->text());
    ASSERT_FALSE(key.isNull());

    Press(&palette, static_cast<Qt::Key>(key.toUpper().unicode()), Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_FALSE(MainMenuBar::Instance().Item(QStringLiteral("MenuItem_Window_Minimize"))->isEnabled());
    const std::vector<QAction*> entries = WindowEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(menu->activeAction(), entries.front());
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_FALSE(window.isMinimized());
}

// In the palette's text, Alt with a printable key that is no menu's access
// key types nothing, and Super with any: letters, digits and signs, with
// Shift or without, sent as a keyboard sends them (Alt+Shift+A brings the
// capital letter, Alt+Shift+1 the "!" above it). A character composed with
// AltGr, as the desktops send it (Ctrl+Alt, or a group switch), types.
TEST_F(KeyboardTest, AltOrSuperWithAPrintableKeyOfNoMenuTypesNothingInThePalettesText)
{
    InspectorWindow& palette = PaletteOnATextItem();
    QPlainTextEdit* area = palette.TextArea_Text();
    area->selectAll();
    QTest::keyClicks(area, QStringLiteral("Week"));
    QString menuKeys;
    for (const QAction* menu : MainMenuBar::Instance().actions()) menuKeys += AccessKeys::Of(menu->text()).toLower();
    ASSERT_TRUE(menuKeys.contains(u'f'));

    // Each key with its text, and with Shift its text on a US layout.
    struct Printable {
        Qt::Key key;
        const char* text;
        Qt::Key shiftedKey;
        const char* shifted;
    };
    std::vector<Printable> keys;
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const capitals[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) {
        const auto key = static_cast<Qt::Key>(Qt::Key_A + i);
        keys.push_back({key, letters[i], key, capitals[i]});
    }
    const Printable digitsAndSigns[] = {
        {Qt::Key_1, "1", Qt::Key_Exclam, "!"},
        {Qt::Key_2, "2", Qt::Key_At, "@"},
        {Qt::Key_3, "3", Qt::Key_NumberSign, "#"},
        {Qt::Key_4, "4", Qt::Key_Dollar, "$"},
        {Qt::Key_5, "5", Qt::Key_Percent, "%"},
        {Qt::Key_6, "6", Qt::Key_AsciiCircum, "^"},
        {Qt::Key_7, "7", Qt::Key_Ampersand, "&"},
        {Qt::Key_8, "8", Qt::Key_Asterisk, "*"},
        {Qt::Key_9, "9", Qt::Key_ParenLeft, "("},
        {Qt::Key_0, "0", Qt::Key_ParenRight, ")"},
        {Qt::Key_Period, ".", Qt::Key_Greater, ">"},
        {Qt::Key_Comma, ",", Qt::Key_Less, "<"},
        {Qt::Key_Minus, "-", Qt::Key_Underscore, "_"},
        {Qt::Key_Slash, "/", Qt::Key_Question, "?"},
        {Qt::Key_Semicolon, ";", Qt::Key_Colon, ":"},
        {Qt::Key_Apostrophe, "'", Qt::Key_QuoteDbl, "\""},
        {Qt::Key_BracketLeft, "[", Qt::Key_BraceLeft, "{"},
        {Qt::Key_Equal, "=", Qt::Key_Plus, "+"},
        {Qt::Key_QuoteLeft, "`", Qt::Key_AsciiTilde, "~"},
        {Qt::Key_Backslash, "\\", Qt::Key_Bar, "|"},
        {Qt::Key_Space, " ", Qt::Key_Space, " "},
    };
    keys.insert(keys.end(), std::begin(digitsAndSigns), std::end(digitsAndSigns));

    for (const Printable& printable : keys) {
        const bool menuKey = menuKeys.contains(QLatin1String(printable.text));
        struct Stroke {
            Qt::Key key;
            const char* text;
            Qt::KeyboardModifiers modifiers;
        };
        std::vector<Stroke> presses = {{printable.key, printable.text, Qt::MetaModifier},
                                       {printable.shiftedKey, printable.shifted, Qt::MetaModifier | Qt::ShiftModifier}};
        // A menu's access key opens its menu, with Shift too.
        if (!menuKey)
            presses.insert(presses.end(),
                           {{printable.key, printable.text, Qt::AltModifier},
                            {printable.shiftedKey, printable.shifted, Qt::AltModifier | Qt::ShiftModifier}});
        for (const Stroke& press : presses) {
            SCOPED_TRACE(QKeySequence(QKeyCombination(press.modifiers, press.key)).toString().toStdString() + " \"" +
                         press.text + "\"");
            QApplication::setActiveWindow(&palette);
            area->setPlainText(QStringLiteral("Week"));
            area->moveCursor(QTextCursor::End);
            QTest::sendKeyEvent(QTest::Click, area, press.key, QString::fromUtf8(press.text), press.modifiers);
            EXPECT_EQ(area->toPlainText().toStdString(), "Week");
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            ASSERT_EQ(QApplication::focusWidget(), area);
        }
    }

    struct Composed {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    const Composed composed[] = {{Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@")},
                                 {Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("\u0142")},
                                 {Qt::Key_7, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("{")},
                                 {Qt::Key_L, Qt::GroupSwitchModifier, QStringLiteral("\u0142")},
                                 {Qt::Key_L, Qt::GroupSwitchModifier | Qt::AltModifier, QStringLiteral("\u0142")},
                                 {Qt::Key_E, Qt::GroupSwitchModifier | Qt::ShiftModifier, QStringLiteral("\u0118")}};
    QString expected = QStringLiteral("Week");
    for (const Composed& key : composed) {
        QTest::sendKeyEvent(QTest::Click, area, key.key, key.text, key.modifiers);
        expected += key.text;
        EXPECT_EQ(area->toPlainText().toStdString(), expected.toStdString());
    }
}

// The window menu's entries have access keys as its other items do; one
// that leaves gives its key to the entries after it.
TEST_F(KeyboardTest, WindowMenuEntriesHaveAccessKeys)
{
    app().Start({});
    Choose("MenuItem_File_New");
    Choose("MenuItem_File_New");
    const auto texts = [] {
        std::vector<std::string> texts;
        for (QAction* entry : WindowEntries()) texts.push_back(entry->text().toStdString());
        return texts;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"&Untitled 1", "U&ntitled 2", "Un&titled 3"}));
    EXPECT_EQ(MainMenuBar::Instance().Item(QStringLiteral("MenuItem_Window_Minimize"))->text(), "&Minimize");
    Windows().front()->close();
    EXPECT_EQ(texts(), (std::vector<std::string>{"&Untitled 2", "U&ntitled 3"}));
}
