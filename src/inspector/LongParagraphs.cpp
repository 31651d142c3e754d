#include "inspector/LongParagraphs.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextLayout>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <vector>

#include "model/M_TextProcessing.h"

namespace LongParagraphs {
namespace {

// Marks a block that continues a paragraph: a number of its own for every
// break between pieces. Qt gives a paragraph split off a block (Return in a
// piece, a paste of several lines) the block's format, so a block continues
// only where its number differs from that of the block before it: a copy
// marks a paragraph of its own. The number is an int, which Qt's formats
// hash by its value (a format of another type of number would be compared
// with every other such format of the document).
constexpr int PieceProperty = QTextFormat::UserProperty + 0x4b50;

int NextPieceNumber()
{
    static int next = 0;
    next = next == std::numeric_limits<int>::max() ? 1 : next + 1;
    return next;
}

// The characters that end a paragraph as QTextCursor::insertText (and so
// setPlainText) reads a text; CR LF ends one. Every line end but the line
// separator, which breaks a line within its paragraph.
bool EndsParagraph(QChar c)
{
    const char16_t u = c.unicode();
    // Most characters of a text lie between the line ends.
    if (u > u'\r' && u < QChar::LineSeparator) return false;
    return u != QChar::LineSeparator && M_TextProcessing::IsLineEnd(u);
}

bool CombinesWithTheOneBefore(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return c.isLowSurrogate() || c == QChar(0x200D);  // zero-width joiner
    }
}

// Where the piece that starts at `start` of a paragraph that runs on to
// `end` ends, when it holds at most `most` characters: after a blank in its
// last quarter, so that words stay whole, else at its most characters, but
// never within a character or before a mark that belongs to the one before
// it.
qsizetype PieceEnd(QStringView text, qsizetype start, qsizetype end, qsizetype most = PieceCharacters)
{
    qsizetype cut = start + most;
    // Its callers cut only a stretch longer than `most`: this answers
    // another caller.
    if (cut >= end) return end;
    for (qsizetype at = cut; at > start + most * 3 / 4; --at)
        if (text[at - 1] == u' ') return at;
    while (cut > start + 1 && CombinesWithTheOneBefore(text[cut])) --cut;
    return cut;
}

// A text with a line end at every break between pieces, and the numbers of
// the blocks that continue a paragraph, counted from the block in which the
// text starts.
struct Pieces {
    QString text;
    std::vector<int> continuing;
};

Pieces Split(QStringView text)
{
    Pieces pieces;
    int block = 0;
    qsizetype copied = 0;
    qsizetype paragraph = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !EndsParagraph(text[i])) continue;
        for (qsizetype at = paragraph; i - at > PieceCharacters;) {
            const qsizetype cut = PieceEnd(text, at, i);
            if (pieces.text.isEmpty()) pieces.text.reserve(text.size() + text.size() / (PieceCharacters / 2) + 1);
            pieces.text += text.sliced(copied, cut - copied);
            pieces.text += u'\n';
            copied = cut;
            pieces.continuing.push_back(++block);
            at = cut;
        }
        ++block;
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
        paragraph = i + 1;
    }
    if (pieces.continuing.empty()) return {};
    pieces.text += text.sliced(copied);
    return pieces;
}

// Marks the block as continuing the paragraph of the block before it, or as
// a paragraph of its own (no mark: that reads so whatever the block before
// it holds).
void SetContinues(const QTextBlock& block, bool continues)
{
    QTextCursor at(block);
    QTextBlockFormat format = at.blockFormat();
    if (continues) format.setProperty(PieceProperty, NextPieceNumber());
    else if (format.hasProperty(PieceProperty)) format.clearProperty(PieceProperty);
    else return;
    at.setBlockFormat(format);
}

bool HasMark(const QTextBlock& block)
{
    return block.blockFormat().hasProperty(PieceProperty);
}

// Cuts a block of more than PieceCharacters characters in pieces, each
// continuing the one before it.
void CutInPieces(QTextDocument& document, const QTextBlock& block)
{
    // In pieces of at most three quarters of the most each, as even as the
    // blanks allow: typing goes on a while before a piece is cut again.
    const QString text = block.text();
    const qsizetype room = PieceCharacters * 3 / 4;
    const qsizetype count = (text.size() + room - 1) / room;
    const qsizetype most = (text.size() + count - 1) / count;
    std::vector<qsizetype> cuts;
    for (qsizetype at = 0; text.size() - at > most;) {
        at = PieceEnd(text, at, text.size(), most);
        cuts.push_back(at);
    }
    // From the last, so that the places before it stay where they are.
    const int start = block.position();
    QTextCursor edit(&document);
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        edit.setPosition(start + int(*cut));
        edit.insertBlock();
        SetContinues(edit.block(), true);
    }
}

// Whether any block may continue a paragraph: a document that never held a
// piece has no format that marks one.
bool MayHoldPieces(const QTextDocument& document)
{
    const QList<QTextFormat> formats = document.allFormats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QTextFormat& format) { return format.hasProperty(PieceProperty); });
}

// Letters and digits of Latin text and the replacement character: a line
// never breaks between two of them.
bool NeverBreaksBetween(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           (u >= 0xC0 && u <= 0x24F && u != 0xD7 && u != 0xF7) || u == QChar::ReplacementCharacter;
}

// Whether a run without a blank has a stretch of more than LongestRun
// characters without a chance to break a line: at once where that many
// letters and digits follow each other, else as Qt's line breaking finds it.
bool RunHasLongStretch(QStringView run)
{
    qsizetype plain = 0;
    for (const QChar c : run) {
        plain = NeverBreaksBetween(c) ? plain + 1 : 0;
        if (plain > LongestRun) return true;
    }
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, run.data(), run.size());
    qsizetype last = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - last > LongestRun) return true;
        last = at;
    }
    return false;
}

// Blanks a line always breaks after, and ideographs, which it may break
// between.
bool BreaksAround(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\t') return true;
    if (u < 0x1680) return false;
    return u == 0x1680 || u == 0x3000 || (u >= 0x2000 && u <= 0x200B && u != 0x2007) || u == 0x205F ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF);
}

// Whether a move by a word that has passed `before` goes on past `after`
// in a plain text, when it moves forward, or one that has passed `after`
// goes on past `before`: as Qt moves over the two alone, where its move
// depends on the characters it passes only.
bool WordGoesOn(QChar before, QChar after, bool forward)
{
    const QChar characters[] = {before, after};
    const QTextLayout pair(QString(characters, 2));
    return forward ? pair.nextCursorPosition(0, QTextLayout::SkipWords) == 2
                   : pair.previousCursorPosition(2, QTextLayout::SkipWords) == 0;
}

}  // namespace

void Show(QPlainTextEdit& area, const QString& text)
{
    const Pieces pieces = Split(text);
    if (pieces.continuing.empty()) {
        area.setPlainText(text);
        return;
    }
    QTextDocument& document = *area.document();
    // The pieces are marked within the same change, which Qt tells (and
    // the spell check takes) once, and which leaves no step to undo.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor change(&document);
    change.beginEditBlock();
    area.setPlainText(pieces.text);
    for (const int number : pieces.continuing) SetContinues(document.findBlockByNumber(number), true);
    change.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

void Insert(QTextCursor& cursor, const QString& text)
{
    const Pieces pieces = Split(text);
    if (pieces.continuing.empty()) {
        cursor.insertText(text);
        return;
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int first = cursor.blockNumber();
    cursor.insertText(pieces.text);
    // Qt gives every new block the mark of the block the text went into:
    // each is a paragraph of its own, but for the pieces.
    auto piece = pieces.continuing.begin();
    for (QTextBlock block = cursor.document()->findBlockByNumber(first + 1);
         block.isValid() && block.blockNumber() <= cursor.blockNumber(); block = block.next()) {
        const bool continues = piece != pieces.continuing.end() && *piece == block.blockNumber() - first;
        if (continues) ++piece;
        SetContinues(block, continues);
    }
    cursor.endEditBlock();
}

void Tidy(QTextDocument& document, const Edit& edit)
{
    const int last = document.characterCount() - 1;
    int from = edit.from;
    // A Backspace's edit starts where the cursor stood before the character
    // it erased: at a piece's end, in the block after it. The blocks kept, and
    // the one before the edit's first block, each take in the piece erased
    // from (the one to join away when it is left empty).
    for (const BlockStart& kept : edit.kept) from = std::min(from, kept.position);
    QTextBlock first = document.findBlock(std::clamp(from, 0, last));
    if (first.previous().isValid()) first = first.previous();
    QTextBlock end = document.findBlock(std::clamp(edit.to, 0, last));
    if (end.next().isValid()) end = end.next();
    // How each block is to be read, found before anything changes.
    struct Read {
        QTextBlock block;
        bool continues;
    };
    std::vector<Read> blocks;
    bool outOfOrder = false;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        bool continues = ContinuesParagraph(block);
        const auto kept = std::find_if(edit.kept.begin(), edit.kept.end(),
                                       [&](const BlockStart& start) { return start.position == block.position(); });
        if (kept != edit.kept.end()) continues = kept->continues && block.previous().isValid();
        else if (edit.lineEnds && block.position() > edit.from && block.position() <= edit.to) continues = false;
        blocks.push_back({block, continues});
        outOfOrder = outOfOrder || continues != ContinuesParagraph(block) || (!continues && HasMark(block)) ||
                     block.length() - 1 > PieceCharacters ||
                     (continues && (block.length() == 1 || block.previous().length() == 1));
        if (block == end) break;
    }
    // A continuing block's mark is its own: two blocks that hold the same one
    // read apart only while another stands between them. No edit leaves two
    // such: every mark set is a new number, Undo and Redo bring back marks as
    // they stood in order, and the one mark Qt copies, onto a block it splits
    // off, stands next to the block it was copied from, where it reads as a
    // line end and is taken away below.
    std::vector<QVariant> marks;
    for (const Read& read : blocks) {
        if (!read.continues) continue;
        const QVariant mark = read.block.blockFormat().property(PieceProperty);
        outOfOrder = outOfOrder || std::find(marks.begin(), marks.end(), mark) != marks.end();
        marks.push_back(mark);
    }
    if (!outOfOrder) return;

    QTextCursor editing(&document);
    editing.joinPreviousEditBlock();
    marks.clear();
    for (const Read& read : blocks) {
        const QVariant mark = read.block.blockFormat().property(PieceProperty);
        if (!read.continues) {
            SetContinues(read.block, false);
        } else if (!HasMark(read.block) || !ContinuesParagraph(read.block) ||
                   // A mark held twice: none, as said above.
                   std::find(marks.begin(), marks.end(), mark) != marks.end()) {
            SetContinues(read.block, true);
        }
        marks.push_back(read.block.blockFormat().property(PieceProperty));
    }
    // From the last block back, each found again by its place: a block
    // joined to the one before it is gone, and the one before too when it
    // was empty (Qt keeps the later block's mark then).
    const int stop = first.position();
    for (int at = end.position();;) {
        const QTextBlock block = document.findBlock(at);
        const QTextBlock before = block.previous();
        if (ContinuesParagraph(block) && (block.length() == 1 || before.length() == 1)) {
            const bool continues = ContinuesParagraph(before);
            at = before.position();
            editing.setPosition(block.position() - 1);
            editing.deleteChar();
            const QTextBlock joined = document.findBlock(at);
            if (!continues || !ContinuesParagraph(joined)) SetContinues(joined, continues);
            continue;
        }
        if (block.length() - 1 > PieceCharacters) CutInPieces(document, block);
        if (at <= stop || !before.isValid()) break;
        at = before.position();
    }
    editing.endEditBlock();
}

bool ContinuesParagraph(const QTextBlock& block)
{
    if (!block.isValid()) return false;
    const QVariant piece = block.blockFormat().property(PieceProperty);
    if (!piece.isValid()) return false;
    const QTextBlock before = block.previous();
    return before.isValid() && before.blockFormat().property(PieceProperty) != piece;
}

int Continuations(const QTextDocument& document)
{
    if (!MayHoldPieces(document)) return 0;
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) count += ContinuesParagraph(block);
    return count;
}

QString RawText(const QTextDocument& document)
{
    // The raw text holds each block at its position, and before it the
    // separator that ends the block before: the separators before blocks
    // that continue a paragraph go, in place.
    QString text = document.toRawText();
    if (!MayHoldPieces(document)) return text;
    QChar* characters = text.data();
    qsizetype from = 0;
    qsizetype to = 0;
    for (QTextBlock block = document.begin().next(); block.isValid(); block = block.next()) {
        if (!ContinuesParagraph(block)) continue;
        const qsizetype separator = block.position() - 1;
        std::copy(characters + from, characters + separator, characters + to);
        to += separator - from;
        from = separator + 1;
    }
    std::copy(characters + from, characters + text.size(), characters + to);
    text.truncate(to + text.size() - from);
    return text;
}

bool SelectsContinuation(const QTextCursor& selection)
{
    const QTextDocument* document = selection.document();
    if (!document || !selection.hasSelection() || !MayHoldPieces(*document)) return false;
    const QTextBlock last = document->findBlock(selection.selectionEnd());
    for (QTextBlock block = document->findBlock(selection.selectionStart()); block.isValid() && block != last;) {
        block = block.next();
        if (ContinuesParagraph(block)) return true;
    }
    return false;
}

QString SelectedPlainText(const QTextCursor& selection)
{
    const QTextDocument& document = *selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QString text;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start && !ContinuesParagraph(block)) text += u'\n';
        const int from = std::max(start - block.position(), 0);
        const int to = std::min(end - block.position(), block.length() - 1);
        if (to > from) text += block.text().sliced(from, to - from);
    }
    // As QTextDocument::toPlainText gives it.
    for (QChar& c : text) {
        if (c == QChar::LineSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1)) c = u'\n';
        else if (c == QChar::Nbsp) c = u' ';
    }
    return text;
}

bool MoveGoesOn(const QTextCursor& cursor, int from, bool byWord)
{
    const QTextDocument& document = *cursor.document();
    const int at = cursor.position();
    const QTextBlock block = cursor.block();
    if (at > from) {
        if (cursor.atBlockStart() && from == at - 1 && ContinuesParagraph(block)) return true;
        // At the end of a piece: the characters on either side of the break.
        return byWord && cursor.atBlockEnd() && !cursor.atBlockStart() && ContinuesParagraph(block.next()) &&
               WordGoesOn(document.characterAt(at - 1), document.characterAt(at + 1), true);
    }
    if (at == from) return false;
    if (cursor.atBlockEnd() && from == at + 1 && ContinuesParagraph(block.next())) return true;
    return byWord && cursor.atBlockStart() && !cursor.atBlockEnd() && ContinuesParagraph(block) &&
           WordGoesOn(document.characterAt(at - 2), document.characterAt(at), false);
}

void SelectWholeParagraphs(QTextCursor& selection)
{
    const QTextDocument& document = *selection.document();
    const bool forward = selection.position() >= selection.anchor();
    QTextBlock first = document.findBlock(selection.selectionStart());
    while (ContinuesParagraph(first)) first = first.previous();
    int end = selection.selectionEnd();
    const QTextBlock last = document.findBlock(end);
    // A selection of whole blocks ends after a block's separator, or at the
    // document's end: it ends within a paragraph at a break between pieces.
    // Qt's selections of blocks, the only ones given, end nowhere else, and
    // at the document's end the paragraph's end is that end: the first
    // check answers another caller.
    if (end != last.position() || ContinuesParagraph(last))
        end = std::min(ParagraphEnd(last) + 1, document.characterCount() - 1);
    const int start = first.position();
    selection.setPosition(forward ? start : end);
    selection.setPosition(forward ? end : start, QTextCursor::KeepAnchor);
}

int ParagraphEnd(const QTextBlock& block)
{
    QTextBlock last = block;
    while (ContinuesParagraph(last.next())) last = last.next();
    return last.position() + last.length() - 1;
}

Stretch::Stretch(const QTextBlock& block, int reach) : first_(block), last_(block)
{
    for (int piece = 0; piece < reach && ContinuesParagraph(first_); ++piece) first_ = first_.previous();
    for (int piece = 0; piece < reach && ContinuesParagraph(last_.next()); ++piece) last_ = last_.next();
    for (QTextBlock piece = first_;; piece = piece.next()) {
        text_ += piece.text();
        if (piece == last_) break;
    }
}

bool Stretch::HoldsParagraphStart() const
{
    return !ContinuesParagraph(first_);
}

bool Stretch::HoldsParagraphEnd() const
{
    return !ContinuesParagraph(last_.next());
}

int Stretch::FromDocument(int position) const
{
    // Less the breaks between the stretch's start and the place.
    int offset = position - first_.position();
    if (offset >= 0) {
        for (QTextBlock block = first_.next(); block.isValid() && block.position() <= position; block = block.next())
            offset -= ContinuesParagraph(block);
    } else {
        for (QTextBlock block = first_; block.isValid() && block.position() > position; block = block.previous())
            offset += ContinuesParagraph(block);
    }
    return offset;
}

int Stretch::ToDocument(int offset, bool endsEarlier) const
{
    const int last = first_.document()->characterCount() - 1;
    if (offset <= 0) return std::max(first_.position() + offset, 0);
    // Either side of a break is the same place of the text as typed: a
    // selection or a cursor on the other side reads, copies and is typed
    // over alike. The end of the earlier piece keeps a word's end with it.
    for (QTextBlock piece = first_;; piece = piece.next()) {
        const int length = piece.length() - 1;
        if (offset < length || (endsEarlier && offset == length) || piece == last_)
            return std::min(piece.position() + offset, last);
        offset -= length;
    }
}

QTextCursor WordAt(QTextDocument& document, int position)
{
    // Found in a plain text of the pieces around the place, as many more
    // as the word reaches to.
    const QTextBlock block = document.findBlock(position);
    for (int reach = 1;; reach *= 2) {
        const Stretch stretch(block, reach);
        QTextDocument plain;
        plain.setPlainText(stretch.Text());
        QTextCursor word(&plain);
        word.setPosition(stretch.FromDocument(position));
        word.select(QTextCursor::WordUnderCursor);
        const bool reachesBefore = word.selectionStart() == 0 && !stretch.HoldsParagraphStart();
        const bool reachesAfter = word.selectionEnd() == stretch.Text().size() && !stretch.HoldsParagraphEnd();
        if (reachesBefore || reachesAfter) continue;
        // A word's end at a break is the end of the piece before it.
        QTextCursor selection(&document);
        selection.setPosition(stretch.ToDocument(word.anchor(), word.anchor() > word.position()));
        selection.setPosition(stretch.ToDocument(word.position(), word.position() > word.anchor()),
                              QTextCursor::KeepAnchor);
        return selection;
    }
}

bool HasLongRun(QStringView text)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!BreaksAround(text[i])) continue;
        if (i - run > LongestRun && RunHasLongStretch(text.sliced(run, i - run))) return true;
        run = i + 1;
    }
    return text.size() - run > LongestRun && RunHasLongStretch(text.sliced(run));
}

}  // namespace LongParagraphs
