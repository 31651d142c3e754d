/*
 * Splits text into the words the spell check looks at, and answers questions about the word being
 * typed at a position. In keeps each Unicode word segment that holds a letter and no number. The
 * typed-word helpers walk characters one by one and join surrogate pairs into one code point.
 * PieceEnd picks cut points so that a long text can be checked in pieces. No function keeps state
 * between calls.
 */
#include "inspector/SpellingWords.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace {

// Whether the segment holds a letter and no digit or other number.
bool IsCheckedWord(QStringView segment)
{
    // Any number rejects the segment at once, and one letter is enough to accept it: "12cm" is
    // left out, "don't" is kept, a lone "'" is left out.
    bool letter = false;
    for (qsizetype i = 0; i < segment.size(); ++i) {
        char32_t code = segment[i].unicode();
        // The two halves are joined only when a low surrogate follows; a lone high surrogate is
        // judged as it stands.
        if (QChar::isHighSurrogate(code) && i + 1 < segment.size() && segment[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(segment[i], segment[i + 1]);
            ++i;
        }
        if (QChar::isNumber(code)) return false;
        if (QChar::isLetter(code)) letter = true;
    }
    return letter;
}

// The character that ends at `end`, and where it starts.
std::pair<char32_t, qsizetype> CharacterBefore(QStringView text, qsizetype end)
{
    // The caller must pass end >= 1.
    const QChar last = text[end - 1];
    if (last.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(text[end - 2], last), end - 2};
    return {last.unicode(), end - 1};
}

char32_t CharacterAt(QStringView text, qsizetype at)
{
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[at + 1]);
    return first.unicode();
}

}  // namespace

bool SpellingWords::MayBelongToWord(char32_t character)
{
    if (character == U'\'' || character == TypographicApostrophe) return true;
    if (QChar::isLetterOrNumber(character) || QChar::isMark(character)) return true;
    return QChar::category(character) == QChar::Punctuation_Connector;
}

qsizetype SpellingWords::TypedWordStart(QStringView text, qsizetype end)
{
    // Steps back over word characters: in "say don't" from 9 this stops at 4.
    while (end > 0) {
        const auto [character, start] = CharacterBefore(text, end);
        if (!MayBelongToWord(character)) break;
        end = start;
    }
    return end;
}

bool SpellingWords::EndsTypedWord(QStringView text, qsizetype at)
{
    // The word ends here only if the next character cannot go on with it, or if there is no next
    // character.
    if (at <= 0 || at > text.size() || TypedWordStart(text, at) == at) return false;
    return at == text.size() || !MayBelongToWord(CharacterAt(text, at));
}

std::vector<SpellingWords::Word> SpellingWords::In(QStringView text)
{
    std::vector<Word> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = -1;
    for (qsizetype at = finder.position(); at != -1; at = finder.toNextBoundary()) {
        const QTextBoundaryFinder::BoundaryReasons reasons = finder.boundaryReasons();
        // The start is cleared after each end, so a segment is kept only from a StartOfItem up to
        // the next EndOfItem.
        if ((reasons & QTextBoundaryFinder::EndOfItem) && start >= 0) {
            if (IsCheckedWord(text.sliced(start, at - start))) words.push_back({start, at - start});
            start = -1;
        }
        if (reasons & QTextBoundaryFinder::StartOfItem) start = at;
    }
    return words;
}

qsizetype SpellingWords::PieceEnd(QStringView text, qsizetype from, qsizetype about)
{
    const qsizetype size = text.size();
    // An about of zero or less counts as 1, so every piece moves forward.
    const qsizetype wanted = from + std::max<qsizetype>(about, 1);
    if (wanted >= size) return size;
    // In "ab cd ef", from 0 with about 4: wanted is 4, text[3] is 'c', text[2] is a space, so the
    // piece ends at 3.
    for (qsizetype at = wanted; at > from; --at)
        if (text[at - 1].isSpace()) return at;
    // If there is no space before wanted, the search looks forward up to another about characters;
    // when that search reaches the text's end, the rest of the text is one piece.
    const qsizetype last = std::min(size, wanted + about);
    for (qsizetype at = wanted + 1; at <= last; ++at)
        if (text[at - 1].isSpace()) return at;
    if (last == size) return size;
    // A run this long is no text to check word by word; never split a
    // character in two.
    return text[wanted].isLowSurrogate() ? wanted + 1 : wanted;
}
