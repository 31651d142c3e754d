/*
 * Tests for the two column generators, WrittenAdditionN and WrittenSubtractionN, run under a
 * random source installed by GlobalRandomScope. The source is either a ScriptedRandom that replays
 * fixed values and records each draw, or a seeded Random. Draw builds a generator, sets its
 * fields, takes the content text and optionally the visibility text, in that order. Cells reads
 * either text back into a grid of six cells per row through M_TextProcessing::ParseXMLKey.
 * Scripted cases check exact cells, draws and flags. Seeded runs check sums, differences, bounds,
 * regrouping, sign placement and Mode 2 hiding over many draws. A last group checks that a
 * generator's visibility for the task it just drew matches what a fresh generator reads from the
 * same content with the same draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "exercises/column/ColumnDraws.h"
#include "exercises/column/WrittenAdditionN.h"
#include "exercises/column/WrittenSubtractionN.h"
#include "model/M_TextProcessing.h"
#include "platform/Text.h"
#include "support/DrawnSpan.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

using ColumnDraws::Variant;
using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;
using Row = std::array<std::string, 6>;
using Grid = std::vector<Row>;

// The subtraction sign: expected rows put it in cells, and the parsers below treat a cell equal to
// it as a sign, not a digit.
constexpr const char* EmDash = "\xE2\x80\x94";
// Cell order within a Row. Index 0 is the ones column, which is why NumberIn builds numbers by
// putting each later cell's digit in front.
const std::array<const char*, 6> ColumnNames = {"e", "z", "h", "t", "zt", "ht"};

enum class Kind { Addition, Subtraction };

// Only the two three-number variants give 3; every other value, Unrecognised included, gives 2.
int CountOf(Variant variant)
{
    return variant == Variant::ThreeNumbers || variant == Variant::ThreeNumbersNoRegrouping ? 3 : 2;
}

// One name per number plus the result row, so a count of 3 gives four rows and any other count
// gives three.
std::vector<std::string> RowNames(int count)
{
    if (count == 3) return {"n1", "n2", "n3", "n_result"};
    return {"n1", "n2", "n_result"};
}

// The cells of a column task text, row by row, as the renderer reads them.
Grid Cells(const std::string& text, int count, const std::string& suffix = "_content")
{
    Grid grid;
    // Each key is built as field_<row>_<column><suffix>, so field_n1_e_content is the first cell;
    // the suffix _contentvisible reads a visibility text with the same walk.
    for (const std::string& row : RowNames(count)) {
        Row cells;
        for (std::size_t c = 0; c < 6; ++c)
            cells[c] = M_TextProcessing::ParseXMLKey("field_" + row + "_" + ColumnNames[c] + suffix, text);
        grid.push_back(cells);
    }
    return grid;
}

// A row written as its six cells from e to ht, separated by commas.
Row RowOf(const std::string& written)
{
    Row row;
    std::stringstream in(written);
    // Each cell starts empty, so missing trailing fields stay empty: "7,4,,,," gives 7, 4 and four
    // empty cells.
    for (std::string& cell : row) std::getline(in, cell, ',');
    return row;
}

// Flags of a visibility text, one letter per cell from e to ht: T shown, F hidden.
std::vector<std::string> Flags(const std::string& visibility, int count)
{
    std::vector<std::string> rows;
    for (const Row& row : Cells(visibility, count, "_contentvisible")) {
        std::string letters;
        // Any value other than True or False shows up as '?', so an expected flag string never
        // matches a malformed cell.
        for (const std::string& flag : row) letters += flag == "True" ? 'T' : flag == "False" ? 'F' : '?';
        rows.push_back(letters);
    }
    return rows;
}

std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // The next search starts one past the previous hit, so overlapping matches are counted too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Defaults apply to every field a designated initializer leaves out; for example, {.maxNumber =
// 999} keeps minNumber 1, mode 1 and removeZero false.
struct Settings {
    std::int64_t maxNumber = 99;
    std::int64_t minNumber = 1;
    std::int64_t mode = 1;
    bool removeZero = false;
};

template <class Generator>
std::string Generate(Generator& generator, Variant variant)
{
    switch (variant) {
    case Variant::TwoNumbers: return generator.GenerateNumbers2N();
    case Variant::TwoNumbersNoRegrouping: return generator.GenerateNumbers2Nnr();
    case Variant::ThreeNumbers: return generator.GenerateNumbers3N();
    case Variant::ThreeNumbersNoRegrouping: return generator.GenerateNumbers3Nnr();
    // Unrecognised falls through to an empty content text.
    case Variant::Unrecognised: break;
    }
    return {};
}

template <class Generator>
std::string Visibility(Generator& generator, const std::string& content, int count)
{
    // The count picks the method and need not match the variant the generator drew; the visibility
    // tests rely on this to ask for the other count.
    return count == 3 ? generator.GenerateTasksWithNumbers3N(content) : generator.GenerateTasksWithNumbers2N(content);
}

struct Drawn {
    std::string content;
    std::string visibility;
    std::int64_t minNumber = 0;  // the generator's own after the draw
    std::int64_t maxNumber = 0;
};

template <class Generator>
Drawn DrawWith(Variant variant, const Settings& s, bool withVisibility)
{
    // A fresh generator per draw, so no state is carried from one task to the next; only the
    // global random source runs on.
    Generator generator;
    generator.Constructor(nullptr);
    generator.MaxNumber = s.maxNumber;
    generator.MinNumber = s.minNumber;
    generator.Mode = s.mode;
    generator.RemoveZero = s.removeZero;
    Drawn drawn;
    drawn.content = Generate(generator, variant);
    // Visibility is taken after the content, so its draws follow the content's draws in the random
    // stream, as the scripted examples expect.
    if (withVisibility) drawn.visibility = Visibility(generator, drawn.content, CountOf(variant));
    // Read back after the draw because the generator rewrites its bounds: the tests expect
    // MinNumber 10 after setting 1 with MaxNumber 99 or 999.
    drawn.minNumber = generator.MinNumber;
    drawn.maxNumber = generator.MaxNumber;
    return drawn;
}

// One task drawn the way the filling draws it: content, then visibility.
Drawn Draw(Kind kind, Variant variant, const Settings& s, bool withVisibility = false)
{
    // The kind selects the generator type; everything else is shared through DrawWith.
    return kind == Kind::Addition ? DrawWith<WrittenAdditionN>(variant, s, withVisibility)
                                  : DrawWith<WrittenSubtractionN>(variant, s, withVisibility);
}

// ---------------------------------------------------------------- contents

struct Example {
    const char* name;
    Kind kind;
    Variant variant;
    Settings settings;
    // Values ScriptedRandom hands out in order; the test checks that all of them are used.
    std::vector<std::int64_t> script;
    std::vector<std::string> rows;  // expected cells, see RowOf
    Calls calls = {};               // expected draws, when given
};

// A std::string, so the expected rows can be built with + between string literals and the sign.
const std::string Minus = EmDash;

// Each script's values are consumed by the recorded draws in order. In the first example, the two
// 1s answer draws from 1 to 2, and 7, 4, 5, 8 answer four draws from 0 to 9. These give the digits
// ones first: "7,4" is 47, and "5,8,,+" is 85 with its sign in column t, just left of the
// three-digit result "2,3,1", which is 132.
const Example Examples[] = {
    {"47 + 85 = 132",
     Kind::Addition,
     Variant::TwoNumbers,
     {.maxNumber = 999},
     {1, 1, 7, 4, 5, 8},
     {"7,4,,,,", "5,8,,+,,", "2,3,1,,,"},
     {{1, 2}, {1, 2}, {0, 9}, {0, 9}, {0, 9}, {0, 9}}},
    // 10 + 90 exceeds 99 and 9 is below 10; 10 + 89 = 99 meets both bounds.
    {"10 + 89 = 99 after two rejected trials",
     Kind::Addition,
     Variant::TwoNumbers,
     {.maxNumber = 99},
     {0, 1, 0, 9, 9, 0, 0, 5, 0, 1, 9, 8},
     {"0,1,,,,", "9,8,+,,,", "9,9,,,,"}},
    {"61 + 52 + 43 = 156",
     Kind::Addition,
     Variant::ThreeNumbers,
     {.maxNumber = 999},
     {1, 1, 1, 1, 6, 2, 5, 3, 4},
     {"1,6,,,,", "2,5,,+,,", "3,4,,+,,", "6,5,1,,,"}},
    {"21 + 104 + 32 = 157 without carrying",
     Kind::Addition,
     Variant::ThreeNumbersNoRegrouping,
     {.maxNumber = 999},
     {1, 2, 1, 1, 2, 4, 0, 1, 2, 3},
     {"1,2,,,,", "4,0,1,+,,", "2,3,,+,,", "7,5,1,,,"},
     {{1, 2}, {1, 2}, {1, 2}, {0, 9}, {0, 9}, {0, 8}, {0, 7}, {0, 9}, {0, 4}, {0, 7}}},
    {"23 + 45 = 68 without carrying, leaving out 0",
     Kind::Addition,
     Variant::TwoNumbersNoRegrouping,
     {.maxNumber = 99, .removeZero = true},
     {3, 2, 5, 4},
     {"3,2,,,,", "5,4,+,,,", "8,6,,,,"},
     {{1, 8}, {1, 8}, {1, 6}, {1, 7}}},
    {"352 - 17 = 335",
     Kind::Subtraction,
     Variant::TwoNumbers,
     {.maxNumber = 999},
     {2, 1, 2, 5, 3, 7, 1},
     {"2,5,3,,,", "7,1,," + Minus + ",,", "5,3,3,,,"}},
    {"105 - 98 = 7",
     Kind::Subtraction,
     Variant::TwoNumbers,
     {.maxNumber = 999, .mode = 2},
     {2, 1, 5, 0, 1, 8, 9},
     {"5,0,1,,,", "8,9,," + Minus + ",,", "7,,,,,"}},
    // Mode 1 with 99: 20 - 10 leaves 10, not more than MinNumber 10.
    {"21 - 10 = 11 after 20 - 10",
     Kind::Subtraction,
     Variant::TwoNumbers,
     {.maxNumber = 99, .mode = 1},
     {0, 2, 0, 1, 1, 2, 0, 1},
     {"1,2,,,,", "0,1," + Minus + ",,,", "1,1,,,,"}},
    {"11 - 10 = 1 in Mode 2",
     Kind::Subtraction,
     Variant::TwoNumbers,
     {.maxNumber = 99, .mode = 2},
     {1, 1, 0, 1},
     {"1,1,,,,", "0,1," + Minus + ",,,", "1,,,,,"}},
    {"945 - 23 - 41 = 881",
     Kind::Subtraction,
     Variant::ThreeNumbers,
     {.maxNumber = 999},
     {2, 1, 1, 5, 4, 9, 3, 2, 1, 4},
     {"5,4,9,,,", "3,2,," + Minus + ",,", "1,4,," + Minus + ",,", "1,8,8,,,"}},
    {"987 - 512 - 231 = 244 without borrowing",
     Kind::Subtraction,
     Variant::ThreeNumbersNoRegrouping,
     {.maxNumber = 999},
     {2, 2, 2, 7, 8, 9, 2, 1, 5, 1, 3, 2},
     {"7,8,9,,,", "2,1,5," + Minus + ",,", "1,3,2," + Minus + ",,", "4,4,2,,,"},
     {{1, 2}, {1, 2}, {1, 2}, {0, 9}, {0, 9}, {0, 9}, {0, 7}, {0, 8}, {0, 9}, {0, 5}, {0, 7}, {0, 4}}},
    // The subtrahend reaches past the minuend: leaving out 0, its digit there
    // is still drawn, from 1 to 0. A 0 keeps the subtrahend short and the
    // task is taken; anything else makes it too large or negative.
    {"65 - 23 = 42 when the subtrahend reaches too far",
     Kind::Subtraction,
     Variant::TwoNumbersNoRegrouping,
     {.maxNumber = 999, .removeZero = true},
     {1, 2, 5, 6, 3, 2, 0},
     {"5,6,,,,", "3,2," + Minus + ",,,", "2,4,,,,"},
     {{1, 2}, {1, 2}, {1, 9}, {1, 9}, {1, 5}, {1, 6}, {1, 0}}},
    {"65 - 23 = 42 after 65 - 123",
     Kind::Subtraction,
     Variant::TwoNumbersNoRegrouping,
     {.maxNumber = 999, .removeZero = true},
     {1, 2, 5, 6, 3, 2, 1, 1, 1, 5, 6, 3, 2},
     {"5,6,,,,", "3,2," + Minus + ",,,", "2,4,,,,"},
     {{1, 2}, {1, 2}, {1, 9}, {1, 9}, {1, 5}, {1, 6}, {1, 0}, {1, 2}, {1, 2}, {1, 9}, {1, 9}, {1, 5}, {1, 6}}},
    {"99 - 11 - 11 = 77 when the first subtrahend reaches too far",
     Kind::Subtraction,
     Variant::ThreeNumbersNoRegrouping,
     {.maxNumber = 999, .removeZero = true},
     {1, 2, 1, 9, 9, 1, 1, 0, 1, 1},
     {"9,9,,,,", "1,1," + Minus + ",,,", "1,1," + Minus + ",,,", "7,7,,,,"},
     {{1, 2}, {1, 2}, {1, 2}, {2, 9}, {2, 9}, {1, 8}, {1, 8}, {1, -1}, {1, 8}, {1, 8}}},
    {"99 - 11 - 11 = 77 when the second subtrahend reaches too far",
     Kind::Subtraction,
     Variant::ThreeNumbersNoRegrouping,
     {.maxNumber = 999, .removeZero = true},
     {1, 1, 2, 9, 9, 1, 1, 1, 1, 0},
     {"9,9,,,,", "1,1," + Minus + ",,,", "1,1," + Minus + ",,,", "7,7,,,,"},
     {{1, 2}, {1, 2}, {1, 2}, {2, 9}, {2, 9}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {1, 0}}},
    {"a minuend digit of 9 over 1 and 1, leaving out 0",
     Kind::Subtraction,
     Variant::ThreeNumbersNoRegrouping,
     {.maxNumber = 99, .removeZero = true},
     {9, 9, 1, 1, 1, 1},
     {"9,9,,,,", "1,1," + Minus + ",,,", "1,1," + Minus + ",,,", "7,7,,,,"},
     {{2, 9}, {2, 9}, {1, 8}, {1, 8}, {1, 8}, {1, 8}}},
};

TEST(ColumnGenerators, WorkedExamplesFromScriptedDraws)
{
    // A new scope per example, so each example starts with its own script and an empty list of
    // recorded draws.
    for (const Example& example : Examples) {
        SCOPED_TRACE(example.name);
        auto source = std::make_unique<ScriptedRandom>(example.script);
        // The reference is taken before ownership moves into the scope, so the test can still read
        // Remaining and calls afterwards.
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));

        const Drawn drawn = Draw(example.kind, example.variant, example.settings);
        const int count = CountOf(example.variant);
        // Zero left means the generator asked for exactly as many values as the script holds: none
        // fewer, none more.
        EXPECT_EQ(random.Remaining(), 0u);
        if (!example.calls.empty()) {
            EXPECT_EQ(random.calls, example.calls);
        }

        Grid expected;
        for (const std::string& row : example.rows) expected.push_back(RowOf(row));
        EXPECT_EQ(Cells(drawn.content, count), expected);
        // Six closing tags per row: 18 for two numbers, 24 for three.
        EXPECT_EQ(Occurrences(drawn.content, "</field_"), static_cast<std::size_t>(6 * (count + 1)));
        // Every example uses MaxNumber 99 or 999, and the generator resets MinNumber to 10 for
        // both, whatever Settings gave.
        EXPECT_EQ(drawn.minNumber, 10);
    }
}

TEST(ColumnGenerators, ElementsComeRowByRowAndOnlyTwoAddendsWithCarryingEndEachWithALineEnding)
{
    // Each call installs its own seed-7 source, so each variant is checked on a reproducible draw.
    auto check = [](Kind kind, Variant variant, bool lineEndings) {
        GlobalRandomScope scope(std::make_unique<Random>(7));
        const std::string text = Draw(kind, variant, {.maxNumber = 999}).content;
        const int count = CountOf(variant);

        std::size_t at = 0;
        for (const std::string& row : RowNames(count))
            for (const char* column : ColumnNames) {
                const std::string close = "</field_" + row + "_" + column + "_content>";
                const auto found = text.find(close, at);
                ASSERT_NE(found, std::string::npos) << close;
                at = found + close.size();
                // Only the addition of two numbers with carrying puts a newline after each
                // element; every other variant puts nothing between elements.
                EXPECT_EQ(text.compare(at, 1, "\n") == 0, lineEndings) << close;
            }
        // rfind at position 0 checks that the text starts with the first element.
        EXPECT_EQ(text.rfind("<field_n1_e_content>", 0), 0u);
        // Nothing may follow the last element except its own newline.
        EXPECT_EQ(at + (lineEndings ? 1 : 0), text.size());
        // 18 newlines means one after each of the 3 rows × 6 cells.
        EXPECT_EQ(Occurrences(text, "\n"), lineEndings ? 18u : 0u);
    };
    check(Kind::Addition, Variant::TwoNumbers, true);
    check(Kind::Addition, Variant::TwoNumbersNoRegrouping, false);
    check(Kind::Addition, Variant::ThreeNumbers, false);
    check(Kind::Subtraction, Variant::TwoNumbers, false);
    check(Kind::Subtraction, Variant::ThreeNumbersNoRegrouping, false);
}

// ------------------------------------------------------- many seeded draws

// The number a row holds, read from its digit cells; the sign is left out.
// -1 when the row is no run of digits from the ones upward.
std::int64_t NumberIn(const Row& row, const std::string& sign, std::size_t* length)
{
    // Digits are collected most significant first; an empty cell or the sign ends the run, and any
    // digit after that gives -1.
    std::string digits;
    bool ended = false;
    for (const std::string& cell : row) {
        if (cell.empty() || cell == sign) {
            ended = true;
            continue;
        }
        // Cells holding more than one character or a non-digit also give -1; in that case *length
        // is left unchanged, so callers reset it first.
        if (ended || cell.size() != 1 || cell[0] < '0' || cell[0] > '9') return -1;
        // Putting each digit in front reads the row from the ones upward: {"2","3","1","","",""}
        // becomes "132".
        digits.insert(digits.begin(), cell[0]);
    }
    *length = digits.size();
    // A string that Text::ToInt rejects becomes -1, which the callers treat as a failed parse.
    return Text::ToInt(digits).value_or(-1);
}

// For one offered MaxNumber, the MinNumber the generator sets and the shortest and longest digit
// counts its numbers may have.
struct Size {
    std::int64_t maxNumber;
    std::int64_t minNumber;
    std::size_t shortest;
    std::size_t longest;
};

// With 999, numbers have two or three digits from 10 up; with 99, both bounds are two digits.
const Size Sizes[] = {{99, 10, 2, 2}, {999, 10, 2, 3}, {9999, 100, 3, 4}, {99999, 1000, 4, 5}};

// Mode 2 hides one cell in every column that holds a digit of a number:
// among all cells where every number has a digit there, otherwise among the
// filled cells and the result cell, with empty number cells hidden and a
// sign always shown.
void ExpectModeTwoFlags(const std::string& content, const std::string& visibility, int count, const std::string& sign)
{
    // Flags are checked column by column over all six columns, row by row down to the result row.
    const Grid cells = Cells(content, count);
    const std::vector<std::string> flags = Flags(visibility, count);
    for (std::size_t c = 0; c < 6; ++c) {
        auto hidden = [&](int r) { return flags[static_cast<std::size_t>(r)][c] == 'F'; };
        auto cell = [&](int r) -> const std::string& { return cells[static_cast<std::size_t>(r)][c]; };
        int filled = 0;
        // Signs count as filled, so a column holding only a sign is not treated as empty.
        for (int r = 0; r < count; ++r) filled += cell(r).empty() ? 0 : 1;
        // A column with no number cell at all, as column h of 47 + 85 = 132, must show every cell,
        // the result cell included.
        if (filled == 0) {
            for (int r = 0; r <= count; ++r) EXPECT_FALSE(hidden(r)) << "column " << c;
            continue;
        }
        // Candidates are the result cell and the digit cells of the numbers; empty number cells
        // are always hidden and the sign always shown, so neither counts.
        int hiddenCandidates = hidden(count) ? 1 : 0;
        bool signInColumn = false;
        for (int r = 0; r < count; ++r) {
            if (cell(r).empty()) {
                EXPECT_TRUE(hidden(r)) << "empty number cell, column " << c;
            } else if (cell(r) == sign) {
                signInColumn = true;
                EXPECT_FALSE(hidden(r)) << "sign, column " << c;
            } else {
                hiddenCandidates += hidden(r) ? 1 : 0;
            }
        }
        // A draw that falls on a sign leaves nothing hidden.
        if (signInColumn) {
            EXPECT_LE(hiddenCandidates, 1) << "column " << c;
        } else {
            EXPECT_EQ(hiddenCandidates, 1) << "column " << c;
        }
    }
}

// Each kind, variant and Size gets 2 removeZero values × 2 modes × 60 draws from one seeded
// stream, with the rules checked on every task.
TEST(ColumnGenerators, ManySeededTasksKeepTheirRules)
{
    const Variant variants[] = {Variant::TwoNumbers, Variant::TwoNumbersNoRegrouping, Variant::ThreeNumbers,
                                Variant::ThreeNumbersNoRegrouping};
    // One source for the whole test, so a failure reproduces only when the loops run in the same
    // order.
    GlobalRandomScope scope(std::make_unique<Random>(20261212));
    for (Kind kind : {Kind::Addition, Kind::Subtraction})
        for (Variant variant : variants)
            for (const Size& size : Sizes) {
                // Both lengths of the size occur for the first number.
                std::set<std::size_t> firstLengths;
                // firstLengths is gathered across all 240 draws of one Size before its check.
                for (bool removeZero : {false, true})
                    for (std::int64_t mode : {1, 2}) {
                        const bool addition = kind == Kind::Addition;
                        const bool noRegrouping = variant == Variant::TwoNumbersNoRegrouping ||
                                                  variant == Variant::ThreeNumbersNoRegrouping;
                        const int count = CountOf(variant);
                        const std::string sign = addition ? "+" : EmDash;
                        SCOPED_TRACE(testing::Message() << (addition ? "addition" : "subtraction") << " count " << count
                                                        << (noRegrouping ? " nr" : "") << " max " << size.maxNumber
                                                        << " removeZero " << removeZero << " mode " << mode);
                        for (int i = 0; i < 60; ++i) {
                            const Settings s{
                                .maxNumber = size.maxNumber, .minNumber = 1, .mode = mode, .removeZero = removeZero};
                            const Drawn drawn = Draw(kind, variant, s, true);
                            // Whatever MinNumber 1 is passed, the generator must set the bounds of
                            // the matching Size.
                            ASSERT_EQ(drawn.minNumber, size.minNumber);
                            ASSERT_EQ(drawn.maxNumber, size.maxNumber);

                            const Grid cells = Cells(drawn.content, count);
                            std::vector<std::int64_t> n;
                            std::vector<std::size_t> lengths;
                            for (int r = 0; r <= count; ++r) {
                                std::size_t length = 0;
                                n.push_back(NumberIn(cells[static_cast<std::size_t>(r)], sign, &length));
                                lengths.push_back(length);
                                ASSERT_GE(n.back(), 0) << drawn.content;
                            }
                            // Collected so the test can check below that both digit counts of a
                            // two-length Size really occur.
                            firstLengths.insert(lengths[0]);
                            const std::int64_t result = n[static_cast<std::size_t>(count)];
                            // Only number rows are held to the bounds and lengths; the result row
                            // may be shorter or longer.
                            for (int r = 0; r < count; ++r) {
                                ASSERT_GE(n[static_cast<std::size_t>(r)], size.minNumber) << drawn.content;
                                ASSERT_GE(lengths[static_cast<std::size_t>(r)], size.shortest) << drawn.content;
                                ASSERT_LE(lengths[static_cast<std::size_t>(r)], size.longest) << drawn.content;
                                // With removeZero, no number cell may hold 0; result cells may.
                                if (removeZero) {
                                    for (const std::string& cell : cells[static_cast<std::size_t>(r)])
                                        ASSERT_NE(cell, "0") << drawn.content;
                                }
                            }
                            // Addition: the result row equals the sum of all numbers and stays
                            // within MaxNumber.
                            if (addition) {
                                std::int64_t sum = 0;
                                for (int r = 0; r < count; ++r) sum += n[static_cast<std::size_t>(r)];
                                ASSERT_EQ(result, sum) << drawn.content;
                                ASSERT_LE(result, size.maxNumber) << drawn.content;
                            } else {
                                // The first number is the minuend, and every later one is
                                // subtracted from it.
                                std::int64_t difference = n[0];
                                for (int r = 1; r < count; ++r) difference -= n[static_cast<std::size_t>(r)];
                                ASSERT_EQ(result, difference) << drawn.content;
                                // Mode 1 needs a difference above the Size's MinNumber, while Mode
                                // 2 only needs it above 0; for example, with 99 the difference 10
                                // of 20 - 10 fails Mode 1.
                                ASSERT_GT(result, mode == 1 ? size.minNumber : 0) << drawn.content;
                            }
                            // Only columns e to zt are checked. Addition needs each column's
                            // digits to add up to at most 9; subtraction needs the subtrahends'
                            // digits to add up to at most the minuend's digit. Signs and empty
                            // cells count as 0.
                            if (noRegrouping)
                                for (std::size_t c = 0; c < 5; ++c) {
                                    auto digit = [&](int r) {
                                        const std::string& cell = cells[static_cast<std::size_t>(r)][c];
                                        return cell.empty() || cell == sign ? 0 : cell[0] - '0';
                                    };
                                    int others = 0;
                                    for (int r = 1; r < count; ++r) others += digit(r);
                                    ASSERT_LE(addition ? digit(0) + others : others, addition ? 9 : digit(0))
                                        << drawn.content;
                                }

                            // The sign stands in every row below the first, just left of the widest number.
                            const std::size_t signColumn = addition ? lengths[static_cast<std::size_t>(count)]
                                                                    : lengths[0];
                            // The sign must be in the given column of each middle row and nowhere
                            // else: 47 + 85 = 132 puts it in column 3 (the result's length), and
                            // 21 - 10 puts it in column 2 (the minuend's length).
                            for (int r = 0; r <= count; ++r)
                                for (std::size_t c = 0; c < 6; ++c)
                                    ASSERT_EQ(cells[static_cast<std::size_t>(r)][c] == sign,
                                              r > 0 && r < count && c == signColumn)
                                        << drawn.content;

                            // Flags are checked only for Mode 2; Mode 1 flags are fixed and
                            // covered by the scripted visibility examples.
                            if (mode == 2) ExpectModeTwoFlags(drawn.content, drawn.visibility, count, sign);
                        }
                    }
                if (size.shortest != size.longest) {
                    EXPECT_EQ(firstLengths.size(), 2u);
                }
            }
}

TEST(ColumnGenerators, ManySeededTasksReachTheEdgesOfTheirRules)
{
    // Two-digit numbers from 10: the least number drawn, a sum that is the
    // largest number, a difference just above the least the Mode allows, and
    // columns that carry or borrow next to columns that do not, or, in the
    // variants without regrouping, a column that just does not.
    struct Case {
        Kind kind;
        Variant variant;
        bool removeZero;
        std::int64_t mode;
        std::int64_t leastNumber;
        std::int64_t resultEdge;  // the largest sum, the smallest difference
    };
    // leastNumber is 11 with removeZero because 10 holds a 0. resultEdge for subtraction is 11 in
    // Mode 1, just above MinNumber 10, and 1 in Mode 2.
    const Case cases[] = {
        {Kind::Addition, Variant::TwoNumbers, false, 1, 10, 99},
        {Kind::Addition, Variant::TwoNumbers, true, 1, 11, 99},
        {Kind::Addition, Variant::TwoNumbersNoRegrouping, false, 1, 10, 99},
        {Kind::Addition, Variant::TwoNumbersNoRegrouping, true, 1, 11, 99},
        {Kind::Addition, Variant::ThreeNumbers, false, 1, 10, 99},
        {Kind::Addition, Variant::ThreeNumbersNoRegrouping, false, 1, 10, 99},
        {Kind::Addition, Variant::ThreeNumbersNoRegrouping, true, 1, 11, 99},
        {Kind::Subtraction, Variant::TwoNumbers, false, 1, 10, 11},
        {Kind::Subtraction, Variant::TwoNumbers, false, 2, 10, 1},
        {Kind::Subtraction, Variant::TwoNumbersNoRegrouping, true, 1, 11, 11},
        {Kind::Subtraction, Variant::ThreeNumbers, false, 1, 10, 11},
        {Kind::Subtraction, Variant::ThreeNumbersNoRegrouping, false, 1, 10, 11},
        {Kind::Subtraction, Variant::ThreeNumbersNoRegrouping, true, 2, 11, 1},
    };
    // 3000 draws per case are taken from one seeded stream so that the edge values are likely to
    // appear.
    GlobalRandomScope scope(std::make_unique<Random>(99));
    for (const Case& c : cases) {
        const bool addition = c.kind == Kind::Addition;
        const bool noRegrouping = c.variant == Variant::TwoNumbersNoRegrouping ||
                                  c.variant == Variant::ThreeNumbersNoRegrouping;
        const int count = CountOf(c.variant);
        const std::string sign = addition ? "+" : EmDash;
        SCOPED_TRACE(testing::Message() << (addition ? "addition" : "subtraction") << " count " << count
                                        << (noRegrouping ? " nr" : "") << " removeZero " << c.removeZero << " mode "
                                        << c.mode);
        // Spans of the numbers, the results and the per-task need; only their low and high members
        // are compared.
        DrawnSpan numbers, results, needs;
        bool regrouped = false, plain = false;
        for (int i = 0; i < 3000; ++i) {
            // minNumber is left at its default of 1; the generator raises it to 10 for MaxNumber
            // 99.
            const Settings s{.maxNumber = 99, .mode = c.mode, .removeZero = c.removeZero};
            const Grid cells = Cells(Draw(c.kind, c.variant, s).content, count);
            std::size_t length = 0;
            // All number rows feed one span, so numbers.low is the least of any number in any row.
            for (int r = 0; r < count; ++r) numbers.Add(NumberIn(cells[static_cast<std::size_t>(r)], sign, &length));
            results.Add(NumberIn(cells[static_cast<std::size_t>(count)], sign, &length));
            // What a column asks of the one to its left: a carry above 9, a
            // borrow above 0.
            std::int64_t need = std::numeric_limits<std::int64_t>::min();
            // Only columns e and z are scanned: with MaxNumber 99 every number and result has two
            // digits, and the sign stands further left.
            for (std::size_t column = 0; column < 2; ++column) {
                std::int64_t sum = 0;
                for (int r = 0; r < count; ++r) {
                    const std::string& cell = cells[static_cast<std::size_t>(r)][column];
                    const std::int64_t digit = cell.empty() || cell == sign ? 0 : cell[0] - '0';
                    // For subtraction, the minuend's digit counts negative and the subtrahends'
                    // digits positive, so a sum above 0 means a borrow is needed.
                    sum += addition || r > 0 ? digit : -digit;
                }
                // Each column is judged on its own digits alone, without any carry or borrow from
                // its right. For example, 39 + 52 gives 9 + 2 - 9 = 2 in column e, so the task is
                // regrouped; 38 + 51 gives a need of 0.
                need = std::max(need, addition ? sum - 9 : sum);
            }
            // The largest need over both columns decides the task; the next statement marks it as
            // regrouped when above 0, otherwise as plain.
            needs.Add(need);
            (need > 0 ? regrouped : plain) = true;
        }
        EXPECT_EQ(numbers.low, c.leastNumber);
        // Addition is bounded above by MaxNumber and subtraction below by the Mode, so each case
        // checks the side its kind pushes against.
        EXPECT_EQ(addition ? results.high : results.low, c.resultEdge);
        EXPECT_TRUE(plain);
        // Both kinds of task must occur in regrouping variants; the variants without regrouping
        // must never regroup.
        EXPECT_EQ(regrouped, !noRegrouping);
        // A need of exactly 0 must occur: a column whose digits just fit, such as 4 + 5 or 3 under
        // 3.
        if (noRegrouping) EXPECT_EQ(needs.high, 0);
    }
}

// --------------------------------------------------------- generator state

TEST(ColumnGenerators, AnyMaxNumberIsHeldToTheOfferedSpan)
{
    GlobalRandomScope scope(std::make_unique<Random>(5));
    for (Kind kind : {Kind::Addition, Kind::Subtraction})
        for (Variant variant : {Variant::TwoNumbers, Variant::TwoNumbersNoRegrouping, Variant::ThreeNumbers,
                                Variant::ThreeNumbersNoRegrouping}) {
            // MaxNumber 0 falls back to the smallest offered size, two digits from 10.
            const Drawn small = Draw(kind, variant, {.maxNumber = 0, .minNumber = 1});
            EXPECT_EQ(small.maxNumber, 99);
            EXPECT_EQ(small.minNumber, 10);
            // The largest int64 falls back to the largest offered size, five digits from 1000.
            const Drawn huge = Draw(kind, variant, {.maxNumber = std::numeric_limits<std::int64_t>::max()});
            EXPECT_EQ(huge.maxNumber, 99999);
            EXPECT_EQ(huge.minNumber, 1000);
        }
    // MinNumber comes from the size, not from Settings: 5 becomes 100 for 9999 and 1000 for 99999.
    EXPECT_EQ(Draw(Kind::Subtraction, Variant::TwoNumbers, {.maxNumber = 9999, .minNumber = 5}).minNumber, 100);
    EXPECT_EQ(Draw(Kind::Addition, Variant::ThreeNumbers, {.maxNumber = 99999, .minNumber = 5}).minNumber, 1000);
}

// Largest numbers the inspector does not offer, as a document may hold them,
// still make column tasks of two or more digits: drawn with the digits of
// the offered size below them and bounded by the value itself.
TEST(ColumnGenerators, AMaxNumberFromADocumentMakesTasksOfTheKindsShape)
{
    struct Case {
        const char* name;
        Kind kind;
        Variant variant;
        Settings settings;
        std::int64_t bound;     // of the sum, or of the minuend
        std::int64_t smallest;  // every number at least this
        std::size_t longest;    // digits of the first number at most
    };
    // bound is checked against the sum for addition and the minuend for subtraction; smallest
    // applies to every number and longest to the first number's digits.
    const Case cases[] = {
        {"sums up to 500", Kind::Addition, Variant::TwoNumbers, {.maxNumber = 500}, 500, 10, 2},
        {"sums of three up to 500",
         Kind::Addition,
         Variant::ThreeNumbers,
         {.maxNumber = 500, .minNumber = 10},
         500,
         10,
         2},
        {"no carrying up to 50",
         Kind::Addition,
         Variant::TwoNumbersNoRegrouping,
         {.maxNumber = 50, .minNumber = 10},
         99,
         10,
         2},
        {"a negative largest sum", Kind::Addition, Variant::ThreeNumbersNoRegrouping, {.maxNumber = -1}, 99, 10, 2},
        {"sums up to 1000",
         Kind::Addition,
         Variant::TwoNumbersNoRegrouping,
         {.maxNumber = 1000, .removeZero = true},
         1000,
         10,
         3},
        {"sums up to 12345", Kind::Addition, Variant::ThreeNumbers, {.maxNumber = 12345}, 12345, 100, 4},
        {"minuends below 500 in Mode 1",
         Kind::Subtraction,
         Variant::TwoNumbers,
         {.maxNumber = 500, .minNumber = 5},
         99,
         10,
         2},
        {"three numbers below 99",
         Kind::Subtraction,
         Variant::ThreeNumbersNoRegrouping,
         {.maxNumber = 5, .minNumber = 4},
         99,
         10,
         2},
        {"minuends below 1500", Kind::Subtraction, Variant::ThreeNumbers, {.maxNumber = 1500, .mode = 2}, 999, 10, 3},
        {"past the six columns",
         Kind::Subtraction,
         Variant::TwoNumbersNoRegrouping,
         {.maxNumber = std::numeric_limits<std::int64_t>::max(), .minNumber = std::numeric_limits<std::int64_t>::min()},
         99999,
         1000,
         5},
    };
    // One seeded source; 40 draws per case are taken in table order.
    GlobalRandomScope scope(std::make_unique<Random>(11));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = CountOf(c.variant);
        const std::string sign = c.kind == Kind::Addition ? "+" : EmDash;
        for (int i = 0; i < 40; ++i) {
            const Drawn drawn = Draw(c.kind, c.variant, c.settings);
            const Grid cells = Cells(drawn.content, count);
            std::vector<std::int64_t> n;
            std::size_t firstLength = 0;
            for (int r = 0; r <= count; ++r) {
                std::size_t length = 0;
                n.push_back(NumberIn(cells[static_cast<std::size_t>(r)], sign, &length));
                if (r == 0) firstLength = length;
            }
            // Every number must reach smallest, which is the MinNumber of the size the value falls
            // back to.
            for (int r = 0; r < count; ++r) ASSERT_GE(n[static_cast<std::size_t>(r)], c.smallest) << drawn.content;
            ASSERT_LE(firstLength, c.longest) << drawn.content;
            // n.back() is the result row, which is the sum for addition; for subtraction, the
            // minuend n[0] is bounded instead.
            ASSERT_LE(c.kind == Kind::Addition ? n.back() : n[0], c.bound) << drawn.content;
            // Whatever the bounds, the result must stay positive.
            ASSERT_GT(n.back(), 0) << drawn.content;
        }
    }
}

// -------------------------------------------------------------- visibility

struct VisibilityExample {
    const char* name;
    Kind kind;
    // Numbers and result of one task, from which ColumnDraws::ContentText builds the content the
    // generator then reads.
    ColumnDraws::Task task;
    std::int64_t mode;
    std::vector<std::int64_t> script;
    std::vector<std::string> flags;  // per row, e to ht
    // Expected draws; an empty list means the Mode used no randomness.
    Calls calls;
};

// In Mode 2, each value picks one candidate in a column. For 47 + 85, the 0 drawn from 0 to 2
// hides n1 in column e, and the 2 hides the result in column z. Mode 1 hides only the result row,
// and Modes 0 and 3 hide every cell, with no draws.
const VisibilityExample VisibilityExamples[] = {
    // Column t holds only the sign: the empty result cell may be left to fill in.
    {"47 + 85 = 132",
     Kind::Addition,
     {{47, 85}, 132},
     2,
     {0, 2, 1},
     {"FTTFTT", "TTTTTT", "TFTFTT"},
     {{0, 2}, {0, 2}, {0, 1}}},
    {"105 - 98 = 7",
     Kind::Subtraction,
     {{105, 98}, 7},
     2,
     {1, 2, 0, 1},
     {"TTFFTT", "FTFTTT", "TFTFTT"},
     {{0, 2}, {0, 2}, {0, 1}, {0, 1}}},
    {"678 + 45 = 723",
     Kind::Addition,
     {{678, 45}, 723},
     2,
     {2, 0, 0, 0},
     {"TFFFTT", "TTFTTT", "FTTTTT"},
     {{0, 2}, {0, 2}, {0, 1}, {0, 1}}},
    // The draw on the sign in column t shows it again; column h is a carry.
    {"61 + 52 + 43 = 156",
     Kind::Addition,
     {{61, 52, 43}, 156},
     2,
     {3, 0, 1},
     {"TFTFTT", "TTTTTT", "TTTTTT", "FTTTTT"},
     {{0, 3}, {0, 3}, {0, 2}}},
    {"975 - 432 - 21 = 522",
     Kind::Subtraction,
     {{975, 432, 21}, 522},
     2,
     {0, 1, 2, 0},
     {"FTTFTT", "TFTTTT", "TTFTTT", "TTFTTT"},
     {{0, 3}, {0, 3}, {0, 2}, {0, 2}}},
    {"456 + 78 + 12 = 546",
     Kind::Addition,
     {{456, 78, 12}, 546},
     2,
     {1, 3, 1, 2},
     {"TTTFTT", "FTFTTT", "TTFTTT", "TFFFTT"},
     {{0, 3}, {0, 3}, {0, 1}, {0, 2}}},
    {"Mode 1 of two numbers", Kind::Subtraction, {{105, 98}, 7}, 1, {}, {"TTTTTT", "TTTTTT", "FFFFFF"}, {}},
    {"Mode 1 of three numbers",
     Kind::Addition,
     {{61, 52, 43}, 156},
     1,
     {},
     {"TTTTTT", "TTTTTT", "TTTTTT", "FFFFFF"},
     {}},
    {"Mode 0", Kind::Addition, {{47, 85}, 132}, 0, {}, {"FFFFFF", "FFFFFF", "FFFFFF"}, {}},
    {"Mode 3", Kind::Subtraction, {{975, 432, 21}, 522}, 3, {}, {"FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF"}, {}},
};

TEST(ColumnVisibility, HidesCellsByModeWithScriptedDraws)
{
    // Each example gets its own scripted scope, so its calls list holds only the draws of its own
    // visibility.
    for (const VisibilityExample& example : VisibilityExamples) {
        SCOPED_TRACE(example.name);
        auto source = std::make_unique<ScriptedRandom>(example.script);
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        const auto operation = example.kind == Kind::Addition ? ColumnDraws::Operation::Addition
                                                              : ColumnDraws::Operation::Subtraction;
        const std::string content = ColumnDraws::ContentText(example.task, operation);
        // Taken from the task rather than a variant, so it picks GenerateTasksWithNumbers2N or 3N
        // through Visibility.
        const int count = static_cast<int>(example.task.numbers.size());

        // Neither generator gets Constructor or bounds: visibility is worked out from the content
        // text and Mode alone.
        WrittenAdditionN addition;
        WrittenSubtractionN subtraction;
        addition.Mode = subtraction.Mode = example.mode;
        const std::string visibility = example.kind == Kind::Addition ? Visibility(addition, content, count)
                                                                      : Visibility(subtraction, content, count);

        EXPECT_EQ(Flags(visibility, count), example.flags);
        // The calls must match even when empty, so Modes 0, 1 and 3 are shown to draw nothing.
        EXPECT_EQ(random.calls, example.calls);
        EXPECT_EQ(Occurrences(visibility, "</field_"), static_cast<std::size_t>(6 * (count + 1)));
        // The text must start with the first visibility element and end with the result's ht
        // element, in the same key order as the content.
        EXPECT_EQ(visibility.rfind("<field_n1_e_contentvisible>", 0), 0u);
        const std::string last = "</field_n_result_ht_contentvisible>";
        EXPECT_EQ(visibility.substr(visibility.size() - last.size()), last);
    }
}

TEST(ColumnVisibility, OnlyTheKindsOwnSignIsAlwaysShown)
{
    // The addition content of 61 + 52 + 43, which the subtraction generator reads with the same
    // script as in the addition example above.
    const std::string content = ColumnDraws::ContentText({{61, 52, 43}, 156}, ColumnDraws::Operation::Addition);
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{3, 0, 1});
    GlobalRandomScope scope(std::move(source));
    WrittenSubtractionN subtraction;
    subtraction.Mode = 2;
    // A "+" is no sign of a subtraction: the draw hides the one in row n3.
    EXPECT_EQ(Flags(subtraction.GenerateTasksWithNumbers3N(content), 3)[2], "TTTFTT");
}

TEST(ColumnVisibility, ReadsCellsWhateverStandsBetweenElementsAndShowsAnEmptyGrid)
{
    // All values are 1, so both reads get the same answers even though the second consumes later
    // values of the script.
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{1, 1, 1, 1, 1, 1, 1, 1});
    ScriptedRandom& random = *source;
    GlobalRandomScope scope(std::move(source));
    WrittenAdditionN generator;
    generator.Mode = 2;

    const ColumnDraws::Task task{{47, 85}, 132};
    const std::string plain = ColumnDraws::ContentText(task, ColumnDraws::Operation::Addition);
    const std::string spaced = ColumnDraws::ContentText(task, ColumnDraws::Operation::Addition, "\r\n");
    // Content written with "\r\n" between elements must give the same flags as content written
    // without it.
    EXPECT_EQ(generator.GenerateTasksWithNumbers2N(plain), generator.GenerateTasksWithNumbers2N(spaced));

    // Cleared so the check below counts only the draws of the empty texts.
    random.calls.clear();
    // An empty content text holds no cells, so every cell is shown, for two and three numbers
    // alike.
    EXPECT_EQ(Flags(generator.GenerateTasksWithNumbers2N(""), 2), (std::vector<std::string>(3, "TTTTTT")));
    EXPECT_EQ(Flags(generator.GenerateTasksWithNumbers3N(""), 3), (std::vector<std::string>(4, "TTTTTT")));
    EXPECT_TRUE(random.calls.empty());
}

// A generator works out the visibility of the task it has just drawn from
// the task's numbers: it must be what reading the content gives, with the
// same draws. Asked for the other count of numbers, it reads the content.
template <class Generator>
void ExpectVisibilityOfTheDrawnTaskAsRead(Variant variant)
{
    // Modes 1 to 3 and all four offered sizes, each with its own seed of maxNumber + mode.
    const int count = CountOf(variant);
    for (std::int64_t mode : {1, 2, 3})
        for (std::int64_t maxNumber : {99, 999, 9999, 99999}) {
            SCOPED_TRACE(testing::Message() << "count " << count << " mode " << mode << " max " << maxNumber);
            GlobalRandomScope scope(std::make_unique<Random>(static_cast<std::uint64_t>(maxNumber + mode)));
            // The Random just installed by the scope; copying it saves the stream's position and
            // assigning a copy back rewinds it.
            Random& random = *Globals::RandomNumber;
            Generator drawing;
            // Only the drawing generator is constructed and bounded; the reader keeps nothing but
            // Mode, so its answer can come only from the content text.
            drawing.Constructor(nullptr);
            drawing.Mode = mode;
            drawing.MaxNumber = maxNumber;
            Generator reader;
            reader.Mode = mode;
            for (int i = 0; i < 40; ++i) {
                const std::string content = Generate(drawing, variant);
                // Saved right after the content draw, so every visibility below starts from the
                // same draws.
                const Random drawn = random;
                const std::string visibility = Visibility(drawing, content, count);
                const Random next = random;
                // Rewound so the reader gets the same draws the drawing generator just used.
                random = drawn;
                ASSERT_EQ(Visibility(reader, content, count), visibility) << content;
                // Each other count is asked for too, including the drawing generator's own count
                // again, rewinding before both the drawing and the reading call.
                for (int other : {2, 3}) {
                    random = drawn;
                    const std::string asOther = Visibility(drawing, content, other);
                    random = drawn;
                    ASSERT_EQ(Visibility(reader, content, other), asOther) << content;
                }
                // Restored to the state after the first visibility, so the next content draw
                // continues as if only that call had run.
                random = next;
            }
        }
}

// Every variant of both kinds, since each generator draws numbers that the reading path must
// rebuild.
TEST(ColumnVisibility, OfTheTaskJustDrawnIsWhatReadingItsContentGives)
{
    for (Variant variant : {Variant::TwoNumbers, Variant::TwoNumbersNoRegrouping, Variant::ThreeNumbers,
                            Variant::ThreeNumbersNoRegrouping}) {
        ExpectVisibilityOfTheDrawnTaskAsRead<WrittenAdditionN>(variant);
        ExpectVisibilityOfTheDrawnTaskAsRead<WrittenSubtractionN>(variant);
    }
}

}  // namespace
