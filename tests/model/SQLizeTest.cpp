#include <gtest/gtest.h>

#include "model/M_TextProcessing.h"

using M_TextProcessing::SQLize;
using M_TextProcessing::Stringize;

TEST(SQLize, EscapesQuotesAndBackslashesAndStringizeUndoesIt)
{
    struct Case {
        const char* text;
        const char* stored;
    };
    const Case cases[] = {
        {"It's", "It<sq>s"},
        {"say \"hi\"", "say <qm>hi<qm>"},
        {"C:\\dir\\", "C:<bs>dir<bs>"},
        {"'\"\\", "<sq><qm><bs>"},
        {"", ""},
        {"Gr\xC3\xB6\xC3\x9F"
         "e \xC3\x97 7",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xC3\x97 7"},
        {"<field_n1_content>4</field_n1_content>", "<field_n1_content>4</field_n1_content>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SQLize(c.text), c.stored) << c.text;
        EXPECT_EQ(Stringize(c.stored), c.text) << c.stored;
    }
}

TEST(SQLize, MarkerTextsAlreadyInATextComeBackAsTheirCharacters)
{
    // The stored format cannot tell a typed marker from an escaped character.
    EXPECT_EQ(Stringize(SQLize("a <bs> b")), "a \\ b");
    EXPECT_EQ(Stringize(SQLize("<sq><qm>")), "'\"");
    // Earlier versions matched the markers in any letter case.
    EXPECT_EQ(Stringize("<SQ><Qm><bS>"), "'\"\\");
    // An incomplete marker stays as it is.
    EXPECT_EQ(Stringize("<sq <b s> bs>"), "<sq <b s> bs>");
    EXPECT_EQ(Stringize("x<bs"), "x<bs");
    // A character put in place of a marker never makes a new one with what
    // surrounds it, whichever marker is undone first.
    EXPECT_EQ(Stringize("<<sq>qm>"), "<'qm>");
    EXPECT_EQ(Stringize("<<bs>qm>"), "<\\qm>");
    EXPECT_EQ(Stringize("<sq<qm>>"), "<sq\">");
    EXPECT_EQ(Stringize("<<<sq>>>"), "<<'>>");
}

TEST(SQLize, StringizeFindsAMarkerAnywhereInALongTaskText)
{
    // Long texts are looked at in blocks: a marker at any place, across the
    // blocks' edges and at the very end, and tags that look like markers.
    std::string base;
    while (base.size() < 150) base += "<field_n1_content>12</field_n1_content><ab>";
    const std::pair<const char*, char> markers[] = {{"<sq>", '\''}, {"<QM>", '"'}, {"<bs>", '\\'}};
    for (std::size_t length = 0; length <= base.size(); ++length) {
        const std::string text = base.substr(0, length);
        EXPECT_EQ(Stringize(text), text);
        for (std::size_t at = 0; at <= length; ++at) {
            const auto& [marker, character] = markers[at % 3];
            const std::string stored = text.substr(0, at) + marker + text.substr(at) + "<bs>";
            const std::string expected = text.substr(0, at) + character + text.substr(at) + "\\";
            ASSERT_EQ(Stringize(stored), expected) << "length " << length << ", marker at " << at;
        }
    }
}

TEST(SQLize, TheStoredLengthOfALongTextCountsEveryCharacterToEscape)
{
    // Long texts are counted in blocks: a character to escape at any place,
    // across the blocks' edges and at the very end, alone or with others.
    const std::string base(150, 'x');
    for (std::size_t length = 0; length <= base.size(); ++length) {
        const std::string text = base.substr(0, length);
        EXPECT_EQ(M_TextProcessing::SQLizedLength(text), length);
        for (std::size_t at = 0; at < length; ++at) {
            for (const char c : {'\'', '"', '\\'}) {
                std::string escaped = text;
                escaped[at] = c;
                ASSERT_EQ(M_TextProcessing::SQLizedLength(escaped), length + 3) << length << " " << at;
                ASSERT_EQ(SQLize(escaped).size(), length + 3) << length << " " << at;
            }
        }
    }
    const std::string many(1000, '\'');
    EXPECT_EQ(M_TextProcessing::SQLizedLength(many), 4000u);
    EXPECT_EQ(SQLize(many).size(), 4000u);
}
