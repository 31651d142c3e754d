#include <gtest/gtest.h>

#include "model/M_TextProcessing.h"

using M_TextProcessing::ParseXMLKey;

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
    for (const auto& c : cases) EXPECT_EQ(ParseXMLKey(c.key, c.source), c.expected) << c.source;
}

TEST(ParseXMLKey, MissingOrMisorderedTagsGiveTheEmptyText)
{
    EXPECT_EQ(ParseXMLKey("a", "no tags here"), "");
    EXPECT_EQ(ParseXMLKey("a", "<a>open only"), "");
    EXPECT_EQ(ParseXMLKey("a", "close only</a>"), "");
    EXPECT_EQ(ParseXMLKey("a", "</a>x<a>"), "");
    EXPECT_EQ(ParseXMLKey("a", "<b>1</b>"), "");
}

TEST(ParseTextKey, TheTextOfATextItemRunsToTheLastClosingTag)
{
    EXPECT_EQ(M_TextProcessing::ParseTextKey("<text>say </text> twice</text>"), "say </text> twice");
    EXPECT_EQ(M_TextProcessing::ParseTextKey("<text>Enter text here</text>"), "Enter text here");
    EXPECT_EQ(M_TextProcessing::ParseTextKey("<text>unterminated"), "");
    EXPECT_EQ(M_TextProcessing::ParseTextKey(""), "");
}

TEST(Visibility, OnlyTheWordTrueInAnyCaseShowsAField)
{
    for (auto word : {"True", "TRUE", "true", "tRuE"}) EXPECT_TRUE(M_TextProcessing::IsVisible(word)) << word;
    for (auto word : {"False", "FALSE", "", "1", "TRUE ", "yes"}) EXPECT_FALSE(M_TextProcessing::IsVisible(word)) << word;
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
    const Case cases[] = {
        {"a\r\nb\rc\nd", "|", "a|b|c|d"},
        {"\r\r\n\n\r", "|", "||||"},
        {"a\n\rb", "|", "a||b"},
        {"a\nb", " <EOL> ", "a <EOL> b"},
        {"a\rb", "\r\n", "a\r\nb"},
        {"a\r\nb", "", "ab"},
        {"no ending", "|", "no ending"},
        {"", "|", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(M_TextProcessing::ReplaceLineEndings(c.source, c.ending), c.expected) << c.source;
}
