#include "inspector/LongParagraphs.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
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
// `end` ends: after a blank in its last quarter, so that words stay whole,
// else at its most characters, but never within a character or before a
// mark that belongs to the one before it.
qsizetype PieceEnd(QStringView text, qsizetype start, qsizetype end)
{
    qsizetype cut = start + PieceCharacters;
    if (cut >= end) return end;
    for (qsizetype at = cut; at > start + PieceCharacters * 3 / 4; --at)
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

void MarkContinuing(QTextDocument& document, int firstBlock, const std::vector<int>& continuing)
{
    for (const int number : continuing) {
        QTextCursor at(document.findBlockByNumber(firstBlock + number));
        QTextBlockFormat format = at.blockFormat();
        format.setProperty(PieceProperty, NextPieceNumber());
        at.setBlockFormat(format);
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
    MarkContinuing(document, 0, pieces.continuing);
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
    MarkContinuing(*cursor.document(), first, pieces.continuing);
    cursor.endEditBlock();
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
