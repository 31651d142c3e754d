#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "InspectorFixture.h"
#include "TestDictionary.h"
#include "inspector/SpellChecker.h"
#include "inspector/SpellHighlighter.h"
#include "inspector/SpellingWords.h"
#include "inspector/TextAreaSpelling.h"
#include "model/KindKeys.h"
#include "model/RowTag.h"
#include "support/qt/EndsWithTest.h"
#include "support/qt/SpinUntil.h"

using namespace MainWindowDriver;

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

struct Marked {
    int position;
    QString word;
    bool operator==(const Marked&) const = default;
};

void PrintTo(const Marked& mark, std::ostream* out)
{
    *out << mark.position << ' ' << mark.word.toStdString();
}

// Until every word is checked and drawn. A word is checked as it is typed,
// unless a slow machine (the sanitizers) spent the check's time of that turn
// of the event loop; the bound only keeps a fault from hanging the run.
void Settle(const QPlainTextEdit* area)
{
    if (const auto* spelling = area->findChild<TextAreaSpelling*>()) {
        EXPECT_TRUE(SpinUntil([&] { return !spelling->Highlighter()->Pending(); }, 180000));
    }
    QCoreApplication::processEvents();
}

// The words drawn with the spelling underline, as the layout holds them now.
std::vector<Marked> DrawnMarks(const QPlainTextEdit* area)
{
    std::vector<Marked> marks;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                marks.push_back({block.position() + range.start, block.text().mid(range.start, range.length)});
    return marks;
}

// The same once the check has caught up.
std::vector<Marked> Marks(const QPlainTextEdit* area)
{
    Settle(area);
    return DrawnMarks(area);
}

std::vector<std::string> MarkedWords(const QPlainTextEdit* area)
{
    std::vector<std::string> words;
    for (const Marked& mark : Marks(area)) words.push_back(mark.word.toStdString());
    return words;
}

// The marks a check of the whole text from nothing would draw.
std::vector<Marked> MarksFromNothing(const QPlainTextEdit* area, SpellChecker& checker)
{
    std::vector<Marked> marks;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const SpellingWords::Word& word : SpellingWords::In(text))
            if (!checker.IsKnown(QStringView(text).sliced(word.start, word.length)))
                marks.push_back({block.position() + int(word.start), text.sliced(word.start, word.length)});
    }
    return marks;
}

// A word the dictionary has never seen, another for each number: each is a
// whole search, none is known from before.
QString UnseenWord(int number)
{
    QString letters = QStringLiteral("zq");
    for (int rest = number; rest > 0; rest /= 26) letters += QChar(u'a' + rest % 26);
    return letters;
}

std::vector<std::string> Captions(const QList<QAction*>& actions)
{
    std::vector<std::string> captions;
    for (const QAction* action : actions)
        captions.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return captions;
}

QAction* ActionNamed(QMenu* menu, const QString& caption)
{
    for (QAction* action : menu->actions())
        if (action->text() == caption) return action;
    return nullptr;
}

}  // namespace

// The palette's text area with the tests' own dictionary.
class TextAreaSpellingTest : public InspectorFixture {
protected:
    TextAreaSpellingTest() : previous_(SpellChecker::Shared()) { SpellChecker::SetShared(checker_); }
    ~TextAreaSpellingTest() override { SpellChecker::SetShared(previous_); }

    // The palette on a new text item, once the window system has shown it
    // and its refresh has filled it.
    InspectorWindow& OpenOnText(MainWindow& window)
    {
        Add(window, KindKeys::Text);
        InspectorWindow& inspector = OpenInspector();
        QCoreApplication::processEvents();
        EXPECT_TRUE(inspector.TextArea_Text()->isEnabled());
        return inspector;
    }

    // The area of a new text item, emptied.
    QPlainTextEdit* OpenTextArea()
    {
        QPlainTextEdit* area = OpenOnText(OpenWindow()).TextArea_Text();
        area->clear();
        return area;
    }

    static TextAreaSpelling* Spelling(QPlainTextEdit* area) { return area->findChild<TextAreaSpelling*>(); }

    // Key by key over the selected text, as the user types; letters
    // outside ASCII too.
    static void Type(QPlainTextEdit* area, const QString& text)
    {
        area->selectAll();
        for (const QChar letter : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(area, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(area, &release);
        }
    }

    // The area's own menu, as it is without the spell check.
    static std::vector<std::string> UsualMenu(QPlainTextEdit* area)
    {
        const std::unique_ptr<QMenu> menu(area->createStandardContextMenu());
        return Captions(menu->actions());
    }

    // A long paragraph of `words` words the dictionary has never seen, each a
    // whole search, then `lines` short paragraphs, put in at once and left to
    // the steps, as on a machine too busy to check any of it in its turn;
    // then edits within the same turn, before any step ran, each checked in
    // its own turn as far as time allows: in the long paragraph (still
    // waiting), between two short ones, and in the last one.
    void CheckInStepsWithEdits(int words, int lines)
    {
        QPlainTextEdit* area = OpenTextArea();
        QString text;
        for (int word = 0; word < words; ++word) text += UnseenWord(word) + QLatin1Char(' ');
        text += QStringLiteral("the end\n");
        ASSERT_GE(text.size(), SpellHighlighter::LongParagraph);
        for (int line = 0; line < lines; ++line)
            text +=
                QStringLiteral("Write the numbers into each field and the date %1\n").arg(line % 7 ? "here" : "hree");
        text += QStringLiteral("the children and the wrold");
        SpellHighlighter* highlighter = Spelling(area)->Highlighter();
        highlighter->SetCheckingInStepsOnly(true);
        area->setPlainText(text);
        highlighter->SetCheckingInStepsOnly(false);
        ASSERT_TRUE(highlighter->Pending());

        QTextCursor edit(area->document());
        edit.insertText(QStringLiteral("Naem "));
        const int inLongParagraph = area->document()->firstBlock().length() * 3 / 4;
        edit.setPosition(inLongParagraph);
        edit.insertText(QStringLiteral(" chidlren "));
        edit.setPosition(area->document()->findBlockByNumber(lines * 2 / 3).position());
        edit.deletePreviousChar();  // joins two paragraphs
        edit.insertText(QStringLiteral(" daet\n"));
        edit.setPosition(area->document()->lastBlock().position() + 4);
        edit.insertText(QStringLiteral("ch"));
        Settle(area);

        const std::vector<Marked> marks = Marks(area);
        EXPECT_EQ(marks, MarksFromNothing(area, *checker_));
        ASSERT_GT(marks.size(), std::size_t(words + lines / 7));
        EXPECT_EQ(marks.front().word.toStdString(), "Naem");
        EXPECT_EQ(marks.back().word.toStdString(), "wrold");
        EXPECT_EQ(marks[marks.size() - 2].word.toStdString(), "chchildren");
        // Where the edit put it, the long paragraph now in pieces.
        const QTextCursor typo = area->document()->find(QStringLiteral(" chidlren "));
        ASSERT_FALSE(typo.isNull());
        EXPECT_GE(typo.selectionStart(), inLongParagraph);
        EXPECT_NE(std::find(marks.begin(), marks.end(), Marked{typo.selectionStart() + 1, QStringLiteral("chidlren")}),
                  marks.end());
    }

    TestDictionary dictionary_;
    std::shared_ptr<SpellChecker> checker_ = TestDictionary::NewChecker();

private:
    std::shared_ptr<SpellChecker> previous_;
};

TEST_F(TextAreaSpellingTest, UnknownWordsAreMarkedAsTheUserTypes)
{
    QPlainTextEdit* area = OpenTextArea();
    struct Case {
        const char* typed;  // UTF-8
        std::vector<std::string> marked;
    };
    const Case cases[] = {
        {"Write the nmbers", {"nmbers"}},
        {"Hello wrold!", {"wrold"}},
        // Numbers and words with a digit in them are not checked.
        {"12cm 3+4 = 7, 42 x2 2nd", {}},
        {"don't don’t dont", {"dont"}},
        {"café naïve Grüße cafe", {"cafe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(area, U(c.typed));
        EXPECT_EQ(MarkedWords(area), c.marked);
        EXPECT_EQ(area->toPlainText(), U(c.typed));
    }

    // Another paragraph is checked as it is typed; the first keeps its mark.
    Type(area, QStringLiteral("Name and daet"));
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, QStringLiteral("the chidlren"));
    EXPECT_EQ(MarkedWords(area), (std::vector<std::string>{"daet", "chidlren"}));
    // Correcting a word takes its mark away.
    for (int letter = 0; letter < 5; ++letter) QTest::keyClick(area, Qt::Key_Backspace);
    QTest::keyClicks(area, QStringLiteral("ldren"));
    EXPECT_EQ(MarkedWords(area), (std::vector<std::string>{"daet"}));
}

TEST_F(TextAreaSpellingTest, ASuggestionReplacesTheWordAsOneStepToUndo)
{
    QPlainTextEdit* area = OpenTextArea();
    Type(area, QStringLiteral("Hello wrold and all"));
    ASSERT_EQ(MarkedWords(area), (std::vector<std::string>{"wrold", "all"}));

    // Where the text changed while the menu was up, a suggestion takes no
    // other text's place.
    {
        const std::unique_ptr<QMenu> early(Spelling(area)->MenuAt(8));
        QTextCursor(area->document()).insertText(QStringLiteral("Oh "));
        ActionNamed(early.get(), QStringLiteral("world"))->trigger();
        EXPECT_EQ(area->toPlainText(), "Oh Hello wrold and all");
        area->undo();
        ASSERT_EQ(area->toPlainText(), "Hello wrold and all");
    }

    const std::unique_ptr<QMenu> menu(Spelling(area)->MenuAt(8));
    std::vector<std::string> expected{"world", "&Add to Dictionary", "&Ignore", "-"};
    const std::vector<std::string> usual = UsualMenu(area);
    expected.insert(expected.end(), usual.begin(), usual.end());
    EXPECT_EQ(Captions(menu->actions()), expected);
    // The area's usual menu is there unchanged: Undo, Cut, Copy, Paste, Select All.
    for (const std::string caption : {"&Undo", "Cu&t", "&Copy", "&Paste", "Select All"})
        EXPECT_TRUE(std::any_of(usual.begin(), usual.end(), [&](const std::string& item) {
            return item.rfind(caption, 0) == 0;
        })) << caption;

    ActionNamed(menu.get(), QStringLiteral("world"))->trigger();
    EXPECT_EQ(area->toPlainText(), "Hello world and all");
    EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"all"});
    area->undo();
    EXPECT_EQ(area->toPlainText(), "Hello wrold and all");
    EXPECT_EQ(MarkedWords(area), (std::vector<std::string>{"wrold", "all"}));
    area->redo();
    EXPECT_EQ(area->toPlainText(), "Hello world and all");

    // A word without a mark gets the usual menu only, also at its end.
    EXPECT_EQ(Captions(std::unique_ptr<QMenu>(Spelling(area)->MenuAt(2))->actions()), usual);
    EXPECT_EQ(Captions(std::unique_ptr<QMenu>(Spelling(area)->MenuAt(15))->actions()), usual);
    // At the end of a marked word its menu is offered.
    EXPECT_EQ(Captions(std::unique_ptr<QMenu>(Spelling(area)->MenuAt(19))->actions()).at(1), "&Ignore");
}

// A right-click (and the keyboard's menu key) brings the menu up on the
// word; "Add to Dictionary" puts the word into the personal word list, which
// the next start reads, and takes every mark of it away.
TEST_F(TextAreaSpellingTest, AddToDictionaryTakesTheMarkAwayForGood)
{
    QPlainTextEdit* area = OpenTextArea();
    area->setPlainText(QStringLiteral("Kalvon says hello\nthe Kalvon"));
    Settle(area);
    ASSERT_EQ(MarkedWords(area), (std::vector<std::string>{"Kalvon", "says", "Kalvon"}));
    QSignalSpy changes(area, &QPlainTextEdit::textChanged);

    // At the place clicked, away from the text cursor, which is in a word
    // without a mark.
    QTextCursor away = area->textCursor();
    away.setPosition(14);
    area->setTextCursor(away);
    QTextCursor word(area->document());
    word.setPosition(3);
    const QPoint place = area->cursorRect(word).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, place, area->viewport()->mapToGlobal(place));
    QApplication::sendEvent(area->viewport(), &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Captions(menu->actions()).at(0), "&Add to Dictionary");
    ActionNamed(menu, QStringLiteral("&Add to Dictionary"))->trigger();
    menu->close();

    EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"says"});
    EXPECT_EQ(dictionary_.PersonalWords(), QStringList{QStringLiteral("Kalvon")});
    EXPECT_TRUE(TestDictionary::NewChecker()->IsKnown(u"Kalvon"));
    // Marks are drawn, never written: the text did not change.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(area->toPlainText(), "Kalvon says hello\nthe Kalvon");

    // The menu key asks at the text cursor.
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(8);
    area->setTextCursor(cursor);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, area->cursorRect().center(),
                          area->mapToGlobal(area->cursorRect().center()));
    QApplication::sendEvent(area, &key);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Captions(menu->actions()).at(0), "&Add to Dictionary");
    menu->close();
}

TEST_F(TextAreaSpellingTest, IgnoreTakesTheMarksAwayUntilTheProgramEnds)
{
    QPlainTextEdit* area = OpenTextArea();
    area->setPlainText(QStringLiteral("wrold\nhello wrold"));
    Settle(area);
    ASSERT_EQ(MarkedWords(area), (std::vector<std::string>{"wrold", "wrold"}));
    const std::unique_ptr<QMenu> menu(Spelling(area)->MenuAt(1));
    ActionNamed(menu.get(), QStringLiteral("&Ignore"))->trigger();
    EXPECT_TRUE(MarkedWords(area).empty());
    // Typed again, it stays unmarked.
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral(" wrold"));
    EXPECT_TRUE(MarkedWords(area).empty());
    EXPECT_TRUE(dictionary_.PersonalWords().isEmpty());
    EXPECT_FALSE(TestDictionary::NewChecker()->IsKnown(u"wrold"));
}

// Update text stores the typed text byte for byte: the marks live in the
// layout only, never in the document's own formats.
TEST_F(TextAreaSpellingTest, TheStoredTextIsExactlyWhatWasTyped)
{
    MainWindow& window = OpenWindow();
    InspectorWindow& inspector = OpenOnText(window);
    QPlainTextEdit* area = inspector.TextArea_Text();
    const QString typed = U("Write the nmbers, don’t forget the daet & <text>!");
    QSignalSpy changes(area, &QPlainTextEdit::textChanged);
    Type(area, typed);
    Settle(area);
    // Only the keys changed the text; drawing the marks did not.
    EXPECT_EQ(changes.count(), typed.size());
    ASSERT_EQ(MarkedWords(area), (std::vector<std::string>{"nmbers", "forget", "daet"}));
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            EXPECT_EQ(fragment.fragment().charFormat().underlineStyle(), QTextCharFormat::NoUnderline);

    inspector.PB_UpdateText()->click();
    EXPECT_EQ(RowRecordAt(window.Model().LB_WorksheetItems, 0)->Item_1_Content,
              "<text>" + typed.toStdString() + "</text>");
}

TEST_F(TextAreaSpellingTest, WithoutADictionaryNothingIsMarkedAndTheAreaWorks)
{
    SpellChecker::SetShared(std::make_shared<SpellChecker>(QStringList{QStringLiteral("zz_ZZ")}));
    MainWindow& window = OpenWindow();
    InspectorWindow& inspector = OpenOnText(window);
    QPlainTextEdit* area = inspector.TextArea_Text();
    Type(area, QStringLiteral("Hello wrold"));
    Settle(area);
    EXPECT_TRUE(Marks(area).empty());
    EXPECT_EQ(Captions(std::unique_ptr<QMenu>(Spelling(area)->MenuAt(8))->actions()), UsualMenu(area));
    inspector.PB_UpdateText()->click();
    EXPECT_EQ(RowRecordAt(window.Model().LB_WorksheetItems, 0)->Item_1_Content, "<text>Hello wrold</text>");
    EXPECT_TRUE(messages.empty());
}

// A text too large to check in one go is checked in steps, and its marks
// are drawn as each paragraph is done; edits made meanwhile, in checked and
// in waiting paragraphs, end with the marks a check from nothing finds.
TEST_F(TextAreaSpellingTest, ALargeTextIsCheckedInStepsWithEditsOnTheWay)
{
    CheckInStepsWithEdits(20000, 15000);
}

// The same at a scale the memory check runs (tools/memcheck.sh): its one
// long paragraph still spends a long paragraph's time.
TEST_F(TextAreaSpellingTest, ALongParagraphAndShortOnesAreCheckedInStepsWithEditsOnTheWay)
{
    CheckInStepsWithEdits(12000, 300);
}

// A paste too long to check in its own turn, then another text in the area
// before the steps have checked it (shown by the palette, typed over, or put
// in by the program itself): the paragraphs still waiting are gone, and the
// steps that follow touch none of them (plainly: no crash; under memcheck:
// no read of a freed paragraph). The paste is left to the steps whatever the
// machine's pace.
TEST_F(TextAreaSpellingTest, ALongPasteWaitingToBeCheckedGoesWithItsText)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::Text);
    Add(window, KindKeys::Text);
    InspectorWindow& inspector = OpenInspector();
    QCoreApplication::processEvents();
    QPlainTextEdit* area = inspector.TextArea_Text();
    Spelling(area)->Highlighter()->SetCheckingInStepsOnly(true);
    struct Road {
        const char* how;
        std::function<void()> showAnother;
        const char* shown;
    };
    const Road roads[] = {
        {"another item added from the library", [&] { Add(window, KindKeys::Text); }, "Enter text here"},
        {"another row selected", [&] { SelectRows(window, {0}); }, "Enter text here"},
        {"the whole text typed over",
         [&] {
             area->selectAll();
             QTest::keyClicks(area, QStringLiteral("the wrold "));
         },
         "the wrold "},
        {"another text put in by the program", [&] { area->setPlainText(QStringLiteral("hello daet")); }, "hello daet"},
    };
    constexpr int Lines = 3000;
    int road = 0;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.how);
        SelectRows(window, {1});
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        area->selectAll();
        QString text;
        for (int line = 0; line < Lines; ++line) {
            const int word = (road * Lines + line) * 2;
            text += UnseenWord(word) + QStringLiteral(" and ") + UnseenWord(word + 1) + QLatin1Char('\n');
        }
        ++road;
        QApplication::clipboard()->setText(text);
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(area->document()->blockCount(), Lines + 1);
        ASSERT_TRUE(Spelling(area)->Highlighter()->Pending());

        r.showAnother();
        Settle(area);
        EXPECT_EQ(area->toPlainText(), QString::fromUtf8(r.shown));
        EXPECT_EQ(Marks(area), MarksFromNothing(area, *checker_));
    }
}

// A word held in one paragraph and an edit in another leave its marks to be
// drawn after the edit; a text put in the area in the same turn takes that
// paragraph away, and nothing is drawn in its place.
TEST_F(TextAreaSpellingTest, AParagraphLeftToDrawIsLetGoWhenTheTextIsReplaced)
{
    InspectorWindow& inspector = OpenOnText(OpenWindow());
    QPlainTextEdit* area = inspector.TextArea_Text();
    const SpellHighlighter* highlighter = Spelling(area)->Highlighter();
    for (const char* replacement : {"", "hello wrold"}) {
        SCOPED_TRACE(replacement);
        // Enough paragraphs that the one held lies past what a short text
        // leaves of the document's own list of them.
        area->setPlainText(QStringLiteral("hello the wrold\n").repeated(300));
        Settle(area);
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        QTest::keyClicks(area, QStringLiteral("the daet"));
        ASSERT_TRUE(highlighter->HeldWord());

        QTextCursor edit(area->document());
        edit.insertText(QStringLiteral("Naem "));
        area->setPlainText(QString::fromUtf8(replacement));
        Settle(area);
        EXPECT_FALSE(highlighter->HeldWord());
        EXPECT_EQ(Marks(area), MarksFromNothing(area, *checker_));
    }
}

// Random edits, some with the event loop running between them, leave the
// marks a check from nothing finds.
TEST_F(TextAreaSpellingTest, MarksFollowEveryEdit)
{
    QPlainTextEdit* area = OpenTextArea();
    const QString pieces[] = {QStringLiteral("the "), QStringLiteral("wrold "), QStringLiteral("hello"),
                              QStringLiteral(" "),    QStringLiteral("\n"),     QStringLiteral("daet"),
                              QStringLiteral("x"),    QStringLiteral("'"),      QStringLiteral("12 ")};
    std::mt19937 random(20240611);
    area->setPlainText(QStringLiteral("hello the wrold ").repeated(2000));
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        QTextCursor edit(area->document());
        const int size = area->document()->characterCount() - 1;
        edit.setPosition(int(random() % (size + 1)));
        if (random() % 3 == 0) {
            edit.setPosition(std::min(size, edit.position() + int(random() % 12)), QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        } else {
            edit.insertText(pieces[random() % std::size(pieces)]);
        }
        if (random() % 4 == 0) Settle(area);
        if (step % 50 == 49) {
            Settle(area);
            ASSERT_EQ(Marks(area), MarksFromNothing(area, *checker_));
        }
    }
}

// As the desktop's spell-checked fields do: the word being typed at the
// cursor of the focused area is left unmarked, also while it is corrected,
// and marked once it is ended; words elsewhere and pasted text are checked
// at once.
TEST_F(TextAreaSpellingTest, TheWordBeingTypedIsMarkedOnceItIsEnded)
{
    InspectorWindow& inspector = OpenOnText(OpenWindow());
    QPlainTextEdit* area = inspector.TextArea_Text();
    struct Ending {
        const char* how;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"a space", [&] { QTest::keyClick(area, Qt::Key_Space); }},
        {"a full stop", [&] { QTest::keyClicks(area, QStringLiteral(".")); }},
        {"the cursor leaving", [&] { QTest::keyClick(area, Qt::Key_Home); }},
        {"the focus leaving", [&] { QTest::keyClick(area, Qt::Key_Tab); }},
        {"a right-click on it",
         [&] {
             const QPoint place = area->cursorRect().center();
             QContextMenuEvent click(QContextMenuEvent::Mouse, place, area->viewport()->mapToGlobal(place));
             QApplication::sendEvent(area->viewport(), &click);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             EXPECT_EQ(Captions(menu->actions()).at(0), "&Add to Dictionary");
             menu->close();
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.how);
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        ASSERT_TRUE(area->hasFocus());
        area->clear();
        QTest::keyClicks(area, QStringLiteral("Write the wrold "));
        EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"wrold"});
        // Key by key, a slip taken back on the way.
        for (const QChar key : QStringLiteral("exerx")) {
            QTest::keyClicks(area, QString(key));
            EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"wrold"}) << area->toPlainText().toStdString();
        }
        QTest::keyClick(area, Qt::Key_Backspace);
        EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"wrold"});
        QTest::keyClicks(area, QStringLiteral("c"));
        EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"wrold"});
        ending.end();
        EXPECT_EQ(MarkedWords(area), (std::vector<std::string>{"wrold", "exerc"}));
    }

    // Pasted at the cursor, and shown when an item is selected: at once.
    QApplication::setActiveWindow(&inspector);
    area->setFocus();
    area->clear();
    QTest::keyClicks(area, QStringLiteral("Write the"));
    QApplication::clipboard()->setText(QStringLiteral(" wrold"));
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area->toPlainText(), "Write the wrold");
    EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"wrold"});
    area->setPlainText(QStringLiteral("hello daet"));
    area->moveCursor(QTextCursor::End);
    EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"daet"});
}

// The area's text replaced while a word is held, as the palette's reset
// and refresh do: the hold goes with the text, and the area goes on as
// before (under memcheck: no cursor is left freed in the document).
TEST_F(TextAreaSpellingTest, AHeldWordGoesWithTheTextItWasTypedIn)
{
    InspectorWindow& inspector = OpenOnText(OpenWindow());
    QPlainTextEdit* area = inspector.TextArea_Text();
    const SpellHighlighter* highlighter = Spelling(area)->Highlighter();
    const auto typeAtTheEnd = [&](const char* text) {
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        QTest::keyClicks(area, QString::fromUtf8(text));
    };
    for (const char* replacement : {"", "hello 3"}) {
        SCOPED_TRACE(replacement);
        typeAtTheEnd(" the exerc");
        ASSERT_TRUE(highlighter->HeldWord());
        area->setPlainText(QString::fromUtf8(replacement));
        EXPECT_FALSE(highlighter->HeldWord());
        typeAtTheEnd(" the wrds x");
        EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"wrds"});
        EXPECT_EQ(highlighter->HeldWord(),
                  (std::pair{int(area->toPlainText().size()) - 1, int(area->toPlainText().size())}));
    }
    // The palette's own reset and refresh.
    typeAtTheEnd(" wrold");
    ASSERT_TRUE(highlighter->HeldWord());
    inspector.ResetControls();
    inspector.PrepareStaticControls();
    inspector.PrepareDynamicControls();
    EXPECT_FALSE(highlighter->HeldWord());
    typeAtTheEnd(" daet x");
    EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"daet"});
    // Another worksheet's text item.
    typeAtTheEnd(" exerc");
    Add(OpenWindow(), KindKeys::Text);
    QCoreApplication::processEvents();
    EXPECT_FALSE(highlighter->HeldWord());
    EXPECT_EQ(area->toPlainText(), "Enter text here");
    typeAtTheEnd(" wrold x");
    EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"wrold"});
}

// A word the check has not come to yet, as on a machine too busy to check
// in the turn of an edit: its menu checks it on the spot, offers its
// suggestions and marks it at once, typed or put in by the program; a word
// the dictionary knows stays as it is.
TEST_F(TextAreaSpellingTest, TheMenuOfAWordNotYetCheckedOffersItsSuggestionsAtOnce)
{
    InspectorWindow& inspector = OpenOnText(OpenWindow());
    QPlainTextEdit* area = inspector.TextArea_Text();
    SpellHighlighter* highlighter = Spelling(area)->Highlighter();
    highlighter->SetCheckingInStepsOnly(true);
    struct Road {
        const char* how;
        std::function<void()> putIn;
    };
    const Road roads[] = {
        {"typed", [&] { QTest::keyClicks(area, QStringLiteral("Write the wrold Teh")); }},
        {"put in", [&] { area->setPlainText(QStringLiteral("Write the wrold Teh")); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.how);
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        area->clear();
        road.putIn();
        ASSERT_TRUE(highlighter->Pending());
        ASSERT_TRUE(DrawnMarks(area).empty());

        // A word the dictionary knows is neither marked nor offered as its
        // own suggestion.
        EXPECT_EQ(Captions(std::unique_ptr<QMenu>(Spelling(area)->MenuAt(8))->actions()), UsualMenu(area));
        EXPECT_TRUE(DrawnMarks(area).empty());

        area->moveCursor(QTextCursor::End);
        const QPoint place = area->cursorRect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, place, area->viewport()->mapToGlobal(place));
        QApplication::sendEvent(area->viewport(), &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Captions(menu->actions()).at(0), "The");
        menu->close();
        // Only the word asked about was checked; the steps find the rest
        // beside it.
        EXPECT_EQ(DrawnMarks(area), (std::vector<Marked>{{16, QStringLiteral("Teh")}}));
        EXPECT_EQ(Marks(area), (std::vector<Marked>{{10, QStringLiteral("wrold")}, {16, QStringLiteral("Teh")}}));
        const std::unique_ptr<QMenu> again(Spelling(area)->MenuAt(19));
        ActionNamed(again.get(), QStringLiteral("The"))->trigger();
        EXPECT_EQ(area->toPlainText(), "Write the wrold The");
        EXPECT_EQ(Marks(area), (std::vector<Marked>{{10, QStringLiteral("wrold")}}));
    }
}

// Undo and redo bring words back marked at once, wherever they leave the
// cursor, also a misspelling that a chosen suggestion had replaced.
TEST_F(TextAreaSpellingTest, UndoAndRedoMarkTheWordsTheyBringBack)
{
    InspectorWindow& inspector = OpenOnText(OpenWindow());
    QPlainTextEdit* area = inspector.TextArea_Text();
    const SpellHighlighter* highlighter = Spelling(area)->Highlighter();
    for (int round = 0; round < 13; ++round) {
        SCOPED_TRACE(round);
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        area->clear();
        QTest::keyClicks(area, QStringLiteral("Teh"));
        ASSERT_TRUE(highlighter->HeldWord());
        // The suggestion chosen from the word's own menu.
        const QPoint place = area->cursorRect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, place, area->viewport()->mapToGlobal(place));
        QApplication::sendEvent(area->viewport(), &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ActionNamed(menu, QStringLiteral("The"))->trigger();
        menu->close();
        if (round % 2) QCoreApplication::processEvents();
        ASSERT_EQ(area->toPlainText(), "The");
        EXPECT_TRUE(MarkedWords(area).empty());
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        ASSERT_TRUE(area->hasFocus());

        if (round % 3 == 2) {
            // An input method speaks as the area gets the keyboard back (it
            // tells that nothing is being composed), and the undo comes from
            // the Edit menu in the same turn.
            QInputMethodEvent nothing;
            QApplication::sendEvent(area, &nothing);
            area->undo();
        } else {
            QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        }
        ASSERT_EQ(area->toPlainText(), "Teh");
        const int cursor = area->textCursor().position();
        EXPECT_FALSE(highlighter->HeldWord());
        EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"Teh"});
        EXPECT_EQ(area->textCursor().position(), cursor);
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(area->toPlainText(), "The");
        EXPECT_TRUE(MarkedWords(area).empty());
        // Typed again and undone by the keys: the typed word comes back
        // marked, not held.
        area->moveCursor(QTextCursor::End);
        QTest::keyClicks(area, QStringLiteral(" wrold"));
        ASSERT_TRUE(highlighter->HeldWord());
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(area->toPlainText(), "The wrold");
        EXPECT_FALSE(highlighter->HeldWord());
        EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"wrold"});
    }
}

// A word composed with an input method is held as a typed one: while a
// character is composed, once it is committed, and until the word ends.
TEST_F(TextAreaSpellingTest, AWordComposedWithAnInputMethodIsHeldAsATypedOne)
{
    InspectorWindow& inspector = OpenOnText(OpenWindow());
    QPlainTextEdit* area = inspector.TextArea_Text();
    const SpellHighlighter* highlighter = Spelling(area)->Highlighter();
    QApplication::setActiveWindow(&inspector);
    area->setFocus();
    area->clear();
    QTest::keyClicks(area, QStringLiteral("the exer"));
    const auto compose = [&](const QString& preedit, const QString& commit) {
        QInputMethodEvent input(preedit, {});
        input.setCommitString(commit);
        QApplication::sendEvent(area, &input);
    };
    compose(QStringLiteral("c"), QString());
    EXPECT_EQ(area->toPlainText(), "the exer");
    EXPECT_EQ(highlighter->HeldWord(), (std::pair{4, 8}));
    EXPECT_TRUE(MarkedWords(area).empty());
    compose(QString(), QStringLiteral("c"));
    EXPECT_EQ(area->toPlainText(), "the exerc");
    EXPECT_EQ(highlighter->HeldWord(), (std::pair{4, 9}));
    EXPECT_TRUE(MarkedWords(area).empty());
    compose(QString(), QStringLiteral(" "));
    EXPECT_FALSE(highlighter->HeldWord());
    EXPECT_EQ(MarkedWords(area), std::vector<std::string>{"exerc"});
}

// Keys and edits at random in the focused area: a word is held from where a
// typed letter leaves the cursor at its end for as long as the cursor stays
// in it, the marks drawn are those a check from nothing finds but for the
// held word, and once the focus leaves, all of them.
TEST_F(TextAreaSpellingTest, MarksFollowTypingWithOnlyTheWordAtTheCursorHeld)
{
    InspectorWindow& inspector = OpenOnText(OpenWindow());
    QPlainTextEdit* area = inspector.TextArea_Text();
    QApplication::setActiveWindow(&inspector);
    area->setFocus();
    ASSERT_TRUE(area->hasFocus());
    area->setPlainText(QStringLiteral("hello the wrold\nthe daet here ").repeated(20));
    const SpellHighlighter* highlighter = Spelling(area)->Highlighter();
    const Qt::Key keys[] = {Qt::Key_A,    Qt::Key_E,     Qt::Key_X,    Qt::Key_Q,   Qt::Key_Space,     Qt::Key_Period,
                            Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Backspace, Qt::Key_Return};
    std::mt19937 random(20240612);
    std::optional<std::pair<int, int>> heldBefore;
    int steps = 0;
    int holding = 0;
    for (; steps < 300; ++steps) {
        SCOPED_TRACE(steps);
        const unsigned pick = random() % (std::size(keys) + 2);
        bool typedLetter = false;
        if (pick < std::size(keys)) {
            QTest::keyClick(area, keys[pick]);
            typedLetter = pick < 4 || keys[pick] == Qt::Key_Backspace;
        } else if (pick == std::size(keys)) {
            QTest::keyClicks(area, QStringLiteral("'"));
            typedLetter = true;
        } else {
            QTextCursor edit(area->document());
            edit.setPosition(int(random() % area->document()->characterCount()));
            edit.insertText(QStringLiteral("wrold"));
        }
        std::vector<Marked> expected = MarksFromNothing(area, *checker_);
        const std::optional<std::pair<int, int>> held = highlighter->HeldWord();
        const QTextCursor cursor = area->textCursor();
        if (held) {
            ++holding;
            EXPECT_TRUE(typedLetter || heldBefore);
            EXPECT_GE(cursor.position(), held->first);
            EXPECT_LE(cursor.position(), held->second);
            std::erase_if(expected, [&](const Marked& mark) {
                return mark.position < held->second && mark.position + mark.word.size() > held->first;
            });
        } else if (typedLetter && keys[pick % std::size(keys)] != Qt::Key_Backspace) {
            EXPECT_FALSE(SpellingWords::EndsTypedWord(cursor.block().text(), cursor.positionInBlock()));
        }
        ASSERT_EQ(Marks(area), expected);
        heldBefore = held;
    }
    // Both ways, often.
    EXPECT_GT(holding, steps / 5);
    EXPECT_LT(holding, steps * 4 / 5);
    QTest::keyClick(area, Qt::Key_Tab);
    ASSERT_FALSE(area->hasFocus());
    EXPECT_FALSE(highlighter->HeldWord());
    EXPECT_EQ(Marks(area), MarksFromNothing(area, *checker_));
}

// The user's locale chooses the dictionary, as LC_ALL or else LANG name it:
// a program started with a German locale marks a misspelt German word and
// no correct one (with the tests' own German words; English would mark them
// all).
TEST(TextAreaSpellingLocale, TheUsersLocaleChoosesTheLanguage)
{
    if (qEnvironmentVariableIsSet("KALVON_SPELLING_LANGUAGE")) {
        // The started program's part: the checker the palette gets.
        const std::shared_ptr<SpellChecker> previous = SpellChecker::Shared();
        SpellChecker::SetShared(nullptr);
        const std::shared_ptr<SpellChecker> checker = SpellChecker::Shared();
        EXPECT_EQ(checker->Language(), qEnvironmentVariable("KALVON_SPELLING_LANGUAGE"));
        QPlainTextEdit area;
        new TextAreaSpelling(&area, checker);
        area.setPlainText(U("Die Kinder schreiben die Zahlen und rechnen die Aufgabe\nHauss Straße"));
        EXPECT_EQ(MarkedWords(&area), std::vector<std::string>{"Hauss"});
        SpellChecker::SetShared(previous);
        return;
    }
    TestDictionary dictionary;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    struct Case {
        const char* lang;
        const char* all;  // LC_ALL, which wins; none: unset
    };
    const Case cases[] = {{"de_DE.UTF-8", nullptr}, {"de_DE.UTF-8", "de_DE.UTF-8"}, {"en_US.UTF-8", "de_DE.UTF-8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " / " + (c.all ? c.all : "-"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
        if (c.all) environment.insert(QStringLiteral("LC_ALL"), QLatin1String(c.all));
        environment.insert(QStringLiteral("KALVON_SPELLING_LANGUAGE"), QStringLiteral("de_DE"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        EndWithTheTest(program);
        program.start(QCoreApplication::applicationFilePath(), {filter});
        // The bound only keeps a fault from hanging the run.
        ASSERT_TRUE(program.waitForFinished(180000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    }
}

// Seen as the user sees it: a red wavy line under the misspelled word and
// nothing red under the others.
TEST_F(TextAreaSpellingTest, TheUnderlineIsRedAndOnlyUnderTheMisspelledWord)
{
    QPlainTextEdit* area = OpenTextArea();
    area->setPlainText(QStringLiteral("hello wrold the"));
    Settle(area);
    const QImage image = area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = QStringLiteral(KALVON_TEST_OUTPUT);
    QDir().mkpath(dir);
    image.save(dir + QStringLiteral("/text-area-spelling.png"));

    const auto redUnder = [&](int from, int to) {
        QTextCursor cursor(area->document());
        cursor.setPosition(from);
        const QRect start = area->cursorRect(cursor);
        cursor.setPosition(to);
        const QRect end = area->cursorRect(cursor);
        int red = 0;
        for (int y = start.top(); y <= start.bottom() + 3 && y < image.height(); ++y)
            for (int x = start.left() + 1; x < end.left() - 1; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qRed(pixel) > 160 && qGreen(pixel) < 110 && qBlue(pixel) < 110) ++red;
            }
        return red;
    };
    EXPECT_GT(redUnder(6, 11), 5);
    EXPECT_EQ(redUnder(0, 5), 0);
    EXPECT_EQ(redUnder(12, 15), 0);
}
