/*
 * Tests that writing a kind's defaults into a worksheet row changes only the fields a new item of
 * that kind sets. The write must go into the record object the row already holds and leave the
 * other rows alone. AllKinds lists the kind-specific defaults by key. Expected turns them into a
 * whole expected record, starting from either a prefilled or a fresh record, and ExpectFields
 * compares the two field by field. Further tests cover dispatch by key in any letter case, refusal
 * of near-miss keys, rows whose tag is absent or not a shared record, the exact bytes of variant
 * texts, and the first-task placeholder of text and group items, English or translated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "kinds/Variants.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Localization.h"
#include "platform/Text.h"

namespace {

using Operation = void (*)(ListBox&, std::int64_t);

// A record that holds something else in every field, so that every write
// and every field left alone shows.
LB_WorksheetItems_Row PrefilledRecord()
{
    // Each value differs from what Expected writes, so a skipped write shows as a leftover, e.g.
    // FontSize staying 30 instead of 12. ID, Nr and the four tasks' texts are never set by
    // Expected, so they must survive AddSettings unchanged.
    LB_WorksheetItems_Row r;
    r.ID = 42;
    r.Nr = 9;
    r.Item = "Old kind";
    r.Item_1_Content = "c1";
    r.Item_1_ContentVisible = "v1";
    r.Item_2_Content = "c2";
    r.Item_2_ContentVisible = "v2";
    r.Item_3_Content = "c3";
    r.Item_3_ContentVisible = "v3";
    r.Item_4_Content = "c4";
    r.Item_4_ContentVisible = "v4";
    r.Type = "old type";
    r.Mode = 7;
    r.Operation = "old operation";
    r.MinNumber = 3;
    r.MaxNumber = 4;
    r.MinFactor = 5;
    r.MaxFactor = 6;
    r.UseNegative = true;
    r.UseDecimal = true;
    r.RemoveOne = true;
    r.RemoveZero = true;
    r.RemoveTen = true;
    r.Font = "Palatino";
    r.FontSize = 30;
    r.TextBold = true;
    r.TextItalic = true;
    r.TextUnderline = true;
    r.TextColor = 0x123456;
    r.BorderColor = 0x654321;
    r.BorderWidth = 5;
    r.FillColor = 0x00ABCDEF;
    r.UseDecoration = true;
    r.Width = 11;
    r.Height = 12;
    r.Alignment = "centre";
    return r;
}

// A worksheet list whose row 1 holds the given record (rows 0 and 2 hold
// records of their own that must stay untouched).
struct Sheet {
    MainWindowModel window;
    RowRecordPtr record;

    // The default argument gives row 1 the prefilled record; FreshRecordOfANewItem passes an empty
    // record instead, while rows 0 and 2 still get the prefilled one.
    explicit Sheet(LB_WorksheetItems_Row start = PrefilledRecord())
    {
        ListBox& list = window.LB_WorksheetItems;
        for (int i = 0; i < 3; ++i) {
            list.AddRow("");
            // Each row gets its own shared record made from a copy, so a write through row 1
            // cannot reach rows 0 or 2.
            SetRowRecord(list, i, std::make_shared<LB_WorksheetItems_Row>(i == 1 ? start : PrefilledRecord()));
        }
        // Keeping the pointer lets tests check afterwards that row 1 still holds this very object
        // and read the fields written into it.
        record = RowRecordAt(list, 1);
    }
    ListBox& List() { return window.LB_WorksheetItems; }
};

// The defaults of a new item of each kind, by its key. A kind of the table
// without a row here fails EveryKindWritesItsDefaultsInPlaceAndLeavesTheRestAlone.
struct KindCase {
    // The key is both what AddSettings is dispatched on and the value Item must hold afterwards.
    std::string_view key;
    std::string_view type;
    std::int64_t mode;
    std::string_view operationText;
    std::int64_t minNumber, maxNumber, minFactor, maxFactor;
    bool textItem;  // text and group: alignment "left"
    bool bold;
};

const std::vector<KindCase>& AllKinds()
{
    // Only fields that vary by kind are listed; everything shared lives in Expected. Text and
    // Group are the only rows with textItem set, and Group alone has bold.
    static const std::vector<KindCase> cases = {
        {"Additions (N)", "a + b = c", 1, "", 0, 10, 0, 0, false, false},
        {"Subtractions (N)", "a \xE2\x80\x94 b = c", 1, "", 0, 10, 0, 0, false, false},
        {"Multiplications (N)", "a \xC3\x97 b = c", 1, "", 0, 100, 0, 10, false, false},
        {"Divisions (N)", "a : b = c", 1, "", 0, 100, 0, 10, false, false},
        {"Written additions (N)", "2 numbers", 1, "", 1, 99, 0, 0, false, false},
        {"Written subtractions (N)", "2 numbers", 1, "", 1, 99, 0, 0, false, false},
        {"Written multiplications (N)", "2 x 1", 1, "", 1, 99, 0, 0, false, false},
        {"Pyramids", "small", 1, "", 0, 20, 0, 0, false, false},
        {"Houses", "2 numbers", 1, "", 0, 20, 0, 0, false, false},
        {"Grids", "", 1, "addition", 0, 20, 0, 10, false, false},
        {"Circles", "", 1, "addition", 0, 20, 0, 10, false, false},
        {"Triangles", "", 1, "addition", 0, 20, 0, 10, false, false},
        {"Chains", "", 1, "", 0, 50, 0, 0, false, false},
        {"Missing operators", "a + b - c = d", 1, "", 0, 20, 0, 0, false, false},
        {"Neighbours", "3 x 3 grid", 1, "", 0, 50, 0, 10, false, false},
        {"Operators", "", 1, "addition/subtraction", 1, 100, 2, 10, false, false},
        {"Compare numbers", "a > b", 1, "", 0, 10, 0, 10, false, false},
        {"Page break", "", 1, "", 0, 0, 0, 0, false, false},
        {"Text", "", 0, "", 0, 0, 0, 0, true, false},
        {"Group", "", 0, "", 0, 0, 0, 0, true, true},
        {"Empty row", "", 0, "", 0, 0, 0, 0, false, false},
        {"Horizontal line", "", 0, "", 0, 0, 0, 0, false, false},
    };
    return cases;
}

// Writes the defaults of the case's kind through its row of the kind table.
void AddSettingsOf(const KindCase& k, ListBox& list, std::int64_t row)
{
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after
    // an unknown key, with the failure still recorded.
    ASSERT_TRUE(ItemKinds::AddSettings(list, row, k.key)) << "no kind has the key " << k.key;
}

// The record comes by value and every field not set here keeps its starting value. Alignment is
// kept unless textItem is set, so from a prefilled record a non-text kind must keep "centre" while
// Text gets "left".
LB_WorksheetItems_Row Expected(const KindCase& k, LB_WorksheetItems_Row r)
{
    r.Item = std::string(k.key);
    r.Type = std::string(k.type);
    r.Mode = k.mode;
    r.Operation = std::string(k.operationText);
    r.MinNumber = k.minNumber;
    r.MaxNumber = k.maxNumber;
    r.MinFactor = k.minFactor;
    r.MaxFactor = k.maxFactor;
    // One chained assignment clears all five number options to false.
    r.UseNegative = r.UseDecimal = r.RemoveOne = r.RemoveZero = r.RemoveTen = false;
    r.Font = "Lucida Grande";
    r.FontSize = 12;
    r.TextBold = k.bold;
    r.TextItalic = r.TextUnderline = false;
    r.TextColor = 0x000000;
    r.BorderColor = 0xCCCCCC;
    r.BorderWidth = 0;
    r.FillColor = 0xFFFFFFFF;
    r.UseDecoration = false;
    r.Width = r.Height = 0;
    if (k.textItem) r.Alignment = "left";
    return r;
}

// One EXPECT per field names the field that differs; the closing comparison with == covers fields
// missing from the list.
void ExpectFields(LB_WorksheetItems_Row a, LB_WorksheetItems_Row e)
{
    EXPECT_EQ(a.ID, e.ID);
    EXPECT_EQ(a.Nr, e.Nr);
    EXPECT_EQ(a.Item, e.Item);
    // Tasks run from 1 to 4, as Content and ContentVisible take them.
    for (int task = 1; task <= 4; ++task) {
        EXPECT_EQ(a.Content(task), e.Content(task)) << "task " << task;
        EXPECT_EQ(a.ContentVisible(task), e.ContentVisible(task)) << "task " << task;
    }
    EXPECT_EQ(a.Type, e.Type);
    EXPECT_EQ(a.Mode, e.Mode);
    EXPECT_EQ(a.Operation, e.Operation);
    EXPECT_EQ(a.MinNumber, e.MinNumber);
    EXPECT_EQ(a.MaxNumber, e.MaxNumber);
    EXPECT_EQ(a.MinFactor, e.MinFactor);
    EXPECT_EQ(a.MaxFactor, e.MaxFactor);
    EXPECT_EQ(a.UseNegative, e.UseNegative);
    EXPECT_EQ(a.UseDecimal, e.UseDecimal);
    EXPECT_EQ(a.RemoveOne, e.RemoveOne);
    EXPECT_EQ(a.RemoveZero, e.RemoveZero);
    EXPECT_EQ(a.RemoveTen, e.RemoveTen);
    EXPECT_EQ(a.Font, e.Font);
    EXPECT_EQ(a.FontSize, e.FontSize);
    EXPECT_EQ(a.TextBold, e.TextBold);
    EXPECT_EQ(a.TextItalic, e.TextItalic);
    EXPECT_EQ(a.TextUnderline, e.TextUnderline);
    EXPECT_EQ(a.TextColor, e.TextColor);
    EXPECT_EQ(a.BorderColor, e.BorderColor);
    EXPECT_EQ(a.BorderWidth, e.BorderWidth);
    EXPECT_EQ(a.FillColor, e.FillColor);
    EXPECT_EQ(a.UseDecoration, e.UseDecoration);
    EXPECT_EQ(a.Width, e.Width);
    EXPECT_EQ(a.Height, e.Height);
    EXPECT_EQ(a.Alignment, e.Alignment);
    // Catches a field added to the record but not to the checks above.
    EXPECT_TRUE(a == e);
}

}  // namespace

TEST(ItemDefaults, EveryKindWritesItsDefaultsInPlaceAndLeavesTheRestAlone)
{
    // The cases and the kind table name the same kinds.
    for (const std::string_view key : ItemKinds::Keys()) {
        const auto named = [&](const KindCase& k) { return k.key == key; };
        // Requiring a count of exactly 1 catches both a kind missing from AllKinds and a key
        // listed twice.
        EXPECT_EQ(std::ranges::count_if(AllKinds(), named), 1)
            << "the kind " << key << " needs one row of its defaults in AllKinds()";
    }
    // With each table key found once, equal sizes also rule out a row in AllKinds whose key the
    // table lacks.
    ASSERT_EQ(AllKinds().size(), ItemKinds::Keys().size());
    for (const KindCase& k : AllKinds()) {
        // Every failure inside the loop then names the kind it came from.
        SCOPED_TRACE(std::string(k.key));
        Sheet sheet;
        AddSettingsOf(k, sheet.List(), 1);
        // The same record object stays the row tag.
        ASSERT_EQ(RowRecordAt(sheet.List(), 1), sheet.record);
        // Expected starts from the prefilled record, so the untouched fields must still hold their
        // old values after the write.
        ExpectFields(*sheet.record, Expected(k, PrefilledRecord()));
        // The neighbouring rows must compare equal to a freshly prefilled record.
        EXPECT_TRUE(*RowRecordAt(sheet.List(), 0) == PrefilledRecord());
        EXPECT_TRUE(*RowRecordAt(sheet.List(), 2) == PrefilledRecord());
    }
}

TEST(ItemDefaults, FreshRecordOfANewItem)
{
    // A new record holds the empty alignment, which only text and group change.
    for (const KindCase& k : AllKinds()) {
        SCOPED_TRACE(std::string(k.key));
        // Only row 1 is fresh; rows 0 and 2 are still prefilled.
        Sheet sheet{LB_WorksheetItems_Row{}};
        AddSettingsOf(k, sheet.List(), 1);
        ExpectFields(*sheet.record, Expected(k, LB_WorksheetItems_Row{}));
        // ExpectFields alone would accept whatever a fresh record holds as its alignment, so the
        // value is pinned here.
        EXPECT_EQ(sheet.record->Alignment, k.textItem ? "left" : "");
    }
}

TEST(ItemDefaults, VariantTextsAreByteExact)
{
    const std::string subtraction = "a \xE2\x80\x94 b = c";
    // The expected bytes are listed as unsigned values, so high bytes compare equal whatever the
    // signedness of char.
    const std::vector<unsigned char> subtractionBytes = {'a', ' ', 0xE2, 0x80, 0x94, ' ', 'b', ' ', '=', ' ', 'c'};
    EXPECT_EQ(std::vector<unsigned char>(Variants::SubtractionN.begin(), Variants::SubtractionN.end()),
              subtractionBytes);
    const std::vector<unsigned char> multiplicationBytes = {'a', ' ', 0xC3, 0x97, ' ', 'b', ' ', '=', ' ', 'c'};
    EXPECT_EQ(std::vector<unsigned char>(Variants::MultiplicationN.begin(), Variants::MultiplicationN.end()),
              multiplicationBytes);
    // The subtraction text has 11 bytes and the multiplication text 10, yet both count as 9, so
    // CharCount counts each multi-byte sequence as one character.
    EXPECT_EQ(Text::CharCount(Variants::SubtractionN), 9u);
    EXPECT_EQ(Text::CharCount(Variants::MultiplicationN), 9u);

    // The missing-operators minus is the ASCII hyphen; the grid x the ASCII letter.
    EXPECT_EQ(Variants::MissingPlusMinus, "a + b \x2D c = d");
    EXPECT_EQ(Variants::Grid3x3, "3 \x78 3 grid");

    Sheet sheet;
    // This calls the named operation directly, not through dispatch by key.
    ItemKinds::Subtractions_AddSettings(sheet.List(), 1);
    EXPECT_EQ(sheet.record->Type, subtraction);
    // Even with letter case ignored, the stored type does not equal the plain ASCII spelling.
    EXPECT_FALSE(Text::EqualsIgnoreCase(sheet.record->Type, "a - b = c"));
    // The same record's Type is overwritten, so the next two checks are about the multiplication
    // variant.
    ItemKinds::Multiplications_AddSettings(sheet.List(), 1);
    EXPECT_FALSE(Text::EqualsIgnoreCase(sheet.record->Type, "a x b = c"));
    EXPECT_FALSE(Text::EqualsIgnoreCase(sheet.record->Type, "a * b = c"));
}

TEST(ItemDefaults, RowWithoutARecordIsLeftAlone)
{
    // Text_Add and Group_Add write placeholder text rather than defaults, so they run here next to
    // each kind's dispatch.
    std::vector<std::function<void(ListBox&, std::int64_t)>> operations = {ItemKinds::Text_Add, ItemKinds::Group_Add};
    for (const KindCase& k : AllKinds())
        operations.emplace_back([&k](ListBox& list, std::int64_t row) { ItemKinds::AddSettings(list, row, k.key); });

    for (const auto& operation : operations) {
        // A new window per operation gives every operation the same three rows.
        MainWindowModel window;
        ListBox& list = window.LB_WorksheetItems;
        list.AddRow("");  // no tag
        list.AddRow("");
        list.SetRowTag(1, std::string("not a record"));
        list.AddRow("");  // a record by value, not the shared record the rows hold
        list.SetRowTag(2, LB_WorksheetItems_Row{});

        // Every operation runs on all three rows; the result of AddSettings is ignored here, since
        // only the tags matter.
        for (std::int64_t row = 0; row < 3; ++row) operation(list, row);

        // Row 0 still has no tag, so no operation added one.
        EXPECT_FALSE(list.RowTag(0).has_value());
        ASSERT_EQ(list.RowTag(1).type(), typeid(std::string));
        EXPECT_EQ(std::any_cast<std::string>(list.RowTag(1)), "not a record");
        ASSERT_EQ(list.RowTag(2).type(), typeid(LB_WorksheetItems_Row));
        // The record stored by value still equals a fresh one, so nothing wrote into it.
        EXPECT_TRUE(std::any_cast<LB_WorksheetItems_Row>(list.RowTag(2)) == LB_WorksheetItems_Row{});
    }
}

TEST(ItemDefaults, DispatchIgnoresCaseAndWritesTheKeysOwnSpelling)
{
    for (const KindCase& k : AllKinds()) {
        SCOPED_TRACE(std::string(k.key));
        // Only ASCII a to z are raised, so "Written subtractions (N)" becomes "WRITTEN
        // SUBTRACTIONS (N)" with the digits, spaces and parentheses untouched.
        std::string shouted(k.key);
        for (char& c : shouted)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

        Sheet byKey;
        ASSERT_TRUE(ItemKinds::AddSettings(byKey.List(), 1, shouted));
        Sheet direct;
        AddSettingsOf(k, direct.List(), 1);
        // The record written through the shouted key must equal the one written through the key's
        // own spelling, with Item holding the table's spelling.
        EXPECT_TRUE(*byKey.record == *direct.record);
        EXPECT_EQ(byKey.record->Item, k.key);
    }
    Sheet lower;
    // The all-lower-case spelling checks the other direction of case folding.
    EXPECT_TRUE(ItemKinds::AddSettings(lower.List(), 1, "written subtractions (n)"));
    EXPECT_EQ(lower.record->Item, "Written subtractions (N)");
}

TEST(ItemDefaults, DispatchRefusesUnknownKeys)
{
    // Each key misses a real one by a letter, a leading or trailing space, a doubled or missing
    // space, or a spelling, so dispatch must neither trim nor match loosely.
    for (std::string_view key :
         {"", "Addition (N)", "Pyramid", "Pyramids ", " Text", "Empty  row", "Subtractions(N)", "Neighbors"}) {
        SCOPED_TRACE(std::string(key));
        Sheet sheet;
        EXPECT_FALSE(ItemKinds::AddSettings(sheet.List(), 1, key));
        // A refused key leaves the record exactly as prefilled.
        EXPECT_TRUE(*sheet.record == PrefilledRecord());
    }
}

class DefaultText : public ::testing::Test {
protected:
    // TearDown runs even after a failed test, so translations set by one test never reach the
    // next.
    void TearDown() override { Localization::ClearTranslations(); }

    // Adds a text or group item as the adding operation does: defaults, then text.
    static RowRecordPtr Add(Operation settings, Operation text, ListBox& list)
    {
        list.AddRow("");
        // LastIndex after AddRow lets Add work on a list that already has rows, as when a text and
        // a group item share one list.
        SetRowRecord(list, list.LastIndex(), std::make_shared<LB_WorksheetItems_Row>());
        settings(list, list.LastIndex());
        text(list, list.LastIndex());
        return RowRecordAt(list, list.LastIndex());
    }
};

TEST_F(DefaultText, EnglishPlaceholdersAsFirstTask)
{
    struct Case {
        Operation settings, text;
        std::string content;
        std::size_t length;
    } cases[] = {
        {ItemKinds::Text_AddSettings, ItemKinds::Text_Add, "<text>Enter text here</text>", 28},
        {ItemKinds::Group_AddSettings, ItemKinds::Group_Add, "<text>Enter group title here</text>", 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        MainWindowModel window;
        RowRecordPtr r = Add(c.settings, c.text, window.LB_WorksheetItems);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Item_1_Content, c.content);
        // The counts follow from the parts: "<text>" is 6, "Enter text here" is 15 and "</text>"
        // is 7, giving 28; with "Enter group title here" at 22 the group gives 35.
        EXPECT_EQ(Text::CharCount(r->Item_1_Content), c.length);
        EXPECT_EQ(r->Item_1_ContentVisible, "<text_contentvisible>TRUE</text_contentvisible>");
        // Tasks 2 to 4 of a new record stay empty.
        for (int task = 2; task <= 4; ++task) {
            EXPECT_EQ(r->Content(task), "");
            EXPECT_EQ(r->ContentVisible(task), "");
        }
    }
}

TEST_F(DefaultText, TouchesOnlyTheFirstTaskAndIgnoresTheKind)
{
    Sheet sheet;
    // Row 1 holds "Old kind", yet Group_Add writes its placeholder anyway and changes nothing but
    // the first task's two texts.
    ItemKinds::Group_Add(sheet.List(), 1);
    LB_WorksheetItems_Row expected = PrefilledRecord();
    expected.Item_1_Content = "<text>Enter group title here</text>";
    expected.Item_1_ContentVisible = "<text_contentvisible>TRUE</text_contentvisible>";
    EXPECT_EQ(RowRecordAt(sheet.List(), 1), sheet.record);
    ExpectFields(*sheet.record, expected);
}

TEST_F(DefaultText, TranslatedPlaceholderIsStoredUnchanged)
{
    // Markup, quotes, an ampersand, a backslash, non-ASCII bytes and even a closing text tag must
    // all land between the tags as they are, with no escaping.
    const std::string textPlaceholder = "<b>Hier \"Text\" & 'mehr'</b> \xC3\xA4\\";
    const std::string groupPlaceholder = "Gruppe </text> <Titel>";
    Localization::SetTranslations(Localization::CurrentLanguage(),
                                  {{"String_Constants.LclString_EnterTextHere", textPlaceholder},
                                   {"String_Constants.LclString_EnterGroupTitleHere", groupPlaceholder}});
    MainWindowModel window;
    RowRecordPtr text = Add(ItemKinds::Text_AddSettings, ItemKinds::Text_Add, window.LB_WorksheetItems);
    RowRecordPtr group = Add(ItemKinds::Group_AddSettings, ItemKinds::Group_Add, window.LB_WorksheetItems);
    // Plain concatenation as the expected value shows the placeholder is stored unchanged.
    EXPECT_EQ(text->Item_1_Content, "<text>" + textPlaceholder + "</text>");
    EXPECT_EQ(group->Item_1_Content, "<text>" + groupPlaceholder + "</text>");
}
