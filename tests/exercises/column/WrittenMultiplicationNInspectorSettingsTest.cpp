#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/column/WrittenMultiplicationNInspectorSettings.h"
#include "platform/Localization.h"

namespace {
using Texts = std::vector<std::string>;

const Texts Types = {"2 x 1", "3 x 1", "4 x 1", "2 x 2", "3 x 2", "4 x 2", "2 x 3", "3 x 3", "4 x 3", "2 x 4", "3 x 4"};
const Texts Captions = {"2 x 1 Digits", "3 x 1 Digits", "4 x 1 Digits", "2 x 2 Digits", "3 x 2 Digits", "4 x 2 Digits",
                        "2 x 3 Digits", "3 x 3 Digits", "4 x 3 Digits", "2 x 4 Digits", "3 x 4 Digits"};

// One inspector row: label colour and enabled flag, the controls' flags.
void ExpectRow(bool on, Color labelColor, bool labelEnabled, std::vector<bool> controls, const char* row)
{
    SCOPED_TRACE(row);
    EXPECT_EQ(labelColor, on ? 0x000000u : 0x999999u);
    EXPECT_EQ(labelEnabled, on);
    for (bool control : controls) EXPECT_EQ(control, on);
}
}  // namespace

TEST(WrittenMultiplicationNInspectorSettings, OnlyTypeModeAndFontAreOffered)
{
    WrittenMultiplicationNInspectorSettings s;
    ExpectRow(true, s.Label_Type_TextColor, s.Label_Type_Enabled, {s.PopupMenu_Type_Enabled}, "type");
    ExpectRow(true, s.Label_Mode_TextColor, s.Label_Mode_Enabled, {s.PopupMenu_Mode_Enabled}, "mode");
    ExpectRow(true, s.Label_Font_TextColor, s.Label_Font_Enabled, {s.PopupMenu_Font_Enabled}, "font");
    ExpectRow(false, s.Label_Operation_TextColor, s.Label_Operation_Enabled, {s.PopupMenu_Operation_Enabled},
              "operation");
    ExpectRow(false, s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled, {s.PopupMenu_MinNumber_Enabled},
              "smallest number");
    ExpectRow(false, s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled, {s.PopupMenu_MaxNumber_Enabled},
              "largest number");
    ExpectRow(false, s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled, {s.PopupMenu_MinFactor_Enabled},
              "smallest factor");
    ExpectRow(false, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled, {s.PopupMenu_MaxFactor_Enabled},
              "largest factor");
    ExpectRow(false, s.Label_Text_TextColor, s.Label_Text_Enabled,
              {s.TextArea_Text_Enabled, s.Button_UpdateText_Enabled}, "text");
    ExpectRow(false, s.Label_FontSize_TextColor, s.Label_FontSize_Enabled, {s.PopupMenu_FontSize_Enabled}, "font size");
    ExpectRow(false, s.Label_Alignment_TextColor, s.Label_Alignment_Enabled, {s.PopupMenu_TextAlignment_Enabled},
              "alignment");
    ExpectRow(false, s.Label_TextColor_TextColor, s.Label_TextColor_Enabled, {s.BB_TextColor_Enabled}, "text colour");
    for (bool box : {s.CheckBox_RemoveZero_Enabled, s.CheckBox_RemoveOne_Enabled, s.CheckBox_RemoveTen_Enabled,
                     s.CheckBox_TextBold_Enabled, s.CheckBox_TextItalic_Enabled, s.CheckBox_TextUnderline_Enabled})
        EXPECT_FALSE(box);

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
    Localization::ClearTranslations();
    Localization::SetCurrentLanguage(saved);
    EXPECT_EQ(s.Array_Type_Localized[4], "3 x 2 Ziffern");
    EXPECT_EQ(s.Array_Type_Localized[5], "4 x 2 Digits");
    EXPECT_EQ(s.Array_Type, Types);
}
