#pragma once

#include <QString>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

class BlockSpelling;
class CheckingTime;
class SpellChecker;

// Draws the red wavy underline under the words of a document that the spell
// checker does not know. The underline is a format of the layout only: the
// document's text and its undo steps never see it.
//
// An edit checks only the words around the change, in the paragraph it
// changed. Checking in a turn of the event loop is bounded: what is left (a
// large paste, a long text put in at once) is checked in short steps from a
// zero timer, and its marks are drawn as each paragraph is done. A long
// paragraph may go on being checked at once while its words go faster than
// a bound per character, so that its marks are in place before Qt first lays
// it out (which costs more than that), for at most 50 ms of a turn; one of
// slow words, such as words the dictionary does not know, gets the turn's
// time like any other.
//
// The word being typed is checked but not marked until it is ended: the
// area tells which key makes its next edit, and the word that a typed
// letter leaves before the cursor is held until it is let go. Both are kept
// as plain positions: a text cursor made or dropped while the document tells
// of a change (as when it is cleared) corrupts the document's own list of
// cursors.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellHighlighter(QTextDocument* document, std::shared_ptr<SpellChecker> checker);
    ~SpellHighlighter() override;

    SpellChecker& Checker() const { return *checker_; }

    struct MarkedWord {
        int position;  // in the document
        int length;
        QString word;
    };
    // The marked word at a document position, the position just after it
    // included; a held word is not marked.
    std::optional<MarkedWord> MarkAt(int position) const;

    // Checks the word at a document position (the position just after it
    // included) at once if it still waits to be checked, and marks it if
    // the dictionary does not know it: a menu asked for on it does not wait
    // for the steps.
    void CheckWordAt(int position);

    // Whether words still wait to be checked.
    bool Pending() const { return !queue_.empty(); }
    // Leaves every check to the steps, as on a machine too busy to check
    // anything in the turn of an edit (for tests).
    void SetCheckingInStepsOnly(bool only) { stepsOnly_ = only; }

    // The key whose edit comes next, told before the area takes it:
    // characters that may belong to a word (`typed`, put in just before
    // `at`, where the edit leaves the area's cursor), the erasing of the
    // character before the cursor at `at`, or any other. Only the edit that
    // does what the key says holds a word; any other (an undo, a paste, a
    // text put in by the program) lets go of it.
    enum class Key { WordCharacter, Erase, Other };
    void KeyComes(Key key, int at, const QString& typed = {});
    // The held word's start and end in the document, if a word is held.
    std::optional<std::pair<int, int>> HeldWord() const;
    // Draws the held word's marks.
    void LetGo();
    // Lets go of the held word without drawing it, and of the words that
    // wait to be checked, before the text is replaced as a whole.
    void Forget();

    // Checking time that one turn of the event loop may spend, in typing and
    // in each later step.
    static constexpr int TurnMilliseconds = 15;
    // Qt lays a paragraph out again to draw marks found after it showed it,
    // which for a long one costs far more than checking it: a paragraph of
    // this many characters or more earns, while Qt lays it out anyway, this
    // much checking time for each character checked, spent on its own words,
    // and starts with at least a grace to show its pace (up to a turn's time
    // of graces a turn).
    static constexpr qsizetype LongParagraph = 1 << 16;
    static constexpr qint64 NanosecondsPerCharacter = 250;
    static constexpr qint64 GraceNanoseconds = 1000000;
    // What it earns is spent within this much of a turn in all; the rest is
    // checked in steps.
    static constexpr qint64 LongParagraphTurnNanoseconds = 50000000;

protected:
    void highlightBlock(const QString& text) override;

private:
    // Checks the block's waiting words until done or out of time; whether
    // it is done.
    bool CheckSome(BlockSpelling& spelling, CheckingTime& time);
    // Checks what an edit left waiting in the time left of this turn.
    bool CheckInTurn(BlockSpelling& spelling);
    void Step();
    void VerdictsChanged();
    // Runs before the base class takes the edit, so that the paragraph is
    // drawn once, with the held word as this edit leaves it.
    void Edited(int position, int removed, int added);
    struct Coming {
        Key key;
        int at;
        QString typed;
    };
    // Where the key's own edit leaves the area's cursor, if the change is
    // that edit.
    std::optional<int> KeysEdit(const Coming& coming, int position, int removed, int added) const;
    // Whether a change only of formats, as an input method's composing
    // makes, left the text of the stretch as it was.
    bool TextUnchanged(int position, int length) const;
    struct Stretch {
        QTextBlock block;
        qsizetype from;  // in the block
        qsizetype to;
    };
    std::optional<Stretch> Held() const;
    // The held word if it is in the block.
    std::optional<Stretch> HeldIn(const QTextBlock& block) const;
    // Whether some mark of the block lies in the stretch.
    static bool MarksIn(const BlockSpelling& spelling, qsizetype from, qsizetype to);
    // Draws a block's marks again. Qt tells a redraw as a change of the
    // text; here the text has not changed, so nobody is told.
    void Redraw(const QTextBlock& block);

    // A paragraph's spelling data kept past the turn it was found in. By
    // then the paragraph may be gone, and its handle cannot tell (it stays
    // "valid", and reading a gone block reads freed memory): the data's
    // life, which ends exactly when Qt deletes the block, is asked first.
    struct KeptBlock {
        QTextBlock block;
        BlockSpelling* spelling;
        std::weak_ptr<const void> life;
        // The data, if its paragraph still exists.
        BlockSpelling* Alive() const { return life.expired() ? nullptr : spelling; }
    };
    static KeptBlock Keep(const QTextBlock& block, BlockSpelling& spelling);

    std::shared_ptr<SpellChecker> checker_;
    QTextCharFormat misspelled_;
    std::deque<KeptBlock> queue_;
    QTimer steps_;
    // Checking time left in this turn, and of its graces: the time the
    // edits themselves take (and waits between them, as in tests) does not
    // count.
    bool turnOpen_ = false;
    qint64 turnNanoseconds_ = 0;
    qint64 graceNanoseconds_ = 0;
    // Spent on long paragraphs in this turn.
    qint64 longParagraphNanoseconds_ = 0;

    bool stepsOnly_ = false;

    std::optional<Coming> coming_;
    // The end of the word being typed, in the document. Every edit sets or
    // clears it; Edited moves it by the edit only to redraw the word it held.
    std::optional<int> held_;
};
