#include "inspector/TextArea.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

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

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::Changed);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextArea::KeepLayout);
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
    // A break between pieces is no character: Backspace and Delete beside
    // one erase the character beyond it.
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
    QPlainTextEdit::keyPressEvent(event);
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
    if (source->hasText()) {
        const QString text = source->text();
        if (text.size() > LongParagraphs::PieceCharacters) {
            QTextCursor cursor = textCursor();
            LongParagraphs::Insert(cursor, text);
            setTextCursor(cursor);
            ensureCursorVisible();
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
