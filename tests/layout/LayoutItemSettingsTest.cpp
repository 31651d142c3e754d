/*
 * Checks which inspector controls each layout kind's settings enable, which colour their labels
 * take and which choice lists they fill. Describe flattens a settings object into a fixed text:
 * one line per inspector row, then the lists. Each kind's whole state is then compared with a
 * single expected string built from shared pieces.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/EmptyRowInspectorSettings.h"
#include "layout/GroupInspectorSettings.h"
#include "layout/LineInspectorSettings.h"
#include "layout/PageBreakInspectorSettings.h"
#include "layout/TextInspectorSettings.h"
#include "platform/SceneWriter.h"

namespace {
// The leading space lets flags be appended one after another.
std::string Flag(bool on)
{
    return on ? " on" : " off";
}

// Items are joined by single spaces inside brackets; for example, {"8", "10"} gives " [8 10]" and
// an empty list gives " []".
std::string List(const std::vector<std::string>& texts)
{
    std::string line = " [";
    for (std::size_t i = 0; i < texts.size(); ++i) line += (i ? " " : "") + texts[i];
    return line + "]";
}

// One line per inspector row: label colour, label flag, control flags.
std::string Describe(const InspectorSettingsClass& s)
{
    // Each line holds the row's name, the label colour in hex and whether the label is enabled,
    // then one flag per control on that row.
    const auto row = [](const char* name, Color label, bool labelOn, std::vector<bool> controls) {
        std::string line = std::string(name) + " " + SceneWriter::Hex(label) + Flag(labelOn);
        for (bool c : controls) line += Flag(c);
        return line + "\n";
    };
    // The order of rows and lists here fixes the order in the expected strings below, so a new
    // field must go into both.
    return row("type", s.Label_Type_TextColor, s.Label_Type_Enabled, {s.PopupMenu_Type_Enabled}) +
           row("mode", s.Label_Mode_TextColor, s.Label_Mode_Enabled, {s.PopupMenu_Mode_Enabled}) +
           row("operation", s.Label_Operation_TextColor, s.Label_Operation_Enabled, {s.PopupMenu_Operation_Enabled}) +
           row("min number", s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled, {s.PopupMenu_MinNumber_Enabled}) +
           row("max number", s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled, {s.PopupMenu_MaxNumber_Enabled}) +
           row("min factor", s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled, {s.PopupMenu_MinFactor_Enabled}) +
           row("max factor", s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled, {s.PopupMenu_MaxFactor_Enabled}) +
           "remove" + Flag(s.CheckBox_RemoveZero_Enabled) + Flag(s.CheckBox_RemoveOne_Enabled) +
           Flag(s.CheckBox_RemoveTen_Enabled) + "\n" +
           row("text", s.Label_Text_TextColor, s.Label_Text_Enabled,
               {s.TextArea_Text_Enabled, s.Button_UpdateText_Enabled}) +
           row("font", s.Label_Font_TextColor, s.Label_Font_Enabled, {s.PopupMenu_Font_Enabled}) +
           row("font size", s.Label_FontSize_TextColor, s.Label_FontSize_Enabled, {s.PopupMenu_FontSize_Enabled}) +
           row("alignment", s.Label_Alignment_TextColor, s.Label_Alignment_Enabled,
               {s.PopupMenu_TextAlignment_Enabled}) +
           row("text colour", s.Label_TextColor_TextColor, s.Label_TextColor_Enabled, {s.BB_TextColor_Enabled}) +
           "style" + Flag(s.CheckBox_TextBold_Enabled) + Flag(s.CheckBox_TextItalic_Enabled) +
           Flag(s.CheckBox_TextUnderline_Enabled) + "\n" + "lists" + List(s.Array_Type) + List(s.Array_Type_Localized) +
           List(s.Array_Mode) + List(s.Array_Operation) + List(s.Array_Operation_Localized) + List(s.Array_MinNumber) +
           List(s.Array_MaxNumber) + List(s.Array_MinFactor) + List(s.Array_MaxFactor) + "\n" + "font sizes" +
           List(s.Array_FontSize) + "\n" + "alignments" + List(s.Array_Alignment) + List(s.Array_Alignment_Localized) +
           "\n";
}

// Every exercise row is greyed (#999999) and disabled in each of the layout kinds tested here.
const std::string ExerciseRowsOff =
    "type #999999 off off\n"
    "mode #999999 off off\n"
    "operation #999999 off off\n"
    "min number #999999 off off\n"
    "max number #999999 off off\n"
    "min factor #999999 off off\n"
    "max factor #999999 off off\n"
    "remove off off off\n";
// Nine empty lists, one for each exercise list Describe prints.
const std::string NoExerciseLists = "lists [] [] [] [] [] [] [] [] []\n";

// Line, empty row and page break disable everything and fill no list.
const std::string Separator = ExerciseRowsOff +
                              "text #999999 off off off\n"
                              "font #999999 off off\n"
                              "font size #999999 off off\n"
                              "alignment #999999 off off\n"
                              "text colour #999999 off off\n"
                              "style off off off\n" +
                              NoExerciseLists +
                              "font sizes []\n"
                              "alignments [] []\n";

const std::string TextControls =
    "text #000000 on on on\n"
    "font #000000 on on\n"
    "font size #000000 on on\n";
// The text colour label stays disabled while its colour button is enabled. Bold, italic and
// underline are all available, with twelve font sizes to choose from.
const std::string TextTail =
    "text colour #000000 off on\n"
    "style on on on\n" +
    NoExerciseLists + "font sizes [8 10 12 14 18 20 22 24 26 28 30 32]\n";

const std::string Text = ExerciseRowsOff + TextControls + "alignment #000000 on on\n" + TextTail +
                         "alignments [left center right] [left center right]\n";
// A group title has the same text, font and size controls as a text item. Its alignment row,
// however, is greyed with the popup disabled and no alignments listed.
const std::string GroupTitle = ExerciseRowsOff + TextControls + "alignment #999999 on off\n" + TextTail +
                               "alignments [] []\n";
}  // namespace

TEST(LayoutItemSettings, EachKindEnablesItsControls)
{
    struct Case {
        const char* kind;
        std::unique_ptr<InspectorSettingsClass> settings;
        const std::string& expected;
    };
    // Each object here comes only from its C++ constructor; the next test calls Constructor() on
    // top of that.
    Case cases[] = {
        {"Horizontal line", std::make_unique<LineInspectorSettings>(), Separator},
        {"Empty row", std::make_unique<EmptyRowInspectorSettings>(), Separator},
        {"Page break", std::make_unique<PageBreakInspectorSettings>(), Separator},
        {"Text", std::make_unique<TextInspectorSettings>(), Text},
        {"Group", std::make_unique<GroupInspectorSettings>(), GroupTitle},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(*c.settings), c.expected) << c.kind;
}

TEST(LayoutItemSettings, RunningTheConstructorAgainFillsNoListTwice)
{
    // Construction has already filled the lists once. Running Constructor again must leave the
    // same state, so no list may end up with its entries twice.
    TextInspectorSettings text;
    text.Constructor();
    GroupInspectorSettings group;
    group.Constructor();
    EXPECT_EQ(Describe(text), Text);
    EXPECT_EQ(Describe(group), GroupTitle);
}
