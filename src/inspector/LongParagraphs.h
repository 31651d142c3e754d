#pragma once

#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <vector>

class QPlainTextEdit;
class QTextCursor;
class QTextDocument;

// How the palette's text area keeps long paragraphs quick. Qt lays out a
// paragraph as a whole, at every change of it and whenever it shows it
// first, in time that grows with its length; and it breaks a line within a
// word only after looking for a blank up to the word's end, again for every
// line, so that a word of many thousand characters (a pasted number, a
// code, bytes shown as U+FFFD) takes a time that grows with its square.
//
// - A paragraph of more than PieceCharacters characters is shown in pieces
//   of at most that many, each ending after a blank where one is near its
//   end: the area's document holds each piece as a paragraph of its own,
//   marked as continuing the one before it, and every reading of the area's
//   text (the text stored, copied, dragged) joins the pieces again. Only the
//   pieces in sight are laid out, and an edit lays out its own piece.
// - An edit of the user's is followed by Tidy, in the same step to undo:
//   whatever the edit was, the pieces read as the text the same edit makes
//   in a plain text, and no piece grows past PieceCharacters.
// - A piece holding a run of more than LongestRun characters without a
//   chance to break a line makes the area break its lines anywhere.
namespace LongParagraphs {

inline constexpr qsizetype PieceCharacters = 8192;
inline constexpr qsizetype LongestRun = 2048;

// Shows a text in the area as setPlainText does (cursor at the start, no
// steps to undo), its long paragraphs in pieces.
void Show(QPlainTextEdit& area, const QString& text);
// Puts a text in at the cursor in place of its selection as insertText
// does, its long paragraphs in pieces; one step to undo within the
// caller's edit block.
void Insert(QTextCursor& cursor, const QString& text);

// The start of a block and whether the block continues a paragraph.
struct BlockStart {
    int position = 0;
    bool continues = false;
};
// An edit of the user's, as the document holds it after the edit.
struct Edit {
    // The text it put in, from `from` to `to` (none where they are equal).
    int from = 0;
    int to = 0;
    // The blocks that begin after `from`, up to `to`, were split off by line
    // ends of the text put in, which Qt marks as it likes; else they are
    // marked as they are to be read (LongParagraphs::Insert).
    bool lineEnds = true;
    // Blocks that began at or before the edit's start, as they read before
    // it: those that still begin there read so again (Qt may give a block
    // the mark of a block after it when the edit emptied it).
    std::vector<BlockStart> kept;
};
// Puts the blocks of an edit, and one on either side, in order after it,
// joined to the edit's step to undo (which must be a step of several parts,
// as Qt makes of every edit but a character typed or erased alone): each
// reads as the text the same edit makes in a plain text, a piece left empty
// (or after an empty one) joins the one before it, and a block of more than
// PieceCharacters characters is cut in pieces. Blocks in order are left as
// they are: an undo or redo, which brings back blocks in order, finds
// nothing to do.
void Tidy(QTextDocument& document, const Edit& edit);

// Whether the block continues the paragraph of the block before it.
bool ContinuesParagraph(const QTextBlock& block);
// How many blocks of the document continue a paragraph.
int Continuations(const QTextDocument& document);
// The document's text as QTextDocument::toRawText gives it, but for the
// breaks between pieces.
QString RawText(const QTextDocument& document);
// Whether a selection reaches over a break between pieces, and its text
// as a copy gives it (QTextDocument::toPlainText), without those breaks.
bool SelectsContinuation(const QTextCursor& selection);
QString SelectedPlainText(const QTextCursor& selection);

// Whether a move by a character or a word (QTextCursor's Left, Right,
// WordLeft, WordRight) that took a cursor from `from` to where it is goes on
// in a plain text: it passed only a break between pieces, or a move by a
// word stopped at one (Qt stops it at every block's end) where the text has
// no place to stop.
bool MoveGoesOn(const QTextCursor& cursor, int from, bool byWord);

// Selects whole paragraphs where a selection of whole blocks (a triple
// click's, and its extension by the mouse) ends within one: from the start of
// the paragraph at its start to after the end of the one at its end, as in a
// plain text. The anchor stays on its side.
void SelectWholeParagraphs(QTextCursor& selection);
// The word at a place (QTextCursor::select(WordUnderCursor), as a double
// click selects it), wherever the pieces of its paragraph cut it.
QTextCursor WordAt(QTextDocument& document, int position);
// The end of the paragraph of a block: the end of its last piece.
int ParagraphEnd(const QTextBlock& block);

// A stretch of a paragraph around a place, as input methods read the text
// around the cursor and a double click finds a word: the piece the place
// is in and `reach` pieces on either side (as many as there are), without
// the breaks between them. Places in it count the text as typed.
class Stretch {
public:
    explicit Stretch(const QTextBlock& block, int reach = 1);
    const QString& Text() const { return text_; }
    // Whether the stretch reaches to its paragraph's start, or its end.
    bool HoldsParagraphStart() const;
    bool HoldsParagraphEnd() const;
    // The place in the stretch of a place of the document, which may lie
    // before or after it (counting characters of the text as typed).
    int FromDocument(int position) const;
    // The place in the document of a place in the stretch; a place at a
    // break between pieces is the start of the later piece, or the end of
    // the earlier one where the place ends what lies before it.
    int ToDocument(int offset, bool endsEarlier = false) const;

private:
    QTextBlock first_;
    QTextBlock last_;
    QString text_;
};

// Whether a paragraph's text holds a run of more than LongestRun
// characters with no chance to break a line within it.
bool HasLongRun(QStringView text);

}  // namespace LongParagraphs
