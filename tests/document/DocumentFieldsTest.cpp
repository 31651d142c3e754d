/*
 * Checks that worksheet items are saved to and read from a document's SQLite file exactly as
 * earlier versions did. Distinct() and Other() build two records that differ in every field, and
 * Save() writes them through a MainWindowModel and WorksheetDocument. One test compares the stored
 * schema and the per-column texts against fixed expectations. Another reopens the file and
 * compares each record field by field. Compile-time field counting and a per-field inequality
 * check confirm that this round trip would detect a lost or swapped column.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/DocumentFields.h"
#include "document/DocumentFormat.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/FieldValues.h"

namespace {

// The statements that every earlier version created its tables with: files
// of this version must not differ from theirs.
constexpr std::string_view CreateDocument =
    "Create Table Document (ID INTEGER PRIMARY KEY, DocumentSettings TEXT, DocumentVersion TEXT, "
    "PagesetupLandscape TEXT, PaperSize TEXT, MaxHorizontalResolution TEXT, MaxVerticalResolution TEXT, "
    "PageWidth TEXT, PageHeight TEXT, ContentMarginLeft TEXT, ContentMarginTop TEXT, ContentWidth TEXT, "
    "ContentHeight TEXT, UserMarginLeft TEXT, UserMarginTop TEXT, UserMarginRight TEXT, UserMarginBottom TEXT, "
    "LayoutMode TEXT, SolutionTextColor TEXT, ShowTaskSolution TEXT)";
// Holds 36 columns: ID, DisplayOrder, Item, the eight item content columns, and 25 task and style
// columns. The stored row in the second test is checked against the same count and order.
constexpr std::string_view CreateData =
    "Create Table Data (ID INTEGER PRIMARY KEY, DisplayOrder TEXT, Item TEXT, Item_1_Content TEXT, "
    "Item_1_ContentVisible TEXT, Item_2_Content TEXT, Item_2_ContentVisible TEXT, Item_3_Content TEXT, "
    "Item_3_ContentVisible TEXT, Item_4_Content TEXT, Item_4_ContentVisible TEXT, Type TEXT, Mode TEXT, "
    "Operation TEXT, MinNumber TEXT, MaxNumber TEXT, MinFactor TEXT, MaxFactor TEXT, UseNegative TEXT, "
    "UseDecimal TEXT, RemoveZero TEXT, RemoveOne TEXT, RemoveTen TEXT, Font TEXT, FontSize TEXT, "
    "TextAlignment TEXT, TextBold TEXT, TextItalic TEXT, TextUnderline TEXT, TextColor TEXT, BorderColor TEXT, "
    "BorderWidth TEXT, FillColor TEXT, UseDecoration TEXT, Width TEXT, Height TEXT)";

// A record whose every field holds a value of its own, none a default;
// texts that need escaping among them.
LB_WorksheetItems_Row Distinct()
{
    // Starts from a default record; every field is then set, so a default value read back cannot
    // pass by accident.
    LB_WorksheetItems_Row r;
    // The stored row shows ID 1, not 900, so the saved ID comes from the row's position in the
    // list rather than from this field.
    r.ID = 900;
    r.Nr = 7;
    r.Item = "Missing operators";
    // The single quote, double quote and backslash in these three texts are stored as <sq>, <qm>
    // and <bs>, as the expected column texts in the second test show.
    r.Item_1_Content = "c1 It's";
    r.Item_1_ContentVisible = "v1 \"q\"";
    r.Item_2_Content = "c2 a\\b";
    r.Item_2_ContentVisible = "v2";
    r.Item_3_Content = "c3";
    r.Item_3_ContentVisible = "v3";
    r.Item_4_Content = "c4";
    r.Item_4_ContentVisible = "v4";
    // The escaped bytes are expected back in the file unchanged, so no escaping applies to them.
    r.Type = "a + b = c\xC3\x97 d";
    r.Mode = 3;
    r.Operation = "op";
    // The negative value is stored with its sign, as "-11".
    r.MinNumber = -11;
    r.MaxNumber = 12;
    r.MinFactor = 13;
    r.MaxFactor = 14;
    // Flags are stored as "True" or "False"; the mix here catches a flag written under a
    // neighbouring column.
    r.UseNegative = true;
    r.UseDecimal = false;
    r.RemoveOne = true;
    r.RemoveZero = false;
    r.RemoveTen = true;
    r.Font = "Comic Sans MS";
    r.FontSize = 15;
    r.TextBold = false;
    r.TextItalic = true;
    r.TextUnderline = false;
    // Colours are stored as "&h" plus eight hex digits; for example, 0x090A0B0C becomes
    // "&h090A0B0C".
    r.TextColor = 0x01020304;
    r.BorderColor = 0x05060708;
    r.BorderWidth = 16;
    r.FillColor = 0x090A0B0C;
    r.UseDecoration = true;
    r.Width = 17;
    r.Height = 18;
    // Alignment is written to the TextAlignment column, which sits between FontSize and TextBold.
    r.Alignment = "right";
    return r;
}

// Another record in which every field differs from Distinct()'s, every flag
// the other way, so that no two fields can be swapped unseen.
LB_WorksheetItems_Row Other()
{
    // Starts as a copy of Distinct(), so the ID (900) is shared; the per-field check in the third
    // test skips fields that are not written.
    LB_WorksheetItems_Row r = Distinct();
    // Appending " 2" changes every text; for example, "c3" becomes "c3 2".
    for (std::string* text : {&r.Item_1_Content, &r.Item_1_ContentVisible, &r.Item_2_Content, &r.Item_2_ContentVisible,
                              &r.Item_3_Content, &r.Item_3_ContentVisible, &r.Item_4_Content, &r.Item_4_ContentVisible,
                              &r.Type, &r.Operation, &r.Font, &r.Alignment})
        *text += " 2";
    // Item is replaced rather than suffixed: "Missing operators" becomes "Pyramids".
    r.Item = "Pyramids";
    // Adding 100 changes every number; for example, MinNumber -11 becomes 89 and FontSize 15
    // becomes 115.
    for (std::int64_t* number : {&r.Nr, &r.Mode, &r.MinNumber, &r.MaxNumber, &r.MinFactor, &r.MaxFactor, &r.FontSize,
                                 &r.BorderWidth, &r.Width, &r.Height})
        *number += 100;
    // Each flag is inverted, so every flag column differs between the two records.
    for (bool* flag : {&r.UseNegative, &r.UseDecimal, &r.RemoveOne, &r.RemoveZero, &r.RemoveTen, &r.TextBold,
                       &r.TextItalic, &r.TextUnderline, &r.UseDecoration})
        *flag = !*flag;
    // New colour values, each distinct from Distinct()'s three colours and from one another.
    r.TextColor = 0x11121314;
    r.BorderColor = 0x15161718;
    r.FillColor = 0x191A1B1C;
    return r;
}

// Saves a worksheet of records as a new document; the document's file.
std::string Save(const TempFolder& folder, const std::vector<LB_WorksheetItems_Row>& records)
{
    // Default page values are set before the records are added; the records then go in list order,
    // which becomes their row order (ID 1, 2, ...) in the file.
    MainWindowModel window;
    window.SetDefaultPageValues();
    for (const auto& record : records) AddRecord(window, record);
    WorksheetDocument document;
    // Writes to "Fields.klvn" inside the temporary folder.
    const auto result = document.SaveAs_WorksheetToFile(window, folder.File("Fields.klvn"));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
    // function returning a string; a failed save is reported but the path is still returned.
    EXPECT_TRUE(result.ok);
    return document.theWorksheetDBFilePath;
}

// Counts the fields of an aggregate: how many values it can be built from.
// A value never becomes an aggregate, so the fields of a base (the record's
// task settings) are counted one by one.
struct AnyValue {
    // Deducing T from the target type lets one AnyValue stand in for a field of any non-aggregate
    // type; the operator is only declared, which is enough inside a requires expression.
    template <class T>
    requires(!std::is_aggregate_v<T>) operator T() const;  // only named in unevaluated code
};

// Recurses one AnyValue at a time. For example, for struct {int a; std::string b;}, T{AnyValue{},
// AnyValue{}} compiles but adding a third does not, so the result is 2.
template <class T, class... Values>
constexpr std::size_t FieldCount()
{
    // Tries to brace-initialize T with one more value than the current count; once that fails, the
    // count of values that still worked is the field count.
    if constexpr (requires { T{Values{}..., AnyValue{}}; }) return FieldCount<T, Values..., AnyValue>();
    else return sizeof...(Values);
}

}  // namespace

// Both generated CREATE statements must match the fixed texts character for character; a saved
// file's schema must match too, apart from the keywords' case.
TEST(DocumentFields, TheTablesAreCreatedAsEveryEarlierVersionCreatedThem)
{
    using DocumentFormat::CreateTableStatement;
    EXPECT_EQ(CreateTableStatement("Document", DocumentFields::DocumentTableColumnDefinitions()), CreateDocument);
    EXPECT_EQ(CreateTableStatement("Data", DocumentFields::DataTableColumnDefinitions()), CreateData);

    // A saved file holds them as they are, but for the opening keywords,
    // which SQLite keeps in capitals.
    TempFolder folder;
    SQLite::Database db(Save(folder, {Distinct()}));
    // Reads the CREATE text that SQLite keeps in sqlite_master for the named table.
    const auto schema = [&](const char* table) {
        SQLite::Statement sql(db, "SELECT sql FROM sqlite_master WHERE name = ?");
        sql.bind(1, table);
        // An empty string for a missing table makes the comparison fail instead of reading a
        // column from a statement that has no row.
        return sql.executeStep() ? sql.getColumn(0).getString() : std::string();
    };
    // substr(12) drops "Create Table", which is 6 + 1 + 5 = 12 characters, leaving the text from "
    // Document (" onward.
    EXPECT_EQ(schema("Document"), "CREATE TABLE" + std::string(CreateDocument.substr(12)));
    EXPECT_EQ(schema("Data"), "CREATE TABLE" + std::string(CreateData.substr(12)));
}

TEST(DocumentFields, EveryFieldIsStoredInItsFormAndReadBack)
{
    TempFolder folder;
    // Saves two records so that the reopened file is checked in both, not just the first.
    const std::string file = Save(folder, {Distinct(), Other()});

    // The texts earlier versions stored for Distinct(), column by column.
    const std::vector<std::pair<std::string, std::string>> stored = {{"ID", "1"},
                                                                     {"DisplayOrder", "7"},
                                                                     {"Item", "Missing operators"},
                                                                     {"Item_1_Content", "c1 It<sq>s"},
                                                                     {"Item_1_ContentVisible", "v1 <qm>q<qm>"},
                                                                     {"Item_2_Content", "c2 a<bs>b"},
                                                                     {"Item_2_ContentVisible", "v2"},
                                                                     {"Item_3_Content", "c3"},
                                                                     {"Item_3_ContentVisible", "v3"},
                                                                     {"Item_4_Content", "c4"},
                                                                     {"Item_4_ContentVisible", "v4"},
                                                                     {"Type", "a + b = c\xC3\x97 d"},
                                                                     {"Mode", "3"},
                                                                     {"Operation", "op"},
                                                                     {"MinNumber", "-11"},
                                                                     {"MaxNumber", "12"},
                                                                     {"MinFactor", "13"},
                                                                     {"MaxFactor", "14"},
                                                                     {"UseNegative", "True"},
                                                                     {"UseDecimal", "False"},
                                                                     {"RemoveZero", "False"},
                                                                     {"RemoveOne", "True"},
                                                                     {"RemoveTen", "True"},
                                                                     {"Font", "Comic Sans MS"},
                                                                     {"FontSize", "15"},
                                                                     {"TextAlignment", "right"},
                                                                     {"TextBold", "False"},
                                                                     {"TextItalic", "True"},
                                                                     {"TextUnderline", "False"},
                                                                     {"TextColor", "&h01020304"},
                                                                     {"BorderColor", "&h05060708"},
                                                                     {"BorderWidth", "16"},
                                                                     {"FillColor", "&h090A0B0C"},
                                                                     {"UseDecoration", "True"},
                                                                     {"Width", "17"},
                                                                     {"Height", "18"}};
    {
        SQLite::Database db(file);
        SQLite::Statement row(db, "SELECT * FROM Data WHERE ID = 1");
        ASSERT_TRUE(row.executeStep());
        // The column count is checked first so that stored[i] in the loop stays within range.
        ASSERT_EQ(row.getColumnCount(), static_cast<int>(stored.size()));
        for (int i = 0; i < row.getColumnCount(); ++i) {
            const auto& [column, text] = stored[static_cast<std::size_t>(i)];
            // Column names are checked by position, so a reordered column fails even if its value
            // is right.
            EXPECT_EQ(row.getColumnName(i), column);
            // The column name is streamed so that a failure names the column it came from.
            EXPECT_EQ(row.getColumn(i).getString(), text) << column;
        }
    }

    MainWindowModel opened;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
    // Exactly two rows must come back before they are indexed as 0 and 1.
    ASSERT_EQ(opened.LB_WorksheetItems.ListCount(), 2);
    std::int64_t id = 0;
    // Taken by value so that the expected ID can be overwritten per record.
    for (LB_WorksheetItems_Row expected : {Distinct(), Other()}) {
        expected.ID = ++id;  // SQLite numbers the rows in list order
        const RowRecordPtr record = RowRecordAt(opened.LB_WorksheetItems, id - 1);
        ASSERT_TRUE(record);
        // Whole-record equality, with the Item text naming which of the two records failed.
        EXPECT_EQ(*record, expected) << expected.Item;
    }
}

// The round trip above sees a column only where its field differs between
// the two records: one whose value is lost, or read into another field,
// comes back different in at least one of them.
TEST(DocumentFields, TheRoundTripsTwoRecordsDifferInEveryWrittenField)
{
    const LB_WorksheetItems_Row distinct = Distinct();
    const LB_WorksheetItems_Row other = Other();
    // Goes through every entry in ItemFields and compares the two records' values wherever a field
    // is written.
    for (const DocumentFields::ItemField& field : DocumentFields::ItemFields) {
        if (!DocumentFields::Written(field)) continue;
        // The message tells a maintainer which column needs distinct values in both record
        // builders.
        EXPECT_NE(FieldValue(distinct, field), FieldValue(other, field))
            << "give the field of column " << field.column << " a value of its own in Distinct() and Other()";
    }
}

// Checks that the number of fields counted in the row record type equals the number of entries in
// ItemFields.
TEST(DocumentFields, EveryFieldOfTheRowRecordHasItsColumn)
{
    // A field added to the record without a column would be lost at every
    // save; each column names a field of its own (the round trip above
    // would see two columns sharing one).
    EXPECT_EQ(FieldCount<LB_WorksheetItems_Row>(), DocumentFields::ItemFields.size());
}

TEST(DocumentFields, TheWorksheetListKeepsItsHeadings)
{
    // 35 headings, one fewer than the Data table's 36 columns: none is for text alignment, and the
    // spellings are compared exactly as written.
    const std::vector<std::string_view> headings = {"ID",
                                                    "Nr.",
                                                    "Item",
                                                    "Item_1 Content",
                                                    "Item_1 ContentVisible",
                                                    "Item_2 Content",
                                                    "Item_2 ContentVisible",
                                                    "Item_3 Content",
                                                    "Item_3 ContentVisible",
                                                    "Item_4 Content",
                                                    "Item_4 ContentVisible",
                                                    "Type",
                                                    "Mode",
                                                    "Operation",
                                                    "MinNumber",
                                                    "MaxNumber",
                                                    "MinFactor",
                                                    "MaxFactor",
                                                    "UseNegative",
                                                    "UseDecimal",
                                                    "RemoveZero",
                                                    "RemoveOne",
                                                    "RemoveTen",
                                                    "Font",
                                                    "Fontsize",
                                                    "TextBold",
                                                    "TextItalic",
                                                    "TextUndeline",
                                                    "TextColor",
                                                    "BorderColor",
                                                    "BorderWidth",
                                                    "FillColor",
                                                    "UseDecoration",
                                                    "Width",
                                                    "Height"};
    const auto made = DocumentFields::WorksheetHeadings();
    // Copies the headings into a vector of string_view so that EXPECT_EQ compares and prints them
    // element by element.
    EXPECT_EQ(std::vector<std::string_view>(made.begin(), made.end()), headings);
}
