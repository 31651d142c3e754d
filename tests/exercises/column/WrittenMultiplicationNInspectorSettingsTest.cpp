/*
 * Checks that the settings object for written multiplications offers only type, mode and font, and
 * fills those lists with eleven digit-count types, their captions and the two modes "1" and "2",
 * leaving every other list empty. SetDefaultValues rebuilds the same lists when called again and
 * clears anything set by hand. The captions come from the running language at construction, while
 * the stored type values stay untranslated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/column/WrittenMultiplicationNInspectorSettings.h"
#include "platform/Localization.h"
#include "support/InspectorControls.h"

namespace {
using Texts = std::vector<std::string>;

// Types and Captions pair up by index, for example index 4 is "3 x 2" with "3 x 2 Digits", and the
// translation test relies on that.
const Texts Types = {"2 x 1", "3 x 1", "4 x 1", "2 x 2", "3 x 2", "4 x 2", "2 x 3", "3 x 3", "4 x 3", "2 x 4", "3 x 4"};
const Texts Captions = {"2 x 1 Digits", "3 x 1 Digits", "4 x 1 Digits", "2 x 2 Digits", "3 x 2 Digits", "4 x 2 Digits",
                        "2 x 3 Digits", "3 x 3 Digits", "4 x 3 Digits", "2 x 4 Digits", "3 x 4 Digits"};
}  // namespace

TEST(WrittenMultiplicationNInspectorSettings, OnlyTypeModeAndFontAreOffered)
{
    WrittenMultiplicationNInspectorSettings s;
    ExpectOffered(s, {.Type = true, .Mode = true, .Font = true});

    EXPECT_EQ(s.Array_Type, Types);
    EXPECT_EQ(s.Array_Type_Localized, Captions);
    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2"}));
    for (const Texts* list :
         {&s.Array_MaxNumber, &s.Array_MinNumber, &s.Array_MinFactor, &s.Array_MaxFactor, &s.Array_Operation,
          &s.Array_Operation_Localized, &s.Array_FontSize, &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(list->empty());
}

TEST(WrittenMultiplicationNInspectorSettings, SecondCallLeavesTheSameLists)
{
    WrittenMultiplicationNInspectorSettings s;
    s.Array_MaxNumber = {"99"};
    // Calling it again must give the same lists rather than adding to them, and the hand-set "99"
    // must be gone afterwards.
    s.SetDefaultValues();
    EXPECT_EQ(s.Array_Type, Types);
    EXPECT_EQ(s.Array_Type_Localized, Captions);
    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2"}));
    EXPECT_TRUE(s.Array_MaxNumber.empty());
}

// Captions follow the running language; the stored values never do.
TEST(WrittenMultiplicationNInspectorSettings, CaptionsAreTranslated)
{
    const std::string saved = Localization::CurrentLanguage();
    Localization::SetTranslations("de", {{"String_Constants.LclString_3_x_2_Digits", "3 x 2 Ziffern"}});
    Localization::SetCurrentLanguage("de");
    WrittenMultiplicationNInspectorSettings s;
    // The language is restored before any expectation runs, so a failure cannot leave German
    // active for later tests; the object still keeps the captions it read while German was active.
    Localization::ClearTranslations();
    Localization::SetCurrentLanguage(saved);
    EXPECT_EQ(s.Array_Type_Localized[4], "3 x 2 Ziffern");
    // Index 5 has no German entry, so it keeps the English caption.
    EXPECT_EQ(s.Array_Type_Localized[5], "4 x 2 Digits");
    EXPECT_EQ(s.Array_Type, Types);
}
