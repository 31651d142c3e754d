#include <gtest/gtest.h>

#include "platform/Text.h"

TEST(Text, CaseInsensitiveComparisonFoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(Text::EqualsIgnoreCase("Additions (N)", "ADDITIONS (n)"));
    EXPECT_TRUE(Text::EqualsIgnoreCase("a \xE2\x80\x94 b = c", "A \xE2\x80\x94 B = C"));
    EXPECT_FALSE(Text::EqualsIgnoreCase("a \xE2\x80\x94 b = c", "a - b = c"));
    EXPECT_FALSE(Text::EqualsIgnoreCase("Text", "Texts"));
}

// Folded as the compiler folds them, the helpers cannot have asked the
// locale (the C library's tolower turns a capital I into a dotless i in a
// Turkish one, or leaves it as it is).
static_assert(Text::EqualsIgnoreCase("UpdateVersionInfo", "UPDATEVERSIONINFO"));
static_assert(Text::FoldedCase('I') == 'i' && Text::FoldedCase('\xC4') == '\xC4');

TEST(Text, NumbersWithoutLocale)
{
    EXPECT_EQ(Text::FromDouble(595), "595");
    EXPECT_EQ(Text::FromDouble(841.89), "841.89");
    EXPECT_EQ(Text::FromDouble(-18), "-18");
    EXPECT_EQ(Text::FromInt(-42), "-42");
    EXPECT_EQ(Text::ToDouble(" 841.89 ").value(), 841.89);
    EXPECT_EQ(Text::ToInt("+17").value(), 17);
    EXPECT_FALSE(Text::ToInt("12abc").has_value());
    EXPECT_FALSE(Text::ToDouble("nan").has_value());
    EXPECT_FALSE(Text::ToDouble("").has_value());
    EXPECT_FALSE(Text::ToInt("99999999999999999999").has_value());
}

TEST(Text, CountsCharactersNotBytes)
{
    EXPECT_EQ(Text::CharCount("a\xC3\x97"
                              "b"),
              3u);
}

// A translation may put the places anywhere, in any order; what is filled in
// is never read for a place.
TEST(Text, PlacesAreFilledWhereverTheyStand)
{
    EXPECT_EQ(Text::Filled("{names}: {count} ({count})", {{"{count}", "2"}, {"{names}", "\"{count}\", \"b\""}}),
              "\"{count}\", \"b\": 2 (2)");
    EXPECT_EQ(Text::Filled("{other} {", {{"{count}", "2"}}), "{other} {");
}
