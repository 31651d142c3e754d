#include "inspector/TextArea.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "inspector/LongParagraphs.h"

namespace {

// A block's user state tells whether the block holds a long run (the spell
// check keeps its data in the block's user data and sets no state).
constexpr int HoldsLongRun = 1;
constexpr int HoldsNoLongRun = 0;

QTextOption::WrapMode WrapFor(bool longRun)
{
    return longRun ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// What a key writes as Qt takes it: text typed, not a command.
bool Writes(const QKeyEvent& key)
{
    const QString text = key.text();
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (text.isEmpty() || modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QChar first = text.front();
    return first.isPrint() || first.category() == QChar::Other_Format || first.category() == QChar::Other_PrivateUse;
}

// A move of the cursor by a character or a word, as Qt makes it of a key.
struct Move {
    QTextCursor::MoveOperation operation;
    QTextCursor::MoveMode mode;
    bool byWord;
};

std::optional<Move> MoveOf(const QKeyEvent& key)
{
    static const std::pair<QKeySequence::StandardKey, Move> moves[] = {
        {QKeySequence::MoveToPreviousChar, {QTextCursor::Left, QTextCursor::MoveAnchor, false}},
        {QKeySequence::MoveToNextChar, {QTextCursor::Right, QTextCursor::MoveAnchor, false}},
        {QKeySequence::SelectPreviousChar, {QTextCursor::Left, QTextCursor::KeepAnchor, false}},
        {QKeySequence::SelectNextChar, {QTextCursor::Right, QTextCursor::KeepAnchor, false}},
        {QKeySequence::MoveToPreviousWord, {QTextCursor::WordLeft, QTextCursor::MoveAnchor, true}},
        {QKeySequence::MoveToNextWord, {QTextCursor::WordRight, QTextCursor::MoveAnchor, true}},
        {QKeySequence::SelectPreviousWord, {QTextCursor::WordLeft, QTextCursor::KeepAnchor, true}},
        {QKeySequence::SelectNextWord, {QTextCursor::WordRight, QTextCursor::KeepAnchor, true}},
    };
    for (const auto& [sequence, move] : moves)
        if (key.matches(sequence)) return move;
    return std::nullopt;
}

// Moves a cursor on from where a move (by a character or a word) left it,
// past the breaks between pieces that a plain text does not have, in the
// direction it went from `from`.
void GoOnPastBreaks(QTextCursor& cursor, int from, QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode,
                    bool byWord)
{
    const bool forward = cursor.position() > from;
    const bool visual = cursor.visualNavigation();
    cursor.setVisualNavigation(true);
    for (int at = from; (cursor.position() > at) == forward && LongParagraphs::MoveGoesOn(cursor, at, byWord);) {
        at = cursor.position();
        cursor.movePosition(operation, mode);
    }
    cursor.setVisualNavigation(visual);
}

// Whether a place is beside a break between pieces.
bool AtABreak(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return (position == block.position() && LongParagraphs::ContinuesParagraph(block)) ||
           (position == block.position() + block.length() - 1 && LongParagraphs::ContinuesParagraph(block.next()));
}

bool InPieces(const QTextBlock& block)
{
    return LongParagraphs::ContinuesParagraph(block) || LongParagraphs::ContinuesParagraph(block.next());
}

// Whether a selection is a block and the separator after it, as Qt selects
// one at a triple click.
bool SelectsABlock(const QTextCursor& selection)
{
    const QTextBlock block = selection.document()->findBlock(selection.selectionStart());
    const int end = block.position() + block.length();
    return selection.selectionStart() == block.position() &&
           (selection.selectionEnd() == end || (selection.selectionEnd() == end - 1 && !block.next().isValid()));
}

// Whether a selection holds a break between pieces and nothing else.
bool SelectsABreakOnly(const QTextCursor& selection)
{
    if (selection.selectionEnd() != selection.selectionStart() + 1) return false;
    const QTextBlock after = selection.document()->findBlock(selection.selectionEnd());
    return after.position() == selection.selectionEnd() && LongParagraphs::ContinuesParagraph(after);
}

// Whether a key is Alt or Super with a printable key (a letter, a digit, a
// sign): the access key of a menu, a command, or nothing, but never typing.
// A character composed with AltGr comes with Ctrl (where AltGr is sent as
// Ctrl+Alt) or as a group switch, or with no modifier at all, and types;
// no layout composes with Super.
bool IsCommandKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool alt = (modifiers & Qt::AltModifier) && !(modifiers & (Qt::ControlModifier | Qt::GroupSwitchModifier));
    if (!alt && !(modifiers & Qt::MetaModifier)) return false;
    const QString text = key.text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    QTextDocument* text = document();
    connect(text, &QTextDocument::undoCommandAdded, this, [this] { stepAdded_ = true; });
    connect(text, &QTextDocument::contentsChange, this, &TextArea::Changed);
    connect(text, &QTextDocument::contentsChanged, this, [this] { ++changes_; });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextArea::KeepLayout);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextArea::NoteSelectionStart);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TextArea::NoteSelectionStart);
    tidyLater_ = new QTimer(this);
    tidyLater_->setSingleShot(true);
    tidyLater_->setInterval(0);
    connect(tidyLater_, &QTimer::timeout, this, [this] { TidyEdited(); });
}

bool TextArea::Brings(const QMimeData* source)
{
    return source && !source->formats().isEmpty();
}

void TextArea::KeepLayout()
{
    // The block found where the cursor's block was may be another one since:
    // it lets go of a layout it need not keep.
    const QTextBlock current = textCursor().block();
    const QTextBlock kept = document()->findBlock(keptAt_);
    if (kept.isValid() && kept != current) kept.layout()->setCacheEnabled(false);
    if (current.isValid()) current.layout()->setCacheEnabled(true);
    keptAt_ = current.position();
}

void TextArea::ShowText(const QString& text)
{
    // Qt lays out the first and the last piece while it takes the text,
    // before it tells of the change: they are wrapped as they ask.
    const qsizetype piece = std::min(text.size(), LongParagraphs::PieceCharacters);
    const QStringView shown(text);
    setWordWrapMode(
        WrapFor(LongParagraphs::HasLongRun(shown.first(piece)) || LongParagraphs::HasLongRun(shown.last(piece))));
    LongParagraphs::Show(*this, text);
}

void TextArea::ScrollTo(int value)
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && lines <= value; block = block.next()) {
        blockBoundingRect(block);
        lines += block.lineCount();
    }
    verticalScrollBar()->setValue(value);
}

void TextArea::Changed(int position, int, int added)
{
    ++changes_;
    if (std::exchange(stepAdded_, false) && !tidying_) Edited(position);
    // The document tells of its change before Qt lays it out.
    QTextDocument& text = *document();
    const QTextBlock last = text.findBlock(std::min(position + added, text.characterCount() - 1));
    bool longRun = false;
    for (QTextBlock block = text.findBlock(position); block.isValid(); block = block.next()) {
        const bool holds = LongParagraphs::HasLongRun(block.text());
        block.setUserState(holds ? HoldsLongRun : HoldsNoLongRun);
        longRun = longRun || holds;
        if (block == last) break;
    }
    // Every other block tells whether it holds one.
    if (!longRun && wordWrapMode() == WrapFor(true))
        for (QTextBlock block = text.begin(); block.isValid() && !longRun; block = block.next())
            longRun = block.userState() == HoldsLongRun;
    if (wordWrapMode() != WrapFor(longRun)) setWordWrapMode(WrapFor(longRun));
}

void TextArea::paintEvent(QPaintEvent* event)
{
    // Qt drops the shaped text of a paragraph once it has drawn it, unless
    // the paragraph's layout keeps it, and shapes the whole paragraph anew
    // at its next paint, splitting it again at each of the spell check's
    // marks. The paragraph with the cursor, painted at every blink, keeps
    // it; the others in sight let it go as they are drawn.
    const QTextBlock current = textCursor().block();
    QTextBlock block = firstVisibleBlock();
    // As Qt's paint goes down the blocks in sight, laying out no other.
    for (qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
         block.isValid() && top <= viewport()->height(); block = block.next()) {
        block.layout()->setCacheEnabled(block == current);
        top += blockBoundingRect(block).height();
    }
    KeepLayout();
    QPlainTextEdit::paintEvent(event);
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    // The menus' access keys are shortcuts and never come here: the other
    // keys with Alt or Super type nothing either.
    if (IsCommandKey(*event)) {
        event->ignore();
        return;
    }
    // An undo or redo brings back pieces as they were.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // A break between pieces is no character: a key that moves by a
    // character or a word passes it as a plain text would, and Backspace
    // and Delete beside one erase the character beyond it.
    if (const std::optional<Move> move = MoveOf(*event)) {
        MovePastBreaks(event, move->operation, move->mode, move->byWord);
        return;
    }
    // A read-only area's keys select nothing.
    if (!isReadOnly()) SelectWhatTheKeyDeletes(event);
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        bool moved = false;
        if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
            while (cursor.atBlockStart() && LongParagraphs::ContinuesParagraph(cursor.block()))
                moved = cursor.movePosition(QTextCursor::PreviousCharacter);
        } else if (event->matches(QKeySequence::Delete)) {
            while (cursor.atBlockEnd() && LongParagraphs::ContinuesParagraph(cursor.block().next()))
                moved = cursor.movePosition(QTextCursor::NextCharacter);
        }
        if (moved) setTextCursor(cursor);
    }
    // What the key puts in goes from the selection's start to where it
    // leaves the cursor.
    const int from = textCursor().selectionStart();
    std::vector<LongParagraphs::BlockStart> kept = KeptBlocks();
    if (!EditsAsAStep(event)) QPlainTextEdit::keyPressEvent(event);
    TidyEdited(LongParagraphs::Edit{from, std::max(from, textCursor().position()), true, std::move(kept)});
}

void TextArea::MovePastBreaks(QKeyEvent* event, QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode,
                              bool byWord)
{
    QTextCursor cursor = textCursor();
    if (mode == QTextCursor::MoveAnchor && SelectsABreakOnly(cursor)) {
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    const int from = cursor.position();
    QPlainTextEdit::keyPressEvent(event);
    cursor = textCursor();
    // On in the same direction, as Qt moves for a key.
    GoOnPastBreaks(cursor, from, operation, mode, byWord);
    if (cursor.position() != textCursor().position()) setTextCursor(cursor);
}

void TextArea::SelectWhatTheKeyDeletes(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    if (event->matches(QKeySequence::DeleteEndOfLine)) {
        // Qt deletes to the end of the block, a plain text to the end of the
        // paragraph.
        if (!LongParagraphs::ContinuesParagraph(cursor.block().next())) return;
        cursor.setPosition(LongParagraphs::ParagraphEnd(cursor.block()), QTextCursor::KeepAnchor);
    } else {
        // Qt deletes to where the cursor moves by a word, from a selection's
        // start or end if there is one.
        const bool back = event->matches(QKeySequence::DeleteStartOfWord);
        if ((!back && !event->matches(QKeySequence::DeleteEndOfWord)) || cursor.hasSelection()) return;
        const QTextCursor::MoveOperation operation = back ? QTextCursor::PreviousWord : QTextCursor::NextWord;
        const int from = cursor.position();
        cursor.movePosition(operation, QTextCursor::KeepAnchor);
        GoOnPastBreaks(cursor, from, operation, QTextCursor::KeepAnchor, true);
    }
    setTextCursor(cursor);
}

void TextArea::mousePressEvent(QMouseEvent* event)
{
    const QTextCursor before = textCursor();
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Shift extends a selection by paragraphs or words as the one before it;
    // a triple click selects a block, as no other press does.
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        const QTextCursor after = textCursor();
        const bool changed = after.anchor() != before.anchor() || after.position() != before.position();
        byParagraphs_ = changed && after.hasSelection() && SelectsABlock(after);
        if (!byParagraphs_) qtWord_ = word_ = QTextCursor();
    }
    // Qt shows the cursor where a press leaves it.
    if (SelectAsThePlainText(event->position())) ensureCursorVisible();
}

void TextArea::mouseMoveEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton) SelectAsThePlainText(event->position());
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    byParagraphs_ = false;
    qtWord_ = word_ = QTextCursor();
    const QTextCursor selected = textCursor();
    if (event->button() != Qt::LeftButton) return;
    // Qt selects the word within its piece, and nothing at a piece's end
    // after a blank or a '.', or at its start before a no-break space, where
    // it leaves the cursor at the place clicked: a plain text selects the
    // word beyond.
    const QTextDocument& text = *document();
    const int at = selected.hasSelection() ? cursorForPosition(event->position().toPoint()).position()
                                           : selected.position();
    const bool atABreak = AtABreak(text, at) || AtABreak(text, selected.selectionStart()) ||
                          AtABreak(text, selected.selectionEnd());
    const QTextCursor word = atABreak ? LongParagraphs::WordAt(*document(), at) : selected;
    if (!word.hasSelection()) return;
    qtWord_ = selected;
    word_ = word;
    if (word_.anchor() == selected.anchor() && word_.position() == selected.position()) return;
    SelectInPlace(word_);
    OfferSelection();
}

bool TextArea::SelectAsThePlainText(QPointF mouse)
{
    QTextCursor cursor = textCursor();
    if (byParagraphs_) {
        LongParagraphs::SelectWholeParagraphs(cursor);
    } else if (!word_.isNull()) {
        // Over a word that a piece cuts, Qt may have kept its word or the
        // selection a key left since (it extends nothing from a piece's
        // start), or gone to the edge of the word's part: a plain text keeps
        // the word the double click selected while the mouse is over it, and
        // else goes from that word's far end to the nearer edge of the whole
        // word under the mouse.
        const std::optional<QTextCursor> under = CutWordUnder(mouse);
        // Else, with nothing selected, Qt extended nothing from its word, and
        // neither does a plain text.
        if (!under && !cursor.hasSelection()) return false;
        // Qt keeps its word while the mouse is over it, and extends the
        // selection from that word's other end to the edge of a word within
        // its piece.
        const bool forward = cursor.position() > cursor.anchor();
        int anchor = cursor.anchor();
        int position = cursor.position();
        if (anchor == qtWord_.selectionStart()) anchor = word_.selectionStart();
        else if (anchor == qtWord_.selectionEnd()) anchor = word_.selectionEnd();
        if (under && under->selectionStart() != word_.selectionStart()) {
            anchor = under->position() < word_.selectionStart() ? word_.selectionEnd() : word_.selectionStart();
            position = under->position();
        } else if (under || (cursor.selectionStart() == qtWord_.selectionStart() &&
                             cursor.selectionEnd() == qtWord_.selectionEnd())) {
            anchor = word_.anchor();
            position = word_.position();
        } else if (AtABreak(*document(), position)) {
            // Qt stopped within a word its piece cuts: at its end or start.
            const QTextCursor word = LongParagraphs::WordAt(*document(), position);
            if (word.selectionStart() < position && position < word.selectionEnd())
                position = forward ? word.selectionEnd() : word.selectionStart();
        }
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    } else {
        return false;
    }
    const QTextCursor now = textCursor();
    if (cursor.anchor() == now.anchor() && cursor.position() == now.position()) return false;
    SelectInPlace(cursor);
    return true;
}

std::optional<QTextCursor> TextArea::CutWordUnder(QPointF mouse)
{
    QTextDocument& text = *document();
    const int at = cursorForPosition(mouse.toPoint()).position();
    const QTextBlock block = text.findBlock(at);
    // Only a word whose part here reaches a break may be cut: the others are
    // not looked for in the pieces around, at every move of the mouse.
    QTextCursor part(&text);
    part.setPosition(at);
    part.select(QTextCursor::WordUnderCursor);
    if (!AtABreak(text, part.selectionStart()) && !AtABreak(text, part.selectionEnd())) return std::nullopt;
    QTextCursor word = LongParagraphs::WordAt(text, at);
    if (text.findBlock(word.selectionStart()) == text.findBlock(word.selectionEnd())) return std::nullopt;
    // The plain text measures the mouse's distance from either edge of the
    // word on its line: here the widths of the word's text on either side of
    // the place under the mouse, and the mouse's distance from that place.
    QTextCursor before(&text);
    before.setPosition(word.selectionStart());
    before.setPosition(at, QTextCursor::KeepAnchor);
    const QFontMetricsF metrics(text.defaultFont());
    const qreal whole = metrics.horizontalAdvance(LongParagraphs::SelectedPlainText(word));
    const QTextLine line = block.layout()->lineForTextPosition(at - block.position());
    const qreal toStart = metrics.horizontalAdvance(LongParagraphs::SelectedPlainText(before)) + mouse.x() -
                          (contentOffset().x() + line.cursorToX(at - block.position()));
    const int start = word.selectionStart();
    const int end = word.selectionEnd();
    // As the plain text, the start only where it is the nearer.
    const bool toTheStart = toStart < whole - toStart;
    word.setPosition(toTheStart ? end : start);
    word.setPosition(toTheStart ? start : end, QTextCursor::KeepAnchor);
    return word;
}

void TextArea::SelectInPlace(const QTextCursor& selection)
{
    // As Qt selects with the mouse, without scrolling to the cursor.
    const int down = verticalScrollBar()->value();
    const int across = horizontalScrollBar()->value();
    setTextCursor(selection);
    verticalScrollBar()->setValue(down);
    horizontalScrollBar()->setValue(across);
}

void TextArea::OfferSelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Called once a word is selected.
    if (!textCursor().hasSelection() || !clipboard->supportsSelection()) return;
    clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

bool TextArea::EditsAsAStep(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    if (isReadOnly()) return false;
    // Qt ends a paragraph in place of a selection, or in an empty one, in
    // several steps to undo, and gives the blocks of a selection the mark of
    // the block at its end.
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertBlock();
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return true;
    }
    // Qt edits a selection in one step of several parts already, which the
    // tidying joins as it joins this one.
    if (cursor.hasSelection()) return false;
    const QTextBlock block = cursor.block();
    const qsizetype length = block.length() - 1;
    const bool tooLong = length > LongParagraphs::PieceCharacters;
    const bool inPieces = LongParagraphs::ContinuesParagraph(block) || LongParagraphs::ContinuesParagraph(block.next());
    enum class Key { Write, Erase, EraseNext } key;
    // Backspace at the text's start and Delete at its end erase nothing: a
    // step of nothing is no step to undo.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        if (cursor.atStart() || !(tooLong || cursor.atBlockStart() || (length <= 1 && inPieces))) return false;
        key = Key::Erase;
    } else if (event->matches(QKeySequence::Delete)) {
        if (cursor.atEnd() || !(tooLong || cursor.atBlockEnd() || (length <= 1 && inPieces))) return false;
        key = Key::EraseNext;
    } else if (Writes(*event) && !overwriteMode()) {
        if (length + event->text().size() <= LongParagraphs::PieceCharacters) return false;
        key = Key::Write;
    } else {
        return false;
    }
    cursor.beginEditBlock();
    switch (key) {
    case Key::Write: cursor.insertText(event->text()); break;
    case Key::Erase: cursor.deletePreviousChar(); break;
    case Key::EraseNext: cursor.deleteChar(); break;
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return true;
}

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    // An input method counts places in the text around the cursor it was
    // given (inputMethodQuery), Qt in the block of the cursor.
    QInputMethodEvent* taken = event;
    std::optional<QInputMethodEvent> translated;
    const QTextCursor cursor = textCursor();
    if (InPieces(cursor.block()) && !cursor.hasSelection()) {
        const LongParagraphs::Stretch stretch(cursor.block());
        const int at = cursor.position();
        const int offset = stretch.FromDocument(at);
        const int from = stretch.ToDocument(offset + event->replacementStart());
        const int to = event->replacementLength() > 0
                           ? stretch.ToDocument(offset + event->replacementStart() + event->replacementLength())
                           : from;
        QList<QInputMethodEvent::Attribute> attributes = event->attributes();
        // Qt places a selection once the text is in, from the start of the
        // cursor's block.
        if (event->commitString().isEmpty() && event->replacementLength() == 0)
            for (QInputMethodEvent::Attribute& attribute : attributes) {
                if (attribute.type != QInputMethodEvent::Selection) continue;
                const int start = stretch.ToDocument(attribute.start);
                attribute.length = stretch.ToDocument(attribute.start + attribute.length) - start;
                attribute.start = start - cursor.block().position();
            }
        translated.emplace(event->preeditString(), attributes);
        translated->setCommitString(event->commitString(), from - at, to - from);
        taken = &*translated;
    }
    // Qt takes an input method's text in a step of several parts.
    const int from = textCursor().selectionStart() + std::min(taken->replacementStart(), 0);
    std::vector<LongParagraphs::BlockStart> kept = KeptBlocks();
    QPlainTextEdit::inputMethodEvent(taken);
    event->setAccepted(taken->isAccepted());
    TidyEdited(LongParagraphs::Edit{from, std::max(from, textCursor().position()), true, std::move(kept)});
}

QVariant TextArea::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The text around the cursor as typed: Qt gives the cursor's block.
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const bool around = query == Qt::ImSurroundingText || query == Qt::ImCursorPosition ||
                        query == Qt::ImAnchorPosition || query == Qt::ImTextBeforeCursor ||
                        query == Qt::ImTextAfterCursor;
    if (around && InPieces(block)) {
        const LongParagraphs::Stretch stretch(block);
        const int at = stretch.FromDocument(cursor.position());
        switch (query) {
        case Qt::ImSurroundingText: return stretch.Text();
        case Qt::ImCursorPosition: return at;
        case Qt::ImAnchorPosition: return stretch.FromDocument(cursor.anchor());
        case Qt::ImTextBeforeCursor: return stretch.Text().first(at);
        default: return stretch.Text().sliced(at);
        }
    }
    if (query == Qt::ImCurrentSelection && LongParagraphs::SelectsContinuation(cursor)) {
        // Qt's selected text, a paragraph separator for every break, less
        // those between pieces.
        QString text = cursor.selectedText();
        const int start = cursor.selectionStart();
        QTextBlock block = document()->findBlock(cursor.selectionEnd());
        for (; block.isValid() && block.position() > start; block = block.previous())
            if (LongParagraphs::ContinuesParagraph(block)) text.remove(block.position() - 1 - start, 1);
        return text;
    }
    return QPlainTextEdit::inputMethodQuery(query);
}

void TextArea::dropEvent(QDropEvent* event)
{
    // A move within the area takes its selection away and puts it in where
    // it is dropped, in one change: each place is put in order on its own.
    const bool moves = textCursor().hasSelection() && event->source() == viewport() &&
                       event->dropAction() == Qt::MoveAction;
    QTextCursor taken(document());
    taken.setPosition(textCursor().selectionStart());
    QTextCursor takenBlock(document());
    takenBlock.setPosition(selectionStart_.position);
    const bool continued = selectionStart_.continues;
    {
        const QScopedValueRollback<bool> dropping(dropping_, true);
        QPlainTextEdit::dropEvent(event);
    }
    const std::optional<Dropped> dropped = std::exchange(dropped_, std::nullopt);
    if (!edited_) return;
    if (!dropped) {
        TidyEdited();
        return;
    }
    TidyEdited(LongParagraphs::Edit{dropped->from.position(), dropped->to.position(), dropped->lineEnds, {}});
    if (!moves) return;
    const QScopedValueRollback<bool> own(tidying_, true);
    LongParagraphs::Tidy(*document(), {taken.position(), taken.position(), true, {{takenBlock.position(), continued}}});
    NoteSelectionStart();
}

std::vector<LongParagraphs::BlockStart> TextArea::KeptBlocks() const
{
    std::vector<LongParagraphs::BlockStart> kept;
    if (beforeSelectionStart_.position >= 0) kept.push_back(beforeSelectionStart_);
    kept.push_back(selectionStart_);
    return kept;
}

void TextArea::NoteSelectionStart()
{
    const QTextBlock block = document()->findBlock(textCursor().selectionStart());
    selectionStart_ = {block.position(), LongParagraphs::ContinuesParagraph(block)};
    const QTextBlock before = block.previous();
    beforeSelectionStart_ = {before.isValid() ? before.position() : -1, LongParagraphs::ContinuesParagraph(before)};
}

void TextArea::Edited(int position)
{
    if (!edited_) {
        edited_ = true;
        editedAt_ = position;
        // As they were before the edit: Qt tells of the cursor after the
        // change.
        kept_ = KeptBlocks();
    }
    editedAt_ = std::min(editedAt_, position);
    // The area's own events put their edits in order as they end; another
    // edit (a command of the area's menu) once it is done.
    tidyLater_->start();
}

void TextArea::TidyEdited(std::optional<LongParagraphs::Edit> edit)
{
    tidyLater_->stop();
    if (!edited_) return;
    edited_ = false;
    // An edit made elsewhere is read as Qt marked the blocks it put in.
    if (!edit) edit = LongParagraphs::Edit{editedAt_, editedAt_, false, kept_};
    {
        const QScopedValueRollback<bool> own(tidying_, true);
        LongParagraphs::Tidy(*document(), *edit);
    }
    NoteSelectionStart();
}

QMimeData* TextArea::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    if (!LongParagraphs::SelectsContinuation(selection)) return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(LongParagraphs::SelectedPlainText(selection));
    return data;
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const
{
    return Brings(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    // Ctrl+V, Shift+Insert and the middle button paste without asking
    // canInsertFromMimeData first.
    if (!Brings(source)) return;
    QTextCursor from(document());
    from.setPosition(textCursor().selectionStart());
    from.setKeepPositionOnInsert(true);
    std::vector<LongParagraphs::BlockStart> kept = KeptBlocks();
    const QString text = source->hasText() ? source->text() : QString();
    const bool inPieces = text.size() > LongParagraphs::PieceCharacters;
    if (dropping_) {
        // Qt drops within a step to undo, before its layout is told of the
        // change: what Qt shows of the cursor on the way (and Qt's own
        // insertFromMimeData does) reads lines the layout no longer holds,
        // which ends the program once the text dropped makes a paragraph a
        // few lines longer. The drop's cursor is where the text goes, and
        // goes after it; Qt shows it once the drop is done.
        QTextCursor cursor = textCursor();
        if (inPieces) LongParagraphs::Insert(cursor, text);
        else if (source->hasText()) cursor.insertText(text);
    } else if (inPieces) {
        QTextCursor cursor = textCursor();
        LongParagraphs::Insert(cursor, text);
        setTextCursor(cursor);
        ensureCursorVisible();
    } else {
        QPlainTextEdit::insertFromMimeData(source);
    }
    // Within a drop, Qt tells of the change once the drop is done.
    if (dropping_) dropped_ = Dropped{from, textCursor(), !inPieces};
    else TidyEdited(LongParagraphs::Edit{from.position(), textCursor().position(), !inPieces, std::move(kept)});
}
