/*
 * Tests how ColumnTaskChoice turns a type string into task operations for written additions and
 * subtractions, and how ItemKinds::FillRow fills worksheet column items with them. ExpectChoices
 * feeds scripted random numbers to a generator and checks the cell count, the line endings and the
 * bound of the third draw for each type. It also checks that unknown types yield no operations.
 * ColumnFillingTest appends rows with earlier tasks to one list and fills the last row. The fill
 * must produce four different tasks, leave the row's number settings alone, blank exactly the
 * digit columns in mode 2 and leave a row with an unknown type unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exercises/column/ColumnTaskChoice.h"
#include "exercises/column/WrittenAdditionN.h"
#include "exercises/column/WrittenSubtractionN.h"
#include "kinds/FillTasks.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Text.h"
#include "support/GlobalRandomScope.h"
#include "support/OldTasks.h"
#include "support/ScriptedRandom.h"

namespace {

// Counts closing tags only, and each search resumes one past the last hit so no tag is counted
// twice; "<field_a>1</field_a><field_b></field_b>" gives 2.
std::size_t Elements(const std::string& text)
{
    std::size_t n = 0;
    for (auto at = text.find("</field_"); at != std::string::npos; at = text.find("</field_", at + 1)) ++n;
    return n;
}

// Expected result per type: cells is the element count of both content and visibility (18 for two
// numbers, 24 for three), and regrouping is whether the third draw is bounded by 9.
struct Choice {
    const char* type;
    std::size_t cells;
    bool lineEndings;  // only two addends with carrying
    bool regrouping;
};

// Type is compared whole and without regard to case.
const Choice Choices[] = {
    {"2 numbers", 18, true, true},
    {"2 NUMBERS (No Regrouping)", 18, false, false},
    {"3 Numbers", 24, false, true},
    {"3 NUMBERS (NO REGROUPING)", 24, false, false},
};

// choose is one of the ColumnTaskChoice functions for this Generator; addition decides whether the
// two-number variant with carrying must contain line endings.
template <class Generator>
void ExpectChoices(std::optional<TaskOperations> (*choose)(Generator&), bool addition)
{
    for (const Choice& choice : Choices) {
        SCOPED_TRACE(choice.type);
        // Two-digit numbers 55, 11 (and 11): every variant takes its first trial.
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{5, 5, 1, 1, 1, 1});
        // The reference is taken before ownership moves into the scope, so the recorded calls can
        // still be read after the generator has used them.
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Generator generator;
        generator.Type = choice.type;
        generator.Mode = 1;
        generator.MaxNumber = 99;

        const auto operations = choose(generator);
        ASSERT_TRUE(operations.has_value());
        const std::string content = operations->Content();
        EXPECT_EQ(Elements(content), choice.cells);
        // Line endings are expected only for two-addend addition with carrying, and never for
        // subtraction.
        EXPECT_EQ(content.find('\n') != std::string::npos, choice.lineEndings && addition);
        // The second number's ones digit is bounded by the first's only without regrouping.
        ASSERT_GE(random.calls.size(), 3u);
        // calls[2] is the third draw; its second value being 9 marks the types with regrouping.
        EXPECT_EQ(random.calls[2].second == 9, choice.regrouping);
        EXPECT_EQ(Elements(operations->Visibility(content)), choice.cells);
    }
    // A trailing space, a missing space, an unsupported count and empty text each count as
    // unknown, so the match is on the whole string.
    for (const char* unknown : {"", "2 numbers ", "4 numbers", "2 numbers(no regrouping)", "a + b = c"}) {
        Generator generator;
        generator.Type = unknown;
        EXPECT_FALSE(choose(generator).has_value()) << '"' << unknown << '"';
    }
}

TEST(ColumnTaskChoice, PicksTheVariantsOperationsByType)
{
    ExpectChoices<WrittenAdditionN>(ColumnTaskChoice::ForAdditions, true);
    ExpectChoices<WrittenSubtractionN>(ColumnTaskChoice::ForSubtractions, false);
}

class ColumnFillingTest : public ::testing::Test {
protected:
    // One list holds every item a test adds; Fill always works on the row added last.
    ListBox list{MainWindowModel::WorksheetColumns};

    // A new column item as its defaults make it, with earlier tasks.
    RowRecordPtr AddItem(const std::string& type, std::int64_t mode)
    {
        LB_WorksheetItems_Row settings;
        settings.Type = type;
        settings.Mode = mode;
        settings.MinNumber = 1;
        settings.MaxNumber = 99;
        // The row is added with earlier tasks so that a failed fill can be compared against the
        // row as it was.
        return AddRowWithOldTasks(list, settings);
    }

    bool Fill(bool addition)
    {
        // Each kind pairs its generator type with its own choice function; only FillResult::Filled
        // counts as success.
        const FillResult result = addition ? ItemKinds::FillRow<WrittenAdditionN>(list, list.LastIndex(),
                                                                                  ColumnTaskChoice::ForAdditions)
                                           : ItemKinds::FillRow<WrittenSubtractionN>(list, list.LastIndex(),
                                                                                     ColumnTaskChoice::ForSubtractions);
        return result == FillResult::Filled;
    }
};

TEST_F(ColumnFillingTest, FillsFourDifferentTasksAndLeavesTheItemsSettingsAlone)
{
    // A fixed seed keeps the filled tasks the same on every run.
    GlobalRandomScope scope(std::make_unique<Random>(42));
    for (bool addition : {true, false})
        for (const Choice& choice : Choices) {
            SCOPED_TRACE(testing::Message() << (addition ? "addition " : "subtraction ") << choice.type);
            const RowRecordPtr record = AddItem(choice.type, 2);
            ASSERT_TRUE(Fill(addition));

            EXPECT_EQ(record->MinNumber, 1);
            EXPECT_EQ(record->MaxNumber, 99);
            // Collecting the four contents in a set lets the final size check prove that all four
            // tasks differ.
            std::set<std::string> contents;
            for (int task = 1; task <= 4; ++task) {
                const std::string& content = record->Content(task);
                const std::string& visibility = record->ContentVisible(task);
                contents.insert(content);
                ASSERT_EQ(Elements(content), choice.cells);
                ASSERT_EQ(Elements(visibility), choice.cells);
                // Mode 2 leaves something to fill in exactly in the columns
                // where a number has a digit (the sign column: its empty n1 cell).
                for (const char* column : {"e", "z", "h", "t", "zt", "ht"}) {
                    bool digits = false;
                    bool blank = false;
                    for (const char* row : {"n1", "n2", "n3", "n_result"}) {
                        const std::string key = std::string("field_") + row + "_" + column + "_content";
                        // Two-number variants have no n3 row, so that row is skipped when cells is
                        // 18.
                        if (std::string(row) == "n3" && choice.cells == 18) continue;
                        // digits is set when any number row has content in this column; blank is
                        // set when any row, the result row included, is not visible there.
                        if (std::string(row) != "n_result" && !M_TextProcessing::ParseXMLKey(key, content).empty())
                            digits = true;
                        if (!M_TextProcessing::IsVisible(M_TextProcessing::ParseXMLKey(key + "visible", visibility)))
                            blank = true;
                    }
                    // In mode 2 the two must agree per column: a column is left to fill exactly
                    // when some number has a digit in it.
                    EXPECT_EQ(blank, digits) << "task " << task << " column " << column;
                }
            }
            EXPECT_EQ(contents.size(), 4u);
        }
}

TEST_F(ColumnFillingTest, AnUnknownTypeKeepsTheEarlierTasks)
{
    GlobalRandomScope scope(std::make_unique<Random>(3));
    const RowRecordPtr unknown = AddItem("2 numbers ", 1);
    // A full copy of the row before the fill, so the comparison covers every field and not only
    // the tasks.
    const LB_WorksheetItems_Row before = *unknown;
    EXPECT_FALSE(Fill(true));
    EXPECT_EQ(*RowRecordAt(list, list.LastIndex()), before);

    // A size the inspector never offers, with a smallest number that one
    // digit cannot reach, still fills; the item keeps its settings.
    const RowRecordPtr odd = AddItem("3 numbers (no regrouping)", 1);
    odd->MaxNumber = 50;
    odd->MinNumber = 10;
    EXPECT_TRUE(Fill(false));
    EXPECT_EQ(odd->MaxNumber, 50);
    EXPECT_EQ(odd->MinNumber, 10);
    for (int task = 1; task <= 4; ++task)
        EXPECT_FALSE(M_TextProcessing::ParseXMLKey("field_n1_z_content", odd->Content(task)).empty());
}

}  // namespace
