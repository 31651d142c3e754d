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

    // Positions are relative to the text.
    static std::vector<Word> In(QStringView text);

    // Where a piece of text that starts at `from` may end, near from + about,
    // so that checking the pieces one by one finds the words of the whole:
    // after a white space, or, in a longer run without one, between any two
    // characters.
    static qsizetype PieceEnd(QStringView text, qsizetype from, qsizetype about);
};
