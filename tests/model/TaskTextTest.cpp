/*
 * Checks TaskText, which writes each field as an element named field_<key>_content holding its
 * value, or field_<key>_contentvisible holding a visibility word. It also checks that
 * M_TextProcessing reads these elements back. Append takes the part and a line ending that follows
 * each element, while AppendContent and AppendVisibility add no ending. Fields builds the elements
 * for a list of keys once and then fills them from a span of values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/M_TextProcessing.h"
#include "model/TaskText.h"

TEST(TaskText, WritesElementsThatReadBack)
{
    std::string text;
    TaskText::AppendContent(text, "n1", std::int64_t{-12});
    TaskText::AppendContent(text, "op1", "\xC3\x97");
    // The lowest int64 is written in full, with its minus sign and all 19 digits.
    TaskText::AppendContent(text, "h2_v3", std::numeric_limits<std::int64_t>::min());
    // A bool becomes "True" or "False", with a capital first letter.
    TaskText::AppendVisibility(text, "n1", true);
    TaskText::AppendVisibility(text, "op1", false);
    EXPECT_EQ(text,
              "<field_n1_content>-12</field_n1_content>"
              "<field_op1_content>\xC3\x97</field_op1_content>"
              "<field_h2_v3_content>-9223372036854775808</field_h2_v3_content>"
              "<field_n1_contentvisible>True</field_n1_contentvisible>"
              "<field_op1_contentvisible>False</field_op1_contentvisible>");
    EXPECT_EQ(M_TextProcessing::ParseXMLKey("field_op1_content", text), "\xC3\x97");
    EXPECT_TRUE(M_TextProcessing::IsVisible(M_TextProcessing::ParseXMLKey("field_n1_contentvisible", text)));
}

TEST(TaskText, LineEndingFollowsEveryElement)
{
    std::string text;
    TaskText::Append(text, TaskText::Part::Content, "0_1", "7", "\n");
    // Append writes the visibility word as given, so "TRUE" stays upper case.
    TaskText::Append(text, TaskText::Part::Visibility, "0_1", "TRUE", "\n");
    EXPECT_EQ(text,
              "<field_0_1_content>7</field_0_1_content>\n"
              "<field_0_1_contentvisible>TRUE</field_0_1_contentvisible>\n");
}

TEST(TaskText, FieldsMadeOnceWriteTheSameElements)
{
    const std::vector<std::string> keys = {"n_result_ht", "0_1", "op"};
    const std::vector<std::string_view> values = {"9", "", "\xE2\x80\x94"};
    const bool shown[] = {true, false, true};
    // For each ending, the empty one included, Fields must produce the same text as calling Append
    // key by key.
    for (std::string_view ending : {"", "\n", "\r\n"}) {
        std::string byKey;
        std::string visibleByKey;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            TaskText::Append(byKey, TaskText::Part::Content, keys[i], values[i], ending);
            TaskText::Append(visibleByKey, TaskText::Part::Visibility, keys[i], shown[i] ? "True" : "False", ending);
        }
        EXPECT_EQ(TaskText::Fields(TaskText::Part::Content, keys, ending).Write(values), byKey);
        EXPECT_EQ(TaskText::Fields(TaskText::Part::Visibility, keys, ending).Write(shown), visibleByKey);
    }
    // Fields without a value are written empty, and hidden.
    const TaskText::Fields fields(TaskText::Part::Content, keys);
    // Values fill the keys in order from the front, so "1" goes to n_result_ht and the two later
    // keys get none.
    EXPECT_EQ(fields.Write(std::vector<std::string_view>{"1"}),
              "<field_n_result_ht_content>1</field_n_result_ht_content><field_0_1_content></field_0_1_content>"
              "<field_op_content></field_op_content>");
    const TaskText::Fields visibility(TaskText::Part::Visibility, std::vector<std::string>{"a"});
    EXPECT_EQ(visibility.Write(std::span<const bool>()), "<field_a_contentvisible>False</field_a_contentvisible>");
    // With no keys there is no output, whatever values are passed.
    EXPECT_EQ(TaskText::Fields(TaskText::Part::Content, {}).Write(values), "");
}
