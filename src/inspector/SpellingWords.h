#pragma once

#include <QStringView>
#include <vector>

// The words of a text that the spell check looks at: found by the Unicode
// word boundaries, so an apostrophe inside a word (' or U+2019) belongs to
// it and letters outside ASCII are letters; a word with a digit in it
// ("12cm") and a lone number are left out.
class SpellingWords {
public:
    struct Word {
        qsizetype start;
        qsizetype length;
    };

    // The apostrophe of typeset text, U+2019, which belongs to a word as '
    // does.
    static constexpr char16_t TypographicApostrophe = u'\u2019';

    // Positions are relative to the text.
    static std::vector<Word> In(QStringView text);

    // Whether a typed character may belong to a word, so that a word being
    // typed goes on past it: a letter, a digit, a combining mark, a
    // connector such as "_", or an apostrophe (' or U+2019, as in "don't").
    static bool MayBelongToWord(char32_t character);
    // The start of the run of such characters that ends at `end`; `end`
    // when the character before it cannot belong to a word.
    static qsizetype TypedWordStart(QStringView text, qsizetype end);
    // Whether `at` ends such a run: a character that may belong to a word
    // stands before it and none after it.
    static bool EndsTypedWord(QStringView text, qsizetype at);

    // Where a piece of text that starts at `from` may end, near from + about,
    // so that checking the pieces one by one finds the words of the whole:
    // after a white space, or, in a longer run without one, between any two
    // characters.
    static qsizetype PieceEnd(QStringView text, qsizetype from, qsizetype about);
};
