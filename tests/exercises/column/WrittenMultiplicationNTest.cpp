/*
 * Tests the generator of written multiplications. It draws two factors from the global random
 * source and writes factors, partial products and product as a content text of field elements on a
 * 7-row, 8-column grid, with rows 0 and 1 for the factors, rows 2 to 5 for the partial products
 * and row 6 for the product. ScriptedRandom answers with fixed numbers and records the ranges
 * asked for, and GlobalRandomScope installs a source for one scope. The tests cover worked
 * examples of each type, the exact text layout, the visibility text, case of the type, unknown
 * types, clamping, invariants over seeded draws and filling a worksheet row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exercises/column/WrittenMultiplicationN.h"
#include "kinds/FillTasks.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Text.h"
#include "support/GlobalRandomScope.h"
#include "support/OldTasks.h"
#include "support/ScriptedRandom.h"

namespace {

constexpr const char* Times = "\xC3\x97";

// For example Key(2, 5, "_content") gives "field_2_5_content".
std::string Key(int r, int c, const char* suffix)
{
    return "field_" + std::to_string(r) + "_" + std::to_string(c) + suffix;
}

// The grid of a content text, one string per row from column 7 on the left
// to column 0 on the right: "." an empty cell, "x" the times sign.
std::vector<std::string> Rows(const std::string& content)
{
    std::vector<std::string> rows;
    for (int r = 0; r < 7; ++r) {
        std::string row;
        for (int c = 7; c >= 0; --c) {
            const std::string value = M_TextProcessing::ParseXMLKey(Key(r, c, "_content"), content);
            if (value.empty()) row += '.';
            else if (value == Times) row += 'x';
            else if (value.size() == 1) row += value;
            else row += '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// A fresh generator each call, so nothing carries over from an earlier draw; Constructor runs
// before Type is set.
std::string Generate(const std::string& type)
{
    WrittenMultiplicationN generator;
    generator.Constructor(nullptr);
    generator.Type = type;
    return generator.GenerateNumbers();
}

using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct Example {
    const char* type;
    std::int64_t first;
    std::int64_t second;
    std::vector<std::string> rows;
};

// Rows read left to right from column 7 to 0. For 347 x 26, row 2 holds 347*6 = 2082, row 3 holds
// 347*2 = 694 shifted one column left, and row 6 holds 2082 + 6940 = 9022. The times sign always
// sits in column 4, and a zero digit still gives a full partial row, as "00" for 58 x 40.
const Example Examples[] = {
    {"2 x 1", 47, 8, {"......47", "...x...8", ".....376", "........", "........", "........", ".....376"}},
    {"3 x 1", 305, 7, {".....305", "...x...7", "....2135", "........", "........", "........", "....2135"}},
    {"4 x 1", 9999, 9, {"....9999", "...x...9", "...89991", "........", "........", "........", "...89991"}},
    {"2 x 2", 58, 40, {"......58", "...x..40", "......00", "....232.", "........", "........", "....2320"}},
    {"3 x 2", 347, 26, {".....347", "...x..26", "....2082", "....694.", "........", "........", "....9022"}},
    {"4 x 2", 1234, 56, {"....1234", "...x..56", "....7404", "...6170.", "........", "........", "...69104"}},
    {"2 x 3", 58, 307, {"......58", "...x.307", ".....406", ".....00.", "...174..", "........", "...17806"}},
    {"3 x 3", 999, 999, {".....999", "...x.999", "....8991", "...8991.", "..8991..", "........", "..998001"}},
    {"4 x 3", 9999, 999, {"....9999", "...x.999", "...89991", "..89991.", ".89991..", "........", ".9989001"}},
    {"2 x 4", 10, 1000, {"......10", "...x1000", "......00", ".....00.", "....00..", "...10...", "...10000"}},
    {"3 x 4", 123, 4567, {".....123", "...x4567", ".....861", "....738.", "...615..", "..492...", "..561741"}},
};

// The inclusive range of numbers with that many digits, for example 3 gives {100, 999} and 1 gives
// {1, 9}.
std::pair<std::int64_t, std::int64_t> DigitRange(int digits)
{
    std::int64_t low = 1;
    for (int i = 1; i < digits; ++i) low *= 10;
    return {low, low * 10 - 1};
}

}  // namespace

TEST(WrittenMultiplicationN, WorkedExampleOfEveryType)
{
    for (const Example& e : Examples) {
        SCOPED_TRACE(e.type);
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{e.first, e.second});
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        EXPECT_EQ(Rows(Generate(e.type)), e.rows);

        // Exactly two draws: the first factor's range, then the second's.
        const std::string type = e.type;
        // A one-digit second factor is asked for in 2..9, not in DigitRange(1).
        const auto second = type.back() == '1' ? std::make_pair<std::int64_t, std::int64_t>(2, 9)
                                               : DigitRange(type.back() - '0');
        EXPECT_EQ(random.calls, (Calls{DigitRange(type.front() - '0'), second}));
    }
}

TEST(WrittenMultiplicationN, ContentTextIsFiftySixElementsEachOnItsOwnLine)
{
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{347, 26}));
    const std::string content = Generate("3 x 2");

    std::string expected;
    const std::vector<std::string> values = {"7", "4", "3", "", "",    "", "", "",  //
                                             "6", "2", "",  "", Times, "", "", ""};
    for (int i = 0; i < 16; ++i) {
        // The first 16 elements are rows 0 and 1 in column order 0 to 7, so 347 appears reversed
        // as "7", "4", "3", and the times sign of row 1 sits at column 4.
        const std::string key = Key(i / 8, i % 8, "_content");
        expected += "<" + key + ">" + values[static_cast<std::size_t>(i)] + "</" + key + ">\n";
    }
    EXPECT_EQ(content.substr(0, expected.size()), expected);
    // The text ends with the empty element of row 6, column 7, followed by a line ending, which
    // makes exactly 40 characters.
    EXPECT_EQ(content.substr(content.size() - 40), "<field_6_7_content></field_6_7_content>\n");

    // Element by element in row-major order, nothing between them but the line endings.
    std::size_t at = 0;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 8; ++c) {
            const std::string open = "<" + Key(r, c, "_content") + ">";
            ASSERT_EQ(content.compare(at, open.size(), open), 0) << r << "," << c;
            // Each element must start exactly where the previous line ended, which proves 56 lines
            // in row-major order with nothing else between them.
            at = content.find('\n', at) + 1;
        }
    EXPECT_EQ(at, content.size());
}

TEST(WrittenMultiplicationN, VisibilityShowsTheFactorRowsWhateverTheContent)
{
    std::string expected;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 8; ++c) {
            const std::string key = Key(r, c, "_contentvisible");
            // Only the two factor rows are visible, and every other row is hidden.
            expected += "<" + key + ">" + (r <= 1 ? "TRUE" : "FALSE") + "</" + key + ">\n";
        }
    WrittenMultiplicationN generator;
    generator.Constructor(nullptr);
    // The visibility does not depend on the type, not even on a type that is not recognised.
    for (const char* type : {"2 x 1", "3 x 4", "nonsense"}) {
        generator.Type = type;
        EXPECT_EQ(generator.GenerateTasksWithNumbers(""), expected) << type;
        // Content passed in, even with a digit in a partial-product row, does not change the
        // visibility.
        EXPECT_EQ(generator.GenerateTasksWithNumbers("<field_2_0_content>5</field_2_0_content>"), expected);
    }
}

TEST(WrittenMultiplicationN, TypeIsComparedWithoutRegardToCase)
{
    std::vector<std::string> drawn;
    for (const char* type : {"3 x 2", "3 X 2"}) {
        GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{347, 26}));
        // With the same scripted answers, the upper-case "X" must give the same text as the
        // lower-case one.
        drawn.push_back(Generate(type));
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST(WrittenMultiplicationN, UnknownTypeDrawsNothingAndGivesZeroTimesZero)
{
    const std::vector<std::string> zero = {".......0", "...x...0", ".......0", "........",
                                           "........", "........", ".......0"};
    // Wrong digit counts, an empty string, missing spaces and a trailing space are all treated as
    // unknown.
    for (const char* type : {"4 x 4", "", "2x1", "2 x 5", "3 x 2 "}) {
        SCOPED_TRACE(type);
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{347, 26});
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        const std::string once = Generate(type);
        EXPECT_EQ(Rows(once), zero);
        // A second call gives the same zero grid, and the source is never asked for a number.
        EXPECT_EQ(Generate(type), once);
        EXPECT_TRUE(random.calls.empty());
    }
}

// A source answering outside the asked range must not put digits off the grid.
TEST(WrittenMultiplicationN, AnswersOutsideTheRangeAreHeldToIt)
{
    // -5 is raised to the lowest two-digit value 10 and 123456789 is lowered to 9999, so each
    // partial product is 10*9 = 90, shifted one column per row, and the product is 99990.
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{-5, 123456789}));
    EXPECT_EQ(Rows(Generate("2 x 4")), (std::vector<std::string>{"......10", "...x9999", "......90", ".....90.",
                                                                 "....90..", "...90...", "...99990"}));
}

// Over many seeded draws of every type: digit counts as the type says, the
// partial products at their place values add up to the product, and column
// 7 stays empty.
TEST(WrittenMultiplicationN, PartialProductsAddUpToTheProduct)
{
    // A fixed seed keeps the 300 draws per type repeatable.
    GlobalRandomScope scope(std::make_unique<Random>(20261212));
    for (const Example& e : Examples) {
        SCOPED_TRACE(e.type);
        const int a = e.type[0] - '0';
        const int b = e.type[4] - '0';
        for (int draw = 0; draw < 300; ++draw) {
            const std::string content = Generate(e.type);
            // Joins the row's cells from column 7 down to 0; empty cells add nothing, so the
            // result is just the number.
            auto number = [&](int r) {
                std::string digits;
                for (int c = 7; c >= 0; --c) digits += M_TextProcessing::ParseXMLKey(Key(r, c, "_content"), content);
                return digits;
            };
            const std::string first = number(0);
            std::string second = number(1);
            ASSERT_EQ(second.substr(0, 2), Times);
            // The times sign heads row 1 and is cut off before the digits of the second factor are
            // counted.
            second = second.substr(2);
            ASSERT_EQ(first.size(), static_cast<std::size_t>(a));
            ASSERT_EQ(second.size(), static_cast<std::size_t>(b));
            ASSERT_NE(first[0], '0');
            ASSERT_NE(second[0], '0');
            // A one-digit second factor is never 0 or 1, which matches the range 2..9 asked for.
            if (b == 1) {
                ASSERT_GE(second[0], '2');
            }

            const std::int64_t f = *Text::ToInt(first);
            const std::int64_t s = *Text::ToInt(second);
            std::int64_t sum = 0;
            std::int64_t place = 1;
            for (int k = 0; k < 4; ++k, place *= 10) {
                const std::string partial = number(2 + k);
                // Rows past the second factor's digit count stay empty, for example rows 4 and 5
                // for "3 x 2".
                if (k >= b) {
                    ASSERT_TRUE(partial.empty()) << "row " << 2 + k;
                    continue;
                }
                // Partial product k uses the k-th digit from the right. For 347 x 26, k = 0 takes
                // 6 for 2082 at place 1 and k = 1 takes 2 for 694 at place 10.
                const int digit = second[static_cast<std::size_t>(b - 1 - k)] - '0';
                ASSERT_EQ(*Text::ToInt(partial), digit * f);
                if (digit == 0) {
                    // A zero digit gives as many zeros as the first factor has digits, not a
                    // single "0".
                    ASSERT_EQ(partial, std::string(static_cast<std::size_t>(a), '0'));
                }
                // Its last digit stands in column k.
                ASSERT_FALSE(M_TextProcessing::ParseXMLKey(Key(2 + k, k, "_content"), content).empty());
                sum += *Text::ToInt(partial) * place;
            }
            ASSERT_EQ(*Text::ToInt(number(6)), f * s);
            ASSERT_EQ(sum, f * s);
            // Column 7 stays empty in every row, because even the longest product, 4 x 3, needs
            // only columns 0 to 6.
            for (int r = 0; r < 7; ++r)
                ASSERT_TRUE(M_TextProcessing::ParseXMLKey(Key(r, 7, "_content"), content).empty());
        }
    }
}

namespace {
// A one-row worksheet list for this exercise, with the given type and mode 1, whose row record
// comes from AddRowWithOldTasks.
struct FilledItem {
    ListBox list{MainWindowModel::WorksheetColumns};
    RowRecordPtr record;

    explicit FilledItem(const std::string& type)
    {
        LB_WorksheetItems_Row settings;
        settings.Item = "Written multiplications (N)";
        settings.Type = type;
        settings.Mode = 1;
        record = AddRowWithOldTasks(list, settings);
    }
};
}  // namespace

TEST(WrittenMultiplicationN, FillingStoresFourDistinctTasksWithTheirVisibility)
{
    // Task 2 first repeats task 1 and is drawn again.
    GlobalRandomScope scope(
        std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{47, 8, 47, 8, 12, 3, 99, 9, 10, 2}));
    FilledItem item("2 x 1");
    EXPECT_EQ(ItemKinds::FillRow<WrittenMultiplicationN>(item.list, 0), FillResult::Filled);
    // Each task must store the same visibility text that a generator gives for empty content.
    const std::string visibility = WrittenMultiplicationN().GenerateTasksWithNumbers("");
    const std::string products[] = {".....376", "......36", ".....891", "......20"};
    for (int task = 1; task <= 4; ++task) {
        SCOPED_TRACE(task);
        // Row 2 is the only partial product for a one-digit second factor.
        EXPECT_EQ(Rows(item.record->Content(task))[2], products[task - 1]);
        EXPECT_EQ(item.record->ContentVisible(task), visibility);
    }
}

TEST(WrittenMultiplicationN, FillingKeepsTheTasksOfAnUnknownType)
{
    auto source = std::make_unique<ScriptedRandom>();
    ScriptedRandom& random = *source;
    GlobalRandomScope scope(std::move(source));
    FilledItem item("4 x 4");
    const LB_WorksheetItems_Row before = *item.record;
    // For an unknown type the fill reports TasksKept, the row is left exactly as it was and no
    // number is drawn.
    EXPECT_EQ(ItemKinds::FillRow<WrittenMultiplicationN>(item.list, 0), FillResult::TasksKept);
    EXPECT_EQ(*item.record, before);
    EXPECT_TRUE(random.calls.empty());
}
