#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "MainWindowDriver.h"
#include "app/MessageDialog.h"
#include "inspector/InspectorWindow.h"
#include "inspector/PopupMenu.h"
#include "inspector/TextAreaState.h"
#include "layout/qt/PreviewCanvasWidget.h"
#include "model/DocumentLimits.h"
#include "model/KindKeys.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"

namespace {

// What the user saw when a worksheet window asked whether to save.
struct Asked {
    QPointer<QWidget> window;
    std::string title;
    std::string message;
    bool minimised = true;
    bool active = false;
};

class SavePromptTest : public AppFixture {
protected:
    SavePromptTest()
    {
        MessageDialog::SetHandler([this](QWidget* parent, const MessageDialog& dialog) {
            // The window system's answer to the activation arrives first.
            QCoreApplication::processEvents();
            asked.push_back({parent, dialog.Title, dialog.Message, parent && parent->isMinimized(),
                             parent && QApplication::activeWindow() == parent});
            if (whileAsked) whileAsked();
            return answer;
        });
    }
    ~SavePromptTest() override
    {
        answer = MessageDialog::Button::AlternateAction;
        const std::vector<MainWindow*> open = Windows();
        const std::vector<QPointer<MainWindow>> windows(open.begin(), open.end());
        for (const QPointer<MainWindow>& window : windows)
            if (window) window->close();
        MessageDialog::SetHandler(nullptr);
    }

    std::vector<Asked> asked;
    MessageDialog::Button answer = MessageDialog::Button::Cancel;
    // What the user does elsewhere while a question is up.
    std::function<void()> whileAsked;
};

// A worksheet with a text item, as if just saved, and the palette open on
// that item with a text typed into it.
class PendingTextTest : public SavePromptTest {
protected:
    PendingTextTest()
    {
        ModalDialogs::SetSaveFileHandler(
            [this](QWidget* parent, const QString&, const QString&, const QString&, const QString&) {
                Closed(parent);
                return saveAnswer;
            });
    }
    ~PendingTextTest() override
    {
        delete Globals::theInspectorWindow;
        ModalDialogs::SetSaveFileHandler(nullptr);
    }

    MainWindow& WorksheetWithTypedText()
    {
        app().Start({});
        MainWindow& window = *Current();
        MainWindowDriver::Add(window, KindKeys::Text);
        window.Model().ContentsChanged = false;
        Choose("MenuItem_View_ShowInspector");
        Type("Name and date");
        return window;
    }

    // Replaces the text area's text as the user does.
    static void Type(const char* text)
    {
        QPlainTextEdit* area = Globals::theInspectorWindow->TextArea_Text();
        QApplication::setActiveWindow(Globals::theInspectorWindow);
        area->setFocus();
        area->selectAll();
        if (*text) QTest::keyClicks(area, QString::fromUtf8(text));
        else QTest::keyClick(area, Qt::Key_Delete);
        // The title follows once the keys are handled.
        QCoreApplication::processEvents();
    }

    static RowRecordPtr Item(MainWindow& window) { return RowRecordAt(window.Model().LB_WorksheetItems, 0); }

    // The refusal box, shown in the worksheet window: its text is kept in
    // messages, and it is closed as the window system closes it.
    ModalMessage::Replacement::Guard RefusalsClosed()
    {
        return ModalMessage::Replacement::Guard([this](QWidget* parent, const QString& text) {
            messages.push_back(text.toStdString());
            Closed(parent);
        });
    }

    // A text within the bound as typed and beyond it as stored: each quote
    // is stored as a marker of four bytes.
    static QString TooLongOnceStored()
    {
        return (QString(63, QLatin1Char('"')) + QLatin1Char('\n'))
            .repeated(static_cast<qsizetype>(DocumentLimits::MaxValueBytes / (4 * 63 + 1) + 1));
    }

    // The first item's text, or another's, as the saved document holds it.
    static std::string SavedText(const QString& path, int item = 0)
    {
        SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
        return db.execAndGet("SELECT Item_1_Content FROM Data LIMIT 1 OFFSET " + std::to_string(item)).getString();
    }

    // A modal dialog closed: the window system gives the activation to the
    // dialog's parent.
    static void Closed(QWidget* parent)
    {
        if (parent) parent->activateWindow();
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder_;
    QString saveAnswer;
};

// The texts and the title of a real message box, closed with its escape
// button as soon as it shows.
struct Shown {
    std::string title;
    std::vector<std::string> buttons;
    // The button Return presses.
    std::string defaultButton;
};

Shown ShowAndRead(const MessageDialog& dialog)
{
    Shown shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown.title = box->windowTitle().toStdString();
        // Action, alternate action, cancel.
        for (const auto role : {QMessageBox::AcceptRole, QMessageBox::DestructiveRole, QMessageBox::RejectRole})
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == role) shown.buttons.push_back(button->text().toStdString());
        if (box->defaultButton()) shown.defaultButton = box->defaultButton()->text().toStdString();
        box->escapeButton()->click();
    });
    dialog.ShowModalWithin(nullptr);
    return shown;
}

}  // namespace

// Quit with a changed worksheet minimised: its window comes back and in
// front before it asks, and the question names the worksheet.
TEST_F(SavePromptTest, QuitRestoresAMinimisedChangedWorksheetAndNamesIt)
{
    app().Start({});
    QPointer<MainWindow> changed = Current();
    MainWindowDriver::Add(*changed, KindKeys::Pyramids);
    Choose("MenuItem_File_New");
    changed->showMinimized();
    ASSERT_TRUE(changed->isMinimized());

    Choose("MenuItem_App_Quit");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].window, changed);
    EXPECT_FALSE(asked[0].minimised);
    EXPECT_TRUE(asked[0].active);
    EXPECT_EQ(asked[0].title, "Untitled 1");
    EXPECT_EQ(asked[0].message, String_Constants::LclString_DoYouWantToSave());
    // Cancel keeps it open and ends the quit.
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_TRUE(endings.empty());
}

// Every button of a question has an access key of its own; the captions
// otherwise read as the program's texts.
TEST(MessageDialogButtons, EveryButtonHasItsOwnAccessKey)
{
    MessageDialog prompt;
    prompt.Title = "Week 3.klvn";
    prompt.ActionButtonCaption = String_Constants::LclString_Save();
    prompt.AlternateActionButtonVisible = true;
    prompt.AlternateActionButtonCaption = String_Constants::LclString_DoNotSave();
    prompt.CancelButtonVisible = true;
    const Shown shown = ShowAndRead(prompt);
    EXPECT_EQ(shown.title, "Week 3.klvn");
    ASSERT_EQ(shown.buttons.size(), 3u);
    EXPECT_EQ(shown.buttons[0], "&Save");
    EXPECT_EQ(shown.buttons[1], "&Don't Save");
    EXPECT_EQ(QString::fromStdString(shown.buttons[2]).remove(QLatin1Char('&')), "Cancel");
    EXPECT_NE(shown.buttons[2].find('&'), std::string::npos);
    EXPECT_EQ(shown.defaultButton, "&Save");
    // A question whose action loses something has Return cancel it.
    prompt.CancelButtonDefault = true;
    EXPECT_EQ(ShowAndRead(prompt).defaultButton, shown.buttons[2]);

    // A letter taken goes to the next free one; an ampersand stays a text.
    MessageDialog taken;
    taken.ActionButtonCaption = "Rock & Roll";
    taken.AlternateActionButtonVisible = true;
    taken.AlternateActionButtonCaption = "Roll";
    EXPECT_EQ(ShowAndRead(taken).buttons, (std::vector<std::string>{"&Rock && Roll", "R&oll"}));
}

// A text typed in the palette and not yet stored is a change of its
// worksheet: the title shows the mark while the text differs from the
// stored one, and Ctrl+W and Ctrl+Q, pressed in the palette, ask first.
// Don't Save drops the text with the worksheet.
TEST_F(PendingTextTest, APendingTextMarksTheTitleAndClosingAsks)
{
    MainWindow& window = WorksheetWithTypedText();
    const RowRecordPtr item = Item(window);
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(window.Title(), "Untitled 1");
    EXPECT_FALSE(window.Model().ContentsChanged);

    // Typed back to the stored text, or blanked over the placeholder that a
    // blank text stores, it is no change.
    Type("Enter text here");
    EXPECT_FALSE(window.isWindowModified());
    Type("");
    EXPECT_FALSE(window.isWindowModified());
    Type("Name and date");
    EXPECT_TRUE(window.isWindowModified());

    QWidget* palette = Globals::theInspectorWindow;
    Press(palette, Qt::Key_W, Qt::ControlModifier);
    Press(palette, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].window, &window);
    EXPECT_EQ(asked[1].message, String_Constants::LclString_DoYouWantToSave());
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(endings.empty());
    EXPECT_EQ(Globals::theInspectorWindow->TextArea_Text()->toPlainText(), "Name and date");

    answer = MessageDialog::Button::AlternateAction;
    Press(Globals::theInspectorWindow, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(endings, std::vector<int>{0});
    EXPECT_EQ(item->Item_1_Content, "<text>Enter text here</text>");
}

// Save in the question stores the typed text first; the palette's own close
// drops it, and the worksheet is unchanged again.
TEST_F(PendingTextTest, SaveInTheQuestionStoresTheTextAndClosingThePaletteDropsIt)
{
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow::Toggle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(Item(window)->Item_1_Content, "<text>Enter text here</text>");

    Choose("MenuItem_View_ShowInspector");
    Type("Name and date");
    answer = MessageDialog::Button::Action;
    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    Press(Globals::theInspectorWindow, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(endings, std::vector<int>{0});
    SQLite::Database db(QFile::encodeName(saveAnswer).toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT Item_1_Content FROM Data").getString(), "<text>Name and date</text>");
}

// A question or a file dialog asked for the palette's text, from the palette
// itself, gives the palette the keyboard back when it closes and the
// worksheet stays: the next key lands at the cursor, not in the worksheet
// window. The worksheet window's own question returns to that window.
TEST_F(PendingTextTest, AfterAQuestionForItsTextThePaletteHasTheKeyboardBack)
{
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    const auto refusals = RefusalsClosed();
    const QString tooLong = TooLongOnceStored();

    struct Case {
        const char* what;
        Qt::Key key;
        QString saveAnswer;
        bool refused;
        // Another program changes the saved document first; the save asks.
        bool changedElsewhere = false;
    };
    const QString saved = folder_.filePath(QStringLiteral("t.klvn"));
    const Case cases[] = {
        {"Cancel in the close question", Qt::Key_W, QString(), false},
        {"Save As cancelled", Qt::Key_S, QString(), false},
        {"the text too long refused", Qt::Key_S, QString(), true},
        {"Save As completed", Qt::Key_S, saved, false},
        {"Cancel in the question about another program's change", Qt::Key_S, saved, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area->setPlainText(c.refused ? tooLong : QStringLiteral("Name and date"));
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(4);
        area->setTextCursor(cursor);
        saveAnswer = c.saveAnswer;
        const std::size_t questions = asked.size();
        const std::size_t refusalsBefore = messages.size();
        if (c.changedElsewhere) {
            SQLite::Database other(QFile::encodeName(saved).toStdString(), SQLite::OPEN_READWRITE);
            other.exec("CREATE TABLE Elsewhere (Value)");
        }

        Press(&palette, c.key, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(asked.size(), questions + (c.key == Qt::Key_W || c.changedElsewhere ? 1 : 0));
        EXPECT_EQ(messages.size(), refusalsBefore + (c.refused ? 1 : 0));
        ASSERT_EQ(Windows().size(), 1u);

        EXPECT_EQ(QApplication::activeWindow(), &palette);
        EXPECT_EQ(QApplication::focusWidget(), area);
        // The keys go where the desktop sends them.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QStringLiteral("s"));
        EXPECT_EQ(area->textCursor().position(), 5);
        if (!c.refused) {
            EXPECT_EQ(area->toPlainText(), "Names and date");
        }
    }
    EXPECT_EQ(SavedText(saveAnswer), "<text>Name and date</text>");

    QApplication::setActiveWindow(&window);
    window.LB_AvailableItems()->setFocus();
    window.Model().ContentsChanged = true;
    Press(&window, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), window.LB_AvailableItems());
}

// A stored text shown in the palette is no change, however the area shows
// it: a document may hold CR, CR LF, a line or paragraph separator, U+FDD0
// or U+FDD1 (which the area turns into line ends), a byte that is no UTF-8
// (which it shows as a replacement character, as the Latin-1 of another
// program) or a leading byte order mark (which it leaves out, and no other
// U+FEFF: the text it kept keeps the next one). The title stays clean while
// the palette shows it and after it kept it for another worksheet, an edit
// of the item's look and Save keep the stored bytes, and closing asks
// nothing.
TEST_F(PendingTextTest, AStoredTextShownAndLeftAloneIsNoChange)
{
    app().Start({});
    MainWindow& other = *Current();
    struct Case {
        const char* stored;
        const char16_t* shown;
    };
    const Case cases[] = {
        {"Week\r3", u"Week\n3"},
        {"Week\r\n3", u"Week\n3"},
        {"Week\u20283", u"Week\n3"},
        {"Week\u20293", u"Week\n3"},
        {"Week\uFDD03", u"Week\n3"},
        {"Week\uFDD13", u"Week\n3"},
        {"\r\r\nCaf\xE9\n\r", u"\n\nCaf\uFFFD\n\n"},
        {"a\xC0\xAF b\xE2\x80", u"a\uFFFD\uFFFD b\uFFFD\uFFFD"},
        {"\uFEFFWeek 3", u"Week 3"},
        {"\uFEFF\uFEFFWeek 3", u"\uFEFFWeek 3"},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.stored)));
        // fromUtf16 would take a leading U+FEFF for a byte order mark.
        const QString shown = QStringView(c.shown).toString();
        Choose("MenuItem_File_New");
        MainWindow& window = *Current();
        MainWindowDriver::Add(window, KindKeys::Text);
        const std::string stored = std::string("<text>") + c.stored + "</text>";
        Item(window)->Item_1_Content = stored;
        window.Model().ContentsChanged = false;
        Choose("MenuItem_View_ShowInspector");
        QCoreApplication::processEvents();
        InspectorWindow& palette = *Globals::theInspectorWindow;
        EXPECT_EQ(TextAreaState::Typed(*palette.TextArea_Text()), shown);
        EXPECT_EQ(TextAreaState::AsShown(c.stored), shown);
        EXPECT_FALSE(window.isWindowModified());

        // A click into the palette, then another worksheet: the palette keeps
        // the text it shows for its item.
        QApplication::setActiveWindow(&palette);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&other);
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.isWindowModified());
        EXPECT_FALSE(palette.HasPendingText(window.Model()));

        // Back in the worksheet, the font size changed in the palette writes
        // the text area back.
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        EXPECT_EQ(TextAreaState::Typed(*palette.TextArea_Text()), shown);
        PopupMenu* sizes = palette.PopupMenu_FontSize();
        ASSERT_GE(sizes->findText(QStringLiteral("18")), 0);
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("18")));
        EXPECT_EQ(Item(window)->FontSize, 18);
        EXPECT_EQ(Item(window)->Item_1_Content, stored);

        saveAnswer = folder_.filePath(QStringLiteral("t%1.klvn").arg(++saves));
        Press(&palette, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(SavedText(saveAnswer), stored);
        EXPECT_FALSE(window.isWindowModified());

        const std::size_t questions = asked.size();
        const std::size_t open = Windows().size();
        Press(&palette, Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(asked.size(), questions);
        EXPECT_EQ(Windows().size(), open - 1);
        InspectorWindow::Toggle();
    }
    EXPECT_TRUE(endings.empty());
}

// The palette holds one text: once it shows an item of worksheet B, the
// text typed for worksheet A is gone, and A's title loses its mark at once;
// back in A, B's typed text goes the same way. The user goes back to A's
// window before opening B, so the palette keeps A's text when it is
// deactivated, not at a later refresh.
TEST_F(PendingTextTest, TheMarkIsOnTheOneWorksheetThePalettesTextIsFor)
{
    MainWindow& first = WorksheetWithTypedText();
    EXPECT_TRUE(first.isWindowModified());
    QApplication::setActiveWindow(&first);
    QCoreApplication::processEvents();
    ASSERT_FALSE(Globals::theInspectorWindow->isActiveWindow());
    Choose("MenuItem_File_New");
    MainWindow& second = *Current();
    ASSERT_NE(&second, &first);
    MainWindowDriver::Add(second, KindKeys::Text);
    second.Model().ContentsChanged = false;
    QCoreApplication::processEvents();
    EXPECT_EQ(Globals::theInspectorWindow->TextArea_Text()->toPlainText(), "Enter text here");
    EXPECT_FALSE(first.isWindowModified());
    EXPECT_FALSE(second.isWindowModified());

    Type("Week 3");
    EXPECT_TRUE(second.isWindowModified());
    EXPECT_FALSE(first.isWindowModified());

    // Back in the first worksheet its stored text shows, and the second's
    // typed text is gone.
    QApplication::setActiveWindow(&first);
    QCoreApplication::processEvents();
    EXPECT_EQ(Globals::theInspectorWindow->TextArea_Text()->toPlainText(), "Enter text here");
    EXPECT_FALSE(first.isWindowModified());
    EXPECT_FALSE(second.isWindowModified());
    const std::size_t questions = asked.size();
    Press(&first, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), questions);
    EXPECT_EQ(Windows().size(), 1u);
}

// The refusal of a text too long, reached by a click on Update text, puts
// the keyboard in the text it asks to shorten, with its cursor where it was.
TEST_F(PendingTextTest, TheRefusalOfATextTooLongPutsTheKeyboardInTheText)
{
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    const auto refusals = RefusalsClosed();
    const QString tooLong = TooLongOnceStored();
    area->setPlainText(tooLong);
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(4);
    area->setTextCursor(cursor);
    QApplication::setActiveWindow(&palette);
    palette.PB_UpdateText()->setFocus(Qt::MouseFocusReason);
    palette.PB_UpdateText()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages, std::vector<std::string>{String_Constants::LclString_TextTooLong()});
    EXPECT_EQ(Item(window)->Item_1_Content, "<text>Enter text here</text>");

    EXPECT_EQ(QApplication::activeWindow(), &palette);
    EXPECT_EQ(QApplication::focusWidget(), area);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(area->textCursor().position(), 4);
    EXPECT_EQ(area->document()->characterCount() - 1, tooLong.size() - 1);
}

// A save refused from the worksheet window brings the keyboard to the text
// to shorten only where the palette can take it: not from a palette the
// user hid or minimised, nor from a dialog held up, which keep the keyboard
// where it is.
TEST_F(PendingTextTest, TheRefusalLeavesThePaletteAloneWhereItCannotTakeTheKeyboard)
{
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    const auto refusals = RefusalsClosed();
    area->setPlainText(TooLongOnceStored());

    enum class Palette { Shown, Hidden, Minimised, BehindADialog };
    struct Case {
        const char* what;
        Palette palette;
    };
    const Case cases[] = {
        {"shown", Palette::Shown},
        {"hidden", Palette::Hidden},
        {"minimised", Palette::Minimised},
        {"behind a dialog", Palette::BehindADialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        palette.showNormal();
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&window);
        window.setFocus();
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), area);
        QDialog dialog(&window);
        if (c.palette == Palette::Hidden) palette.hide();
        if (c.palette == Palette::Minimised) palette.showMinimized();
        if (c.palette == Palette::BehindADialog) {
            dialog.setModal(true);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
        }
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::activeWindow(), &palette);

        EXPECT_FALSE(palette.StorePendingText(window.Model()));
        QCoreApplication::processEvents();
        ASSERT_EQ(messages, std::vector<std::string>{String_Constants::LclString_TextTooLong()});
        if (c.palette == Palette::Shown) {
            EXPECT_EQ(QApplication::activeWindow(), &palette);
            EXPECT_EQ(QApplication::focusWidget(), area);
        } else {
            EXPECT_NE(QApplication::activeWindow(), &palette);
            EXPECT_NE(QApplication::focusWidget(), area);
            EXPECT_EQ(palette.isVisible(), c.palette != Palette::Hidden);
            EXPECT_EQ(palette.isMinimized(), c.palette == Palette::Minimised);
        }
        EXPECT_EQ(Item(window)->Item_1_Content, "<text>Enter text here</text>");
    }
    palette.showNormal();
}

// After Save refused it, the text stays as the user leaves it through a
// click on the worksheet window and back: its cursor, its undo step, and
// where the user scrolled it while the worksheet window was active.
TEST_F(PendingTextTest, ARefusedTextStaysAsLeftThroughAClickOnTheWorksheetAndBack)
{
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    const auto refusals = RefusalsClosed();
    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    area->moveCursor(QTextCursor::End);
    area->insertPlainText(TooLongOnceStored());
    const QString typed = TextAreaState::Typed(*area);
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(4);
    area->setTextCursor(cursor);
    Press(&palette, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages, std::vector<std::string>{String_Constants::LclString_TextTooLong()});
    ASSERT_FALSE(QFile::exists(saveAnswer));

    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    QScrollBar* scroll = area->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 1000);
    scroll->setValue(1000);
    // Qt counts the lines above anew as it lays them out: the top line is
    // what stays.
    const int top = area->cursorForPosition(QPoint(0, 0)).blockNumber();
    for (QWidget* active : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&palette)}) {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(active);
        QCoreApplication::processEvents();
        EXPECT_EQ(TextAreaState::Typed(*area), typed);
        EXPECT_EQ(area->textCursor().position(), 4);
        EXPECT_TRUE(area->document()->isUndoAvailable());
        EXPECT_EQ(area->cursorForPosition(QPoint(0, 0)).blockNumber(), top);
        EXPECT_TRUE(window.isWindowModified());
    }
    EXPECT_EQ(Item(window)->Item_1_Content, "<text>Enter text here</text>");
}

// A click on the worksheet window and back leaves a typed text as it is
// where what is kept of it reads back as typed; a lone surrogate, which the
// kept UTF-8 cannot hold, comes back as the question mark a save stores.
TEST_F(PendingTextTest, AClickOnTheWorksheetAndBackShowsTheTypedTextAsKept)
{
    const struct {
        const char* name;
        QString typed;
        QString shown;
    } cases[] = {
        {"a pair", QStringLiteral("Week \U0001F600 3"), QStringLiteral("Week \U0001F600 3")},
        {"a lone high surrogate", QStringLiteral("Week ") + QChar(0xD83D) + QStringLiteral(" 3"),
         QStringLiteral("Week ? 3")},
        {"a lone low surrogate last", QStringLiteral("Week 3") + QChar(0xDE00), QStringLiteral("Week 3?")},
    };
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setActiveWindow(&palette);
        area->selectAll();
        area->insertPlainText(c.typed);
        for (QWidget* active : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&palette)}) {
            QApplication::setActiveWindow(active);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(TextAreaState::Typed(*area), c.shown);
        EXPECT_EQ(area->document()->isUndoAvailable(), c.typed == c.shown);
        EXPECT_TRUE(window.isWindowModified());
    }
}

// Only a text that would be stored is refused: an edit of the look of an
// item whose stored text (the Latin-1 of another program) fits as stored
// but not as the area shows it (each byte a replacement character) keeps
// that text, says nothing and leaves the keyboard where it was.
TEST_F(PendingTextTest, AStyleEditKeepsAStoredTextTooLongOnlyAsShown)
{
    app().Start({});
    MainWindow& window = *Current();
    MainWindowDriver::Add(window, KindKeys::Text);
    const std::size_t lines = DocumentLimits::MaxValueBytes / (3 * 63 + 1) + 1;
    std::string stored = "<text>";
    for (std::size_t i = 0; i < lines; ++i) {
        stored.append(63, '\xE9');
        stored += '\n';
    }
    stored += "</text>";
    ASSERT_LE(stored.size(), DocumentLimits::MaxValueBytes);
    Item(window)->Item_1_Content = stored;
    Choose("MenuItem_View_ShowInspector");
    QCoreApplication::processEvents();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    ASSERT_GT(TextAreaState::TypedUtf8(*palette.TextArea_Text()).size(), DocumentLimits::MaxValueBytes);

    PopupMenu* sizes = palette.PopupMenu_FontSize();
    palette.TabPanel_Preferences()->setCurrentIndex(palette.PageOf(sizes));
    QApplication::setActiveWindow(&palette);
    sizes->setFocus();
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("18")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QApplication::focusWidget(), sizes);
    EXPECT_EQ(Item(window)->FontSize, 18);
    EXPECT_EQ(Item(window)->Item_1_Content, stored);
    EXPECT_FALSE(palette.HasPendingText(window.Model()));
}

// An emptied text area is a typed text like any other: it is kept when the
// user goes to the worksheet window and comes back, the title keeps its
// mark, and Save stores what a blank text stores, the placeholder.
TEST_F(PendingTextTest, AnEmptiedTextIsKeptLikeAnyOther)
{
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    Press(&palette, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(SavedText(saveAnswer), "<text>Name and date</text>");
    ASSERT_FALSE(window.isWindowModified());

    Type("");
    EXPECT_TRUE(window.isWindowModified());
    for (QWidget* active : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&palette)}) {
        QApplication::setActiveWindow(active);
        QCoreApplication::processEvents();
        EXPECT_EQ(palette.TextArea_Text()->toPlainText(), "");
        EXPECT_TRUE(window.isWindowModified());
    }

    Press(&palette, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(SavedText(saveAnswer), "<text>Enter text here</text>");
    EXPECT_EQ(palette.TextArea_Text()->toPlainText(), "Enter text here");
    EXPECT_FALSE(window.isWindowModified());
}

// A no-break space is stored as typed (C2 A0), in the item and in the
// document: replacing a space with one is a change, which the title shows.
// Line breaks are stored as line ends.
TEST_F(PendingTextTest, ANoBreakSpaceIsStoredAsTyped)
{
    MainWindow& window = WorksheetWithTypedText();
    Type("Nr. 5");
    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    Press(Globals::theInspectorWindow, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(SavedText(saveAnswer), "<text>Nr. 5</text>");
    ASSERT_FALSE(window.isWindowModified());

    QPlainTextEdit* area = Globals::theInspectorWindow->TextArea_Text();
    QTextCursor space = area->textCursor();
    space.setPosition(3);
    space.setPosition(4, QTextCursor::KeepAnchor);
    area->setTextCursor(space);
    QTest::keyClicks(area, QString(QChar::Nbsp));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isWindowModified());

    area->moveCursor(QTextCursor::End);
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, QStringLiteral("10") + QChar::Nbsp + QStringLiteral("cm"));
    QTest::keyClick(area, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(area, QStringLiteral("end"));
    Press(Globals::theInspectorWindow, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // The narrow literal holds U+00A0 as its UTF-8 bytes C2 A0.
    const std::string stored = "<text>Nr.\u00A05\n10\u00A0cm\nend</text>";
    ASSERT_NE(stored.find("\xC2\xA0"), std::string::npos);
    EXPECT_EQ(Item(window)->Item_1_Content, stored);
    EXPECT_EQ(SavedText(saveAnswer), stored);
    EXPECT_FALSE(window.isWindowModified());
}

// An edit that leaves the text as long as it was is a change, however often
// the palette read the text and the item's stored one before: the title
// shows it, Update text stores it, and a text put back as the item held it
// before that is stored again.
TEST_F(PendingTextTest, AnEditThatKeepsTheLengthIsAChange)
{
    app().Start({});
    MainWindow& window = *Current();
    MainWindowDriver::Add(window, KindKeys::Text);
    Item(window)->Item_1_Content = "<text>Week 3</text>";
    Choose("MenuItem_View_ShowInspector");
    QCoreApplication::processEvents();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    ASSERT_EQ(area->toPlainText(), "Week 3");
    // An edit of the look reads the text as typed and the stored one.
    PopupMenu* sizes = palette.PopupMenu_FontSize();
    ASSERT_GE(sizes->findText(QStringLiteral("18")), 0);
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("18")));
    ASSERT_EQ(Item(window)->FontSize, 18);
    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    Press(&palette, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(SavedText(saveAnswer), "<text>Week 3</text>");
    ASSERT_FALSE(window.isWindowModified());

    const auto replaceLast = [area](const QString& with) {
        QTextCursor last = area->textCursor();
        last.movePosition(QTextCursor::End);
        last.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        area->setTextCursor(last);
        QTest::keyClicks(area, with);
        QCoreApplication::processEvents();
    };
    replaceLast(QStringLiteral("4"));
    EXPECT_TRUE(palette.HasPendingText(window.Model()));
    EXPECT_TRUE(window.isWindowModified());
    palette.PB_UpdateText()->click();
    EXPECT_EQ(Item(window)->Item_1_Content, "<text>Week 4</text>");

    replaceLast(QStringLiteral("3"));
    EXPECT_TRUE(palette.HasPendingText(window.Model()));
    Press(&palette, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(Item(window)->Item_1_Content, "<text>Week 3</text>");
    EXPECT_EQ(SavedText(saveAnswer), "<text>Week 3</text>");
    EXPECT_FALSE(window.isWindowModified());
}

// Quit asks first about the worksheet the palette holds a typed text for,
// wherever its window stands among the others: a question about another
// worksheet would bring that one forward, and the palette, taken up for its
// item, would drop the text unasked.
TEST_F(PendingTextTest, QuitAsksFirstAboutTheWorksheetOfTheTypedText)
{
    app().Start({});
    MainWindow& changed = *Current();
    MainWindowDriver::Add(changed, KindKeys::AdditionsN);
    Choose("MenuItem_File_New");
    MainWindow& typed = *Current();
    ASSERT_NE(&typed, &changed);
    MainWindowDriver::Add(typed, KindKeys::Text);
    typed.Model().ContentsChanged = false;
    QApplication::setActiveWindow(&changed);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&typed);
    QCoreApplication::processEvents();
    Choose("MenuItem_View_ShowInspector");
    Type("Name and date");
    ASSERT_TRUE(typed.isWindowModified());
    ASSERT_TRUE(changed.isWindowModified());

    answer = MessageDialog::Button::AlternateAction;
    Press(Globals::theInspectorWindow, Qt::Key_Q, Qt::ControlModifier);
    std::vector<std::string> titles;
    for (const Asked& question : asked) titles.push_back(question.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Untitled 2", "Untitled 1"}));
    EXPECT_EQ(endings, std::vector<int>{0});
}

// Two worksheets, a text typed for the first one's item and Ctrl+W pressed
// in the palette: while the first one's question is up (modal to its window
// only) the user brings the second forward, and the palette is taken up
// for its item. The question keeps the text it asks about: Save stores and
// saves it, Don't Save closes the window without it, and Cancel leaves it
// pending, shown again when the first worksheet comes back; the palette
// closed meanwhile leaves it in its item.
TEST_F(PendingTextTest, AQuestionKeepsItsTextWhileTheUserGoesToAnotherWorksheet)
{
    const struct {
        MessageDialog::Button button;
        bool paletteClosed;  // meanwhile, as its own close does
    } cases[] = {{MessageDialog::Button::Cancel, false},
                 {MessageDialog::Button::Action, false},
                 {MessageDialog::Button::AlternateAction, false},
                 {MessageDialog::Button::Action, true},
                 {MessageDialog::Button::Cancel, true}};
    for (const auto& test : cases) {
        const MessageDialog::Button button = test.button;
        const bool paletteClosed = test.paletteClosed;
        SCOPED_TRACE(static_cast<int>(button) + (paletteClosed ? 10 : 0));
        if (Windows().empty()) app().Start({});
        else Choose("MenuItem_File_New");
        MainWindow& first = *Current();
        MainWindowDriver::Add(first, KindKeys::Text);
        first.Model().ContentsChanged = false;
        Choose("MenuItem_File_New");
        MainWindow& second = *Current();
        MainWindowDriver::Add(second, KindKeys::Text);
        second.Model().ContentsChanged = false;
        QApplication::setActiveWindow(&second);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&first);
        QCoreApplication::processEvents();
        if (!Globals::theInspectorWindow) Choose("MenuItem_View_ShowInspector");
        InspectorWindow& palette = *Globals::theInspectorWindow;
        Type("Name and date");
        ASSERT_EQ(Globals::theCurrentMainWindow, &first.Model());
        ASSERT_EQ(palette.tempRow, Item(first));
        ASSERT_TRUE(first.isWindowModified());

        whileAsked = [&] {
            QApplication::setActiveWindow(&second);
            QCoreApplication::processEvents();
            ASSERT_EQ(palette.tempRow, Item(second));
            // The palette's own deactivation keeps what it shows then.
            QApplication::setActiveWindow(&palette);
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&second);
            QCoreApplication::processEvents();
            // Taken up for no item, by a Ctrl+click on the selected row, and
            // for the row again.
            ListBoxView* rows = second.LB_WorksheetItems();
            MainWindowDriver::Click(rows->viewport(), MainWindowDriver::RowCentre(rows, 0), Qt::ControlModifier);
            QCoreApplication::processEvents();
            ASSERT_EQ(second.Model().LB_WorksheetItems.SelCount(), 0);
            MainWindowDriver::Click(rows->viewport(), MainWindowDriver::RowCentre(rows, 0));
            QCoreApplication::processEvents();
            EXPECT_TRUE(first.isWindowModified());
            EXPECT_FALSE(second.isWindowModified());
            if (paletteClosed) {
                palette.close();
                QCoreApplication::processEvents();
                // And opened again, a palette that holds no question's text.
                Choose("MenuItem_View_ShowInspector");
                ASSERT_NE(Globals::theInspectorWindow, nullptr);
            }
        };
        answer = button;
        saveAnswer = folder_.filePath(QStringLiteral("first.klvn"));
        const QPointer<MainWindow> asking = &first;
        Press(&palette, Qt::Key_W, Qt::ControlModifier);
        whileAsked = nullptr;
        QCoreApplication::processEvents();

        if (paletteClosed && button == MessageDialog::Button::Cancel) {
            // Closed while the question was up, the palette left the text in
            // its item: nothing is lost, and the worksheet counts as changed.
            ASSERT_TRUE(asking);
            EXPECT_TRUE(first.isWindowModified());
            EXPECT_EQ(Item(first)->Item_1_Content, "<text>Name and date</text>");
        } else if (button == MessageDialog::Button::Action) {
            EXPECT_FALSE(asking);
            EXPECT_EQ(SavedText(saveAnswer), "<text>Name and date</text>");
        } else if (button == MessageDialog::Button::AlternateAction) {
            EXPECT_FALSE(asking);
        } else {
            ASSERT_TRUE(asking);
            EXPECT_TRUE(first.isWindowModified());
            EXPECT_EQ(Item(first)->Item_1_Content, "<text>Enter text here</text>");
            QApplication::setActiveWindow(&first);
            QCoreApplication::processEvents();
            EXPECT_EQ(palette.TextArea_Text()->toPlainText(), "Name and date");
            EXPECT_TRUE(first.isWindowModified());
            // Answered, the text follows the one rule again.
            QApplication::setActiveWindow(&second);
            QCoreApplication::processEvents();
            EXPECT_FALSE(first.isWindowModified());
        }
        EXPECT_FALSE(second.isWindowModified());
        EXPECT_EQ(Item(second)->Item_1_Content, "<text>Enter text here</text>");
        QFile::remove(saveAnswer);
    }
}

// A text typed for an item added while the palette kept the keyboard (the
// palette taken up for it with no going elsewhere, after another item of the
// same worksheet) is the question's as well: kept while the user goes to
// another worksheet meanwhile, and saved by Save.
TEST_F(PendingTextTest, AQuestionKeepsATextTypedForAnItemAddedWhileThePaletteHadTheKeyboard)
{
    app().Start({});
    MainWindow& first = *Current();
    MainWindowDriver::Add(first, KindKeys::Text);
    Choose("MenuItem_File_New");
    MainWindow& second = *Current();
    MainWindowDriver::Add(second, KindKeys::Text);
    second.Model().ContentsChanged = false;
    QApplication::setActiveWindow(&second);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&first);
    QCoreApplication::processEvents();
    Choose("MenuItem_View_ShowInspector");
    InspectorWindow& palette = *Globals::theInspectorWindow;
    Type("Week 3");
    MainWindowDriver::Add(first, KindKeys::Text);
    QCoreApplication::processEvents();
    first.Model().ContentsChanged = false;
    Type("Name and date");
    ASSERT_EQ(QApplication::activeWindow(), &palette);
    ASSERT_EQ(palette.tempRow, RowRecordAt(first.Model().LB_WorksheetItems, 1));

    whileAsked = [&] {
        QApplication::setActiveWindow(&second);
        QCoreApplication::processEvents();
        ASSERT_EQ(palette.tempRow, Item(second));
        EXPECT_TRUE(first.isWindowModified());
    };
    answer = MessageDialog::Button::Action;
    saveAnswer = folder_.filePath(QStringLiteral("first.klvn"));
    const QPointer<MainWindow> asking = &first;
    Press(&palette, Qt::Key_W, Qt::ControlModifier);
    whileAsked = nullptr;
    QCoreApplication::processEvents();
    EXPECT_FALSE(asking);
    EXPECT_EQ(SavedText(saveAnswer, 1), "<text>Name and date</text>");
}

// While the question is up, the palette taken up for another worksheet with
// no item selected, then for itself and for that worksheet again, still
// keeps the text the question asks about: Save saves it.
TEST_F(PendingTextTest, AQuestionKeepsItsTextWhileThePaletteIsTakenUpForNoItem)
{
    app().Start({});
    MainWindow& first = *Current();
    MainWindowDriver::Add(first, KindKeys::Text);
    first.Model().ContentsChanged = false;
    Choose("MenuItem_File_New");
    MainWindow& second = *Current();
    MainWindowDriver::Add(second, KindKeys::Text);
    second.Model().ContentsChanged = false;
    ListBoxView* rows = second.LB_WorksheetItems();
    MainWindowDriver::Click(rows->viewport(), MainWindowDriver::RowCentre(rows, 0), Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(second.Model().LB_WorksheetItems.SelCount(), 0);
    QApplication::setActiveWindow(&first);
    QCoreApplication::processEvents();
    Choose("MenuItem_View_ShowInspector");
    InspectorWindow& palette = *Globals::theInspectorWindow;
    Type("Name and date");
    ASSERT_EQ(palette.tempRow, Item(first));

    whileAsked = [&] {
        for (QWidget* window : std::initializer_list<QWidget*>{&second, &palette, &second}) {
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(first.isWindowModified());
    };
    answer = MessageDialog::Button::Action;
    saveAnswer = folder_.filePath(QStringLiteral("first.klvn"));
    const QPointer<MainWindow> asking = &first;
    QApplication::setActiveWindow(&first);
    QCoreApplication::processEvents();
    Press(&palette, Qt::Key_W, Qt::ControlModifier);
    whileAsked = nullptr;
    QCoreApplication::processEvents();
    EXPECT_FALSE(asking);
    EXPECT_EQ(SavedText(saveAnswer), "<text>Name and date</text>");
}

// A question asked while another is up, about a text typed meanwhile for
// another worksheet's item, and answered first, lets go only of its own
// text: the first question still keeps its text while the palette is taken
// up for a third worksheet's item, and its Save saves it.
TEST_F(PendingTextTest, AQuestionAnsweredWhileAnotherIsUpLeavesTheOthersTextKept)
{
    app().Start({});
    std::vector<MainWindow*> sheets;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) Choose("MenuItem_File_New");
        sheets.push_back(Current());
        MainWindowDriver::Add(*sheets.back(), KindKeys::Text);
        sheets.back()->Model().ContentsChanged = false;
    }
    MainWindow& first = *sheets[0];
    MainWindow& second = *sheets[1];
    MainWindow& third = *sheets[2];
    QApplication::setActiveWindow(&third);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&first);
    QCoreApplication::processEvents();
    Choose("MenuItem_View_ShowInspector");
    InspectorWindow& palette = *Globals::theInspectorWindow;
    Type("Name and date");
    ASSERT_EQ(palette.tempRow, Item(first));

    const QPointer<MainWindow> secondWindow = &second;
    bool asked = false;
    whileAsked = [&] {
        // Only while the first question is up.
        if (std::exchange(asked, true)) return;
        QApplication::setActiveWindow(&second);
        QCoreApplication::processEvents();
        ASSERT_EQ(palette.tempRow, Item(second));
        Type("Week 3");
        // Don't Save, for the second worksheet.
        answer = MessageDialog::Button::AlternateAction;
        Press(&palette, Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_FALSE(secondWindow);
        QApplication::setActiveWindow(&third);
        QCoreApplication::processEvents();
        ASSERT_EQ(palette.tempRow, Item(third));
        EXPECT_TRUE(first.isWindowModified());
        // Save, for the first.
        answer = MessageDialog::Button::Action;
    };
    saveAnswer = folder_.filePath(QStringLiteral("first.klvn"));
    const QPointer<MainWindow> asking = &first;
    QApplication::setActiveWindow(&first);
    QCoreApplication::processEvents();
    Press(&palette, Qt::Key_W, Qt::ControlModifier);
    whileAsked = nullptr;
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(asking);
    EXPECT_EQ(SavedText(saveAnswer), "<text>Name and date</text>");
    EXPECT_FALSE(third.isWindowModified());
}

// Duplicate pressed while a text typed for the item is pending copies what
// the palette shows: the text is stored into the item first, the copy
// carries it, the palette shows the copy with it, and Save keeps it in both.
TEST_F(PendingTextTest, DuplicateCopiesTheTextTypedForTheItem)
{
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral(" PENDING"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isWindowModified());

    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    QTest::mouseClick(window.PB_Duplicate(), Qt::LeftButton);
    QCoreApplication::processEvents();
    const ListBox& list = window.Model().LB_WorksheetItems;
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.ListIndex(), 1);
    const std::string typed = "<text>Name and date PENDING</text>";
    EXPECT_EQ(RowRecordAt(list, 0)->Item_1_Content, typed);
    EXPECT_EQ(RowRecordAt(list, 1)->Item_1_Content, typed);
    EXPECT_EQ(palette.tempRow, RowRecordAt(list, 1));
    EXPECT_EQ(area->toPlainText(), "Name and date PENDING");
    EXPECT_TRUE(window.isWindowModified());

    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    Press(&window, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    SQLite::Database db(QFile::encodeName(saveAnswer).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db, "SELECT Item_1_Content FROM Data");
    std::vector<std::string> saved;
    while (rows.executeStep()) saved.push_back(rows.getColumn(0).getString());
    EXPECT_EQ(saved, (std::vector<std::string>{typed, typed}));
    EXPECT_FALSE(window.isWindowModified());
}

// The text typed for an item of worksheet A is gone once B is in front.
// A's Delete, pressed with B still in front, deletes that item and does
// nothing else: the palette goes on showing B's item as it was.
TEST_F(PendingTextTest, DeletingTheEditedItemBehindAnotherWorksheetDeletesOnlyIt)
{
    app().Start({});
    MainWindow& first = *Current();
    MainWindowDriver::Add(first, KindKeys::Text);
    Choose("MenuItem_File_New");
    MainWindow& second = *Current();
    ASSERT_NE(&second, &first);
    MainWindowDriver::Add(second, KindKeys::Text);
    first.Model().ContentsChanged = false;
    second.Model().ContentsChanged = false;
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&first);
    QCoreApplication::processEvents();
    Choose("MenuItem_View_ShowInspector");
    InspectorWindow& palette = *Globals::theInspectorWindow;
    Type("Name and date");
    QApplication::setActiveWindow(&second);
    QCoreApplication::processEvents();
    QPlainTextEdit* area = palette.TextArea_Text();
    ASSERT_EQ(area->toPlainText(), "Enter text here");
    ASSERT_FALSE(first.isWindowModified());
    ASSERT_FALSE(palette.HasPendingText(first.Model()));
    ASSERT_EQ(palette.tempRow, Item(second));

    first.PB_Delete()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(first.Model().LB_WorksheetItems.ListCount(), 0);
    EXPECT_FALSE(palette.HasPendingText(first.Model()));
    EXPECT_TRUE(first.Model().ContentsChanged);
    EXPECT_EQ(Globals::theCurrentMainWindow, &second.Model());
    EXPECT_EQ(palette.tempRow, Item(second));
    EXPECT_TRUE(area->isEnabled());
    EXPECT_EQ(area->toPlainText(), "Enter text here");
    EXPECT_FALSE(second.isWindowModified());

    // Saved, A holds no item; closed, it asks nothing more.
    saveAnswer = folder_.filePath(QStringLiteral("a.klvn"));
    Press(&first, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    SQLite::Database db(QFile::encodeName(saveAnswer).toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT COUNT(*) FROM Data").getInt(), 0);
    EXPECT_FALSE(first.isWindowModified());
    const std::size_t questions = asked.size();
    first.close();
    EXPECT_EQ(asked.size(), questions);
}

// A drop from another program lands while that program is active, so the
// palette is inactive: the text dropped is kept as any other change, and a
// click on the worksheet window (its activation refreshes the palette)
// finds it in the area, with the title's mark, and Save stores it. Qt drops
// within a step to undo before its layout is told of the change: a drop of
// a few thousand characters into a paragraph laid out on many lines must
// not read lines the layout no longer holds.
TEST_F(PendingTextTest, ADropWhileThePaletteIsInactiveIsKeptAndSaved)
{
    MainWindow& window = WorksheetWithTypedText();
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPlainTextEdit* area = palette.TextArea_Text();
    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    const auto words = [](int characters) {
        QString text;
        while (text.size() < characters) text += QStringLiteral("Write the numbers into each field ");
        return text;
    };
    struct Case {
        const char* what;
        QString pasted;  // after the typed text, before the drop
        QString dropped;
        bool inTheMiddle;
    };
    const Case cases[] = {
        {"a word at the end", QString(), QStringLiteral(" and class"), false},
        {"a long text within a long paragraph", words(2000), words(3000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Type("Name and date");
        QApplication::clipboard()->setText(c.pasted);
        if (!c.pasted.isEmpty()) area->paste();
        QString text = QStringLiteral("Name and date") + c.pasted;
        // Another program comes to the front and drops its text.
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        ASSERT_FALSE(palette.isActiveWindow());
        QTextCursor at = area->textCursor();
        at.setPosition(c.inTheMiddle ? int(text.size()) / 2 : int(text.size()));
        area->setTextCursor(at);
        area->ensureCursorVisible();
        area->viewport()->repaint();
        const QPoint place = area->cursorRect().center();
        text.insert(area->cursorForPosition(place).position(), c.dropped);
        QMimeData data;
        data.setText(c.dropped);
        QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area->viewport(), &enter);
        QDragMoveEvent move(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area->viewport(), &move);
        QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area->viewport(), &drop);
        ASSERT_EQ(area->toPlainText(), text);

        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        EXPECT_EQ(area->toPlainText(), text);
        EXPECT_TRUE(window.isWindowModified());
        Press(&window, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(SavedText(saveAnswer), "<text>" + text.toStdString() + "</text>");
        EXPECT_FALSE(window.isWindowModified());
    }
}

namespace {

// What the user does after typing a text for the first of two text items of
// one worksheet, while another worksheet with an exercise item is open.
enum class Road {
    ClickOnAnotherRow,
    DownKey,
    ControlClickOnTheEditedRow,
    AddAnItem,
    PaletteBroughtForward,
    OtherWorksheetsPageClicked,
    OtherWorksheetsRenewPressed,
    SwitchToOtherWorksheet,
};

struct RoadCase {
    const char* name;
    Road road;
    // As the palette's rule has it: the text stays only while the palette
    // is taken up for its own item again; and which windows show the mark.
    bool keepsText;
    bool editedMarked;
    bool otherMarked;
};

void PrintTo(const RoadCase& c, std::ostream* out)
{
    *out << c.name;
}

class PendingTextRoadTest : public PendingTextTest, public ::testing::WithParamInterface<RoadCase> {
protected:
    static void Activate(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }

    static void Take(Road road, MainWindow& edited, MainWindow& other)
    {
        using namespace MainWindowDriver;
        ListBoxView* list = edited.LB_WorksheetItems();
        switch (road) {
        case Road::ClickOnAnotherRow:
            Activate(&edited);
            SelectRows(edited, {1});
            break;
        case Road::DownKey:
            Activate(&edited);
            list->setFocus();
            Press(&edited, Qt::Key_Down);
            break;
        case Road::ControlClickOnTheEditedRow:
            Activate(&edited);
            Click(list->viewport(), RowCentre(list, 0), Qt::ControlModifier);
            break;
        case Road::AddAnItem:
            Activate(&edited);
            Add(edited, KindKeys::Text);
            break;
        case Road::PaletteBroughtForward:
            Activate(&edited);
            Activate(Globals::theInspectorWindow);
            break;
        case Road::OtherWorksheetsPageClicked:
            Activate(&other);
            Click(other.PreviewCanvas(), QPoint(100, 100));
            break;
        case Road::OtherWorksheetsRenewPressed:
            Activate(&other);
            QTest::mouseClick(other.PB_Renew(), Qt::LeftButton);
            break;
        case Road::SwitchToOtherWorksheet: Activate(&other); break;
        }
        QCoreApplication::processEvents();
    }
};

}  // namespace

// The palette holds one text, for the item it was typed for. Whatever takes
// the palette up for another item or for none drops the text at once, and
// its mark with it in every window; a mark of other changes stays. Bringing
// the palette forward afterwards changes nothing, and Save writes what the
// rule left.
TEST_P(PendingTextRoadTest, ThePaletteTakenUpForAnotherItemOrNoneDropsTheText)
{
    const RoadCase& c = GetParam();
    app().Start({});
    MainWindow& edited = *Current();
    MainWindowDriver::Add(edited, KindKeys::Text);
    MainWindowDriver::Add(edited, KindKeys::Text);
    Choose("MenuItem_File_New");
    MainWindow& other = *Current();
    ASSERT_NE(&other, &edited);
    MainWindowDriver::Add(other, KindKeys::AdditionsN);
    // The new window shows without being activated everywhere.
    Activate(&other);
    Activate(&edited);
    MainWindowDriver::SelectRows(edited, {0});
    edited.Model().ContentsChanged = false;
    other.Model().ContentsChanged = false;
    Choose("MenuItem_View_ShowInspector");
    Type("Name and date");
    ASSERT_EQ(Globals::theInspectorWindow->tempRow, Item(edited));
    ASSERT_TRUE(edited.isWindowModified());
    ASSERT_FALSE(other.isWindowModified());

    Take(c.road, edited, other);
    EXPECT_EQ(edited.HasPendingText(), c.keepsText);
    EXPECT_EQ(edited.isWindowModified(), c.editedMarked);
    EXPECT_EQ(other.isWindowModified(), c.otherMarked);
    // The palette brought forward, then a click into its text to go on.
    InspectorWindow& palette = *Globals::theInspectorWindow;
    Activate(&palette);
    QTest::mouseClick(palette.TextArea_Text()->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(edited.HasPendingText(), c.keepsText);
    EXPECT_EQ(edited.isWindowModified(), c.editedMarked);
    EXPECT_EQ(other.isWindowModified(), c.otherMarked);

    saveAnswer = folder_.filePath(QStringLiteral("t.klvn"));
    Press(&edited, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(SavedText(saveAnswer), c.keepsText ? "<text>Name and date</text>" : "<text>Enter text here</text>");
    EXPECT_FALSE(edited.isWindowModified());
}

INSTANTIATE_TEST_SUITE_P(
    PendingText, PendingTextRoadTest,
    ::testing::Values(RoadCase{"ClickOnAnotherRow", Road::ClickOnAnotherRow, false, false, false},
                      RoadCase{"DownKey", Road::DownKey, false, false, false},
                      RoadCase{"ControlClickOnTheEditedRow", Road::ControlClickOnTheEditedRow, false, false, false},
                      // Adding is a change of its own.
                      RoadCase{"AddAnItem", Road::AddAnItem, false, true, false},
                      RoadCase{"PaletteBroughtForward", Road::PaletteBroughtForward, true, true, false},
                      RoadCase{"OtherWorksheetsPageClicked", Road::OtherWorksheetsPageClicked, false, false, false},
                      // Renewing changes the other worksheet.
                      RoadCase{"OtherWorksheetsRenewPressed", Road::OtherWorksheetsRenewPressed, false, false, true},
                      RoadCase{"SwitchToOtherWorksheet", Road::SwitchToOtherWorksheet, false, false, false}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });
