/*
 * Tests the settings objects behind the column inspector for the addition and subtraction kinds.
 * Both kinds must offer only the type, mode, largest-number, remove-zero and font controls, with
 * fixed list contents, and every other list stays empty. Calling SetDefaultValues again must not
 * append to lists the constructor already filled. Type captions must follow the current language
 * while the stored type values stay English.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/column/WrittenAdditionNInspectorSettings.h"
#include "exercises/column/WrittenSubtractionNInspectorSettings.h"
#include "platform/Localization.h"
#include "support/InspectorControls.h"

namespace {
using Texts = std::vector<std::string>;

// Four type values in a fixed order; with no translation registered the localized list is expected
// to equal this one.
const Texts Types = {"2 numbers", "2 numbers (no regrouping)", "3 numbers", "3 numbers (no regrouping)"};

// Make<T> turns each settings class into a plain function pointer that builds a fresh object
// behind the base pointer, so Kinds can be a constant table.
template <class T>
std::unique_ptr<ColumnInspectorSettingsN> Make()
{
    return std::make_unique<T>();
}

struct Kind {
    const char* name;
    std::unique_ptr<ColumnInspectorSettingsN> (*make)();
};

const Kind Kinds[] = {
    {"written additions", Make<WrittenAdditionNInspectorSettings>},
    {"written subtractions", Make<WrittenSubtractionNInspectorSettings>},
};

TEST(ColumnInspectorSettingsN, OffersVariantModeSizeLeavingOutZeroAndFont)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        // Each pass builds a new object, so nothing set for one kind can leak into the other.
        const auto s = kind.make();

        ExpectOffered(*s, {.Type = true, .Mode = true, .MaxNumber = true, .RemoveZero = true, .Font = true});

        EXPECT_EQ(s->Array_Type, Types);
        EXPECT_EQ(s->Array_Type_Localized, Types);
        EXPECT_EQ(s->Array_Mode, (Texts{"1", "2"}));
        EXPECT_EQ(s->Array_MaxNumber, (Texts{"99", "999", "9999", "99999"}));
        // The lists of controls this kind does not offer must stay empty, not hold stale defaults.
        for (const Texts* empty :
             {&s->Array_MinNumber, &s->Array_MinFactor, &s->Array_MaxFactor, &s->Array_Operation,
              &s->Array_Operation_Localized, &s->Array_FontSize, &s->Array_Alignment, &s->Array_Alignment_Localized})
            EXPECT_TRUE(empty->empty());
    }
}

TEST(ColumnInspectorSettingsN, SettingDefaultsAgainDoesNotDoubleTheLists)
{
    WrittenAdditionNInspectorSettings settings;
    // The constructor has already filled the lists, so sizes of 4, 2 and 4 show this second call
    // replaced the entries rather than appending to them.
    settings.SetDefaultValues();
    EXPECT_EQ(settings.Array_Type, Types);
    EXPECT_EQ(settings.Array_Type_Localized.size(), 4u);
    EXPECT_EQ(settings.Array_Mode.size(), 2u);
    EXPECT_EQ(settings.Array_MaxNumber.size(), 4u);
}

TEST(ColumnInspectorSettingsN, CaptionsFollowTheLanguageWhileStoredVariantsStayEnglish)
{
    const std::string previous = Localization::CurrentLanguage();
    Localization::SetTranslations("de",
                                  {{"String_Constants.LclString_2Numbers", "2 Zahlen"},
                                   {"String_Constants.LclString_3NumbersNoRegrouping", "3 Zahlen (ohne Übertrag)"}});
    // The language is switched before construction because captions are taken then; it is restored
    // and the translations cleared at once, so later tests see the earlier language.
    Localization::SetCurrentLanguage("de");
    WrittenSubtractionNInspectorSettings settings;
    Localization::SetCurrentLanguage(previous);
    Localization::ClearTranslations();

    EXPECT_EQ(settings.Array_Type, Types);
    // Only the two translated keys change; the two untranslated types fall back to their English
    // text.
    EXPECT_EQ(settings.Array_Type_Localized,
              (Texts{"2 Zahlen", "2 numbers (no regrouping)", "3 numbers", "3 Zahlen (ohne Übertrag)"}));
}

}  // namespace
