#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "model/M_TextProcessing.h"
#include "model/TaskText.h"

TEST(TaskText, WritesElementsThatReadBack)
{
    std::string text;
    TaskText::AppendContent(text, "n1", std::int64_t{-12});
    TaskText::AppendContent(text, "op1", "\xC3\x97");
    TaskText::AppendContent(text, "h2_v3", std::numeric_limits<std::int64_t>::min());
    TaskText::AppendVisibility(text, "n1", true);
    TaskText::AppendVisibility(text, "op1", false);
    EXPECT_EQ(text, "<field_n1_content>-12</field_n1_content>"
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
    TaskText::Append(text, TaskText::Part::Visibility, "0_1", "TRUE", "\n");
    EXPECT_EQ(text, "<field_0_1_content>7</field_0_1_content>\n"
                    "<field_0_1_contentvisible>TRUE</field_0_1_contentvisible>\n");
}

TEST(TaskText, TagsMadeOnceWriteTheSameElements)
{
    std::string byKey;
    std::string byTags;
    TaskText::Append(byKey, TaskText::Part::Content, "n_result_ht", "9", "\r\n");
    TaskText::AppendVisibility(byKey, "n_result_ht", false);
    TaskText::Append(byTags, TaskText::Tags(TaskText::Part::Content, "n_result_ht"), "9", "\r\n");
    TaskText::AppendVisibility(byTags, TaskText::Tags(TaskText::Part::Visibility, "n_result_ht"), false);
    EXPECT_EQ(byTags, byKey);
}
