#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextWords.h"

namespace {
std::vector<std::string> All(const TextWords& words)
{
    std::vector<std::string> all;
    for (std::size_t i = 0; i < words.size(); ++i) all.emplace_back(words[i]);
    return all;
}
}  // namespace

// A text is split at every blank: blanks at either end and in a row give
// empty words, and the words with their blanks between them are the text.
TEST(TextWords, SplitsAtEveryBlank)
{
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"Week 3", {"Week", "3"}},
        {" a", {"", "a"}},
        {"a ", {"a", ""}},
        {"a  b", {"a", "", "b"}},
        {" ", {"", ""}},
        {"x\ty\n z", {"x\ty\n", "z"}},
    };
    for (const auto& c : cases) {
        const TextWords words{std::string(c.text)};
        EXPECT_EQ(All(words), c.words) << c.text;
        EXPECT_EQ(words.empty(), c.words.empty()) << c.text;
        EXPECT_EQ(words.Text(), c.text);
        if (!words.empty()) {
            EXPECT_EQ(words.Joined(0, words.size()), c.text);
        }
    }
    const TextWords words{std::string("one two  three")};
    EXPECT_EQ(words.Joined(1, 3), "two ");
    EXPECT_EQ(words.Joined(2, 2), "");
    EXPECT_EQ(words.Start(3), 9u);
    EXPECT_EQ(words.End(3), 14u);
    // Copies share the text; words are equal when their texts are.
    const TextWords copy = words;
    EXPECT_EQ(copy[3].data(), words[3].data());
    EXPECT_EQ(copy, TextWords(std::string("one two  three")));
    EXPECT_FALSE(copy == TextWords(std::string("one two three")));
    EXPECT_EQ(TextWords(), TextWords(std::string()));
}
