#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "inspector/SpellingWords.h"

namespace {

std::vector<std::string> Words(const QString& text)
{
    std::vector<std::string> words;
    for (const SpellingWords::Word& word : SpellingWords::In(text))
        words.push_back(text.sliced(word.start, word.length).toStdString());
    return words;
}

}  // namespace

TEST(SpellingWords, AreFoundByUnicodeWordBoundaries)
{
    struct Case {
        const char* text;  // UTF-8
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"Write the numbers.", {"Write", "the", "numbers"}},
        // Numbers and words with a digit are left out.
        {"3+4 = 7, 12cm, 2nd, x2, 1.5 and 10\u202F000", {"and"}},
        // An apostrophe inside a word belongs to it, either one; quotes do not.
        {"don't don’t 'quoted' ‘single’ rock'n'roll", {"don't", "don’t", "quoted", "single", "rock'n'roll"}},
        // Letters outside ASCII are letters, also outside the first plane.
        {"Grüße, café naïve 𝐀bc", {"Grüße", "café", "naïve", "𝐀bc"}},
        {"well-known e-mail", {"well", "known", "e", "mail"}},
        {"Name:\tDate:\n\n", {"Name", "Date"}},
        {"  ... 42 ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Words(QString::fromUtf8(c.text)), c.words);
    }
}

// Checking a text piece by piece finds the words of the whole, as long as
// no run without white space is longer than a piece; a piece never splits a
// character in two.
TEST(SpellingWords, PiecesFindTheWordsOfTheWhole)
{
    struct Case {
        QString text;
        qsizetype longestRun;
    };
    const Case cases[] = {
        {QStringLiteral("Write the numbers into each field, then the date and don't forget the name."), 8},
        {QStringLiteral("one  two\tthree\nfour ") + QString(50, QLatin1Char('x')) + QStringLiteral(" five"), 51},
        {QString::fromUtf8("𝐀𝐁𝐂 𝐃"), 7},
    };
    for (const Case& c : cases) {
        for (qsizetype about : {1, 2, 3, 7, 16, 64, 1000}) {
            SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(about));
            std::vector<std::string> pieces;
            qsizetype from = 0;
            while (from < c.text.size()) {
                const qsizetype end = SpellingWords::PieceEnd(c.text, from, about);
                ASSERT_GT(end, from);
                ASSERT_LE(end, c.text.size());
                EXPECT_FALSE(end < c.text.size() && c.text[end].isLowSurrogate());
                for (const std::string& word : Words(c.text.sliced(from, end - from))) pieces.push_back(word);
                from = end;
            }
            if (about >= c.longestRun) {
                EXPECT_EQ(pieces, Words(c.text));
            }
        }
    }
}

// The word being typed ends at the cursor: what may belong to a word stands
// before it (an apostrophe too, which may go on into "don't") and nothing of
// the kind after it.
TEST(SpellingWords, TheWordBeingTypedEndsWhereNothingOfAWordFollows)
{
    struct Case {
        const char* text;  // UTF-8, "|" where the cursor stands
        bool ends;
        const char* word;  // the run that ends there
    };
    const Case cases[] = {
        {"Write exerc|", true, "exerc"},
        {"Write exerc| the", true, "exerc"},
        {"Write exerc|.", true, "exerc"},
        {"don'|", true, "don'"},
        {"don’t|", true, "don’t"},
        {"Grü|", true, "Grü"},
        {"𝐀b|", true, "𝐀b"},
        {"x2|", true, "x2"},
        {"exe|rc", false, "exe"},
        {"exerc |", false, ""},
        {"exerc-|", false, ""},
        {"|", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = QString::fromUtf8(c.text);
        const qsizetype at = text.indexOf(QLatin1Char('|'));
        text.remove(at, 1);
        EXPECT_EQ(SpellingWords::EndsTypedWord(text, at), c.ends);
        const qsizetype start = SpellingWords::TypedWordStart(text, at);
        EXPECT_EQ(text.sliced(start, at - start).toStdString(), c.word);
    }
}
