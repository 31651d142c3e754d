/*
 * Tests the text helpers of M_TextProcessing: reading the first element of a key from tagged text,
 * the kept ParsedKeys reader, reading a text item up to its last closing tag, the visibility word
 * and its inverse, and replacing line endings. ParseXMLKey serves as the reference reader:
 * ParsedKeys is checked against it on thousands of generated texts. Other tests check that a kept
 * parse follows a text changed in place and that the vector Values returns for a key set keeps its
 * address.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"

using M_TextProcessing::ParseXMLKey;

// Each case pins a rule: a tag whose name only starts with the key does not match, the value ends
// at the first closing tag after it, line endings between elements do no harm, and multibyte bytes
// pass through unchanged.
TEST(ParseXMLKey, ReadsTheFirstElementOfAKey)
{
    struct Case {
        const char* key;
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"field_b_content", "<field_a_content>12</field_a_content><field_b_content>5</field_b_content>", "5"},
        {"field_a_content", "<field_a_content>1</field_a_content><field_a_content>2</field_a_content>", "1"},
        {"field_a_content", "<field_a_content></field_a_content>", ""},
        {"field_b_content", "<field_a_content>7</field_a_content>\r\n<field_b_content>8</field_b_content>\r\n", "8"},
        {"field_a_content", "<field_a_contentvisible>True</field_a_contentvisible><field_a_content>3</field_a_content>",
         "3"},
        {"text", "<text>a</text>b</text>", "a"},
        {"field_a_content", "", ""},
        {"field_n1_content", "<field_n1_content>\xC3\x97</field_n1_content>", "\xC3\x97"},
    };
    // Streaming the source makes a failing case show which text it came from.
    for (const auto& c : cases) EXPECT_EQ(ParseXMLKey(c.key, c.source), c.expected) << c.source;
}

TEST(ParseXMLKey, MissingOrMisorderedTagsGiveTheEmptyText)
{
    EXPECT_EQ(ParseXMLKey("a", "no tags here"), "");
    EXPECT_EQ(ParseXMLKey("a", "<a>open only"), "");
    EXPECT_EQ(ParseXMLKey("a", "close only</a>"), "");
    // The closing tag comes before the opening one here, so the pair does not count.
    EXPECT_EQ(ParseXMLKey("a", "</a>x<a>"), "");
    EXPECT_EQ(ParseXMLKey("a", "<b>1</b>"), "");
}

// Renderers read every cell of a task from one parse of its text; any key
// of any text, however malformed, reads as ParseXMLKey reads it.
TEST(ParsedKeys, ReadEveryKeyAsParseXMLKeyDoes)
{
    // The empty key and keys holding tag characters make ParsedKeys agree with ParseXMLKey even
    // for keys that can never form a well-made tag.
    const std::string keys[] = {"a", "b", "ab", "a_b", "", "/a", "a>", "<a", "a/b", "field_n1_content"};
    const M_TextProcessing::ParsedKeys::KeySet keySet(std::vector<std::string>(std::begin(keys), std::end(keys)));
    // Fragments for building broken, nested and repeated tags; the longest, the 19-character
    // closing field tag, still fits the 20-byte row with its terminator.
    const char pieces[][20] = {"<",
                               ">",
                               "/",
                               "a",
                               "b",
                               "_",
                               "x",
                               "<a>",
                               "</a>",
                               "<b>",
                               "</b>",
                               "<ab>",
                               "</ab>",
                               "<>",
                               "</>",
                               "<<a>",
                               "<a<b>>",
                               "<field_n1_content>",
                               "</field_n1_content>"};
    // 19 rows of 20 bytes give count 19.
    constexpr std::uint32_t count = sizeof pieces / sizeof pieces[0];
    std::uint32_t draw = 1;
    for (int text = 0; text < 3000; ++text) {
        std::string source;
        // Lengths run 0 to 24 pieces and repeat, so the empty text is tried too.
        const int length = text % 25;
        for (int i = 0; i < length; ++i) {
            // A linear congruential step with a fixed seed, so every run builds the same 3000
            // texts; the shift takes the higher bits of draw to pick a piece.
            draw = draw * 1664525u + 1013904223u;
            source += pieces[(draw >> 16) % count];
        }
        const M_TextProcessing::ParsedKeys parsed(source);
        for (const auto& key : keys) EXPECT_EQ(parsed.Value(key), ParseXMLKey(key, source)) << key << " in " << source;
        // Values gives one entry per key in KeySet order, checked by size and by position.
        const auto& values = parsed.Values(keySet);
        ASSERT_EQ(values.size(), std::size(keys));
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i], ParseXMLKey(keys[i], source)) << keys[i] << " in " << source;
    }
    // Hundreds of keys, some twice, some unclosed, as in a large task.
    std::string source;
    // Keys 0 to 249 appear once, i from 250 to 299 repeats keys 0 to 49, and i % 7 == 3 leaves an
    // element unclosed: i = 3 writes field_3_content unclosed, i = 253 writes it again closed.
    for (int i = 0; i < 300; ++i) {
        const std::string key = "field_" + std::to_string(i % 250) + "_content";
        source += "<" + key + ">" + std::to_string(i) + (i % 7 == 3 ? "" : "</" + key + ">") + "\n";
    }
    const M_TextProcessing::ParsedKeys parsed(source);
    // Going up to 259 also asks for ten keys that are not in the text.
    for (int i = 0; i < 260; ++i) {
        const std::string key = "field_" + std::to_string(i) + "_content";
        EXPECT_EQ(parsed.Value(key), ParseXMLKey(key, source)) << key;
    }
}

// Parses are kept and found again by their text: a text changed in place
// reads anew, also where it keeps its length and its place, and values read
// earlier stay what they were.
TEST(ParsedKeys, KeptParsesFollowTheText)
{
    const M_TextProcessing::ParsedKeys::KeySet cell({"field_a_content", "field_b_content"});
    std::string text = "<field_a_content>12</field_a_content>";
    // The reserve keeps the same-length edit below from moving the buffer, so the next parse meets
    // a text with the same address and length but new contents.
    text.reserve(100);
    const M_TextProcessing::ParsedKeys before(text);
    const std::string_view earlier = before.Value("field_a_content");
    const auto& earlierValues = before.Values(cell);
    const char* place = text.data();
    text.replace(text.find("12"), 2, "34");
    ASSERT_EQ(text.data(), place);
    const M_TextProcessing::ParsedKeys same(text);
    EXPECT_EQ(same.Value("field_a_content"), "34");
    EXPECT_EQ(same.Values(cell)[0], "34");
    // This edit changes the length as well.
    text.replace(text.find("34"), 2, "345");
    const M_TextProcessing::ParsedKeys after(text);
    // Clearing the text before reading shows the values of after do not depend on the source
    // string afterwards.
    text.clear();
    EXPECT_EQ(after.Value("field_a_content"), "345");
    EXPECT_EQ(after.Values(cell)[0], "345");
    EXPECT_EQ(earlier, "12");
    EXPECT_EQ(earlierValues[0], "12");
    EXPECT_EQ(earlierValues[1], "");
    EXPECT_EQ(M_TextProcessing::ParsedKeys("<field_a_content>12</field_a_content>").Value("field_a_content"), "12");
}

// The values of a key set stay where they are while other sets are read
// from the same text.
TEST(ParsedKeys, ValuesOfEveryKeySetOfATextStayValid)
{
    const std::string text = "<a>1</a><b>2</b><c>3</c>";
    const M_TextProcessing::ParsedKeys parsed(text);
    std::vector<std::unique_ptr<M_TextProcessing::ParsedKeys::KeySet>> sets;
    std::vector<const std::vector<std::string_view>*> read;
    for (int i = 0; i < 20; ++i) {
        // Odd i asks for a, even i for b; d is absent from the text, so its value is empty.
        sets.push_back(std::make_unique<M_TextProcessing::ParsedKeys::KeySet>(
            std::vector<std::string>{i % 2 ? "a" : "b", "c", "d"}));
        read.push_back(&parsed.Values(*sets.back()));
    }
    for (int i = 0; i < 20; ++i) {
        // Asking again for an earlier set must give the very same vector, so references taken from
        // Values stay valid while later sets are read.
        EXPECT_EQ(&parsed.Values(*sets[static_cast<std::size_t>(i)]), read[static_cast<std::size_t>(i)]);
        EXPECT_EQ((*read[static_cast<std::size_t>(i)])[0], i % 2 ? "1" : "2");
        EXPECT_EQ((*read[static_cast<std::size_t>(i)])[1], "3");
        EXPECT_EQ((*read[static_cast<std::size_t>(i)])[2], "");
    }
}

TEST(ParseTextKey, TheTextOfATextItemRunsToTheLastClosingTag)
{
    // Unlike ParseXMLKey, which stops at the first closing tag, this runs to the last one, so a
    // closing tag typed inside the text is kept.
    EXPECT_EQ(M_TextProcessing::ParseTextKey("<text>say </text> twice</text>"), "say </text> twice");
    EXPECT_EQ(M_TextProcessing::ParseTextKey("<text>Enter text here</text>"), "Enter text here");
    EXPECT_EQ(M_TextProcessing::ParseTextKey("<text>unterminated"), "");
    EXPECT_EQ(M_TextProcessing::ParseTextKey(""), "");
}

TEST(Visibility, OnlyTheWordTrueInAnyCaseShowsAField)
{
    for (auto word : {"True", "TRUE", "true", "tRuE"}) EXPECT_TRUE(M_TextProcessing::IsVisible(word)) << word;
    // A trailing space, a digit or another yes-word is not enough.
    for (auto word : {"False", "FALSE", "", "1", "TRUE ", "yes"})
        EXPECT_FALSE(M_TextProcessing::IsVisible(word)) << word;
    // BoolText writes the capitalised form, which IsVisible accepts.
    EXPECT_STREQ(M_TextProcessing::BoolText(true), "True");
    EXPECT_STREQ(M_TextProcessing::BoolText(false), "False");
}

TEST(ReplaceLineEndings, EveryLineEndingBecomesTheWantedOne)
{
    struct Case {
        const char* source;
        const char* ending;
        const char* expected;
    };
    // CR LF counts as one ending, a lone CR or LF as one each; so the second source splits as CR,
    // CRLF, LF, CR into four endings, and LF then CR is two. U+FDD0 and U+FDD1 count as endings
    // too: the Week case has four, giving Week|3|||.
    const Case cases[] = {
        {"a\r\nb\rc\nd", "|", "a|b|c|d"},
        {"\r\r\n\n\r", "|", "||||"},
        {"a\n\rb", "|", "a||b"},
        {"a\nb", " <EOL> ", "a <EOL> b"},
        {"a\rb", "\r\n", "a\r\nb"},
        {"a\r\nb", "", "ab"},
        {"no ending", "|", "no ending"},
        {"", "|", ""},
        // Every character that ends a line in the palette ends it on the page.
        {"Line D\u2028Line E\u2029Line F", " <EOL> ", "Line D <EOL> Line E <EOL> Line F"},
        {"\u2029\r\n\u2028", "|", "|||"},
        {"Week\uFDD03\uFDD1\r\uFDD0", "|", "Week|3|||"},
        // Their neighbours and cut-off or broken forms are no line ends.
        {"a\u2027b\u202Ac\xE2\x80", "|", "a\u2027b\u202Ac\xE2\x80"},
        {"\uFDCF\uFDD2\xEF\xB7\x10\xEF\xB7", "|", "\uFDCF\uFDD2\xEF\xB7\x10\xEF\xB7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(M_TextProcessing::ReplaceLineEndings(c.source, c.ending), c.expected) << c.source;
}
