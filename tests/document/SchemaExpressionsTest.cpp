// What a document's schema names to compute (generated columns, CHECK
// constraints, defaults) is never computed by an opening or a save.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/DocumentConnection.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"

namespace {

class SchemaExpressionsTest : public DocumentFileTest {};

bool HasColumn(const std::string& file, const std::string& table, const std::string& column)
{
    SQLite::Database db(file);
    SQLite::Statement info(db, "SELECT count(*) FROM pragma_table_info(?) WHERE name = ?");
    info.bind(1, table);
    info.bind(2, column);
    return info.executeStep() && info.getColumn(0).getInt() == 1;
}

// An older document (it lacks a column of this version) beside a table whose
// generated column compares two values of a megabyte 20,000 times: SQLite's
// check of the file would compute it, so the check is not run. The opening
// takes a few steps of SQLite's, the document opens unchanged with its
// items, and it gains its columns at its next save.
TEST_F(SchemaExpressionsTest, AnOlderDocumentOpensWithoutComputingAGeneratedColumn)
{
    constexpr int Terms = 20'000;
    const std::string file = MakeDocument("older.klvn");
    std::string terms = "b";
    for (int i = 1; i < Terms; ++i) terms += ", b";
    RunSql(file, "ALTER TABLE Data DROP COLUMN Height; CREATE TABLE G (a, b, g AS (a IN (" + terms +
                     ")) NOT NULL); INSERT INTO G (a, b) VALUES (printf('%.*c', 1048575, 'x') || '1', "
                     "printf('%.*c', 1048575, 'x') || '2')");
    const std::string before = ReadBytes(file);

    MainWindowModel window;
    WorksheetDocument document;
    const std::uint64_t steps = DocumentConnection::StepsRun();
    const auto opened = document.WorksheetFile_Open(file, window);
    // Computing the column takes a step for each term at least.
    EXPECT_LT(DocumentConnection::StepsRun() - steps, static_cast<std::uint64_t>(Terms));
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_TRUE(opened.messages.empty()) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group"}));
    EXPECT_TRUE(ReadBytes(file) == before);

    window.ContentsChanged = true;
    const auto saved = document.Save_WorksheetToFile(window);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_TRUE(HasColumn(file, "Data", "Height"));
    EXPECT_EQ(SQLite::Database(file).execAndGet("SELECT length(a) + length(b) FROM G").getInt(), 2 * 1048576);
}

}  // namespace
