#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "InspectorFixture.h"
#include "inspector/LongParagraphs.h"
#include "inspector/TextArea.h"
#include "inspector/TextAreaState.h"
#include "model/KindKeys.h"
#include "model/RowTag.h"
#include "platform/Random.h"
#include "support/qt/PrivateXServer.h"

using namespace MainWindowDriver;

namespace {

struct EditingKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* after;  // the area's text after the key
};

// From "Write the numbers" with the cursor at its end and nothing selected,
// one after another. None brings anything from the clipboard.
const EditingKey KeysWithNothingToPaste[] = {
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "Write the numbers"},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "Write the numbers"},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "Write the numbers"},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "Write the numbers"},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "Write the numbers"},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "Write the numbers"},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "Write the number"},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "Write the numbers"},
    {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Write the number"},
    {"Home", Qt::Key_Home, Qt::NoModifier, "Write the number"},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, "rite the number"},
    {"w", Qt::Key_W, Qt::NoModifier, "write the number"},
    {"Return", Qt::Key_Return, Qt::NoModifier, "w\nrite the number"},
    {"Ctrl+Z again", Qt::Key_Z, Qt::ControlModifier, "write the number"},
    // The whole text selected: a paste of nothing leaves it in place.
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "write the number"},
    {"Ctrl+V on a selection", Qt::Key_V, Qt::ControlModifier, "write the number"},
    {"Shift+Insert on a selection", Qt::Key_Insert, Qt::ShiftModifier, "write the number"},
};

}  // namespace

// The palette's text area with a clipboard that brings nothing: a paste is
// no edit, and every other editing key works as usual.
class TextAreaPasteTest : public InspectorFixture {
protected:
    // The text area of a new text item, with the keyboard, holding `text`
    // with the cursor at its end.
    QPlainTextEdit* OpenTextArea(const QString& text)
    {
        Add(OpenWindow(), KindKeys::Text);
        InspectorWindow& inspector = OpenInspector();
        QCoreApplication::processEvents();
        QPlainTextEdit* area = inspector.TextArea_Text();
        EXPECT_TRUE(area->isEnabled());
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        area->setPlainText(text);
        area->moveCursor(QTextCursor::End);
        return area;
    }

    // Each key in turn, as the user presses it.
    static void PressEach(QPlainTextEdit* area)
    {
        for (const EditingKey& key : KeysWithNothingToPaste) {
            SCOPED_TRACE(key.name);
            QTest::keyClick(area, key.key, key.modifiers);
            EXPECT_EQ(area->toPlainText().toStdString(), key.after);
        }
    }

    // The normal paste still works: what Ctrl+X took, Ctrl+V brings back.
    static void CutAndPasteBack(QPlainTextEdit* area)
    {
        const QString text = area->toPlainText();
        area->selectAll();
        QTest::keyClick(area, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(area->toPlainText(), "");
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(area->toPlainText(), text + text);
    }
};

TEST_F(TextAreaPasteTest, EveryEditingKeyWorksWithAClipboardThatBringsNothing)
{
    QPlainTextEdit* area = OpenTextArea(QStringLiteral("Write the numbers"));
    struct Clipboard {
        const char* how;
        std::function<void()> empty;
    };
    const Clipboard clipboards[] = {
        // Data without a single format, as a clipboard whose owner is gone.
        {"data without a format", [] { QApplication::clipboard()->setMimeData(new QMimeData); }},
        {"no data", [] { QApplication::clipboard()->clear(); }},
    };
    for (const Clipboard& clipboard : clipboards) {
        SCOPED_TRACE(clipboard.how);
        area->setPlainText(QStringLiteral("Write the numbers"));
        area->moveCursor(QTextCursor::End);
        clipboard.empty();
        PressEach(area);

        // Dropped on the area, data without a format is refused.
        QMimeData nothing;
        const QPoint place = area->viewport()->rect().center();
        QDragEnterEvent enter(place, Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area->viewport(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(place, Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area->viewport(), &drop);
        EXPECT_EQ(area->toPlainText(), "write the number");
    }
    CutAndPasteBack(area);
}

// On X11 a clipboard whose owner has closed (no clipboard manager keeping
// it) has no owner and no format; the middle button pastes the selection,
// which nothing holds either. The test starts itself under a private X
// server to walk that road with the desktop's own clipboard.
TEST_F(TextAreaPasteTest, APasteFromAnX11ClipboardThatNobodyOwnsKeepsTheProgramAndTheText)
{
    if (qEnvironmentVariableIsSet("KALVON_TEXT_AREA_ON_X11")) {
        // The started program's part.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        QPlainTextEdit* area = OpenTextArea(QStringLiteral("Write the numbers"));
        QClipboard* clipboard = QApplication::clipboard();
        ASSERT_TRUE(clipboard->supportsSelection());
        // Owned by the program, then given up: nobody owns it.
        const auto giveUp = [&](QClipboard::Mode mode) {
            clipboard->setText(QStringLiteral("gone"), mode);
            clipboard->clear(mode);
            ASSERT_NE(clipboard->mimeData(mode), nullptr);
            ASSERT_TRUE(clipboard->mimeData(mode)->formats().isEmpty());
        };
        giveUp(QClipboard::Clipboard);
        PressEach(area);
        // Ctrl+A made the text the selection.
        giveUp(QClipboard::Selection);
        area->moveCursor(QTextCursor::End);
        QTest::mouseClick(area->viewport(), Qt::MiddleButton, Qt::NoModifier, area->cursorRect().center());
        EXPECT_EQ(area->toPlainText(), "write the number");

        CutAndPasteBack(area);
        clipboard->setText(QStringLiteral(" and more"), QClipboard::Selection);
        area->moveCursor(QTextCursor::End);
        QTest::mouseClick(area->viewport(), Qt::MiddleButton, Qt::NoModifier, area->cursorRect().center());
        EXPECT_EQ(area->toPlainText(), "write the numberwrite the number and more");
        return;
    }
    RunUnderX11("KALVON_TEXT_AREA_ON_X11");
}

namespace {

// The characters of the paragraphs Qt has laid out: it lays out a
// paragraph as a whole, in time that grows with its length.
int LaidOut(const QPlainTextEdit* area)
{
    int characters = 0;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
        if (block.layout()->lineCount() > 0) characters += block.length();
    return characters;
}

bool WrapsAnywhere(const QPlainTextEdit* area)
{
    return area->document()->defaultTextOption().wrapMode() == QTextOption::WrapAnywhere;
}

// A pasted number: one word of digits, checked by no spell check.
QString Number(int digits)
{
    QString number;
    number.reserve(digits);
    for (int i = 0; i < digits; ++i) number += QChar(u'0' + (i * 7 + i / 10) % 10);
    return number;
}

// A paragraph of words, each followed by `after`, about `characters` long.
QString Words(int characters, QChar after = u' ')
{
    static const char* const words[] = {"Write", "the", "numbers", "into", "each", "field", "and", "check"};
    QString paragraph;
    for (int i = 0; paragraph.size() < characters; ++i) {
        paragraph += QString::fromLatin1(words[i % 8]);
        paragraph += after;
    }
    return paragraph;
}

void Paste(QPlainTextEdit* area, const QString& text)
{
    QApplication::clipboard()->setText(text);
    area->paste();
}

}  // namespace

// The palette's text area on a text item.
class TextAreaTest : public InspectorFixture {
protected:
    // The palette opened on a new text item that stores `text`, shown and
    // painted.
    QPlainTextEdit* OpenOn(const QString& text)
    {
        window_ = &OpenWindow();
        Add(*window_, KindKeys::Text);
        record_ = RowRecordAt(window_->Model().LB_WorksheetItems, 0);
        record_->Item_1_Content = "<text>" + text.toStdString() + "</text>";
        QPlainTextEdit* area = OpenInspector().TextArea_Text();
        QCoreApplication::processEvents();
        area->viewport()->repaint();
        return area;
    }

    bool Pending() const { return Globals::theInspectorWindow->HasPendingText(window_->Model()); }

    MainWindow* window_ = nullptr;
    RowRecordPtr record_;
};

// A number of 300,000 digits, one paragraph with no chance to break a line:
// Qt lays out only the pieces of it in sight, breaking their lines anywhere,
// and a key lays out the piece it changes; the text is the stored one
// throughout, the key's digit in it.
TEST_F(TextAreaTest, ALongWordIsShownAndTypedIntoWithinABoundOfLayoutWork)
{
    const QString number = Number(300000);
    QPlainTextEdit* area = OpenOn(number);
    EXPECT_TRUE(WrapsAnywhere(area));
    EXPECT_LE(LaidOut(area), 2 * LongParagraphs::PieceCharacters);
    EXPECT_EQ(TextAreaState::Typed(*area), number);
    EXPECT_FALSE(Pending());

    area->setFocus();
    QTextCursor cursor(area->document());
    cursor.setPosition(area->document()->characterCount() / 2);
    area->setTextCursor(cursor);
    // Every break between blocks is one between pieces.
    const int at = cursor.position() - cursor.blockNumber();
    QTest::keyClick(area, Qt::Key_5, Qt::NoModifier);
    area->viewport()->repaint();
    // Qt lays out again the paragraph a key changed, and the pieces in
    // sight at the start, the end and the cursor.
    EXPECT_LE(area->textCursor().block().length(), LongParagraphs::PieceCharacters + 2);
    EXPECT_LE(LaidOut(area), 8 * LongParagraphs::PieceCharacters);
    EXPECT_EQ(TextAreaState::Typed(*area), QString(number).insert(at, QLatin1Char('5')));
    EXPECT_TRUE(Pending());
}

// A piece breaks its lines anywhere while it holds a run of more than
// LongestRun characters without a chance to break, and at word boundaries
// again once no piece does, whatever brought the run or took it away.
TEST_F(TextAreaTest, LinesBreakAnywhereOnlyWhileAParagraphHoldsALongRun)
{
    QPlainTextEdit* area = OpenOn(QStringLiteral("Name: "));
    area->setFocus();
    area->moveCursor(QTextCursor::End);
    const QString run(LongParagraphs::LongestRun + 1, QLatin1Char('x'));
    struct Step {
        const char* what;
        std::function<void()> act;
        bool anywhere;
    };
    const Step steps[] = {
        {"a run just short", [&] { area->insertPlainText(run.left(LongParagraphs::LongestRun)); }, false},
        {"one more character", [&] { QTest::keyClick(area, Qt::Key_X); }, true},
        {"undone", [&] { area->undo(); }, false},
        {"redone", [&] { area->redo(); }, true},
        {"a blank in its middle",
         [&] {
             area->moveCursor(QTextCursor::Left);
             for (int i = 0; i < LongParagraphs::LongestRun / 2; ++i) area->moveCursor(QTextCursor::Left);
             QTest::keyClick(area, Qt::Key_Space);
         },
         false},
        {"a pasted number in another paragraph",
         [&] {
             area->moveCursor(QTextCursor::End);
             QTest::keyClick(area, Qt::Key_Return);
             Paste(area, Number(20000));
         },
         true},
        {"a key typed in the paragraph before it",
         [&] {
             area->moveCursor(QTextCursor::Start);
             QTest::keyClick(area, Qt::Key_X);
             area->moveCursor(QTextCursor::End);
         },
         true},
        {"words instead", [&] { Paste(area, Words(20000)); }, true},
        {"all of it selected and replaced by words",
         [&] {
             area->selectAll();
             Paste(area, Words(20000));
         },
         false},
        {"a run pasted with a line of words after it", [&] { Paste(area, run + QStringLiteral("\nand words")); }, true},
        {"bytes shown as replacement characters", [&] { Paste(area, QString(3000, QChar::ReplacementCharacter)); },
         true},
        {"shown anew", [&] { Send(window_, QEvent::WindowActivate); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(WrapsAnywhere(area), step.anywhere) << step.what;
    }
}

// A pasted paragraph of 50,000 characters goes into the area in pieces;
// the text stored, copied and undone is the paragraph as pasted. A break
// between pieces is no character: Backspace and Delete beside it erase the
// characters beyond it, and Return within a piece ends a paragraph there.
TEST_F(TextAreaTest, APastedLongParagraphIsOneParagraphToEveryReadingOfTheText)
{
    QPlainTextEdit* area = OpenOn(QStringLiteral("Start: end"));
    area->setFocus();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(7);
    area->setTextCursor(cursor);
    const QString pasted = Words(50000) + QStringLiteral("\nlast line ");
    Paste(area, pasted);
    QString text = QStringLiteral("Start: ") + pasted + QStringLiteral("end");
    EXPECT_EQ(TextAreaState::Typed(*area), text);
    EXPECT_GT(area->document()->blockCount(), 50000 / LongParagraphs::PieceCharacters);
    EXPECT_EQ(LongParagraphs::Continuations(*area->document()), area->document()->blockCount() - 2);
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length(), LongParagraphs::PieceCharacters + 8);

    area->selectAll();
    area->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    // Beside the break after the first piece.
    const QTextBlock second = area->document()->findBlockByNumber(1);
    ASSERT_TRUE(LongParagraphs::ContinuesParagraph(second));
    const int before = second.previous().length() - 1;  // the first piece's characters
    cursor.setPosition(second.position());
    area->setTextCursor(cursor);
    QTest::keyClick(area, Qt::Key_Backspace);
    text.remove(before - 1, 1);
    EXPECT_EQ(TextAreaState::Typed(*area), text);
    cursor.setPosition(area->document()->findBlockByNumber(1).position() - 1);
    area->setTextCursor(cursor);
    QTest::keyClick(area, Qt::Key_Delete);
    text.remove(before - 1, 1);
    EXPECT_EQ(TextAreaState::Typed(*area), text);

    // Return in the middle of the second piece.
    const QTextBlock middle = area->document()->findBlockByNumber(1);
    cursor.setPosition(middle.position() + middle.length() / 2);
    area->setTextCursor(cursor);
    const qsizetype returnAt = before - 1 + middle.length() / 2;
    QTest::keyClick(area, Qt::Key_Return);
    EXPECT_EQ(TextAreaState::Typed(*area), QString(text).insert(returnAt, QLatin1Char('\n')));
    EXPECT_FALSE(LongParagraphs::ContinuesParagraph(area->textCursor().block()));

    while (area->document()->isUndoAvailable()) area->undo();
    EXPECT_EQ(TextAreaState::Typed(*area), QStringLiteral("Start: end"));
    area->redo();
    EXPECT_EQ(TextAreaState::Typed(*area), QStringLiteral("Start: ") + pasted + QStringLiteral("end"));
    EXPECT_TRUE(Pending());
}

// Qt drops the shaped text of a paragraph after drawing it, unless the
// paragraph's layout keeps it, and shapes the paragraph anew at the next
// paint (at every blink of the cursor); the paragraph with the cursor keeps
// it, the others let it go.
TEST_F(TextAreaTest, TheParagraphWithTheCursorKeepsItsLayoutBetweenPaints)
{
    QPlainTextEdit* area = OpenOn(Words(100) + QStringLiteral("\n") + Words(100));
    area->setFocus();
    const auto keeps = [&](int block) { return area->document()->findBlockByNumber(block).layout()->cacheEnabled(); };
    for (int paint = 0; paint < 3; ++paint) area->viewport()->repaint();
    EXPECT_TRUE(keeps(0));
    EXPECT_FALSE(keeps(1));
    area->moveCursor(QTextCursor::End);
    area->viewport()->repaint();
    EXPECT_FALSE(keeps(0));
    EXPECT_TRUE(keeps(1));
}

// The palette shows an item's stored text once: the refreshes of the
// window system's activations as it opens, and later ones, leave the text
// as it is, cursor and all, until another text is to be shown.
TEST_F(TextAreaTest, ARefreshLeavesTheStoredTextShownAsItIs)
{
    window_ = &OpenWindow();
    Add(*window_, KindKeys::Text);
    RowRecordAt(window_->Model().LB_WorksheetItems, 0)->Item_1_Content = "<text>" + Words(20000).toStdString() +
                                                                         "</text>";
    QPlainTextEdit* area = OpenInspector().TextArea_Text();
    QSignalSpy changes(area->document(), &QTextDocument::contentsChange);
    area->moveCursor(QTextCursor::NextWord);
    const int cursor = area->textCursor().position();
    QCoreApplication::processEvents();
    for (int activation = 0; activation < 2; ++activation) {
        Send(Globals::theInspectorWindow, QEvent::WindowActivate);
        Send(window_, QEvent::WindowActivate);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(area->textCursor().position(), cursor);

    // Another item shows its own text, from its start.
    Add(*window_, KindKeys::Text);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("Enter text here"));
    EXPECT_EQ(area->textCursor().position(), 0);
}

// A paragraph grown past a piece by pastes each shorter than a piece, or by
// typing, is in pieces once the edit that grows it is done: a key lays out
// the piece it changes and the pieces in sight, not the paragraph.
TEST_F(TextAreaTest, AParagraphGrownByAnyRoadIsInPiecesOnceTheEditIsDone)
{
    struct Road {
        const char* how;
        std::function<QString(QPlainTextEdit*)> grow;  // what it put in
    };
    const Road roads[] = {
        {"pasted",
         [](QPlainTextEdit* area) {
             QString pasted;
             for (int paste = 0; paste < 6; ++paste) {
                 Paste(area, Words(8000));
                 pasted += Words(8000);
             }
             return pasted;
         }},
        {"typed",
         [](QPlainTextEdit* area) {
             const QString typed = Words(8150) + QStringLiteral("and then some more words, typed one after another");
             Paste(area, typed.left(8150));
             QTest::keyClicks(area, typed.mid(8150));
             return typed;
         }},
    };
    QPlainTextEdit* area = OpenOn(QStringLiteral("Start: "));
    area->setFocus();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.how);
        Add(*window_, KindKeys::Text);
        area->moveCursor(QTextCursor::End);
        const QString start = TextAreaState::Typed(*area);
        const QString grown = road.grow(area);
        ASSERT_EQ(TextAreaState::Typed(*area), start + grown);
        EXPECT_GT(LongParagraphs::Continuations(*area->document()), 0);

        // What a key in its middle lays out, and the paint after it.
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(area->document()->characterCount() / 2);
        area->setTextCursor(cursor);
        area->viewport()->repaint();
        for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
            block.layout()->clearLayout();
        QTest::keyClick(area, Qt::Key_X);
        area->viewport()->repaint();
        EXPECT_LE(LaidOut(area), 2 * LongParagraphs::PieceCharacters);
        EXPECT_EQ(TextAreaState::Typed(*area).size(), start.size() + grown.size() + 1);
    }
}

// Whether the area holds the text kept for its item, as TypedUtf8 read it
// from the area then: the same text does, and no other, whatever its length
// or its bytes. A lone surrogate reads as another character: the kept text
// holds that character.
TEST(TextAreaState, TheAreaHoldsTheKeptTextOnlyWhereItHoldsThatText)
{
    const QString lone = QStringLiteral("Week ") + QChar(0xD800);
    const auto keptFrom = [](const QString& shown) {
        TextArea area;
        area.ShowText(shown);
        return TextAreaState::TypedUtf8(area);
    };
    struct Case {
        const char* what;
        QString shown;
        std::string kept;
        bool holds;
    };
    const Case cases[] = {
        {"the same text", QStringLiteral("Week 3"), keptFrom(QStringLiteral("Week 3")), true},
        {"another text of the same length", QStringLiteral("Week 3"), keptFrom(QStringLiteral("Week 4")), false},
        {"a longer text", QStringLiteral("Week 3"), keptFrom(QStringLiteral("Week 30")), false},
        {"a lone surrogate, kept as what it reads as", lone, keptFrom(lone), false},
        {"what a lone surrogate reads as", TextAreaState::FromTyped(keptFrom(lone)), keptFrom(lone), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextArea area;
        area.ShowText(c.shown);
        const TextAreaState state;
        EXPECT_EQ(state.AreaHoldsKept(area, c.kept), c.holds);
    }
}

TEST(LongParagraphs, ALongRunIsOneWithNoChanceToBreakALine)
{
    const qsizetype most = LongParagraphs::LongestRun;
    struct Case {
        const char* what;
        QString text;
        bool longRun;
    };
    const Case cases[] = {
        {"letters, just short", QString(most, QLatin1Char('x')), false},
        {"letters", QString(most + 1, QLatin1Char('x')), true},
        {"digits", Number(int(most) + 1), true},
        {"replacement characters", QString(most + 1, QChar::ReplacementCharacter), true},
        {"words", Words(4 * int(most)), false},
        {"letters with a blank between", QString(most, QLatin1Char('x')) + u' ' + QString(most, QLatin1Char('y')),
         false},
        {"ideographs", QString(3 * most, QChar(0x4E00)), false},
        {"hyphenated", QString(most, QLatin1Char('x')).replace(QLatin1String("xxxx"), QLatin1String("xxx-")), false},
        {"a long code among words",
         Words(100) + QString(most / 2, QLatin1Char('a')) + QString(most / 2 + 1, QLatin1Char('.')) + Words(100), true},
    };
    for (const Case& c : cases) EXPECT_EQ(LongParagraphs::HasLongRun(c.text), c.longRun) << c.what;
}

// A text being typed comes back scrolled as it was after a switch to its
// worksheet window, also a text whose paragraphs are in pieces.
TEST_F(TextAreaTest, AKeptLongTextComesBackScrolledAsItWas)
{
    QPlainTextEdit* area = OpenOn(Words(40000) + QStringLiteral("\n") + Words(40000));
    Send(window_, QEvent::WindowActivate);
    InspectorWindow& inspector = *Globals::theInspectorWindow;
    Send(&inspector, QEvent::WindowActivate);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_A);
    for (int step = 0; step < 40; ++step) {
        area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        area->viewport()->repaint();
    }
    const int top = area->cursorForPosition(QPoint(0, 0)).position();
    const QString typed = TextAreaState::Typed(*area);
    ASSERT_GT(top, 2 * LongParagraphs::PieceCharacters);

    Send(&inspector, QEvent::WindowDeactivate);
    Send(window_, QEvent::WindowActivate);
    Send(&inspector, QEvent::WindowActivate);
    area->viewport()->repaint();
    EXPECT_EQ(TextAreaState::Typed(*area), typed);
    EXPECT_EQ(area->cursorForPosition(QPoint(0, 0)).position(), top);
}

// Whatever ends its paragraphs, a text shown in pieces reads back as the
// area shows it without pieces, stored and copied alike; no piece splits a
// character or a letter from its mark.
TEST(LongParagraphs, ATextShownInPiecesReadsBackAsShown)
{
    const QString accented = QString(3 * LongParagraphs::PieceCharacters, QLatin1Char('e'))
                                 .replace(QLatin1String("ee"), QStringLiteral("e\u0301"));
    const QString emoji = QString(LongParagraphs::PieceCharacters + 1, QLatin1Char('x'))
                              .replace(QLatin1String("xx"), QStringLiteral("\U0001F600"));
    const QString long1 = Words(3 * LongParagraphs::PieceCharacters);
    const QString texts[] = {
        long1,
        QStringLiteral("Start\r\n") + long1 + QStringLiteral("\r") + long1 + QStringLiteral("\n\n"),
        QStringLiteral("\u2029") + long1 + QStringLiteral("\u2028") + long1 + QChar(0xFDD0) + QStringLiteral("x") +
            QChar(0xFDD1) + Number(20000),
        // A mark, and the second half of a character, where a piece would end.
        QStringLiteral("x") + accented + QStringLiteral("\nx") + emoji,
        Number(LongParagraphs::PieceCharacters) + QStringLiteral("\r\n") + Number(LongParagraphs::PieceCharacters + 1),
        // Words joined by no-break spaces, which a copy gives as blanks.
        Words(3 * LongParagraphs::PieceCharacters, QChar::Nbsp),
    };
    for (const QString& text : texts) {
        TextArea area;
        area.ShowText(text);
        const QString shown = TextAreaState::AsShown(text.toStdString());
        EXPECT_EQ(TextAreaState::Typed(area), shown);
        EXPECT_FALSE(area.document()->isUndoAvailable());
        for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
            EXPECT_LE(block.length(), LongParagraphs::PieceCharacters + 1);
            if (!LongParagraphs::ContinuesParagraph(block)) continue;
            ASSERT_FALSE(block.text().isEmpty());
            EXPECT_FALSE(block.text().front().isLowSurrogate());
            EXPECT_NE(block.text().front().category(), QChar::Mark_NonSpacing);
        }
        area.selectAll();
        area.copy();
        EXPECT_EQ(QApplication::clipboard()->text(), QString(shown).replace(QChar::Nbsp, QLatin1Char(' ')));
    }
}

namespace {

// A text area fed random edits as the user makes them (keys typed over a
// selection or not, Backspace, Delete, cuts, copies, pastes and drops with
// and without line ends, undo and redo, arrow keys), beside a plain text
// given the same edits: after each, the area's text as an item stores it,
// and what a copy or cut takes, is the plain text's, whatever piece or edge
// between pieces the edit lands on, and every edit is one step to undo and
// redo. The arrow keys leave the cursor and the selection where a plain text
// area fed the same keys leaves them.
class PlainTextTwin {
public:
    PlainTextTwin(std::uint64_t seed, const QString& text) : random_(seed)
    {
        area_.resize(320, 148);
        area_.show();
        area_.ShowText(text);
        states_.push_back(text);
    }

    void Edit()
    {
        const std::int64_t kind = random_.InRange(0, 119);
        if (kind < 10) return Undo();
        if (kind < 16) return Redo();
        if (kind >= 100) return Move();
        int anchor = Place();
        int end = anchor;
        if (kind >= 55) {
            end = std::clamp(anchor + int(random_.InRange(-3000, 3000)), 0, Last());
            const std::int64_t how = random_.InRange(0, 7);
            if (how < 2) end = Place();
            else if (how == 2) std::tie(anchor, end) = WholePiece();
        }
        QTextCursor cursor(area_.document());
        cursor.setPosition(anchor);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        area_.setTextCursor(cursor);
        const int from = Plain(cursor.selectionStart());
        const int to = Plain(cursor.selectionEnd());
        const bool hadSelection = cursor.hasSelection();
        steps_ = area_.document()->availableUndoSteps();
        last_ = "edit " + std::to_string(kind) + " from " + std::to_string(anchor) + " to " + std::to_string(end) +
                " (plain " + std::to_string(from) + " to " + std::to_string(to) + ")";
        QString text = Now();
        const QString selected = text.mid(from, to - from);
        if (kind < 70) {
            // A letter, a blank or a line end typed, in place of the selection.
            static const struct {
                Qt::Key key;
                const char* text;
            } keys[] = {{Qt::Key_A, "a"}, {Qt::Key_Z, "z"}, {Qt::Key_Space, " "}, {Qt::Key_Return, "\n"}};
            const auto& key = keys[random_.InRange(0, 3)];
            last_ += std::string(" typing ") + (key.key == Qt::Key_Return ? "Return" : key.text);
            QTest::keyClick(&area_, key.key);
            text.replace(from, to - from, QLatin1String(key.text));
        } else if (kind < 78) {
            const bool back = random_.InRange(0, 1) == 0;
            QTest::keyClick(&area_, back ? Qt::Key_Backspace : Qt::Key_Delete);
            if (hadSelection) text.remove(from, to - from);
            else if (back && from > 0) text.remove(from - 1, 1);
            else if (!back && from < text.size()) text.remove(from, 1);
        } else if (kind < 84) {
            QTest::keyClick(&area_, Qt::Key_X, Qt::ControlModifier);
            if (from != to) {
                EXPECT_EQ(QApplication::clipboard()->text(), selected) << "cut";
            }
            text.remove(from, to - from);
        } else if (kind < 88) {
            QTest::keyClick(&area_, Qt::Key_C, Qt::ControlModifier);
            if (from != to) {
                EXPECT_EQ(QApplication::clipboard()->text(), selected) << "copied";
            }
            return Check();
        } else if (kind < 92) {
            // Dropped from another program where the cursor shows (a drop
            // takes no selection away).
            const QString dropped = Pasted();
            area_.ensureCursorVisible();
            const QPoint place = area_.cursorRect().center();
            const int at = area_.cursorForPosition(place).position();
            last_ += " dropping " + std::to_string(dropped.size()) + " characters at " + std::to_string(at);
            text.insert(Plain(at), dropped);
            QMimeData data;
            data.setText(dropped);
            QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area_.viewport(), &enter);
            QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area_.viewport(), &drop);
        } else {
            const QString pasted = Pasted();
            last_ += " pasting " + std::to_string(pasted.size()) + " characters";
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(&area_, Qt::Key_V, Qt::ControlModifier);
            text.replace(from, to - from, pasted);
        }
        Done(text);
    }

    // What the area holds reads as the plain text, and the lines shown are
    // its lines: no piece is empty or follows an empty line, which would
    // show a line the text does not have; and no block is longer than a
    // piece, so that a key lays out one piece at most.
    void Check() const
    {
        const QString typed = TextAreaState::Typed(area_);
        ASSERT_TRUE(typed == Now()) << Difference(typed, Now()) << " after " << last_;
        for (QTextBlock block = area_.document()->begin(); block.isValid(); block = block.next()) {
            const std::string which = "block " + std::to_string(block.blockNumber()) + " after " + last_;
            ASSERT_LE(block.length() - 1, LongParagraphs::PieceCharacters) << which;
            if (!LongParagraphs::ContinuesParagraph(block)) continue;
            ASSERT_GT(block.length(), 1) << "an empty piece: " << which;
            ASSERT_GT(block.previous().length(), 1) << "a piece after an empty line: " << which;
        }
    }

private:
    const QString& Now() const { return states_[at_]; }

    // Where two texts part, with a few characters around.
    static std::string Difference(const QString& area, const QString& plain)
    {
        qsizetype at = 0;
        while (at < area.size() && at < plain.size() && area[at] == plain[at]) ++at;
        const auto around = [&](const QString& text) {
            return text.mid(std::max<qsizetype>(at - 20, 0), 40)
                .replace(QLatin1Char('\n'), QLatin1Char('|'))
                .toStdString();
        };
        return "the area reads \"" + around(area) + "\" (" + std::to_string(area.size()) +
               " characters), the plain text \"" + around(plain) + "\" (" + std::to_string(plain.size()) +
               " characters), apart from " + std::to_string(at);
    }
    int Last() const { return area_.document()->characterCount() - 1; }

    // Anywhere, or at an edge between pieces or a character or two beside it.
    int Place() { return random_.InRange(0, 1) == 0 ? int(random_.InRange(0, Last())) : NearAnEdge(); }

    // At an edge between pieces or a character or two beside it, if there is one.
    int NearAnEdge()
    {
        std::vector<int> edges;
        for (QTextBlock block = area_.document()->begin(); block.isValid(); block = block.next())
            if (LongParagraphs::ContinuesParagraph(block)) edges.push_back(block.position());
        if (edges.empty()) return int(random_.InRange(0, Last()));
        const int edge = edges[random_.InRange(0, std::int64_t(edges.size()) - 1)];
        return std::clamp(edge + int(random_.InRange(-2, 2)), 0, Last());
    }

    // A whole piece, with the break after it or not, selected either way.
    std::pair<int, int> WholePiece()
    {
        std::vector<QTextBlock> pieces;
        for (QTextBlock block = area_.document()->begin(); block.isValid(); block = block.next())
            if (LongParagraphs::ContinuesParagraph(block) || LongParagraphs::ContinuesParagraph(block.next()))
                pieces.push_back(block);
        if (pieces.empty()) return {Place(), Place()};
        const QTextBlock piece = pieces[random_.InRange(0, std::int64_t(pieces.size()) - 1)];
        const int end = std::min(piece.position() + piece.length() - 1 + int(random_.InRange(0, 1)), Last());
        if (random_.InRange(0, 1) == 0) return {piece.position(), end};
        return {end, piece.position()};
    }

    // Left or Right pressed a few times, or held across pieces, with Shift,
    // Ctrl, both or neither, from a place with a selection or without; then
    // a letter typed or a cut, which takes what the keys selected.
    void Move()
    {
        const int anchor = random_.InRange(0, 3) == 0 ? Place() : NearAnEdge();
        const std::int64_t selecting = random_.InRange(0, 4);
        int end = anchor;
        if (selecting == 0) end = Place();
        else if (selecting < 3) end = BeyondABreak(anchor);
        QTextCursor cursor(area_.document());
        cursor.setPosition(anchor);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        area_.setTextCursor(cursor);
        if (plainShows_ != Now()) {
            plain_.setPlainText(Now());
            plainShows_ = Now();
        }
        QTextCursor plain(plain_.document());
        plain.setPosition(Plain(anchor));
        plain.setPosition(Plain(end), QTextCursor::KeepAnchor);
        plain_.setTextCursor(plain);

        const Qt::Key key = random_.InRange(0, 1) == 0 ? Qt::Key_Left : Qt::Key_Right;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (random_.InRange(0, 1) == 0) modifiers |= Qt::ShiftModifier;
        if (random_.InRange(0, 3) == 0) modifiers |= Qt::ControlModifier;
        // Or, once, Left held long enough to pass two pieces' edges.
        const int toPassTwo = ToPassTwoEdges(Plain(end), false);
        const bool held = key == Qt::Key_Left && !(modifiers & Qt::ControlModifier) && toPassTwo > 0 && holds_ > 0;
        holds_ -= held;
        const int presses = held ? toPassTwo + int(random_.InRange(0, 2)) : int(random_.InRange(1, 6));
        last_ = std::string(presses == 1 ? "one press" : std::to_string(presses) + " presses") + " of " +
                QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString() + " from " +
                std::to_string(anchor) + " to " + std::to_string(end) + " (plain " + std::to_string(Plain(anchor)) +
                " to " + std::to_string(Plain(end)) + ")";
        for (int press = 0; press < presses; ++press) {
            QTest::keyClick(&area_, key, modifiers);
            if (press == 0 || !held) QTest::keyClick(&plain_, key, modifiers);
        }
        // The plain area takes the rest of a held key as one move: it takes
        // a while for each key in a long paragraph.
        if (held) {
            QTextCursor rest = plain_.textCursor();
            rest.movePosition(QTextCursor::Left,
                              modifiers & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor,
                              presses - 1);
            plain_.setTextCursor(rest);
        }
        const QTextCursor moved = area_.textCursor();
        const QTextCursor expected = plain_.textCursor();
        ASSERT_EQ(Plain(moved.anchor()), expected.anchor()) << "the selection's anchor after " << last_;
        ASSERT_EQ(Plain(moved.position()), expected.position()) << "the cursor after " << last_;

        const int from = expected.selectionStart();
        const int to = expected.selectionEnd();
        steps_ = area_.document()->availableUndoSteps();
        QString text = Now();
        if (random_.InRange(0, 1) == 0) {
            last_ += " then a cut";
            QTest::keyClick(&area_, Qt::Key_X, Qt::ControlModifier);
            if (from != to) {
                EXPECT_EQ(QApplication::clipboard()->text(), text.mid(from, to - from)) << "cut";
            }
            text.remove(from, to - from);
        } else {
            last_ += " then typing #";
            QTest::keyClick(&area_, '#');
            text.replace(from, to - from, QStringLiteral("#"));
        }
        Done(text);
    }

    // The other side of the break between pieces a place is beside, which
    // selects nothing of the text; else the place itself.
    int BeyondABreak(int position) const
    {
        const QTextBlock block = area_.document()->findBlock(position);
        if (position == block.position() && LongParagraphs::ContinuesParagraph(block)) return position - 1;
        if (position == block.position() + block.length() - 1 && LongParagraphs::ContinuesParagraph(block.next()))
            return position + 1;
        return position;
    }

    // How many characters from a place in the plain text it takes to pass
    // the second edge between pieces on the right or the left, if there are
    // two.
    int ToPassTwoEdges(int from, bool right) const
    {
        std::vector<int> edges;
        for (QTextBlock block = area_.document()->begin(); block.isValid(); block = block.next()) {
            if (!LongParagraphs::ContinuesParagraph(block)) continue;
            const int edge = Plain(block.position());
            if (right ? edge >= from : edge <= from) edges.push_back(edge);
        }
        if (edges.size() < 2) return 0;
        return right ? edges[1] - from + 1 : from - edges[edges.size() - 2] + 1;
    }

    // The place in the plain text of a place in the area: a break between
    // pieces is no character.
    int Plain(int position) const
    {
        int breaks = 0;
        for (QTextBlock block = area_.document()->begin(); block.isValid() && block.position() <= position;
             block = block.next())
            breaks += LongParagraphs::ContinuesParagraph(block);
        return position - breaks;
    }

    QString Pasted()
    {
        switch (random_.InRange(0, 9)) {
        case 0: return QStringLiteral("\n");
        case 1: return QStringLiteral("two\nlines ");
        case 2: return Words(int(random_.InRange(100, 3000))) + QStringLiteral("\nand more ");
        case 3: return Words(int(random_.InRange(7000, 8192)));
        case 4: return Words(20000) + QStringLiteral("\nTAILMARK");
        case 5: return QStringLiteral("\n") + Number(9000) + QStringLiteral("\n");
        default: return Words(int(random_.InRange(1, 40)));
        }
    }

    // The edit made one step to undo, or joined the last one as Qt joins
    // characters typed one after another: undone and done again, the text
    // is the one before that step and then the one after the edit.
    void Done(const QString& text)
    {
        // A key that changed nothing (Delete at the end) leaves the steps
        // to undo and redo as they were.
        if (text == Now() && area_.document()->availableUndoSteps() == steps_) return Check();
        states_.resize(at_ + 1);
        area_.undo();
        const QString undone = TextAreaState::Typed(area_);
        area_.redo();
        if (undone == states_[at_]) {
            states_.push_back(text);
            ++at_;
        } else {
            ASSERT_TRUE(at_ > 0 && undone == states_[at_ - 1])
                << "undone, " << last_ << " leaves a text no edit made: " << Difference(undone, states_[at_]);
            states_[at_] = text;
        }
        Check();
    }

    void Undo()
    {
        last_ = "undo";
        QTest::keyClick(&area_, Qt::Key_Z, Qt::ControlModifier);
        if (at_ > 0) --at_;
        Check();
    }

    void Redo()
    {
        last_ = "redo";
        QTest::keyClick(&area_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        if (at_ + 1 < states_.size()) ++at_;
        Check();
    }

    Random random_;
    TextArea area_;
    // A plain text area, fed the same arrow keys, and the text it holds.
    QPlainTextEdit plain_;
    QString plainShows_;
    // How many more times Left is held.
    int holds_ = 1;
    std::vector<QString> states_;
    std::size_t at_ = 0;
    int steps_ = 0;
    std::string last_;
};

}  // namespace

// A paragraph of words and a long number, each in pieces, between short
// ones; each seed makes its own few hundred edits.
TEST(LongParagraphs, EveryEditReadsAsInAPlainText)
{
    const QString text = QStringLiteral("Start\n") + Words(5 * int(LongParagraphs::PieceCharacters)) +
                         QStringLiteral("\n") + Number(3 * int(LongParagraphs::PieceCharacters)) +
                         QStringLiteral("\nend");
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        PlainTextTwin twin(seed, text);
        for (int edit = 0; edit < 300 && !::testing::Test::HasFatalFailure(); ++edit) {
            SCOPED_TRACE(edit);
            twin.Edit();
        }
    }
}

// A command of the area's menu (Cut, Delete) edits outside the area's own
// events, and its pieces are put in order at the next key or once the event
// loop turns. Ctrl+Z pressed before either (Ctrl held since before the
// command, so that Z is the next key) takes back the command whole: the
// text is as it was, the pieces the command cut across and joined too.
TEST(LongParagraphs, AnUndoBeforeACommandsEditIsPutInOrderTakesItBackWhole)
{
    const QString text = QStringLiteral("Start\n") + Words(4 * int(LongParagraphs::PieceCharacters)) +
                         QStringLiteral("\nend");
    struct Command {
        const char* name;
        std::function<void(QPlainTextEdit&)> act;
    };
    const Command commands[] = {
        {"Cut", [](QPlainTextEdit& area) { area.cut(); }},
        {"Delete", [](QPlainTextEdit& area) { area.textCursor().removeSelectedText(); }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        TextArea area;
        area.ShowText(text);
        const int pieces = LongParagraphs::Continuations(*area.document());
        // Across the break after the second piece.
        const QTextBlock third = area.document()->findBlockByNumber(3);
        ASSERT_TRUE(LongParagraphs::ContinuesParagraph(third));
        QTextCursor cursor(area.document());
        cursor.setPosition(third.position() - 10);
        cursor.setPosition(third.position() + 10, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
        command.act(area);
        ASSERT_NE(TextAreaState::Typed(area), text);
        QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        QApplication::sendEvent(&area, &undo);
        EXPECT_EQ(TextAreaState::Typed(area), text);
        QCoreApplication::processEvents();
        EXPECT_EQ(TextAreaState::Typed(area), text);
        EXPECT_EQ(LongParagraphs::Continuations(*area.document()), pieces);
    }
}

namespace {

// The place in the text as typed of a place in a document that may hold
// pieces: a break between pieces is no character.
int PlainPlace(const QTextDocument& document, int position)
{
    int breaks = 0;
    for (QTextBlock block = document.begin(); block.isValid() && block.position() <= position; block = block.next())
        breaks += LongParagraphs::ContinuesParagraph(block);
    return position - breaks;
}

// Within the character after a place, which the area shows.
QPoint PointAt(QPlainTextEdit& area, int position)
{
    QTextCursor cursor(area.document());
    cursor.setPosition(position);
    area.setTextCursor(cursor);
    area.ensureCursorVisible();
    return area.cursorRect(cursor).center() + QPoint(2, 0);
}

// Where the part `across` of the character after a place lies (0 its left
// edge, 1 its right), which the area shows. The area wraps its lines and so
// never scrolls sideways: a line's x is the viewport's.
QPointF Across(QPlainTextEdit& area, int position, qreal across)
{
    const QPoint at = PointAt(area, position);
    const QTextBlock block = area.document()->findBlock(position);
    const int offset = position - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(offset);
    const qreal left = line.cursorToX(offset);
    return {left + across * (line.cursorToX(offset + 1) - left), qreal(at.y())};
}

void Mouse(QPlainTextEdit& area, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, area.viewport()->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(area.viewport(), &event);
}

// A double click, its second press held (Qt gives it as the double click).
// Qt takes a press near its last double click as a third click until a
// timer it starts then has run out in its event loop: the double click
// before it in the same area is let pass first (with room for the timer's
// lateness).
void DoubleClickHeld(QPlainTextEdit& area, QPointF at)
{
    static std::map<const QPlainTextEdit*, QDeadlineTimer> passed;
    const int interval = QApplication::doubleClickInterval();
    if (const auto last = passed.find(&area); last != passed.end())
        QTest::qWait(int(last->second.remainingTime()) + interval / 10 + 1);
    Mouse(area, QEvent::MouseButtonPress, at, Qt::LeftButton);
    EXPECT_FALSE(area.textCursor().hasSelection()) << "a third click";
    Mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
    Mouse(area, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    passed[&area] = QDeadlineTimer(interval);
}

void DoubleClick(QPlainTextEdit& area, QPointF at)
{
    DoubleClickHeld(area, at);
    Mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// A triple click, its last press held.
void TripleClickHeld(QPlainTextEdit& area, QPoint at)
{
    DoubleClick(area, at);
    Mouse(area, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

// A key or a click made beside a break between pieces, or where a plain text
// has the same place: what it answers, if anything.
struct AtAnEdge {
    const char* name;
    int edge;    // which break between pieces, from the text's start
    bool after;  // in the area, on the later piece's side of it
    int shift;   // then this many characters on
    std::function<QString(QPlainTextEdit&, int)> act;
};

std::function<QString(QPlainTextEdit&, int)> Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return [=](QPlainTextEdit& area, int) {
        QTest::keyClick(&area, key, modifiers);
        return QString();
    };
}

// The place `offset` characters of the text on from a place: a break
// between pieces is no character.
int PlaceOn(const QPlainTextEdit& area, int place, int offset)
{
    const QTextDocument& document = *area.document();
    const int typed = PlainPlace(document, place) + offset;
    int at = place + offset;
    while (PlainPlace(document, at) < typed) ++at;
    while (PlainPlace(document, at) > typed) --at;
    return at;
}

// A selection from `anchor` to `position` characters of the text on from
// the place, then a key.
std::function<QString(QPlainTextEdit&, int)> SelectThenKey(int anchor, int position, Qt::Key key,
                                                           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](QPlainTextEdit& area, int place) {
        QTextCursor cursor(area.document());
        cursor.setPosition(PlaceOn(area, place, anchor));
        cursor.setPosition(PlaceOn(area, place, position), QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
        QTest::keyClick(&area, key, modifiers);
        return QString();
    };
}

std::function<QString(QPlainTextEdit&, int)> Triple(bool thenMove)
{
    return [=](QPlainTextEdit& area, int place) {
        const QPoint at = PointAt(area, place);
        TripleClickHeld(area, at);
        if (thenMove) Mouse(area, QEvent::MouseMove, at + QPoint(3, 0), Qt::LeftButton);
        Mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
        return QString();
    };
}

std::function<QString(QPlainTextEdit&, int)> Double(bool thenMove)
{
    return [=](QPlainTextEdit& area, int place) {
        const QPoint at = PointAt(area, place);
        DoubleClickHeld(area, at);
        if (thenMove) Mouse(area, QEvent::MouseMove, at + QPoint(1, 0), Qt::LeftButton);
        Mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
        return QString();
    };
}

// Two clicks or three on the place, then a Shift+click, or with the last
// press held a drag, `offset` characters of the text on.
std::function<QString(QPlainTextEdit&, int)> ClicksThenFurther(int clicks, bool drag, int offset)
{
    return [=](QPlainTextEdit& area, int place) {
        const QPoint at = PointAt(area, place);
        // In sight too: near the place, without a scroll.
        QTextCursor beyond(area.document());
        beyond.setPosition(PlaceOn(area, place, offset));
        const QPoint further = area.cursorRect(beyond).center() + QPoint(2, 0);
        if (clicks == 3) TripleClickHeld(area, at);
        else DoubleClickHeld(area, at);
        if (drag) {
            Mouse(area, QEvent::MouseMove, further, Qt::LeftButton);
            Mouse(area, QEvent::MouseButtonRelease, further, Qt::NoButton);
        } else {
            Mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
            Mouse(area, QEvent::MouseButtonPress, further, Qt::LeftButton, Qt::ShiftModifier);
            Mouse(area, QEvent::MouseButtonRelease, further, Qt::NoButton, Qt::ShiftModifier);
        }
        return QString();
    };
}

// A double click on the part `across` of the character after the place,
// held and moved on a pixel where asked, then a key typed, which takes the
// place of what the double click selected: what it selected.
std::function<QString(QPlainTextEdit&, int)> DoubleThenKey(qreal across, bool thenMove)
{
    return [=](QPlainTextEdit& area, int place) {
        const QPointF at = Across(area, place, across);
        DoubleClickHeld(area, at);
        if (thenMove) Mouse(area, QEvent::MouseMove, at + QPointF(1, 0), Qt::LeftButton);
        Mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
        const QString selected = area.inputMethodQuery(Qt::ImCurrentSelection).toString();
        QTest::keyClick(&area, Qt::Key_X);
        return selected;
    };
}

// The piece at the place selected with the break after it (in a plain text
// its text alone), from its end back, then a press held within it: what the
// press leaves selected. Qt keeps a selection pressed on, to be dragged.
std::function<QString(QPlainTextEdit&, int)> PressOnASelectedPiece()
{
    auto characters = std::make_shared<int>(0);
    return [=](QPlainTextEdit& area, int place) {
        int end = place + *characters;
        if (dynamic_cast<TextArea*>(&area)) {
            const QTextBlock block = area.document()->findBlock(place);
            *characters = block.length() - 1;
            end = block.position() + block.length();
        }
        QTextCursor cursor(area.document());
        cursor.setPosition(end);
        cursor.setPosition(place, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
        area.ensureCursorVisible();
        cursor.setPosition(place + 10);
        const QPoint at = area.cursorRect(cursor).center() + QPoint(2, 0);
        Mouse(area, QEvent::MouseButtonPress, at, Qt::LeftButton);
        const QString selected = area.inputMethodQuery(Qt::ImCurrentSelection).toString();
        Mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
        return selected;
    };
}

// The text an input method is given around the cursor, as far as twenty
// characters on either side.
QString AroundTheCursor(const QPlainTextEdit& area)
{
    const QString text = area.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int at = area.inputMethodQuery(Qt::ImCursorPosition).toInt();
    const int anchor = area.inputMethodQuery(Qt::ImAnchorPosition).toInt();
    return text.mid(at - 20, 40) + QStringLiteral(" | ") + QString::number(anchor - at) + QStringLiteral(" | ") +
           area.inputMethodQuery(Qt::ImTextBeforeCursor).toString().right(20) + QStringLiteral(" | ") +
           area.inputMethodQuery(Qt::ImTextAfterCursor).toString().left(20);
}

}  // namespace

// A paragraph of 22,890 characters of words and one of a number of 24,576
// digits, each in three pieces (the number's cut within its one word), and
// three of words joined by '.' and by no-break spaces, each in two pieces
// cut where no blank is near: after a '.', before a no-break space, within
// the word "numbers" (each begins within a word, so that the cut falls
// there). At each place a key or a
// click leaves the text stored and the selection as a plain text given the
// same text, place and key or click leaves them. The keys Qt binds on X11
// alone are pressed there.
TEST(LongParagraphs, EveryKeyAndClickBesideAnEdgeActsAsInAPlainText)
{
    const bool onX11 = qEnvironmentVariableIsSet("KALVON_TEXT_AREA_ON_X11");
    const int piece = int(LongParagraphs::PieceCharacters);
    const QString dots = Words(piece + 3000, u'.');
    const QString dotted = dots.sliced(dots.indexOf(u'.', piece - 1) - (piece - 1));
    const QString spaces = Words(piece + 3000, QChar::Nbsp);
    const QString spaced = spaces.sliced(spaces.indexOf(QChar::Nbsp, piece) - piece);
    const QString cut = spaces.sliced(spaces.indexOf(QStringLiteral("\u00A0numbers"), piece) + 4 - piece);
    const QString text = QStringLiteral("Start\n") + Words(22890) + QStringLiteral("\n") + Number(3 * piece) +
                         QStringLiteral("\n") + dotted + QStringLiteral("\n") + spaced + QStringLiteral("\n") + cut +
                         QStringLiteral("\nend");
    const auto standard = [](QKeySequence::StandardKey key) -> std::function<QString(QPlainTextEdit&, int)> {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
        if (bindings.isEmpty()) return nullptr;
        const QKeyCombination combination = bindings.front()[0];
        return Key(combination.key(), combination.keyboardModifiers());
    };
    const AtAnEdge rows[] = {
        {"Ctrl+Backspace at a piece's start", 0, true, 0, Key(Qt::Key_Backspace, Qt::ControlModifier)},
        {"Ctrl+Delete at a piece's end", 1, false, 0, Key(Qt::Key_Delete, Qt::ControlModifier)},
        {"Ctrl+Backspace within a number's piece", 2, true, 0, Key(Qt::Key_Backspace, Qt::ControlModifier)},
        {"Ctrl+Delete at a number's piece end", 3, false, 0, Key(Qt::Key_Delete, Qt::ControlModifier)},
        {"Meta+Backspace at a paragraph's start, which erases nothing", 2, true, -piece - 1,
         Key(Qt::Key_Backspace, Qt::MetaModifier)},
        // A selection takes what the key deletes, wherever it ends.
        {"Backspace on a selection that ends at a piece's start", 0, true, 0, SelectThenKey(-10, 0, Qt::Key_Backspace)},
        {"Delete on a selection that ends at a piece's end", 1, false, 0, SelectThenKey(-10, 0, Qt::Key_Delete)},
        {"Left on a selection that starts at a piece's end", 0, false, 0, SelectThenKey(0, 10, Qt::Key_Left)},
        {"Ctrl+Backspace on a selection that starts at a piece's start", 0, true, 0,
         SelectThenKey(0, 10, Qt::Key_Backspace, Qt::ControlModifier)},
        {"Ctrl+Delete on a selection that ends at a piece's end", 1, false, 0,
         SelectThenKey(-10, 0, Qt::Key_Delete, Qt::ControlModifier)},
        {"the key that deletes the rest of the line", 0, false, -5, standard(QKeySequence::DeleteEndOfLine)},
        {"the key that deletes the rest of the line at a piece's end", 0, false, 0,
         standard(QKeySequence::DeleteEndOfLine)},
        {"a triple click", 1, true, 40, Triple(false)},
        {"a triple click in a number", 2, true, 3, Triple(false)},
        {"a triple click held and moved", 0, false, -40, Triple(true)},
        {"a double click on a number's start of a piece", 2, true, 0, Double(false)},
        {"a double click on a number's end of a piece", 3, false, -1, Double(false)},
        {"a double click on a number two pieces from its end", 2, false, -20, Double(false)},
        {"a double click on a number two pieces from its start", 3, true, 20, Double(false)},
        {"a double click held and moved on a number", 2, true, 0, Double(true)},
        // A Shift+click extends a selection by the paragraphs or the words
        // the clicks before it selected, and so does a drag.
        {"a triple click, then a Shift+click back across a break", 1, true, 40, ClicksThenFurther(3, false, -60)},
        {"a double click on the end of a word a piece cuts, then a Shift+click two words on", 6, true, 1,
         ClicksThenFurther(2, false, 10)},
        {"a double click on the start of a word a piece cuts, then a Shift+click two words back", 6, false, -1,
         ClicksThenFurther(2, false, -10)},
        {"a double click held two words before a word a piece cuts and dragged past its middle", 6, false, -10,
         ClicksThenFurther(2, true, 12)},
        {"a double click held two words after a word a piece cuts and dragged back past its middle", 6, true, 10,
         ClicksThenFurther(2, true, -12)},
        {"a double click held two words before a word a piece cuts and dragged onto its part before the cut", 6, false,
         -10, ClicksThenFurther(2, true, 9)},
        {"a double click held two words after a word a piece cuts and dragged back onto its part after the cut", 6,
         true, 10, ClicksThenFurther(2, true, -10)},
        {"a double click held on a word's part after the cut and dragged onto its part before it", 6, true, 1,
         ClicksThenFurther(2, true, -2)},
        {"a double click two words after a word a piece cuts, Left, then a Shift+click on its part after the cut", 6,
         true, 10,
         [](QPlainTextEdit& area, int place) {
             const QPoint at = PointAt(area, place);
             QTextCursor beyond(area.document());
             beyond.setPosition(PlaceOn(area, place, -10));
             const QPoint further = area.cursorRect(beyond).center() + QPoint(2, 0);
             DoubleClick(area, at);
             QTest::keyClick(&area, Qt::Key_Left);
             Mouse(area, QEvent::MouseButtonPress, further, Qt::LeftButton, Qt::ShiftModifier);
             Mouse(area, QEvent::MouseButtonRelease, further, Qt::NoButton, Qt::ShiftModifier);
             return QString();
         }},
        {"an input method reading around the cursor", 0, true, -3,
         [](QPlainTextEdit& area, int) { return AroundTheCursor(area); }},
        {"an input method reading a selection", 0, true, 0,
         [](QPlainTextEdit& area, int place) {
             QTextCursor cursor = area.textCursor();
             cursor.setPosition(place - 10 - (place > 0 && LongParagraphs::ContinuesParagraph(cursor.block())));
             cursor.setPosition(place + 10, QTextCursor::KeepAnchor);
             area.setTextCursor(cursor);
             return area.inputMethodQuery(Qt::ImCurrentSelection).toString() + QStringLiteral(" | ") +
                    AroundTheCursor(area);
         }},
        {"an input method replacing the text around the cursor", 1, true, -2,
         [](QPlainTextEdit& area, int) {
             QInputMethodEvent replace;
             replace.setCommitString(QStringLiteral("~"), -3, 6);
             QApplication::sendEvent(&area, &replace);
             return QString();
         }},
        {"an input method's commit over a selection that ends just past a break", 1, true, 1,
         [](QPlainTextEdit& area, int place) {
             QTextCursor cursor(area.document());
             cursor.setPosition(PlaceOn(area, place, -6));
             cursor.setPosition(place, QTextCursor::KeepAnchor);
             area.setTextCursor(cursor);
             QInputMethodEvent replace;
             replace.setCommitString(QStringLiteral("~"), -2, 2);
             QApplication::sendEvent(&area, &replace);
             return QString();
         }},
        {"an input method selecting around the cursor", 1, false, 0,
         [](QPlainTextEdit& area, int) {
             const int at = area.inputMethodQuery(Qt::ImCursorPosition).toInt();
             QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, at - 4, 9, QVariant()}});
             QApplication::sendEvent(&area, &select);
             return QString();
         }},
        // A selection made since by a key or a press on it is not the
        // clicks' to extend.
        {"a triple click, then Shift+Left and a drag with the right button", 1, true, 40,
         [](QPlainTextEdit& area, int place) {
             const QPoint at = PointAt(area, place);
             TripleClickHeld(area, at);
             Mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
             QTest::keyClick(&area, Qt::Key_Left, Qt::ShiftModifier);
             const QPointF further = at + QPoint(3, 0);
             for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
                 const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton;
                 QMouseEvent event(type, further, area.viewport()->mapToGlobal(further),
                                   type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton, held, Qt::NoModifier);
                 QApplication::sendEvent(area.viewport(), &event);
             }
             return QString();
         }},
        {"a press held on a piece selected with the break after it", 0, true, 0, PressOnASelectedPiece()},
        // Qt selects no word there, at the end of a piece (or its start),
        // where a plain text selects the word beyond it.
        {"a double click on the blank that ends a piece, then a key", 0, false, -1, DoubleThenKey(0.75, false)},
        {"a double click held and moved on the blank that ends a piece, then a key", 1, false, -1,
         DoubleThenKey(0.75, true)},
        {"a double click on the '.' that ends a piece, then a key", 4, false, -1, DoubleThenKey(0.75, false)},
        {"a double click held and moved on the '.' that ends a piece, then a key", 4, false, -1,
         DoubleThenKey(0.75, true)},
        {"a double click on the left of a no-break space that starts a piece, then a key", 5, true, 0,
         DoubleThenKey(0.25, false)},
        {"a double click held and moved on the left of a no-break space that starts a piece, then a key", 5, true, 0,
         DoubleThenKey(0.25, true)},
    };
    TextArea area;
    QPlainTextEdit plain;
    for (QPlainTextEdit* shown : {static_cast<QPlainTextEdit*>(&area), &plain}) {
        shown->resize(320, 148);
        shown->show();
    }
    for (const AtAnEdge& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.act) {
            EXPECT_FALSE(onX11) << "a key X11 binds";
            continue;
        }
        area.ShowText(text);
        plain.setPlainText(text);
        std::vector<int> edges;
        for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
            if (LongParagraphs::ContinuesParagraph(block)) edges.push_back(block.position());
        ASSERT_EQ(edges.size(), 7u);
        ASSERT_EQ(area.document()->findBlock(edges[4] - 1).text().back(), u'.');
        ASSERT_EQ(area.document()->findBlock(edges[5]).text().front(), QChar::Nbsp);
        const int place = edges[std::size_t(row.edge)] - (row.after ? 0 : 1) + row.shift;
        const int plainPlace = PlainPlace(*area.document(), place);
        for (QPlainTextEdit* shown : {static_cast<QPlainTextEdit*>(&area), &plain}) {
            QTextCursor cursor(shown->document());
            cursor.setPosition(shown == &area ? place : plainPlace);
            shown->setTextCursor(cursor);
        }
        const QString answered = row.act(area, place);
        EXPECT_EQ(answered.toStdString(), row.act(plain, plainPlace).toStdString());
        // As typed: toPlainText makes every no-break space a blank.
        const QString typed = TextAreaState::Typed(area);
        EXPECT_EQ(typed.size(), TextAreaState::Typed(plain).size());
        EXPECT_TRUE(typed == TextAreaState::Typed(plain));
        EXPECT_EQ(PlainPlace(*area.document(), area.textCursor().anchor()), plain.textCursor().anchor());
        EXPECT_EQ(PlainPlace(*area.document(), area.textCursor().position()), plain.textCursor().position());
    }
    if (!onX11) RunUnderX11("KALVON_TEXT_AREA_ON_X11");
}

namespace {

// Keys pressed from a place `shift` characters of the text on from a break
// between pieces (on its later piece's side where `after`), over a
// selection of `selecting` characters on from there where it is not 0.
struct KeysThenUndo {
    const char* name;
    int edge;
    bool after;
    int shift;
    int selecting;
    std::vector<QKeyCombination> keys;
};

}  // namespace

// A long paragraph's pieces take no part in what Undo takes back: keys
// pressed beside a break, across one, or joining a paragraph to a long one,
// are taken back by each Undo as a plain text takes them back, and a Redo
// brings them back alike; Qt joins letters typed, Backspaces and Deletes one
// after another in one step.
TEST(LongParagraphs, EachUndoTakesBackWhatAPlainTextsUndoTakesBack)
{
    const int piece = int(LongParagraphs::PieceCharacters);
    // A paragraph of words in a full piece and one with room, a number of
    // two full pieces, a paragraph of words that fits in one, and a number
    // of a full piece and one of a single digit.
    const QString text = QStringLiteral("Start\n") + Words(piece + 3000) + QStringLiteral("\n") + Number(2 * piece) +
                         QStringLiteral("\n") + Words(6000) + QStringLiteral("\n") + Number(piece + 1) +
                         QStringLiteral("\nend");
    const QKeyCombination a(Qt::Key_A), b(Qt::Key_B), c(Qt::Key_C), back(Qt::Key_Backspace), del(Qt::Key_Delete),
        enter(Qt::Key_Return);
    const KeysThenUndo rows[] = {
        {"letters typed within a piece with room", 0, true, 20, 0, {a, b, c}},
        {"Backspace held within a piece", 0, true, 20, 0, {back, back, back}},
        {"Delete held within a piece", 0, true, 20, 0, {del, del, del}},
        {"Backspace held from a piece's start", 0, true, 0, 0, {back, back, back}},
        {"Delete held from a piece's end", 0, false, 0, 0, {del, del, del}},
        {"letters typed at a piece's start", 0, true, 0, 0, {a, b}},
        {"a letter typed into a full piece", 1, false, 0, 0, {a}},
        {"a digit erased from a full piece, then a letter typed", 1, false, -3, 0, {back, a}},
        {"Backspace joining a paragraph to the one in pieces before it, then letters",
         1,
         true,
         piece + 1,
         0,
         {back, a, b}},
        {"Delete joining a paragraph in pieces to the one after it, then letters", 1, true, piece, 0, {del, a, b}},
        {"Backspace erasing a piece of a single digit", 2, true, 1, 0, {back}},
        {"Delete erasing a piece of a single digit", 2, true, 0, 0, {del}},
        {"Return typed over a selection across a break, then letters", 0, true, -5, 10, {enter, a, b}},
        {"Return typed within a piece, then letters", 0, true, 20, 0, {enter, a, b}},
        {"letters typed over a selection within a piece", 0, true, 20, 10, {a, b, c}},
        {"Backspace over a selection across a break, then Backspace held", 0, true, -5, 10, {back, back, back}},
    };
    TextArea area;
    QPlainTextEdit plain;
    for (const KeysThenUndo& row : rows) {
        SCOPED_TRACE(row.name);
        area.ShowText(text);
        plain.setPlainText(text);
        std::vector<int> edges;
        for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
            if (LongParagraphs::ContinuesParagraph(block)) edges.push_back(block.position());
        ASSERT_EQ(edges.size(), 3u);
        const int edge = edges[std::size_t(row.edge)] - (row.after ? 0 : 1);
        const int place = PlaceOn(area, edge, row.shift);
        const int end = PlaceOn(area, edge, row.shift + row.selecting);
        const int plainPlace = PlainPlace(*area.document(), place);
        const int plainEnd = PlainPlace(*area.document(), end);
        for (QPlainTextEdit* shown : {static_cast<QPlainTextEdit*>(&area), &plain}) {
            QTextCursor cursor(shown->document());
            cursor.setPosition(shown == &area ? place : plainPlace);
            cursor.setPosition(shown == &area ? end : plainEnd, QTextCursor::KeepAnchor);
            shown->setTextCursor(cursor);
            for (const QKeyCombination key : row.keys) QTest::keyClick(shown, key.key(), key.keyboardModifiers());
        }
        ASSERT_TRUE(TextAreaState::Typed(area) == TextAreaState::Typed(plain));
        // No piece is left empty, to show as a line the text does not hold.
        for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
            EXPECT_FALSE(block.length() == 1 && (LongParagraphs::ContinuesParagraph(block) ||
                                                 LongParagraphs::ContinuesParagraph(block.next())))
                << block.blockNumber();
        for (const char* const step : {"first Undo", "second Undo", "Redo"}) {
            SCOPED_TRACE(step);
            const bool redo = step[0] == 'R';
            for (QPlainTextEdit* shown : {static_cast<QPlainTextEdit*>(&area), &plain})
                QTest::keyClick(shown, Qt::Key_Z, redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
            const QString typed = TextAreaState::Typed(area);
            EXPECT_EQ(typed.size(), TextAreaState::Typed(plain).size());
            EXPECT_TRUE(typed == TextAreaState::Typed(plain));
        }
    }
}

// A key pressed after a command of the area's menu, before the command's edit
// is put in order, is a step of its own to undo, as in a plain text: the
// command joined two pieces in a block longer than a piece.
TEST(LongParagraphs, AKeyBeforeACommandsEditIsPutInOrderIsAStepOfItsOwn)
{
    const QString text = QStringLiteral("Start\n") + Words(4 * int(LongParagraphs::PieceCharacters)) +
                         QStringLiteral("\nend");
    const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_A};
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        TextArea area;
        QPlainTextEdit plain;
        area.ShowText(text);
        plain.setPlainText(text);
        const QTextBlock third = area.document()->findBlockByNumber(3);
        ASSERT_TRUE(LongParagraphs::ContinuesParagraph(third));
        const int from = PlainPlace(*area.document(), third.position() - 10);
        const int to = PlainPlace(*area.document(), third.position() + 10);
        for (QPlainTextEdit* shown : {static_cast<QPlainTextEdit*>(&area), &plain}) {
            QTextCursor cursor(shown->document());
            cursor.setPosition(shown == &area ? third.position() - 10 : from);
            cursor.setPosition(shown == &area ? third.position() + 10 : to, QTextCursor::KeepAnchor);
            shown->setTextCursor(cursor);
            shown->textCursor().removeSelectedText();
        }
        ASSERT_GT(area.textCursor().block().length() - 1, LongParagraphs::PieceCharacters);
        for (const QKeyCombination pressed : {QKeyCombination(key), QKeyCombination(Qt::ControlModifier, Qt::Key_Z)}) {
            for (QPlainTextEdit* shown : {static_cast<QPlainTextEdit*>(&area), &plain}) {
                QKeyEvent event(QEvent::KeyPress, pressed.key(), pressed.keyboardModifiers(),
                                key == Qt::Key_A && pressed.key() == key ? QStringLiteral("a") : QString());
                QApplication::sendEvent(shown, &event);
            }
            EXPECT_TRUE(TextAreaState::Typed(area) == TextAreaState::Typed(plain));
        }
    }
}
