#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <cstdint>
#include <optional>
#include <vector>

#include "inspector/LongParagraphs.h"

class QMimeData;
class QTimer;

// The palette's text area: a plain text area that takes a paste or a drop
// only when it brings something, and stays quick with long paragraphs
// (LongParagraphs). Qt's own text areas read the first format of what is
// pasted without asking whether there is one, and end the program on a
// clipboard that has none, as the desktop's clipboard is once the program
// that copied has closed. It shows a text in pieces, keeps them in order
// after every edit of the user's, breaks its lines anywhere while a piece
// holds a long run without a chance to break, and keeps the layout of the
// paragraph with the cursor between paints.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    // Shows a text as setPlainText does, long paragraphs in pieces.
    void ShowText(const QString& text);
    // Scrolls to where the vertical scroll bar's value was read. That value
    // counts the lines of the blocks above, as far as they were laid out:
    // the blocks above the line it names are laid out first.
    void ScrollTo(int value);
    // Counts the changes of the area's text (its characters and formats), as
    // its document tells of them once each edit is done: every change, also
    // one made while the document tells of another (which Qt tells only as
    // contentsChanged) or one that empties it (only contentsChange).
    std::uint64_t Changes() const { return changes_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether there is something to take: a source with at least one format.
    static bool Brings(const QMimeData* source);
    // Keeps, for every block the change touched, whether it holds a long
    // run, and the wrapping that the blocks ask for.
    void Changed(int position, int removed, int added);
    // A character typed or erased with nothing selected, which Qt keeps as a
    // step of its own to undo (to which nothing can be joined), is made a
    // step of several parts when it may leave the pieces out of order: it
    // makes a block too long, joins two blocks or empties a piece. Return is
    // one such step too (Qt makes two of it in an empty paragraph, and more
    // in place of a selection). Whether the key was taken so.
    bool EditsAsAStep(QKeyEvent* event);
    // Selects what a key that deletes a word or the rest of a line deletes
    // in a plain text, where Qt would stop at a break between pieces: the key
    // then takes the selection.
    void SelectWhatTheKeyDeletes(QKeyEvent* event);
    // Puts right what the mouse, at `mouse`, selected by words or by
    // paragraphs after a double or triple click, as Qt selects them within a
    // piece. Whether it changed the selection.
    bool SelectAsThePlainText(QPointF mouse);
    // The edge nearer the mouse of the word under it, where a piece cuts the
    // word: a plain text extends a selection by words to the edge of the
    // whole word, where Qt sees only its part in the piece under the mouse.
    // The word, with that edge as its position.
    std::optional<QTextCursor> CutWordUnder(QPointF mouse);
    // Selects as the mouse does, leaving the area scrolled as it is.
    void SelectInPlace(const QTextCursor& selection);
    // Gives a selection the mouse made to the selection of the desktop (on
    // X11), as Qt does.
    void OfferSelection();
    // Moves the cursor as the key does (by a character or a word, with or
    // without Shift), then on past the breaks between pieces that a plain
    // text does not have.
    void MovePastBreaks(QKeyEvent* event, QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode,
                        bool byWord);
    // The layout of the block with the cursor keeps its shaped text; the
    // block that had the cursor lets it go.
    void KeepLayout();
    // Notes an edit of the user's, whose pieces are put in order once it is
    // done (LongParagraphs::Tidy).
    void Edited(int position);
    // Puts the pieces of the edit noted in order, as the area's own event
    // knows it put its text in, or as Qt marked it.
    void TidyEdited(std::optional<LongParagraphs::Edit> edit = std::nullopt);
    // Notes the blocks where the selection starts and the one before, as
    // they are before an edit.
    void NoteSelectionStart();
    // The blocks where the selection starts and the one before (where an
    // edit erases the line end before the cursor), as noted: an edit of the
    // user's begins at or after their starts.
    std::vector<LongParagraphs::BlockStart> KeptBlocks() const;

    std::uint64_t changes_ = 0;
    // The mouse selects by paragraphs (after a triple click), or by words
    // from a word a double click selected, as Qt selected it in its piece
    // (nothing, beside a break between pieces, where it left the cursor) and
    // as a plain text selects it.
    bool byParagraphs_ = false;
    QTextCursor qtWord_;
    QTextCursor word_;
    // Where the block that keeps its layout starts.
    int keptAt_ = 0;
    // Qt has just added a step to undo: the change it tells next is an edit,
    // not an undo or redo, which bring back pieces in order.
    bool stepAdded_ = false;
    bool tidying_ = false;
    // An edit was made since the pieces were last put in order, beginning
    // at editedAt_ or after, and these blocks began before it.
    bool edited_ = false;
    int editedAt_ = 0;
    std::vector<LongParagraphs::BlockStart> kept_;
    LongParagraphs::BlockStart selectionStart_;
    LongParagraphs::BlockStart beforeSelectionStart_{-1, false};
    // Within a drop: where its text was put in.
    bool dropping_ = false;
    struct Dropped {
        QTextCursor from;
        QTextCursor to;
        bool lineEnds;
    };
    std::optional<Dropped> dropped_;
    // Puts in order an edit made outside the area's own events (a command
    // of its menu) once it is done.
    QTimer* tidyLater_ = nullptr;
};
