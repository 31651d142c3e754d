#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>

class BlockSpelling;
class SpellChecker;

// Draws the red wavy underline under the words of a document that the spell
// checker does not know. The underline is a format of the layout only: the
// document's text and its undo steps never see it.
//
// An edit checks only the words around the change, in the paragraph it
// changed. Checking in a turn of the event loop is bounded: what is left (a
// large paste, a long text put in at once) is checked in short steps from a
// zero timer, and its marks are drawn as each paragraph is done. A long
// paragraph gets a little more time at once, in proportion to its length, so
// that its marks are usually in place before Qt first lays it out.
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
    // included.
    std::optional<MarkedWord> MarkAt(int position) const;

    // Whether words still wait to be checked.
    bool Pending() const { return !queue_.empty(); }

    // Checking time that one turn of the event loop may spend, in typing and
    // in each later step.
    static constexpr int TurnMilliseconds = 15;
    // Qt lays a paragraph out again to draw marks found after it showed it,
    // which for a long one costs far more than checking it: a paragraph of
    // this many characters or more may take, while Qt lays it out anyway,
    // this much checking time per character.
    static constexpr qsizetype LongParagraph = 1 << 16;
    static constexpr qint64 NanosecondsPerCharacter = 250;

protected:
    void highlightBlock(const QString& text) override;

private:
    // Checks the block's waiting words until done or the deadline; whether
    // it is done.
    bool CheckSome(BlockSpelling& spelling, const QDeadlineTimer& deadline);
    // Checks what an edit left waiting in the time left of this turn.
    bool CheckInTurn(BlockSpelling& spelling);
    void Step();
    void VerdictsChanged();
    // Draws a block's marks again. Qt tells a redraw as a change of the
    // text; here the text has not changed, so nobody is told.
    void Redraw(const QTextBlock& block);

    std::shared_ptr<SpellChecker> checker_;
    QTextCharFormat misspelled_;
    struct Waiting {
        QTextBlock block;
        // Only compared: the block's data goes with the block.
        const BlockSpelling* spelling;
    };
    std::deque<Waiting> queue_;
    QTimer steps_;
    // Checking time spent in this turn: the time the edits themselves take
    // (and waits between them, as in tests) does not count.
    bool turnOpen_ = false;
    qint64 spentNanoseconds_ = 0;
};
