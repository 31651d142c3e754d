#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "document/DocumentFields.h"
#include "document/DocumentFiles.h"
#include "document/DocumentFormat.h"
#include "document/DocumentTestFiles.h"
#include "document/PageValues.h"
#include "document/WorksheetDocument.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/FieldValues.h"

namespace {

// The version this program writes, and one of a later version.
const std::string Current = std::to_string(DocumentFormat::DocumentVersion);
const std::string Newer = std::to_string(DocumentFormat::DocumentVersion + 1);

// Texts that the escaping must carry: quotes, backslashes, marker-like
// texts that are no markers, line ends and non-ASCII letters.
const std::string Awkward =
    "It's \"quoted\" C:\\dir\\ <s q> <sq <qm >bs> &h00 '' \r\n Gr\xC3\xBC\xC3\x9F"
    "e \xC3\x97 \xE2\x80\x94 \xE6\x97\xA5";

// A worksheet with one item of every kind, each with its kind's defaults
// and then distinct values in every field.
void FillEveryKind(MainWindowModel& window)
{
    ListBox& list = window.LB_WorksheetItems;
    std::int64_t i = 0;
    for (auto key : ItemKinds::Keys()) {
        list.AddRow("");
        const std::int64_t row = list.LastIndex();
        auto r = std::make_shared<LB_WorksheetItems_Row>();
        r->Item = std::string(key);
        SetRowRecord(list, row, r);
        ItemKinds::AddSettings(list, row, key);
        ++i;
        r->Nr = 100 - i;
        for (int task = 1; task <= 4; ++task) {
            r->Content(task) = "<field_n1_content>" + std::to_string(i * 10 + task) + "</field_n1_content>" + Awkward;
            r->ContentVisible(task) = task % 2 ? "True" : "FALSE";
        }
        if (ItemKinds::IsLayoutItem(key)) r->Item_1_Content = "<text>" + Awkward + "</text>";
        r->Type = "a \xC3\x97 b = c '" + std::to_string(i) + "'";
        r->Mode = i;
        r->Operation = "addition/\"subtraction\"";
        r->MinNumber = -i;
        r->MaxNumber = 1000 + i;
        r->MinFactor = i % 3;
        r->MaxFactor = 10 + i;
        r->UseNegative = i % 2 == 0;
        r->UseDecimal = i % 3 == 0;
        r->RemoveOne = i % 5 == 0;
        r->RemoveZero = i % 2 == 1;
        r->RemoveTen = i % 4 == 0;
        r->Font = i % 2 ? "Comic Sans MS" : "Lucida Grande";
        r->FontSize = 8 + i;
        r->TextBold = i % 2 == 1;
        r->TextItalic = i % 3 == 1;
        r->TextUnderline = i % 4 == 1;
        r->TextColor = 0x00112200 + static_cast<Color>(i);
        r->BorderColor = 0x80000000 | static_cast<Color>(i);
        r->BorderWidth = i % 4;
        r->FillColor = i % 2 ? 0xFFFFFFFF : 0x00E7E7E7;
        r->UseDecoration = i % 2 == 0;
        r->Width = 200 + i;
        r->Height = 40 + i;
        r->Alignment = i % 3 ? "center" : "right";
    }
}

std::vector<std::pair<std::string, std::string>> TableInfo(SQLite::Database& db, const std::string& table)
{
    std::vector<std::pair<std::string, std::string>> columns;
    SQLite::Statement info(db, "PRAGMA table_info(" + table + ")");
    while (info.executeStep()) {
        std::string type = info.getColumn(2).getString();
        if (info.getColumn(5).getInt() != 0) type += " PRIMARY KEY";
        columns.emplace_back(info.getColumn(1).getString(), type);
    }
    return columns;
}

// The columns of a table as TableInfo reads them, from the table's fields.
template <std::size_t N, class Field>
std::vector<std::pair<std::string, std::string>> ColumnsOf(const std::array<Field, N>& fields)
{
    std::vector<std::pair<std::string, std::string>> columns;
    for (const Field& field : fields) columns.emplace_back(field.column, field.sqlType);
    return columns;
}

// The row of the list whose record is an item of the kind; -1 for none.
std::int64_t RowOfKind(const ListBox& list, std::string_view key)
{
    for (std::int64_t row = 0; row < list.ListCount(); ++row) {
        const RowRecordPtr record = RowRecordAt(list, row);
        if (record && record->Item == key) return row;
    }
    return -1;
}

class WorksheetDocumentTest : public ::testing::Test {
protected:
    // Saves window as a new document named name; the document's file.
    std::string SaveNew(MainWindowModel& window, const std::string& name = "Worksheet.klvn")
    {
        WorksheetDocument document;
        const auto result = document.SaveAs_WorksheetToFile(window, folder.File(name));
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.messages.empty());
        return document.theWorksheetDBFilePath;
    }

    TempFolder folder;
};

TEST_F(WorksheetDocumentTest, ASavedFileHasTheTablesOfTheFormatAndTheStoredTextForms)
{
    MainWindowModel window;
    SetLandscapePageValues(window);
    LB_WorksheetItems_Row first;
    first.Item = "Text";
    first.Nr = 7;
    first.Item_1_Content = "<text>It's \"x\" \\</text>";
    first.Mode = -3;
    first.TextBold = true;
    first.BorderColor = 0xCCCCCC;
    first.FillColor = 0xFFFFFFFF;
    AddRecord(window, first);
    window.LB_WorksheetItems.AddRow("");  // a row without a record is left out
    LB_WorksheetItems_Row second;
    second.Item = "Empty row";
    second.Nr = 2;
    AddRecord(window, second);
    window.ContentsChanged = true;

    const std::string file = SaveNew(window);
    EXPECT_FALSE(window.ContentsChanged);

    SQLite::Database db(file);
    // The columns as the tables of fields list them (DocumentFieldsTest holds
    // those to the statements of earlier versions).
    EXPECT_EQ(TableInfo(db, "Document"), ColumnsOf(DocumentFields::SettingFields));
    EXPECT_EQ(TableInfo(db, "Data"), ColumnsOf(DocumentFields::ItemFields));
    SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    std::vector<std::string> names;
    while (tables.executeStep()) names.push_back(tables.getColumn(0).getString());
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "Document"}));

    SQLite::Statement settings(db,
                               "SELECT ID, DocumentSettings, DocumentVersion, PagesetupLandscape, PaperSize, "
                               "MaxHorizontalResolution, PageWidth, PageHeight, ContentMarginTop, UserMarginTop, "
                               "LayoutMode, SolutionTextColor, ShowTaskSolution FROM Document");
    ASSERT_TRUE(settings.executeStep());
    const std::vector<std::string> expected = {
        "1",      "theDocumentSettings", "13",  "True", "", "300", "841.89", "595.28", "-17.5", "0.1",
        "normal", "&h00FF0000",          "True"};
    for (int i = 0; i < static_cast<int>(expected.size()); ++i)
        EXPECT_EQ(settings.getColumn(i).getString(), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_FALSE(settings.executeStep());

    SQLite::Statement data(db,
                           "SELECT ID, DisplayOrder, Item, Item_1_Content, Mode, typeof(Mode), TextBold, "
                           "TextItalic, BorderColor, FillColor FROM Data");
    ASSERT_TRUE(data.executeStep());
    const std::vector<std::string> row1 = {"1",          "7",         "Text", "<text>It<sq>s <qm>x<qm> <bs></text>",
                                           "-3",         "text",      "True", "False",
                                           "&h00CCCCCC", "&hFFFFFFFF"};
    for (int i = 0; i < static_cast<int>(row1.size()); ++i)
        EXPECT_EQ(data.getColumn(i).getString(), row1[static_cast<std::size_t>(i)]) << i;
    ASSERT_TRUE(data.executeStep());
    EXPECT_EQ(data.getColumn(0).getString(), "2");
    EXPECT_EQ(data.getColumn(1).getString(), "2");
    EXPECT_EQ(data.getColumn(2).getString(), "Empty row");
    EXPECT_FALSE(data.executeStep());
}

TEST_F(WorksheetDocumentTest, AWorksheetOfEveryKindComesBackFieldByField)
{
    MainWindowModel saved;
    SetLandscapePageValues(saved);
    FillEveryKind(saved);
    const std::string file = SaveNew(saved);
    // Saving twice leaves one row per item and nothing beside the document.
    WorksheetDocument again;
    again.theWorksheetDBFilePath = file;
    ASSERT_TRUE(again.Save_WorksheetToFile(saved).ok);
    EXPECT_EQ(folder.FileCount(), 1u);

    MainWindowModel opened;
    WorksheetDocument document;
    const auto result = document.WorksheetFile_Open(file, opened);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(result.newerVersion);
    EXPECT_EQ(document.theWorksheetDBFilePath, file);
    EXPECT_EQ(document.theWorksheetDBFileName, "Worksheet.klvn");
    EXPECT_EQ(document.CurrentDocumentVersion, DocumentFormat::DocumentVersion);
    EXPECT_EQ(document.realPaperSize, "");
    EXPECT_FALSE(opened.ContentsChanged);

    // Every page value comes back; each was saved with a value that a new
    // window does not hold, so a value not read shows.
    for (const DocumentFields::SettingField& field : DocumentFields::SettingFields) {
        const auto value = FieldValue(saved, field);
        if (!value) continue;
        EXPECT_EQ(FieldValue(opened, field), value) << field.column;
        EXPECT_NE(FieldValue(MainWindowModel{}, field), value)
            << "give " << field.column << " a value of its own in SetLandscapePageValues";
    }

    const ListBox& list = opened.LB_WorksheetItems;
    ASSERT_EQ(list.ListCount(), static_cast<std::int64_t>(ItemKinds::Keys().size()));
    EXPECT_EQ(list.ListIndex(), -1);
    for (std::int64_t row = 0; row < list.ListCount(); ++row) {
        LB_WorksheetItems_Row expected = *RowRecordAt(saved.LB_WorksheetItems, row);
        expected.ID = row + 1;
        const RowRecordPtr record = RowRecordAt(list, row);
        ASSERT_TRUE(record) << row;
        EXPECT_EQ(*record, expected) << expected.Item;
        EXPECT_EQ(list.Cell(row, MainWindowModel::ColumnID), std::to_string(row + 1));
        EXPECT_EQ(list.Cell(row, MainWindowModel::ColumnNr), std::to_string(row + 1));
        EXPECT_FALSE(list.CellTag(row, MainWindowModel::ColumnItem).has_value());
    }
    const std::pair<std::string_view, std::string> shownNames[] = {
        {"Additions (N)", "Additions (N)"},
        {"Empty row", "Empty  row"},
        {"Written subtractions (N)", "Written subtractions (N)"}};
    for (const auto& [key, shown] : shownNames) {
        const std::int64_t row = RowOfKind(list, key);
        ASSERT_GE(row, 0) << key;
        EXPECT_EQ(list.Cell(row, MainWindowModel::ColumnItem), shown);
    }
}

// Each page field goes to the column of its own name and comes back into the
// field of that name, read here by name and not through the table of fields:
// a field bound to another's column shows as a wrong value in one of them.
TEST_F(WorksheetDocumentTest, EachPageFieldIsStoredInItsOwnColumnAndReadBackFromIt)
{
    // The page fields as they are named, each with a value no other holds.
    const auto page = [](const MainWindowModel& w) {
        return std::tuple(w.wsPagesetupLandscape, w.realMaxHorizontalResolution, w.realMaxVerticalResolution,
                          w.realPageWidth, w.realPageHeight, w.realContentMarginLeft, w.realContentMarginTop,
                          w.realContentWidth, w.realContentHeight, w.UserMarginLeft, w.UserMarginTop, w.UserMarginRight,
                          w.UserMarginBottom, w.LayoutMode, w.SolutionTextColor, w.ShowTaskSolution);
    };
    // The two Booleans differ in each case, and each is once unlike a new
    // window's, so that one not read shows too.
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape ? "landscape" : "solutions shown");
        MainWindowModel saved;
        SetLandscapePageValues(saved);
        saved.wsPagesetupLandscape = landscape;
        saved.ShowTaskSolution = !landscape;
        const std::string file = SaveNew(saved, landscape ? "Landscape.klvn" : "Solutions.klvn");

        const std::pair<const char*, std::string> stored[] = {
            {"PagesetupLandscape", landscape ? "True" : "False"},
            {"MaxHorizontalResolution", "300"},
            {"MaxVerticalResolution", "600"},
            {"PageWidth", "841.89"},
            {"PageHeight", "595.28"},
            {"ContentMarginLeft", "-18"},
            {"ContentMarginTop", "-17.5"},
            {"ContentWidth", "805.89"},
            {"ContentHeight", "559.28"},
            {"UserMarginLeft", "12.5"},
            {"UserMarginTop", "0.1"},
            {"UserMarginRight", "3"},
            {"UserMarginBottom", "4"},
            {"LayoutMode", "normal"},
            {"SolutionTextColor", "&h00FF0000"},
            {"ShowTaskSolution", landscape ? "False" : "True"},
        };
        {
            SQLite::Database db(file);
            for (const auto& [column, text] : stored) {
                SQLite::Statement select(db, std::string("SELECT ") + column + " FROM Document");
                ASSERT_TRUE(select.executeStep()) << column;
                EXPECT_EQ(select.getColumn(0).getString(), text) << column;
            }
        }

        MainWindowModel opened;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
        EXPECT_EQ(page(opened), page(saved));
    }
}

TEST_F(WorksheetDocumentTest, ADocumentThatStoresItsTextsInUtf16OpensWithTheSameTexts)
{
    MainWindowModel saved;
    FillEveryKind(saved);
    saved.LayoutMode = "compact";
    const std::string written = SaveNew(saved);
    // The same tables and rows in a file whose texts SQLite keeps in UTF-16.
    const std::string file = folder.File("Wide.klvn");
    {
        SQLite::Database from(written);
        SQLite::Database to(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        to.exec("PRAGMA encoding = 'UTF-16le'");
        for (const std::string table : {"Document", "Data"}) {
            to.exec(from.execAndGet("SELECT sql FROM sqlite_schema WHERE name = '" + table + "'").getString());
            SQLite::Statement rows(from, "SELECT * FROM " + table);
            std::string values;
            for (int i = 0; i < rows.getColumnCount(); ++i) values += i ? ", ?" : "?";
            SQLite::Statement insert(to, "INSERT INTO " + table + " VALUES (" + values + ")");
            while (rows.executeStep()) {
                for (int i = 0; i < rows.getColumnCount(); ++i) {
                    const SQLite::Column value = rows.getColumn(i);
                    if (value.isNull()) insert.bind(i + 1);
                    else if (value.isInteger()) insert.bind(i + 1, value.getInt64());
                    else insert.bind(i + 1, value.getString());
                }
                insert.exec();
                insert.reset();
            }
        }
        ASSERT_EQ(to.execAndGet("PRAGMA encoding").getString(), "UTF-16le");
    }

    MainWindowModel opened;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
    EXPECT_EQ(document.CurrentDocumentVersion, DocumentFormat::DocumentVersion);
    EXPECT_EQ(opened.LayoutMode, "compact");
    const ListBox& list = opened.LB_WorksheetItems;
    ASSERT_EQ(list.ListCount(), saved.LB_WorksheetItems.ListCount());
    for (std::int64_t row = 0; row < list.ListCount(); ++row) {
        LB_WorksheetItems_Row expected = *RowRecordAt(saved.LB_WorksheetItems, row);
        expected.ID = row + 1;
        EXPECT_EQ(*RowRecordAt(list, row), expected) << expected.Item;
    }
    EXPECT_EQ(list.Cell(0, MainWindowModel::ColumnItem), "Additions (N)");
}

TEST_F(WorksheetDocumentTest, AnEmptyWorksheetKeepsItsSettingsRowAndOpensEmpty)
{
    MainWindowModel saved;
    saved.SetDefaultPageValues();
    const std::string file = SaveNew(saved);
    {
        SQLite::Database db(file);
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Data").getInt(), 0);
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Document").getInt(), 1);
    }
    MainWindowModel opened;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
    EXPECT_EQ(opened.LB_WorksheetItems.ListCount(), 0);
    EXPECT_EQ(opened.realPageWidth, 595);
    EXPECT_EQ(opened.realPageHeight, 842);
    EXPECT_EQ(opened.LayoutMode, "normal");
}

TEST_F(WorksheetDocumentTest, AnOlderDocumentIsUpgradedAndItsMissingOperatorsConverted)
{
    const std::string file = folder.File("Old.klvn");
    RunSql(file, ReadSqlScript("document_before_versions.sql"));

    MainWindowModel opened;
    WorksheetDocument document;
    const auto result = document.WorksheetFile_Open(file, opened);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(result.newerVersion);
    // The column added on opening holds no value: version 0.
    EXPECT_EQ(document.CurrentDocumentVersion, 0);
    {
        SQLite::Database db(file);
        // Each table gains the columns it lacks, Data's at the end in their order.
        EXPECT_EQ(TableInfo(db, "Document").size(), DocumentFields::SettingFields.size());
        EXPECT_EQ(TableInfo(db, "Data"), ColumnsOf(DocumentFields::ItemFields));
        EXPECT_TRUE(db.execAndGet("SELECT Width FROM Data WHERE ID = 1").isNull());
    }

    EXPECT_TRUE(opened.wsPagesetupLandscape);
    EXPECT_EQ(opened.realPageWidth, 842);
    EXPECT_EQ(opened.realContentWidth, 806);
    EXPECT_EQ(opened.LayoutMode, "compact");
    EXPECT_EQ(opened.SolutionTextColor, Color{0xFF0000});
    EXPECT_TRUE(opened.ShowTaskSolution);
    EXPECT_EQ(document.realPaperSize, "A4");

    const ListBox& list = opened.LB_WorksheetItems;
    ASSERT_EQ(list.ListCount(), 10);
    const auto text = RowRecordAt(list, 0);
    EXPECT_EQ(text->Item_1_Content, "<text>It's \"old\"</text>");
    EXPECT_EQ(text->Nr, 5);
    EXPECT_EQ(text->FontSize, 14);
    EXPECT_TRUE(text->TextBold);
    EXPECT_EQ(text->FillColor, 0xFFFFFFFF);
    EXPECT_EQ(text->BorderColor, Color{0xCCCCCC});
    EXPECT_FALSE(text->UseDecoration);
    EXPECT_EQ(text->Width, 0);

    const std::string balance = "a + b = c\xC3\x97 d";
    struct Expected {
        std::int64_t nr;
        std::string type;
        std::int64_t mode;
    };
    const Expected expected[] = {{9, "a + b - c = d", 1}, {2, "a + b - c = d", 2}, {4, balance, 1},
                                 {6, balance, 2},         {7, "a - b : c = d", 1}, {8, "a - b : c = d", 2},
                                 {10, "old type", 0},     {11, "old type", 0},     {12, "a + b = c", 3}};
    for (std::int64_t row = 1; row < list.ListCount(); ++row) {
        const auto& e = expected[row - 1];
        const auto record = RowRecordAt(list, row);
        EXPECT_EQ(record->Nr, e.nr);
        EXPECT_EQ(record->Type, e.type) << row;
        EXPECT_EQ(record->Mode, e.mode) << row;
        EXPECT_EQ(list.Cell(row, MainWindowModel::ColumnNr), std::to_string(row + 1));
    }
    // The item keeps its key as stored and shows its kind's name.
    EXPECT_EQ(RowRecordAt(list, 3)->Item, "missing OPERATORS");
    EXPECT_EQ(list.Cell(3, MainWindowModel::ColumnItem), "Missing operators");
}

// A document whose items table holds none of the program's columns (as
// another version's first draft of it would) opens with its settings, no
// items, and gains every column it can.
TEST_F(WorksheetDocumentTest, AnOlderDocumentWhoseItemsTableHoldsNoneOfTheColumnsOpensAndGainsThem)
{
    const std::string file = folder.File("Bare.klvn");
    RunSql(file,
           "CREATE TABLE Document (ID INTEGER PRIMARY KEY, DocumentSettings TEXT, PageWidth TEXT); "
           "INSERT INTO Document (DocumentSettings, PageWidth) VALUES ('theDocumentSettings', '700'); "
           "CREATE TABLE Data (Notes TEXT)");

    MainWindowModel opened;
    WorksheetDocument document;
    const auto result = document.WorksheetFile_Open(file, opened);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    EXPECT_EQ(opened.realPageWidth, 700);
    EXPECT_EQ(opened.LB_WorksheetItems.ListCount(), 0);
    // All but the key of row ids, which a table cannot gain.
    std::vector<std::pair<std::string, std::string>> expected = {{"Notes", "TEXT"}};
    for (const auto& column : ColumnsOf(DocumentFields::ItemFields))
        if (!column.second.ends_with(" PRIMARY KEY")) expected.push_back(column);
    SQLite::Database db(file);
    EXPECT_EQ(TableInfo(db, "Data"), expected);
}

// A later version's index that holds every column the program reads, on a
// table made wide by a column of its own, is one SQLite would read the
// items through: they still come in the order they are stored.
TEST_F(WorksheetDocumentTest, ItemsComeInTheirStoredOrderBesideALaterIndexHoldingTheirColumns)
{
    MainWindowModel saved;
    FillEveryKind(saved);
    const std::string file = SaveNew(saved);
    std::string columns = "DisplayOrder";
    for (const auto& [column, type] : ColumnsOf(DocumentFields::ItemFields))
        if (column != "DisplayOrder" && !type.ends_with(" PRIMARY KEY")) columns += ", " + column;
    RunSql(file,
           "ALTER TABLE Data ADD COLUMN Picture VARCHAR(100000); CREATE INDEX ByNumber ON Data (" + columns + ")");

    MainWindowModel opened;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
    const ListBox& list = opened.LB_WorksheetItems;
    ASSERT_EQ(list.ListCount(), saved.LB_WorksheetItems.ListCount());
    ASSERT_GT(list.ListCount(), 2);
    for (std::int64_t row = 0; row < list.ListCount(); ++row)
        EXPECT_EQ(RowRecordAt(list, row)->Item, RowRecordAt(saved.LB_WorksheetItems, row)->Item) << row;
}

TEST_F(WorksheetDocumentTest, AColumnThatCannotBeAddedIsReportedAndTheOthersStillAre)
{
    const std::string file = folder.File("NoKey.klvn");
    RunSql(file,
           "Create Table Document (ID INTEGER PRIMARY KEY, DocumentSettings TEXT, DocumentVersion TEXT); "
           "INSERT INTO Document (DocumentSettings, DocumentVersion) VALUES ('theDocumentSettings', '9'); "
           "Create Table Data (DisplayOrder TEXT, Item TEXT); INSERT INTO Data VALUES ('1', 'Chains')");
    MainWindowModel opened;
    WorksheetDocument document;
    const auto result = document.WorksheetFile_Open(file, opened);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_NE(result.messages[0].find("PRIMARY KEY"), std::string::npos) << result.messages[0];
    SQLite::Database db(file);
    EXPECT_EQ(TableInfo(db, "Document").size(), DocumentFields::SettingFields.size());
    // All but the key, which SQLite cannot add to a table.
    EXPECT_EQ(TableInfo(db, "Data").size(), DocumentFields::ItemFields.size() - 1);
    ASSERT_EQ(opened.LB_WorksheetItems.ListCount(), 1);
    EXPECT_EQ(RowRecordAt(opened.LB_WorksheetItems, 0)->ID, 0);
    EXPECT_EQ(opened.LB_WorksheetItems.Cell(0, MainWindowModel::ColumnID), "");
    EXPECT_EQ(opened.LB_WorksheetItems.Cell(0, MainWindowModel::ColumnItem), "Chains");
}

TEST_F(WorksheetDocumentTest, FromVersionEightMissingOperatorsKeepTheirMode)
{
    struct Case {
        const char* version;
        std::int64_t read;
        std::string type;
        std::int64_t mode;
    };
    const Case cases[] = {{"7", 7, "a + b = c\xC3\x97 d", 1}, {"8", 8, "stored", 3}, {"12.9", 12, "stored", 3}};
    for (const auto& c : cases) {
        MainWindowModel window;
        const std::string file = SaveNew(window, std::string("v") + c.version + ".klvn");
        RunSql(file, "UPDATE Document SET DocumentVersion = '" + std::string(c.version) +
                         "'; INSERT INTO Data (Item, Type, Mode) VALUES ('Missing operators', 'stored', '3')");
        MainWindowModel opened;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
        EXPECT_EQ(document.CurrentDocumentVersion, c.read);
        const auto record = RowRecordAt(opened.LB_WorksheetItems, 0);
        EXPECT_EQ(record->Type, c.type) << c.version;
        EXPECT_EQ(record->Mode, c.mode) << c.version;
    }
}

TEST_F(WorksheetDocumentTest, ANewerDocumentOpensWithTheWarningAndKeepsItsColumnsWhenSaved)
{
    MainWindowModel window;
    AddRecord(window, ItemOf("Group"));
    const std::string file = SaveNew(window);
    RunSql(file, "UPDATE Document SET DocumentVersion = '" + Newer +
                     "'; ALTER TABLE Data ADD COLUMN Future TEXT; "
                     "UPDATE Data SET Future = 'kept'; CREATE TABLE Extra (Value TEXT, Size INTEGER CHECK (Size > 0)); "
                     "INSERT INTO Extra VALUES ('kept', 3), (NULL, 4.5), (x'00ff', 7); "
                     "CREATE TABLE [Odd \"name\"); DROP TABLE Data; --] (\"a\"\"b\" BLOB); "
                     "INSERT INTO [Odd \"name\"); DROP TABLE Data; --] VALUES (1); "
                     // Types whose words would make constraints if they were taken as written.
                     "ALTER TABLE Data ADD COLUMN Later \"INTEGER CHECK (0)\"; "
                     "CREATE TABLE Keys (Key \"TEXT UNIQUE\", Id \"INTEGER PRIMARY KEY\"); "
                     "INSERT INTO Keys VALUES ('a', 'x'), ('a', 'x')");

    MainWindowModel opened;
    WorksheetDocument document;
    const auto result = document.WorksheetFile_Open(file, opened);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.newerVersion);
    EXPECT_TRUE(document.CheckDocumentVersion());
    ASSERT_EQ(opened.LB_WorksheetItems.ListCount(), 1);

    AddRecord(opened, ItemOf("Text"));
    ASSERT_TRUE(document.Save_WorksheetToFile(opened).ok);
    // A save writes the current version but never changes what was read.
    EXPECT_EQ(document.CurrentDocumentVersion, DocumentFormat::DocumentVersion + 1);
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT DocumentVersion FROM Document").getString(), Current);
    // The columns of the two tables are kept, and other tables with their
    // rows, whatever their names.
    ASSERT_TRUE(db.tableExists("Extra"));
    EXPECT_EQ(db.execAndGet("SELECT group_concat(quote(Value) || ':' || quote(Size), ' ') FROM Extra").getString(),
              "'kept':3 NULL:4.5 X'00FF':7");
    EXPECT_EQ(db.execAndGet("SELECT \"a\"\"b\" FROM [Odd \"name\"); DROP TABLE Data; --]").getInt(), 1);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Data").getInt(), 2);
    EXPECT_EQ(db.execAndGet("SELECT count(Future) FROM Data").getInt(), 0);
    const auto data = TableInfo(db, "Data");
    EXPECT_EQ(data[data.size() - 2].first, "Future");
    EXPECT_EQ(data.back(), std::make_pair(std::string("Later"), std::string("INTEGER CHECK (0)")));
    EXPECT_EQ(TableInfo(db, "Keys"), (std::vector<std::pair<std::string, std::string>>{{"Key", "TEXT UNIQUE"},
                                                                                       {"Id", "INTEGER PRIMARY KEY"}}));
    EXPECT_EQ(db.execAndGet("SELECT group_concat(Key || Id) FROM Keys").getString(), "ax,ax");

    for (const std::string& version : {Current, std::string("0")}) {
        RunSql(file, "UPDATE Document SET DocumentVersion = '" + version + "'");
        MainWindowModel current;
        EXPECT_FALSE(WorksheetDocument().WorksheetFile_Open(file, current).newerVersion) << version;
    }
}

TEST_F(WorksheetDocumentTest, ValuesReadFromADocumentAreCheckedBeforeUse)
{
    MainWindowModel window;
    window.SolutionTextColor = 0x00123456;
    const std::string file = SaveNew(window);
    RunSql(file,
           "UPDATE Document SET LayoutMode = 'sideways', PageWidth = '1e308', PageHeight = 'NaN', "
           "ContentWidth = '-5', MaxHorizontalResolution = '0', SolutionTextColor = '', "
           "PagesetupLandscape = '1', ShowTaskSolution = 'true'; "
           "INSERT INTO Data (Item, Mode, MaxNumber, MinNumber, FontSize, BorderWidth, MaxFactor, TextColor, "
           "UseNegative) VALUES ('Text', '99999999999999999999', '9223372036854775807', '-1e30', '-4', "
           "'100000', 'seven', 'red', 'TRUE')");

    MainWindowModel opened;
    opened.realPageHeight = 77;
    opened.SolutionTextColor = 0x00ABCDEF;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, opened).ok);
    EXPECT_EQ(opened.LayoutMode, "normal");
    EXPECT_EQ(opened.realPageWidth, 14400);
    EXPECT_EQ(opened.realPageHeight, 77);  // no number: left as it was
    EXPECT_EQ(opened.realContentWidth, 1);
    EXPECT_EQ(opened.realMaxHorizontalResolution, 1);
    EXPECT_EQ(opened.SolutionTextColor, Color{0xABCDEF});
    EXPECT_FALSE(opened.wsPagesetupLandscape);
    EXPECT_TRUE(opened.ShowTaskSolution);

    const auto record = RowRecordAt(opened.LB_WorksheetItems, 0);
    EXPECT_EQ(record->Mode, 1'000'000'000);
    EXPECT_EQ(record->MaxNumber, 1'000'000'000);
    EXPECT_EQ(record->MinNumber, -1);  // SQLite reads the leading digits of "-1e30"
    EXPECT_EQ(record->FontSize, 0);
    EXPECT_EQ(record->BorderWidth, 1000);
    EXPECT_EQ(record->MaxFactor, 0);
    EXPECT_EQ(record->TextColor, Color{0});
    EXPECT_TRUE(record->UseNegative);
}

TEST_F(WorksheetDocumentTest, ADocumentWithoutItsSettingsRowOpensWithTheWindowsValues)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    const std::string file = SaveNew(window);
    RunSql(file, "DELETE FROM Document; INSERT INTO Data (Item) VALUES ('Houses'), ('no kind')");
    MainWindowModel opened;
    opened.realPageWidth = 123;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
    EXPECT_EQ(document.CurrentDocumentVersion, 1);
    EXPECT_EQ(opened.realPageWidth, 123);
    ASSERT_EQ(opened.LB_WorksheetItems.ListCount(), 2);
    EXPECT_EQ(opened.LB_WorksheetItems.Cell(0, MainWindowModel::ColumnItem), "Houses");
    EXPECT_EQ(opened.LB_WorksheetItems.Cell(1, MainWindowModel::ColumnItem), "");
    EXPECT_EQ(RowRecordAt(opened.LB_WorksheetItems, 1)->Item, "no kind");
}

TEST_F(WorksheetDocumentTest, AFailedReplaceLeavesWhatWasThereAndNoTemporaryFile)
{
    MainWindowModel window;
    AddRecord(window, ItemOf("Text"));
    window.ContentsChanged = true;
    const std::string occupied = folder.File("Taken.klvn");
    std::filesystem::create_directory(occupied);
    WriteBytes(occupied + "/inside", "keep");

    WorksheetDocument document;
    const auto result = document.SaveAs_WorksheetToFile(window, occupied);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Error: Unable to save file. A folder has that name."});
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_FALSE(document.HasFile());
    EXPECT_EQ(ReadBytes(occupied + "/inside"), "keep");
    EXPECT_EQ(folder.FileCount(), 1u);

    // A folder that is not there, or a file where it should be.
    for (const auto& [path, cause] :
         {std::pair{folder.File("none/Worksheet.klvn"), "The folder no longer exists."},
          std::pair{occupied + "/inside/Worksheet.klvn", "A file has taken the place of its folder."}}) {
        const auto missingFolder = document.SaveAs_WorksheetToFile(window, path);
        EXPECT_FALSE(missingFolder.ok);
        EXPECT_EQ(missingFolder.messages, std::vector<std::string>{std::string("Error: Unable to save file. ") + cause})
            << path;
    }
}

TEST_F(WorksheetDocumentTest, SaveAsReplacesAFileOnlyOnceTheNewDocumentIsComplete)
{
    MainWindowModel first;
    AddRecord(first, ItemOf("Text"));
    const std::string firstFile = SaveNew(first, "First.klvn");
    const std::string target = folder.File("Second.klvn");
    WriteBytes(target, "an older file at the chosen place");

    WorksheetDocument document;
    document.theWorksheetDBFilePath = firstFile;
    const std::string firstBytes = ReadBytes(firstFile);
    AddRecord(first, ItemOf("Group"));
    ASSERT_TRUE(document.SaveAs_WorksheetToFile(first, target).ok);
    EXPECT_EQ(document.theWorksheetDBFilePath, target);
    EXPECT_EQ(document.theWorksheetDBFileName, "Second.klvn");
    // The earlier document keeps its last saved state.
    EXPECT_EQ(ReadBytes(firstFile), firstBytes);
    SQLite::Database db(target);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Data").getInt(), 2);
}

// A document removed since it was opened is saved anew at its name: there
// is nothing of it to carry, and nothing to refuse.
TEST_F(WorksheetDocumentTest, ADocumentRemovedSinceItWasOpenedIsSavedAnew)
{
    MainWindowModel saved;
    AddRecord(saved, ItemOf("Text"));
    const std::string file = SaveNew(saved);
    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    std::filesystem::remove(file);

    AddRecord(window, ItemOf("Group"));
    const auto result = document.Save_WorksheetToFile(window);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty());
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Data").getInt(), 2);
}

// Files that are no worksheet documents are refused with a message that
// says so in the program's words, and neither they nor the window change.
TEST_F(WorksheetDocumentTest, FilesThatAreNotWorksheetDocumentsAreRefusedAndLeftAlone)
{
    MainWindowModel full;
    FillEveryKind(full);
    const std::string real = ReadBytes(SaveNew(full, "Real.klvn"));
    ASSERT_GT(real.size(), 8192u);

    const std::string other = folder.File("other.sqlite");
    RunSql(other, "CREATE TABLE Notes (Body TEXT); INSERT INTO Notes VALUES ('mine')");
    const std::string halfDocument = folder.File("half.klvn");
    RunSql(halfDocument, "CREATE TABLE Document (ID INTEGER PRIMARY KEY, DocumentSettings TEXT)");
    // Both tables, as another program names its own, without the column
    // that keeps the settings row.
    const std::string namesakes = folder.File("namesakes.klvn");
    RunSql(namesakes,
           "CREATE TABLE Document (ID INTEGER PRIMARY KEY, Title TEXT); INSERT INTO Document (Title) "
           "VALUES ('mine'); CREATE TABLE Data (ID INTEGER PRIMARY KEY, Item TEXT)");

    const std::string notAWorksheet = "It is not a worksheet document.";
    const std::string truncated = real.substr(0, real.size() / 2);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"text.klvn", "This is a letter, not a worksheet.\n"},
        {"empty.klvn", ""},
        {"truncated.klvn", truncated},
        {"header-only.klvn", real.substr(0, 100)},
    };
    std::vector<std::pair<std::string, std::string>> paths;
    for (const auto& [name, bytes] : files) {
        paths.emplace_back(folder.File(name), notAWorksheet);
        WriteBytes(paths.back().first, bytes);
    }
    // Cut short: SQLite finds the pages its header counts missing.
    paths[2].second = paths[3].second = "The document is damaged.";
    paths.emplace_back(other, notAWorksheet);
    paths.emplace_back(halfDocument, notAWorksheet);
    paths.emplace_back(namesakes, notAWorksheet);

    for (const auto& [path, why] : paths) {
        const std::string before = ReadBytes(path);
        MainWindowModel window;
        window.realPageWidth = 42;
        WorksheetDocument document;
        const auto result = document.WorksheetFile_Open(path, window);
        EXPECT_FALSE(result.ok) << path;
        EXPECT_EQ(result.messages, std::vector<std::string>{why}) << path;
        EXPECT_EQ(ReadBytes(path), before) << path;
        EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 0) << path;
        EXPECT_EQ(window.realPageWidth, 42) << path;
        EXPECT_FALSE(document.HasFile()) << path;

        // Saving over it as the window's own document refuses too.
        WorksheetDocument holder;
        holder.theWorksheetDBFilePath = path;
        window.ContentsChanged = true;
        EXPECT_FALSE(holder.Save_WorksheetToFile(window).ok) << path;
        EXPECT_EQ(ReadBytes(path), before) << path;
        EXPECT_TRUE(window.ContentsChanged);
    }
    EXPECT_EQ(folder.FileCount(), 8u);

    MainWindowModel window;
    const auto missing = WorksheetDocument().WorksheetFile_Open(folder.File("missing.klvn"), window);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.messages, std::vector<std::string>{"The file does not exist."});
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing.klvn")));
}

TEST_F(WorksheetDocumentTest, AFileIsHeldByItsCanonicalPathExactly)
{
    MainWindowModel window;
    const std::string file = SaveNew(window, "Held.klvn");
    std::filesystem::create_directory(folder.File("sub"));
    const std::string roundabout = folder.File("sub/../Held.klvn");
    std::filesystem::create_symlink(file, folder.File("link.klvn"));

    WorksheetDocument mine, other, untitled;
    other.theWorksheetDBFilePath = file;
    const std::vector<const WorksheetDocument*> open = {&mine, &other, &untitled};
    EXPECT_TRUE(mine.CheckIfFileAlreadyOpenOnSave(file, open));
    EXPECT_TRUE(mine.CheckIfFileAlreadyOpenOnSave(roundabout, open));
    EXPECT_TRUE(mine.CheckIfFileAlreadyOpenOnSave(folder.File("link.klvn"), open));
    EXPECT_FALSE(mine.CheckIfFileAlreadyOpenOnSave(folder.File("held.klvn"), open));
    EXPECT_FALSE(mine.CheckIfFileAlreadyOpenOnSave(folder.File("Other.klvn"), open));
    EXPECT_TRUE(other.HoldsFile(roundabout));
    EXPECT_FALSE(untitled.HoldsFile(""));
    // Its own file by another spelling, or another file, is no new name for
    // it.
    EXPECT_FALSE(other.FollowRenamedFile(roundabout));
    EXPECT_FALSE(other.FollowRenamedFile(folder.File("Other.klvn")));
    EXPECT_EQ(other.theWorksheetDBFilePath, file);

    // Saving to the file this worksheet already holds is never refused.
    mine.theWorksheetDBFilePath = file;
    EXPECT_FALSE(mine.CheckIfFileAlreadyOpenOnSave(file, open));
    // Windows without a file never block each other.
    WorksheetDocument secondUntitled;
    EXPECT_FALSE(untitled.CheckIfFileAlreadyOpenOnSave(folder.File("New.klvn"), {&untitled, &secondUntitled}));
}

// A hard link (or a bind mount) is another path to the same file: it names
// the same document, also after a save has put a new file in its place.
TEST_F(WorksheetDocumentTest, AFileReachedByAnotherPathIsTheSameDocument)
{
    MainWindowModel window;
    WorksheetDocument holder, other;
    ASSERT_TRUE(holder.SaveAs_WorksheetToFile(window, folder.File("Held.klvn")).ok);
    const std::string link = folder.File("Linked.klvn");
    ASSERT_EQ(::link(holder.theWorksheetDBFilePath.c_str(), link.c_str()), 0);
    const std::vector<const WorksheetDocument*> open = {&holder, &other};
    EXPECT_TRUE(holder.HoldsFile(link));
    EXPECT_TRUE(other.CheckIfFileAlreadyOpenOnSave(link, open));
    // The document's own path still leads to its file: it keeps it.
    const std::string held = holder.theWorksheetDBFilePath;
    EXPECT_FALSE(holder.FollowRenamedFile(link));
    EXPECT_EQ(holder.theWorksheetDBFilePath, held);

    // A save renames a new file over the old one: the old link now leads to
    // a file of its own, and a link made afterwards to the new one.
    ASSERT_TRUE(holder.Save_WorksheetToFile(window).ok);
    EXPECT_FALSE(holder.HoldsFile(link));
    EXPECT_FALSE(other.CheckIfFileAlreadyOpenOnSave(link, open));
    const std::string newLink = folder.File("Relinked.klvn");
    ASSERT_EQ(::link(holder.theWorksheetDBFilePath.c_str(), newLink.c_str()), 0);
    EXPECT_TRUE(holder.HoldsFile(newLink));
    EXPECT_TRUE(other.CheckIfFileAlreadyOpenOnSave(newLink, open));

    // Its path removed, the document's file is still the document by its
    // other name, as one renamed in the file manager is.
    ASSERT_EQ(::unlink(holder.theWorksheetDBFilePath.c_str()), 0);
    EXPECT_TRUE(holder.HoldsFile(newLink));
    EXPECT_TRUE(other.CheckIfFileAlreadyOpenOnSave(newLink, open));
    // Once the file itself is gone, only its path names the document, and a
    // file made since in its place is another one.
    ASSERT_EQ(::unlink(newLink.c_str()), 0);
    WriteBytes(newLink, "notes");
    EXPECT_FALSE(holder.HoldsFile(newLink));
    EXPECT_TRUE(holder.HoldsFile(folder.File("Held.klvn")));
    EXPECT_TRUE(other.CheckIfFileAlreadyOpenOnSave(folder.File("Held.klvn"), open));
}

// Files on two disks may have one inode number: they are two files, never
// one document. (The roots of the system's own file systems, such as /proc
// and /sys, mostly have the same one.)
TEST_F(WorksheetDocumentTest, FilesOnTwoDisksOfOneInodeNumberAreTwoDocuments)
{
    std::ifstream mounts("/proc/self/mountinfo");
    std::vector<std::pair<std::string, struct stat>> seen;
    std::pair<std::string, std::string> twins;
    for (std::string line; twins.first.empty() && std::getline(mounts, line);) {
        // The fifth field is where the file system is mounted; one with an
        // escaped character in its path is passed by.
        std::istringstream fields(line);
        std::string place;
        for (int i = 0; i < 5; ++i) fields >> place;
        struct stat st {};
        if (place.find('\\') != std::string::npos || ::stat(place.c_str(), &st) != 0) continue;
        for (const auto& [other, otherStat] : seen)
            if (otherStat.st_ino == st.st_ino && otherStat.st_dev != st.st_dev) twins = {other, place};
        seen.emplace_back(place, st);
    }
    if (twins.first.empty()) GTEST_SKIP() << "no two file systems here have roots of one inode number";
    WorksheetDocument holder, other;
    holder.theWorksheetDBFilePath = twins.first;
    EXPECT_FALSE(holder.HoldsFile(twins.second)) << twins.first << " " << twins.second;
    EXPECT_FALSE(other.CheckIfFileAlreadyOpenOnSave(twins.second, {&holder, &other}));
    EXPECT_TRUE(other.CheckIfFileAlreadyOpenOnSave(twins.first, {&holder, &other}));
}

// A file system gives the inode of a removed file to a file made later: that
// file is another document, though it has the removed document's inode,
// even with its size and within the same second.
TEST_F(WorksheetDocumentTest, ANewFileGivenTheInodeOfTheRemovedDocumentIsAnotherDocument)
{
    // What the file system says of a file, asked here and not of the code
    // under test, whose faults would otherwise turn the test into a skip.
    const auto statOf = [](const std::string& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return st;
    };
    // Whether the file system keeps the nanoseconds of a time set on a file.
    const std::string probe = folder.File("Nanoseconds");
    WriteBytes(probe, "probe");
    const timespec probeTimes[2] = {{0, UTIME_OMIT}, {1000000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, probe.c_str(), probeTimes, 0), 0);
    const bool keepsNanoseconds = statOf(probe).st_mtim.tv_nsec == 123456789;
    ASSERT_EQ(::unlink(probe.c_str()), 0);

    MainWindowModel window;
    window.SetDefaultPageValues();
    auto record = ItemOf("Text");
    // Larger than the new documents below, whatever the clock's steps.
    record.Item_1_Content = "<text>" + std::string(20000, 'r') + "</text>";
    AddRecord(window, record);
    for (const bool alike : {false, true}) {
        SCOPED_TRACE(alike ? "the same size and second" : "smaller");
        if (alike && !keepsNanoseconds) GTEST_SKIP() << "the file system keeps no nanoseconds";
        const std::string name = alike ? "Removed alike.klvn" : "Removed.klvn";
        WorksheetDocument holder, other;
        ASSERT_TRUE(holder.SaveAs_WorksheetToFile(window, folder.File(name)).ok);
        const struct stat removed = statOf(holder.theWorksheetDBFilePath);
        ASSERT_EQ(::unlink(holder.theWorksheetDBFilePath.c_str()), 0);

        std::string reusing;
        for (int i = 0; i < 1000 && reusing.empty(); ++i) {
            const std::string file = folder.File((alike ? "Alike " : "New ") + std::to_string(i) + ".klvn");
            if (alike) ASSERT_TRUE(WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok);
            else ASSERT_FALSE(SavedDocument(folder, DocumentFiles::FileName(file), {}).empty());
            const struct stat st = statOf(file);
            if (st.st_dev == removed.st_dev && st.st_ino == removed.st_ino) reusing = file;
        }
        if (reusing.empty()) GTEST_SKIP() << "the file system gave no new file the removed file's inode";
        if (alike) {
            // Written within the same second as the removed document: only
            // the nanoseconds tell them apart.
            const timespec times[2] = {{0, UTIME_OMIT},
                                       {removed.st_mtim.tv_sec, (removed.st_mtim.tv_nsec + 1) % 1000000000}};
            ASSERT_EQ(::utimensat(AT_FDCWD, reusing.c_str(), times, 0), 0);
            const struct stat st = statOf(reusing);
            ASSERT_EQ(st.st_size, removed.st_size);
            ASSERT_EQ(st.st_mtim.tv_sec, removed.st_mtim.tv_sec);
            ASSERT_NE(st.st_mtim.tv_nsec, removed.st_mtim.tv_nsec);
        }
        EXPECT_FALSE(holder.HoldsFile(reusing));
        EXPECT_FALSE(other.CheckIfFileAlreadyOpenOnSave(reusing, {&holder, &other}));
        EXPECT_FALSE(holder.FollowRenamedFile(reusing));
        EXPECT_EQ(holder.theWorksheetDBFilePath, folder.File(name));
    }
}

// A document renamed while it is open (in the file manager, say) is still
// the document, whether it was opened or last saved as that file: Save As
// onto its new name saves as Save does, and keeps what a later version
// added.
TEST_F(WorksheetDocumentTest, SaveAsOntoTheDocumentRenamedWhileOpenKeepsWhatALaterVersionAdded)
{
    MainWindowModel window;
    const std::string file = SaveNew(window, "Named.klvn");
    RunSql(file, "CREATE TABLE Later (Value TEXT); INSERT INTO Later VALUES ('kept')");
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    std::string named = file;
    for (const char* renamed : {"Renamed.klvn", "Renamed again.klvn"}) {
        SCOPED_TRACE(renamed);
        const std::string target = folder.File(renamed);
        ASSERT_EQ(::rename(named.c_str(), target.c_str()), 0);
        AddRecord(window, ItemOf("Group"));
        window.ContentsChanged = true;
        const auto saved = document.SaveAs_WorksheetToFile(window, target);
        ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        EXPECT_TRUE(saved.messages.empty()) << ::testing::PrintToString(saved.messages);
        EXPECT_EQ(document.theWorksheetDBFilePath, target);
        SQLite::Database db(target);
        EXPECT_EQ(db.execAndGet("SELECT Value FROM Later").getString(), "kept");
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Data").getInt(), window.LB_WorksheetItems.ListCount());
        named = target;
    }
}

}  // namespace
