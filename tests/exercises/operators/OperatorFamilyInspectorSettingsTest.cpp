#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/operators/CompareNumbersInspectorSettings.h"
#include "exercises/operators/MissingOperatorInspectorSettings.h"
#include "exercises/operators/OperatorInspectorSettings.h"

namespace {
using Texts = std::vector<std::string>;

struct Kind {
    const char* name;
    std::unique_ptr<OperatorFamilyInspectorSettings> (*make)();
    bool type, mode, operation, removeZero;
    Texts types, typeCaptions, modes, operations, maxNumbers;
};

template <class T>
std::unique_ptr<OperatorFamilyInspectorSettings> Make()
{
    return std::make_unique<T>();
}

const Kind Kinds[] = {
    {"operators",
     Make<OperatorInspectorSettings>,
     false,
     true,
     true,
     false,
     {},
     {},
     {"1", "2", "3"},
     {"addition/subtraction", "multiplication/division", "mixed"},
     {"100", "200", "500", "1000"}},
    {"missing operators",
     Make<MissingOperatorInspectorSettings>,
     true,
     true,
     false,
     true,
     {"a + b - c = d", "a + b = c\xC3\x97 d", "a - b : c = d"},
     {"a + b - c = d", "a + b = c \xC3\x97 d", "a - b : c = d"},
     {"1", "2"},
     {},
     {"20", "50", "100", "200", "400"}},
    {"compare numbers",
     Make<CompareNumbersInspectorSettings>,
     true,
     false,
     false,
     true,
     {"a > b", "a + b > c", "a > b + c", "a + b > c + d"},
     {"a > b", "a + b > c", "a > b + c", "a + b > c + d"},
     {},
     {},
     {"10", "20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
};

void ExpectRow(bool on, Color labelColor, bool labelEnabled, std::vector<bool> controls, const char* row)
{
    SCOPED_TRACE(row);
    EXPECT_EQ(labelColor, on ? 0x000000u : 0x999999u);
    EXPECT_EQ(labelEnabled, on);
    for (bool control : controls) EXPECT_EQ(control, on);
}

void ExpectTables(const OperatorFamilyInspectorSettings& s, const Kind& k)
{
    ExpectRow(k.type, s.Label_Type_TextColor, s.Label_Type_Enabled, {s.PopupMenu_Type_Enabled}, "type");
    ExpectRow(k.mode, s.Label_Mode_TextColor, s.Label_Mode_Enabled, {s.PopupMenu_Mode_Enabled}, "mode");
    ExpectRow(k.operation, s.Label_Operation_TextColor, s.Label_Operation_Enabled, {s.PopupMenu_Operation_Enabled},
              "operation");
    ExpectRow(false, s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled, {s.PopupMenu_MinNumber_Enabled},
              "smallest number");
    ExpectRow(true, s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled, {s.PopupMenu_MaxNumber_Enabled},
              "largest number");
    ExpectRow(false, s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled, {s.PopupMenu_MinFactor_Enabled},
              "smallest factor");
    ExpectRow(false, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled, {s.PopupMenu_MaxFactor_Enabled},
              "largest factor");
    EXPECT_EQ(s.CheckBox_RemoveZero_Enabled, k.removeZero);
    EXPECT_FALSE(s.CheckBox_RemoveOne_Enabled);
    EXPECT_FALSE(s.CheckBox_RemoveTen_Enabled);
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

    EXPECT_EQ(s.Array_Type, k.types);
    EXPECT_EQ(s.Array_Type_Localized, k.typeCaptions);
    EXPECT_EQ(s.Array_Mode, k.modes);
    EXPECT_EQ(s.Array_Operation, k.operations);
    EXPECT_EQ(s.Array_Operation_Localized, k.operations);  // the captions' defaults
    EXPECT_EQ(s.Array_MaxNumber, k.maxNumbers);
    for (const Texts* empty : {&s.Array_MinNumber, &s.Array_MinFactor, &s.Array_MaxFactor, &s.Array_FontSize,
                               &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(empty->empty());
}
}  // namespace

TEST(OperatorFamilyInspectorSettings, ControlsAndListsOfEachKind)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        auto settings = kind.make();
        ExpectTables(*settings, kind);
    }
}

TEST(OperatorFamilyInspectorSettings, SettingDefaultsAgainChangesNothing)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        auto settings = kind.make();
        // Lists an earlier kind may have filled are emptied as well.
        settings->Array_Type.push_back("stale");
        settings->Array_Mode.push_back("9");
        settings->Array_FontSize.push_back("12");
        settings->SetDefaultValues();
        settings->SetDefaultValues();
        ExpectTables(*settings, kind);
    }
}
