#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/column/WrittenAdditionNInspectorSettings.h"
#include "exercises/column/WrittenSubtractionNInspectorSettings.h"
#include "platform/Localization.h"

namespace {
using Texts = std::vector<std::string>;

const Texts Types = {"2 numbers", "2 numbers (no regrouping)", "3 numbers", "3 numbers (no regrouping)"};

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

void ExpectLabel(bool on, Color color, bool enabled, const char* label)
{
    EXPECT_EQ(enabled, on) << label;
    EXPECT_EQ(color, on ? 0x000000u : 0x999999u) << label;
}

TEST(ColumnInspectorSettingsN, OffersVariantModeSizeLeavingOutZeroAndFont)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        const auto s = kind.make();

        ExpectLabel(true, s->Label_Type_TextColor, s->Label_Type_Enabled, "Type");
        EXPECT_TRUE(s->PopupMenu_Type_Enabled);
        ExpectLabel(true, s->Label_Mode_TextColor, s->Label_Mode_Enabled, "Mode");
        EXPECT_TRUE(s->PopupMenu_Mode_Enabled);
        ExpectLabel(false, s->Label_Operation_TextColor, s->Label_Operation_Enabled, "Operation");
        EXPECT_FALSE(s->PopupMenu_Operation_Enabled);
        ExpectLabel(false, s->Label_MinNumber_TextColor, s->Label_MinNumber_Enabled, "MinNumber");
        EXPECT_FALSE(s->PopupMenu_MinNumber_Enabled);
        ExpectLabel(true, s->Label_MaxNumber_TextColor, s->Label_MaxNumber_Enabled, "MaxNumber");
        EXPECT_TRUE(s->PopupMenu_MaxNumber_Enabled);
        ExpectLabel(false, s->Label_MinFactor_TextColor, s->Label_MinFactor_Enabled, "MinFactor");
        EXPECT_FALSE(s->PopupMenu_MinFactor_Enabled);
        ExpectLabel(false, s->Label_MaxFactor_TextColor, s->Label_MaxFactor_Enabled, "MaxFactor");
        EXPECT_FALSE(s->PopupMenu_MaxFactor_Enabled);
        EXPECT_TRUE(s->CheckBox_RemoveZero_Enabled);
        EXPECT_FALSE(s->CheckBox_RemoveOne_Enabled);
        EXPECT_FALSE(s->CheckBox_RemoveTen_Enabled);
        ExpectLabel(false, s->Label_Text_TextColor, s->Label_Text_Enabled, "Text");
        EXPECT_FALSE(s->TextArea_Text_Enabled);
        EXPECT_FALSE(s->Button_UpdateText_Enabled);

        ExpectLabel(true, s->Label_Font_TextColor, s->Label_Font_Enabled, "Font");
        EXPECT_TRUE(s->PopupMenu_Font_Enabled);
        ExpectLabel(false, s->Label_FontSize_TextColor, s->Label_FontSize_Enabled, "FontSize");
        EXPECT_FALSE(s->PopupMenu_FontSize_Enabled);
        ExpectLabel(false, s->Label_Alignment_TextColor, s->Label_Alignment_Enabled, "Alignment");
        EXPECT_FALSE(s->PopupMenu_TextAlignment_Enabled);
        ExpectLabel(false, s->Label_TextColor_TextColor, s->Label_TextColor_Enabled, "TextColor");
        EXPECT_FALSE(s->BB_TextColor_Enabled);
        EXPECT_FALSE(s->CheckBox_TextBold_Enabled);
        EXPECT_FALSE(s->CheckBox_TextItalic_Enabled);
        EXPECT_FALSE(s->CheckBox_TextUnderline_Enabled);

        EXPECT_EQ(s->Array_Type, Types);
        EXPECT_EQ(s->Array_Type_Localized, Types);
        EXPECT_EQ(s->Array_Mode, (Texts{"1", "2"}));
        EXPECT_EQ(s->Array_MaxNumber, (Texts{"99", "999", "9999", "99999"}));
        for (const Texts* empty :
             {&s->Array_MinNumber, &s->Array_MinFactor, &s->Array_MaxFactor, &s->Array_Operation,
              &s->Array_Operation_Localized, &s->Array_FontSize, &s->Array_Alignment, &s->Array_Alignment_Localized})
            EXPECT_TRUE(empty->empty());
    }
}

TEST(ColumnInspectorSettingsN, SettingDefaultsAgainDoesNotDoubleTheLists)
{
    WrittenAdditionNInspectorSettings settings;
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
    Localization::SetCurrentLanguage("de");
    WrittenSubtractionNInspectorSettings settings;
    Localization::SetCurrentLanguage(previous);
    Localization::ClearTranslations();

    EXPECT_EQ(settings.Array_Type, Types);
    EXPECT_EQ(settings.Array_Type_Localized,
              (Texts{"2 Zahlen", "2 numbers (no regrouping)", "3 numbers", "3 Zahlen (ohne Übertrag)"}));
}

}  // namespace
