#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "model/DocumentLimits.h"
#include "model/InspectorRules.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"

namespace {

using Texts = InspectorRules::Texts;
using RowTexts = InspectorRules::RowTexts;

// The text area shows a stored text of plain characters as it is stored.
std::string ShownAsStored(const LB_WorksheetItems_Row& row)
{
    return M_TextProcessing::ParseTextKey(row.Item_1_Content);
}

TEST(InspectorRulesTest, OnlyTheSettingsOfAnItemRegenerateIt)
{
    struct Case {
        const char* control;
        bool regenerates;
    };
    const Case cases[] = {
        {"PopupMenu_Type", true},           {"PopupMenu_Mode", true},
        {"PopupMenu_Operation", true},      {"PopupMenu_MinNumber", true},
        {"PopupMenu_MaxNumber", true},      {"PopupMenu_MinFactor", true},
        {"PopupMenu_MaxFactor", true},      {"CheckBox_RemoveZero", true},
        {"CheckBox_RemoveOne", true},       {"CheckBox_RemoveTen", true},
        {"popupmenu_maxnumber", true},      {"PB_UpdateText", false},
        {"PopupMenu_Font", false},          {"PopupMenu_FontSize", false},
        {"PopupMenu_TextAlignment", false}, {"BB_TextColor", false},
        {"CheckBox_TextBold", false},       {"CheckBox_TextItalic", false},
        {"CheckBox_TextUnderline", false},  {"PopupMenu_LayoutMode", false},
        {"BB_SolutionTextColor", false},    {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(InspectorRules::Regenerates(c.control), c.regenerates) << c.control;
}

TEST(InspectorRulesTest, AListOfFewerThanTwoEntriesGivesNoRows)
{
    EXPECT_EQ(InspectorRules::ListRows({}), Texts{});
    EXPECT_EQ(InspectorRules::ListRows({"10"}), Texts{});
    EXPECT_EQ(InspectorRules::ListRows({"10", "20"}), (Texts{"10", "20"}));

    // Values past the last row are dropped; rows past the last value have no tag.
    EXPECT_EQ(InspectorRules::RowTags({"a", "b", "c"}, 2), (RowTexts{"a", "b"}));
    EXPECT_EQ(InspectorRules::RowTags({"a", "b"}, 3), (RowTexts{"a", "b", std::nullopt}));
    EXPECT_EQ(InspectorRules::RowTags({"a"}, 2), (RowTexts{std::nullopt, std::nullopt}));
}

TEST(InspectorRulesTest, TheFirstRowEqualWithoutRegardToCaseShowsTheValue)
{
    const RowTexts grids = {"3 x 3 Grid", "4 x 4 Grid"};
    EXPECT_EQ(InspectorRules::FindRow(grids, "3 x 3 grid"), 0);
    EXPECT_EQ(InspectorRules::FindRow(Texts{"1", "2", "3"}, "2"), 1);
    EXPECT_EQ(InspectorRules::FindRow(Texts{"20", "50", "100"}, "25"), -1);
    EXPECT_EQ(InspectorRules::FindRow(Texts{"left", "Center", "center"}, "CENTER"), 1);
    EXPECT_EQ(InspectorRules::FindRow(Texts{}, "1"), -1);
    // A row without a tag matches nothing, not even an empty value.
    EXPECT_EQ(InspectorRules::FindRow(RowTexts{std::nullopt, ""}, ""), 1);
}

TEST(InspectorRulesTest, ExerciseItemsOfferTheFourDocumentFontsInInstalledOrder)
{
    const Texts installed = {"DejaVu Sans",   "palatino",      "Nimbus Sans",
                             "Lucida Grande", "Comic Sans MS", "Helvetica Neue"};
    EXPECT_EQ(InspectorRules::FontRows("Additions (N)", installed),
              (Texts{"palatino", "Lucida Grande", "Comic Sans MS", "Helvetica Neue"}));
    EXPECT_EQ(InspectorRules::FontRows("Horizontal line", {"DejaVu Sans"}), Texts{});
    EXPECT_EQ(InspectorRules::FontRows("text", installed), installed);
    EXPECT_EQ(InspectorRules::FontRows("Group", installed), installed);
}

TEST(InspectorRulesTest, CaptionsAreReadAsWholeNumbers)
{
    EXPECT_EQ(InspectorRules::CaptionNumber("1000"), 1000);
    EXPECT_EQ(InspectorRules::CaptionNumber("-12"), -12);
    EXPECT_EQ(InspectorRules::CaptionNumber("12.9"), 12);
    EXPECT_EQ(InspectorRules::CaptionNumber("-12.9"), -12);
    EXPECT_EQ(InspectorRules::CaptionNumber("twelve"), std::nullopt);
    EXPECT_EQ(InspectorRules::CaptionNumber("1e300"), std::nullopt);
    EXPECT_EQ(InspectorRules::CaptionNumber(""), std::nullopt);
}

LB_WorksheetItems_Row Addition()
{
    LB_WorksheetItems_Row row;
    row.Item = "Additions (N)";
    row.Type = "a + b = c";
    row.Mode = 1;
    row.MinNumber = 1;
    row.MaxNumber = 20;
    row.MinFactor = 3;
    row.MaxFactor = 4;
    row.UseNegative = true;
    row.UseDecimal = true;
    row.RemoveOne = true;
    row.Font = "Lucida Grande";
    row.FontSize = 12;
    row.Alignment = "left";
    row.TextColor = 0x123456;
    row.Item_1_Content = "<field_n1_content>3</field_n1_content>";
    return row;
}

TEST(InspectorRulesTest, APopupWithoutASelectedRowKeepsItsFieldAndTheRestIsWritten)
{
    LB_WorksheetItems_Row row = Addition();
    InspectorRules::ControlValues values;
    values.Mode = "2";
    values.MaxNumber = "100";
    values.RemoveZero = true;
    values.Text = InspectorRules::AreaText("ignored for an exercise item", "");
    EXPECT_EQ(InspectorRules::ApplyToRecord(row, values), std::nullopt);

    LB_WorksheetItems_Row expected = Addition();
    expected.Mode = 2;
    expected.MaxNumber = 100;
    // Boxes and the colour are written whether their controls were in use or not.
    expected.UseNegative = false;
    expected.UseDecimal = false;
    expected.RemoveZero = true;
    expected.RemoveOne = false;
    expected.TextColor = 0;
    EXPECT_EQ(row, expected);
}

TEST(InspectorRulesTest, EveryControlReachesItsField)
{
    LB_WorksheetItems_Row row = Addition();
    InspectorRules::ControlValues values;
    values.Type = "a = b + c";
    values.Mode = "3";
    values.Operation = "+";
    values.MinNumber = "5";
    values.MaxNumber = "50";
    values.MinFactor = "2";
    values.MaxFactor = "30";
    values.RemoveTen = true;
    values.Font = "Palatino";
    values.FontSize = "18";
    values.Alignment = "center";
    values.TextBold = true;
    values.TextItalic = true;
    values.TextUnderline = true;
    values.TextColor = 0xFF0000;
    values.MaxFactor = "not a number";
    InspectorRules::ApplyToRecord(row, values);

    EXPECT_EQ(row.Type, "a = b + c");
    EXPECT_EQ(row.Mode, 3);
    EXPECT_EQ(row.Operation, "+");
    EXPECT_EQ(row.MinNumber, 5);
    EXPECT_EQ(row.MaxNumber, 50);
    EXPECT_EQ(row.MinFactor, 2);
    EXPECT_EQ(row.MaxFactor, 4);  // unreadable caption: kept
    EXPECT_TRUE(row.RemoveTen);
    EXPECT_EQ(row.Font, "Palatino");
    EXPECT_EQ(row.FontSize, 18);
    EXPECT_EQ(row.Alignment, "center");
    EXPECT_TRUE(row.TextBold && row.TextItalic && row.TextUnderline);
    EXPECT_EQ(row.TextColor, 0xFF0000u);
    EXPECT_EQ(row.Item_1_Content, "<field_n1_content>3</field_n1_content>");
}

TEST(InspectorRulesTest, TheTextOfTextAndGroupItems)
{
    struct Case {
        const char* kind;
        std::optional<std::string> typed;
        std::string content;
        std::optional<std::string> placeholder;
    };
    const Case cases[] = {
        {"Text", std::string("  Name: ____ \n"), "<text>  Name: ____ \n</text>", std::nullopt},
        {"Text", std::string(" \t\r\n "), "<text>Enter text here</text>", std::string("Enter text here")},
        // A no-break space (C2 A0) is kept as typed, and is blank alone.
        {"Text", std::string("Nr.\u00A05"), "<text>Nr.\u00A05</text>", std::nullopt},
        {"Text", std::string(" \u00A0\n"), "<text>Enter text here</text>", std::string("Enter text here")},
        {"group", std::string(""), "<text>Enter group title here</text>", std::string("Enter group title here")},
        {"Group", std::string("a </text> b"), "<text>a </text> b</text>", std::nullopt},
        // The text area was disabled: the stored text stays.
        {"Text", std::nullopt, "<text>old</text>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        LB_WorksheetItems_Row row;
        row.Item = c.kind;
        row.Item_1_Content = "<text>old</text>";
        row.Item_1_ContentVisible = "<text_contentvisible>FALSE</text_contentvisible>";
        InspectorRules::ControlValues values;
        if (c.typed) values.Text = InspectorRules::AreaText(*c.typed, "old");
        EXPECT_EQ(InspectorRules::ApplyToRecord(row, values), c.placeholder);
        EXPECT_EQ(row.Item_1_Content, c.content);
        EXPECT_EQ(row.Item_1_ContentVisible, c.typed ? "<text_contentvisible>TRUE</text_contentvisible>"
                                                     : "<text_contentvisible>FALSE</text_contentvisible>");
    }
}

// A typed text is still to be stored while it is not what the area showed for
// its item and storing it would change the item: typing back the stored text
// or blanking a placeholder is no change.
TEST(InspectorRulesTest, ATypedTextIsPendingWhileStoringItWouldChangeTheItem)
{
    struct Case {
        const char* kind;
        const char* stored;
        const char* typed;
        bool pending;
    };
    const Case cases[] = {
        {"Text", "<text>Enter text here</text>", "Enter text here", false},
        {"Text", "<text>Enter text here</text>", "Name and date", true},
        {"Text", "<text>Enter text here</text>", "", false},
        {"Text", "<text>Enter text here</text>", " \n\t", false},
        {"Group", "<text>Enter group title here</text>", "", false},
        // A group holding the text item's placeholder would get its own.
        {"Group", "<text>Enter text here</text>", "", true},
        {"text", "<text>Name and date</text>", "Name and date", false},
        {"Text", "<text>Name and date</text>", "Name and Date", true},
        {"Text", "<text>Name and date</text>", "Name and date ", true},
        {"Text", "<text>Name and date</text>", "", true},
        {"Text", "<text>Nr. 5</text>", "Nr.\u00A05", true},
        {"Text", "<text>Enter text here</text>", "\u00A0", false},
        // Every line end is blank, as on the page.
        {"Text", "<text>Enter text here</text>", " \u2028\uFDD1\r\n", false},
        // A stored text the area cannot show shows as empty: untouched, it is no change.
        {"Text", "Name and date", "", false},
        {"Text", "Name and date", "Name and date", true},
        {"Text", "<text>a </text> b</text>", "a </text> b", false},
        // Other kinds have no text to store.
        {"Pyramids", "<text>x</text>", "y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.stored + " / " + c.typed);
        LB_WorksheetItems_Row row;
        row.Item = c.kind;
        row.Item_1_Content = c.stored;
        EXPECT_EQ(InspectorRules::TextPending(row, c.typed, ShownAsStored(row)), c.pending);
        // Once stored, it is pending no more.
        InspectorRules::ApplyText(row, c.typed, ShownAsStored(row));
        EXPECT_FALSE(InspectorRules::TextPending(row, c.typed, ShownAsStored(row)));
    }
}

// A typed text equal to the stored text as the area shows it (which the
// area alone knows: how it reads line ends and bytes that are no UTF-8) is
// the stored text left alone: no change, and storing it keeps the stored
// bytes. Any other text is stored as typed.
TEST(InspectorRulesTest, TheStoredTextAsTheAreaShowsItIsNoChange)
{
    struct Case {
        const char* stored;
        const char* shown;
        const char* typed;
        bool pending;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"Week\r\n3", "Week\n3", "Week\n3", false, "Week\r\n3"},
        {"Caf\xE9", "Caf\uFFFD", "Caf\uFFFD", false, "Caf\xE9"},
        {"Caf\xE9", "Caf\uFFFD", "Caf\u00E9", true, "Caf\u00E9"},
        // Only the area's own reading counts, not one of the program's.
        {"Week\r3", "Week\n3", "Week\r3", true, "Week\r3"},
        {"Week\r\n3", "Week\n3", "Week\n\n3", true, "Week\n\n3"},
        // A blank text shown stays no change; storing it stores the placeholder.
        {" ", " ", " ", false, "Enter text here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.stored) + " / " + c.typed));
        LB_WorksheetItems_Row row;
        row.Item = "Text";
        row.Item_1_Content = std::string("<text>") + c.stored + "</text>";
        EXPECT_EQ(InspectorRules::TextPending(row, c.typed, c.shown), c.pending);
        InspectorRules::ApplyText(row, c.typed, c.shown);
        EXPECT_EQ(row.Item_1_Content, std::string("<text>") + c.storedAfter + "</text>");
    }
}

// A text is taken only while its item, stored, stays within what a document
// holds, quotes counting as the markers they are stored as; otherwise the
// item keeps its text and could still be saved and opened again. Only a text
// that would be stored is refused: the stored text shown and left alone keeps
// its bytes however long it shows (a byte that is no UTF-8 shows as three),
// and a blank text stores the placeholder.
TEST(InspectorRulesTest, ATextLongerThanADocumentHoldsIsNotTaken)
{
    // The area's text and what it is compared with always come together.
    static_assert(!std::is_default_constructible_v<InspectorRules::AreaText>);
    static_assert(!std::is_constructible_v<InspectorRules::AreaText, std::string>);

    const std::size_t room = DocumentLimits::MaxValueBytes - std::string("<text></text>").size();
    const std::string latin1(room / 2, '\xE9');
    std::string latin1Shown;
    for (std::size_t i = 0; i < latin1.size(); ++i) latin1Shown += "\uFFFD";
    struct Case {
        std::string stored;
        std::string typed;
        std::string shown;
        bool refused;
        std::string storedAfter;
    };
    const Case cases[] = {
        {"old", std::string(room, 'x'), "old", false, std::string(room, 'x')},
        {"old", std::string(room + 1, 'x'), "old", true, "old"},
        {"old", std::string(room / 4, '\''), "old", false, std::string(room / 4, '\'')},
        {"old", std::string(room / 4 + 1, '"'), "old", true, "old"},
        {latin1, latin1Shown, latin1Shown, false, latin1},
        {"old", std::string(room + 1, ' '), "old", false, "Enter text here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        LB_WorksheetItems_Row row;
        row.Item = "Text";
        row.Item_1_Content = "<text>" + c.stored + "</text>";
        row.Item_1_ContentVisible = "<text_contentvisible>FALSE</text_contentvisible>";
        EXPECT_EQ(InspectorRules::TextRefused(row, c.typed, c.shown), c.refused);
        InspectorRules::ControlValues values;
        values.Text = InspectorRules::AreaText(c.typed, c.shown);
        values.TextBold = true;
        InspectorRules::ApplyToRecord(row, values);
        EXPECT_EQ(row.Item_1_Content, "<text>" + c.storedAfter + "</text>");
        EXPECT_EQ(row.Item_1_ContentVisible == "<text_contentvisible>FALSE</text_contentvisible>", c.refused);
        EXPECT_TRUE(row.TextBold);
    }
}

}  // namespace
