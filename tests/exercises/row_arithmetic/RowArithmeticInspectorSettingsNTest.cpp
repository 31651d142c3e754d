#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/row_arithmetic/AdditionInspectorSettingsN.h"
#include "exercises/row_arithmetic/DivisionInspectorSettingsN.h"
#include "exercises/row_arithmetic/MultiplicationInspectorSettingsN.h"
#include "exercises/row_arithmetic/SubtractionInspectorSettingsN.h"

namespace {
using Texts = std::vector<std::string>;

const Texts MaxNumbers = {"10", "20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
const Texts MaxFactors = {"10", "15", "20", "25", "30"};

struct Kind {
    const char* name;
    std::unique_ptr<RowArithmeticInspectorSettingsN> (*make)();
    bool additionPair;
    Texts types;
};

template <class T>
std::unique_ptr<RowArithmeticInspectorSettingsN> Make()
{
    return std::make_unique<T>();
}

// The forms spelled out byte by byte: em dash U+2014, times sign U+00D7.
const Kind Kinds[] = {
    {"addition", Make<AdditionInspectorSettingsN>, true, {"a + b = c", "a = b + c"}},
    {"subtraction", Make<SubtractionInspectorSettingsN>, true, {"a \xE2\x80\x94 b = c", "a = b \xE2\x80\x94 c"}},
    {"multiplication", Make<MultiplicationInspectorSettingsN>, false, {"a \xC3\x97 b = c", "a = b \xC3\x97 c"}},
    {"division", Make<DivisionInspectorSettingsN>, false, {"a : b = c", "a = b : c"}},
};

// One inspector row: label colour and enabled flag, the controls' flags.
void ExpectRow(bool on, Color labelColor, bool labelEnabled, std::vector<bool> controls, const char* row)
{
    SCOPED_TRACE(row);
    EXPECT_EQ(labelColor, on ? 0x000000u : 0x999999u);
    EXPECT_EQ(labelEnabled, on);
    for (bool control : controls) EXPECT_EQ(control, on);
}

void ExpectTable(const RowArithmeticInspectorSettingsN& s, const Kind& kind)
{
    const bool add = kind.additionPair;
    ExpectRow(true, s.Label_Type_TextColor, s.Label_Type_Enabled, {s.PopupMenu_Type_Enabled}, "type");
    ExpectRow(true, s.Label_Mode_TextColor, s.Label_Mode_Enabled, {s.PopupMenu_Mode_Enabled}, "mode");
    ExpectRow(false, s.Label_Operation_TextColor, s.Label_Operation_Enabled, {s.PopupMenu_Operation_Enabled},
              "operation");
    ExpectRow(false, s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled, {s.PopupMenu_MinNumber_Enabled},
              "smallest number");
    ExpectRow(add, s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled, {s.PopupMenu_MaxNumber_Enabled},
              "largest number");
    ExpectRow(false, s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled, {s.PopupMenu_MinFactor_Enabled},
              "smallest factor");
    ExpectRow(!add, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled, {s.PopupMenu_MaxFactor_Enabled},
              "largest factor");
    EXPECT_EQ(s.CheckBox_RemoveZero_Enabled, add);
    EXPECT_EQ(s.CheckBox_RemoveOne_Enabled, !add);
    EXPECT_EQ(s.CheckBox_RemoveTen_Enabled, !add);
    ExpectRow(false, s.Label_Text_TextColor, s.Label_Text_Enabled,
              {s.TextArea_Text_Enabled, s.Button_UpdateText_Enabled}, "text");
    ExpectRow(true, s.Label_Font_TextColor, s.Label_Font_Enabled, {s.PopupMenu_Font_Enabled}, "font");
    ExpectRow(false, s.Label_FontSize_TextColor, s.Label_FontSize_Enabled, {s.PopupMenu_FontSize_Enabled}, "font size");
    ExpectRow(false, s.Label_Alignment_TextColor, s.Label_Alignment_Enabled, {s.PopupMenu_TextAlignment_Enabled},
              "alignment");
    ExpectRow(false, s.Label_TextColor_TextColor, s.Label_TextColor_Enabled, {s.BB_TextColor_Enabled}, "text colour");
    EXPECT_FALSE(s.CheckBox_TextBold_Enabled);
    EXPECT_FALSE(s.CheckBox_TextItalic_Enabled);
    EXPECT_FALSE(s.CheckBox_TextUnderline_Enabled);

    EXPECT_EQ(s.Array_Type, kind.types);
    EXPECT_EQ(s.Array_Type_Localized, kind.types);
    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2", "3"}));
    EXPECT_EQ(s.Array_MaxNumber, add ? MaxNumbers : Texts{});
    EXPECT_EQ(s.Array_MaxFactor, add ? Texts{} : MaxFactors);
    EXPECT_TRUE(s.Array_MinNumber.empty());
    EXPECT_TRUE(s.Array_MinFactor.empty());
    EXPECT_TRUE(s.Array_Operation.empty());
    EXPECT_TRUE(s.Array_Operation_Localized.empty());
    EXPECT_TRUE(s.Array_FontSize.empty());
    EXPECT_TRUE(s.Array_Alignment.empty());
    EXPECT_TRUE(s.Array_Alignment_Localized.empty());
}
}  // namespace

TEST(RowArithmeticInspectorSettingsN, NewObjectsHoldTheirKindsValues)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        ExpectTable(*kind.make(), kind);
    }
}

TEST(RowArithmeticInspectorSettingsN, SettingDefaultsAgainDoesNotDoubleTheLists)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        auto settings = kind.make();
        settings->Constructor();
        settings->SetDefaultValues();
        ExpectTable(*settings, kind);
    }
}
