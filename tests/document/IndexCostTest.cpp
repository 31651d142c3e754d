// What building an index costs, as read from the program SQLite compiles
// for it. The reading knows SQLite's instructions one by one, so these
// tables compile indexes on the SQLite the program runs on: one holds each
// charge of the reading between two rooms (the index fits in the first, and
// is refused in the second only because of that charge), one what each
// instruction looks at. An SQLite whose programs read differently fails
// here, not in a user's save.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "document/DocumentBounds.h"
#include "document/IndexCost.h"
#include "document/SqliteProgram.h"

namespace {

constexpr std::uint64_t Unbounded = std::numeric_limits<std::uint64_t>::max();
// The memory the scratch database may read statements in.
constexpr std::uint64_t ScratchMemory = std::uint64_t{64} << 20;

// What of the room for building an index a row holds tight; the rest is
// unbounded.
enum class Tight { Work, Bytes, Memory };

IndexCost::Room RoomOf(Tight tight, std::uint64_t room)
{
    IndexCost::Room bounded{Unbounded, Unbounded, Unbounded};
    switch (tight) {
    case Tight::Work: bounded.work = room; break;
    case Tight::Bytes: bounded.bytes = room; break;
    case Tight::Memory: bounded.memory = room; break;
    }
    return bounded;
}

std::string Repeated(const std::string& part, int times, const std::string& separator = ", ")
{
    std::string text;
    for (int i = 0; i < times; ++i) text += (i ? separator : "") + part;
    return text;
}

// The cost of the index that createIndex makes on the table T that
// createTable makes, as a save reads it; nothing when it is left out.
std::optional<IndexCost::Cost> CostOf(const std::string& createTable, const std::string& createIndex)
{
    SqliteProgram::Scratch scratch(ScratchMemory);
    const auto program = scratch.ProgramBeside("T", createTable, createIndex);
    if (!program) {
        ADD_FAILURE() << "SQLite refused " << createTable << " or " << createIndex;
        return std::nullopt;
    }
    return IndexCost::Of(*program, createTable.size(), scratch.MostArguments());
}

// The least room of that kind the index of cost fits in, for the message
// of a failed row.
std::uint64_t Least(const IndexCost::Cost& cost, const IndexCost::Table& table, Tight tight,
                    std::uint64_t largestRecord)
{
    std::uint64_t low = 0;
    std::uint64_t high = Unbounded;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (IndexCost::Fit(cost, table, RoomOf(tight, middle), [&] { return largestRecord; })) high = middle;
        else low = middle + 1;
    }
    return low;
}

struct Row {
    const char* family;
    std::string table;
    std::string index;
    // What the table holds.
    IndexCost::Table records;
    Tight tight;
    std::uint64_t fits;
    std::uint64_t refused;
};

TEST(IndexCostTest, EachChargeOfTheReadingRefusesAnIndexOfItsFamilyAlone)
{
    const std::string twoTexts = "CREATE TABLE T (a TEXT, b TEXT)";
    // Four values of a megabyte: the nested functions of four values of
    // 15 MB, which would take a save most of a minute, at a small scale.
    const IndexCost::Table fourMegabytes{4, 4'000'000};
    // A thousand records of a hundred bytes.
    const IndexCost::Table thousandShort{1000, 100'000};
    const std::string longText(1000, 'c');
    const Row rows[] = {
        // Each term compared, at every record.
        {"an IN list over long values, its comparisons", twoTexts,
         "CREATE INDEX I ON T (a IN (" + Repeated("b", 8) + "))", fourMegabytes, Tight::Work, 22'400'000, 20'500'000},
        // A search of the tree of constants made for each record.
        {"an IN list of constants, its searches", twoTexts, "CREATE INDEX I ON T (a IN (" + Repeated("'x'", 8) + "))",
         fourMegabytes, Tight::Work, 19'700'000, 10'000'000},
        {"CASE of a value, its comparisons", twoTexts,
         "CREATE INDEX I ON T (CASE a " + Repeated("WHEN b THEN 1", 8, " ") + " END)", fourMegabytes, Tight::Work,
         3'400'000, 2'000'000},
        // Each condition read as a truth value.
        {"CASE of conditions, their reading", twoTexts,
         "CREATE INDEX I ON T (CASE " + Repeated("WHEN a THEN 1", 8, " ") + " END)", fourMegabytes, Tight::Work,
         9'300'000, 5'000'000},
        {"CAST, its conversion", twoTexts, "CREATE INDEX I ON T (CAST(a AS INTEGER))", fourMegabytes, Tight::Work,
         1'400'000, 900'000},
        // A function reads each of its arguments: one, two, three (one of
        // any number, below).
        {"a function of one argument, the bytes it reads", twoTexts, "CREATE INDEX I ON T (lower(a))", fourMegabytes,
         Tight::Work, 1'400'000, 900'000},
        {"a function of two arguments, the bytes it reads", twoTexts, "CREATE INDEX I ON T (substr(a, 2))",
         fourMegabytes, Tight::Work, 2'400'000, 2'000'000},
        {"a function of three arguments, the bytes it reads", twoTexts, "CREATE INDEX I ON T (substr(a, 2, 3))",
         fourMegabytes, Tight::Work, 3'400'000, 3'000'000},
        {"nested short functions over long values, the bytes they read", twoTexts,
         "CREATE INDEX I ON T (lower(upper(lower(upper(trim(a))))))", fourMegabytes, Tight::Work, 5'400'000, 3'000'000},
        // The column computed from a is as long as a: a is in each key twice.
        {"a generated column, a function's result as long as its argument", "CREATE TABLE T (a TEXT, g AS (lower(a)))",
         "CREATE INDEX I ON T (g, a)", fourMegabytes, Tight::Bytes, 8'100'000, 6'000'000},
        {"a long constant, in each key", twoTexts, "CREATE INDEX I ON T (coalesce(NULL, '" + longText + "'))",
         thousandShort, Tight::Bytes, 1'150'000, 600'000},
        // Each value compared may be as long as the constant.
        {"a long constant, compared", twoTexts, "CREATE INDEX I ON T (a = '" + longText + "')", thousandShort,
         Tight::Work, 190'000, 100'000},
        {"a long blob constant, in each key", twoTexts,
         "CREATE INDEX I ON T (coalesce(NULL, x'" + std::string(2000, 'b') + "'))", thousandShort, Tight::Bytes,
         1'150'000, 600'000},
        {"a column's long default, in each key", "CREATE TABLE T (a TEXT, d TEXT DEFAULT '" + longText + "')",
         "CREATE INDEX I ON T (d)", thousandShort, Tight::Bytes, 1'150'000, 600'000},
        // SQLite's listing shows a blob as "(blob)": its table's statement
        // bounds it.
        {"a column's long blob default, in each key",
         "CREATE TABLE T (a TEXT, d BLOB DEFAULT x'" + std::string(2000, 'b') + "')", "CREATE INDEX I ON T (d)",
         thousandShort, Tight::Bytes, 2'200'000, 1'100'000},
        // Its result may be any of them: each column it is given.
        {"a function of any number of arguments, its result in each key", twoTexts,
         "CREATE INDEX I ON T (max(a, b, a), max(b, a, b))", fourMegabytes, Tight::Bytes, 12'100'000, 10'000'000},
        {"a repeated column, in each key", twoTexts, "CREATE INDEX I ON T (" + Repeated("a", 4) + ")", fourMegabytes,
         Tight::Bytes, 16'000'000, 10'000'000},
        {"arithmetic, the numbers in each key", twoTexts, "CREATE INDEX I ON T (a + 1, a * 2)", thousandShort,
         Tight::Bytes, 166'000, 133'000},
        // SQLite keeps the parse of a few JSON texts, each many times its
        // size.
        {"a JSON path, the parses kept", twoTexts, "CREATE INDEX I ON T (json_extract(a, '$.x'))", fourMegabytes,
         Tight::Memory, 80'100'000, 40'000'000},
        // Many instructions over a million short records: SQLite counts
        // each as it runs.
        {"many instructions, counted as they run",
         twoTexts,
         "CREATE INDEX I ON T (coalesce(" + Repeated("NULL", 50) + ", a))",
         {1'000'000, 1'000'000},
         Tight::Work,
         108'100'000,
         50'000'000},
    };
    SCOPED_TRACE("IndexCost reads SQLite's instructions as SQLite " + std::string(IndexCost::CheckedAgainstSqlite) +
                 " runs them; this is SQLite " + sqlite3_libversion());
    // The largest record of the JSON row's table.
    constexpr std::uint64_t LargestRecord = 1'000'000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.family);
        const std::optional<IndexCost::Cost> cost = CostOf(row.table, row.index);
        ASSERT_TRUE(cost) << "the reading does not know SQLite's program for " << row.index;
        const auto fit = [&](std::uint64_t room) {
            return IndexCost::Fit(*cost, row.records, RoomOf(row.tight, room), [&] { return LargestRecord; })
                .has_value();
        };
        const std::uint64_t least = Least(*cost, row.records, row.tight, LargestRecord);
        EXPECT_TRUE(fit(row.fits)) << "it fits in no less than " << least;
        EXPECT_FALSE(fit(row.refused)) << "it fits in " << least;
    }
}

// What each instruction of such a program looks at, for each record: the
// values it reads a byte at a time (arithmetic, conversions, truth values)
// and those it compares or copies. An index of a column alone reads none
// and compares three: the column's value, and the value and the key in the
// record made of them.
TEST(IndexCostTest, EachInstructionLooksAtTheValuesItIsGiven)
{
    struct Case {
        // The index, after its table's name.
        const char* index;
        std::uint64_t read;
        std::uint64_t compared;
    };
    const Case cases[] = {
        {"(a)", 0, 3},
        {"(a + b)", 2, 4},
        {"(a - b)", 2, 4},
        {"(a * b)", 2, 4},
        {"(a / b)", 2, 4},
        {"(a % b)", 2, 4},
        {"(-a)", 2, 3},
        {"(a & b)", 2, 4},
        {"(a | b)", 2, 4},
        {"(a << b)", 2, 4},
        {"(a >> b)", 2, 4},
        {"(~a)", 1, 3},
        {"(a AND b)", 2, 4},
        {"(a OR b)", 2, 4},
        {"(NOT a)", 1, 3},
        {"(a IS TRUE)", 1, 3},
        {"(iif(a, 1, 2))", 1, 3},
        {"(CAST(a AS REAL))", 1, 3},
        {"(a = b)", 0, 6},
        {"(a <> b)", 0, 6},
        {"(a < b)", 0, 6},
        {"(a <= b)", 0, 6},
        {"(a > b)", 0, 6},
        {"(a >= b)", 0, 6},
        {"((a, b) = (b, a))", 0, 10},
        {"(coalesce(a, b))", 0, 4},
        // A short list is compared term by term; a longer one is made a
        // tree of constants for each record and searched.
        {"(a IN (1, 2))", 3, 7},
        {"(a NOT IN (1, 2))", 4, 7},
        {"(a IN (1, 2, 3))", 2, 58},
        // Which records the index holds.
        {"(a) WHERE a IN (1, 2, 3)", 1, 55},
        {"(a) WHERE NOT a", 1, 4},
        {"(a) WHERE r > 1", 1, 6},
    };
    SCOPED_TRACE("IndexCost reads SQLite's instructions as SQLite " + std::string(IndexCost::CheckedAgainstSqlite) +
                 " runs them; this is SQLite " + sqlite3_libversion());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const std::optional<IndexCost::Cost> cost = CostOf("CREATE TABLE T (a, b, r REAL)",
                                                           "CREATE INDEX I ON T " + std::string(c.index));
        ASSERT_TRUE(cost) << "the reading does not know SQLite's program";
        EXPECT_EQ(cost->valuesRead, c.read);
        EXPECT_EQ(cost->valuesCompared, c.compared);
    }
}

// A call of a function made for any number of arguments may have as many as
// the connection that compiled it allows, and no more.
TEST(IndexCostTest, AFunctionOfAnyNumberOfArgumentsReadsAsManyAsTheConnectionAllows)
{
    SqliteProgram::Scratch scratch(ScratchMemory);
    const auto program = scratch.ProgramBeside("T", "CREATE TABLE T (a TEXT, b TEXT)",
                                               "CREATE INDEX I ON T (max(a, b, a))");
    ASSERT_TRUE(program);
    const IndexCost::Table records{4, 4'000'000};
    const auto fits = [&](std::uint64_t mostArguments, std::uint64_t work) {
        const auto cost = IndexCost::Of(*program, 0, mostArguments);
        return cost && IndexCost::Fit(*cost, records, RoomOf(Tight::Work, work), [] { return 0; });
    };
    // Each argument read, over four values of a megabyte, is a million
    // steps.
    EXPECT_TRUE(fits(3, 4'000'000));
    EXPECT_FALSE(fits(4, 4'000'000));
    const std::uint64_t most = scratch.MostArguments();
    ASSERT_GE(most, 3U);
    EXPECT_TRUE(fits(most, (most + 1) * 1'000'000));
    EXPECT_FALSE(fits(most, (most - 1) * 1'000'000));
}

// An instruction the reading does not know, wherever it stands in what runs
// for each record or among the constants, leaves the index out: a later
// SQLite may add one whose cost nothing here tells.
TEST(IndexCostTest, AnInstructionTheReadingDoesNotKnowLeavesTheIndexOut)
{
    SqliteProgram::Scratch scratch(ScratchMemory);
    const auto program = scratch.ProgramBeside("T", "CREATE TABLE T (a TEXT, b TEXT)",
                                               "CREATE INDEX I ON T (lower(a), b IN (a, 'x'), CAST(b AS REAL))");
    ASSERT_TRUE(program);
    ASSERT_TRUE(IndexCost::Of(*program, 0, scratch.MostArguments()));
    std::size_t next = 0;
    while (next < program->size() && (*program)[next].opcode != "Next") ++next;
    ASSERT_LT(next, program->size());
    const auto first = static_cast<std::size_t>((*program)[next].p2);
    const auto constants = static_cast<std::size_t>(program->front().p2);
    for (std::size_t at = first; at < program->size(); ++at) {
        if (at >= next && at < constants) continue;
        SqliteProgram::Program changed = *program;
        changed[at].opcode = "LaterInstruction";
        EXPECT_FALSE(IndexCost::Of(changed, 0, scratch.MostArguments()))
            << "at " << at << ": " << (*program)[at].opcode;
    }
}

// A program of another shape than SQLite's programs of an index, as a later
// SQLite may compile, leaves the index out too: the reading charges one loop
// over the records that runs each of its instructions once, and one key.
TEST(IndexCostTest, AProgramOfAnotherShapeThanTheReadingKnowsLeavesTheIndexOut)
{
    SqliteProgram::Scratch scratch(ScratchMemory);
    const auto program = scratch.ProgramBeside("T", "CREATE TABLE T (a TEXT, b TEXT)",
                                               "CREATE INDEX I ON T (a) WHERE a > 1");
    ASSERT_TRUE(program);
    ASSERT_TRUE(IndexCost::Of(*program, 0, scratch.MostArguments()));
    const auto at = [&](const char* opcode) {
        const auto found = std::find_if(program->begin(), program->end(),
                                        [&](const SqliteProgram::Instruction& i) { return i.opcode == opcode; });
        return static_cast<std::size_t>(found - program->begin());
    };
    const std::size_t next = at("Next");
    const std::size_t key = at("SorterInsert");
    // The condition of the index, a jump forward within the loop.
    const std::size_t condition = at("Le");
    ASSERT_LT(condition, key);
    ASSERT_LT(key, next);
    ASSERT_EQ((*program)[key - 3].opcode, "Column");
    const std::size_t first = static_cast<std::size_t>((*program)[next].p2);
    struct Case {
        const char* change;
        std::function<void(SqliteProgram::Program&)> make;
    };
    const Case cases[] = {
        {"a loop before the one over the records",
         [&](SqliteProgram::Program& p) { p[first - 1] = {"Next", p[next].p1, 1, 0, "", 0}; }},
        {"a jump back within the loop",
         [&](SqliteProgram::Program& p) { p[condition].p2 = static_cast<std::int64_t>(first); }},
        {"a jump past the loop",
         [&](SqliteProgram::Program& p) { p[condition].p2 = static_cast<std::int64_t>(next + 1); }},
        {"two keys for each record", [&](SqliteProgram::Program& p) { p[condition] = p[key]; }},
        {"a key of values nothing sets", [&](SqliteProgram::Program& p) { p[key - 1].p1 = 1000; }},
        // The column of the key made a copy, or a function's result, of a
        // register nothing sets.
        {"a key's value copied from nothing",
         [&](SqliteProgram::Program& p) { p[key - 3] = {"SCopy", 1000, p[key - 3].p3, 0, "", 0}; }},
        {"a key's value computed from nothing",
         [&](SqliteProgram::Program& p) { p[key - 3] = {"Function", 0, 1000, p[key - 3].p3, "lower(1)", 0}; }},
        {"a key's value copied from a copy of nothing",
         [&](SqliteProgram::Program& p) {
             p[condition] = {"SCopy", 1000, 500, 0, "", 0};
             p[key - 3] = {"SCopy", 500, p[key - 3].p3, 0, "", 0};
         }},
        {"a key's values copying one another, one of them from nothing",
         [&](SqliteProgram::Program& p) {
             const std::int64_t column = p[key - 3].p3;
             const std::int64_t rowid = p[key - 2].p2;
             p[condition] = {"SCopy", rowid, column, 0, "", 0};
             p[key - 3] = {"SCopy", 1000, column, 0, "", 0};
             p[key - 2] = {"SCopy", column, rowid, 0, "", 0};
         }},
        {"no key sorted", [&](SqliteProgram::Program& p) { p[key].opcode = "Noop"; }},
        {"a key sorted that is made nowhere", [&](SqliteProgram::Program& p) { p[key - 1].p3 = 1000; }},
        {"no start that computes the constants", [&](SqliteProgram::Program& p) { p[0].opcode = "Goto"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SqliteProgram::Program changed = *program;
        c.make(changed);
        EXPECT_FALSE(IndexCost::Of(changed, 0, scratch.MostArguments()));
    }
    // A value copied from itself adds nothing to what it holds, and is read
    // once.
    SqliteProgram::Program copiedFromItself = *program;
    const std::int64_t value = (*program)[key - 3].p3;
    copiedFromItself[key - 3] = {"SCopy", value, value, 0, "", 0};
    EXPECT_TRUE(IndexCost::Of(copiedFromItself, 0, scratch.MostArguments()));
}

// SQLite reuses its registers from one expression to the next, so that
// read wherever they are set, some copy one another in a cycle. Each of
// them may hold whatever any of them is given, whichever is read first:
// here the key's two values, the column, the second copied from the first
// after the first was copied from the second, hold the column twice.
TEST(IndexCostTest, RegistersThatCopyOneAnotherMayEachHoldWhatAnyOfThemIsGiven)
{
    SqliteProgram::Scratch scratch(ScratchMemory);
    auto program = scratch.ProgramBeside("T", "CREATE TABLE T (a TEXT, b TEXT)", "CREATE INDEX I ON T (a) WHERE a > 1");
    ASSERT_TRUE(program);
    SqliteProgram::Program& p = *program;
    const auto at = [&](const char* opcode) {
        return static_cast<std::size_t>(
            std::find_if(p.begin(), p.end(), [&](const SqliteProgram::Instruction& i) { return i.opcode == opcode; }) -
            p.begin());
    };
    const std::size_t key = at("SorterInsert");
    const std::size_t condition = at("Le");
    ASSERT_EQ(p[key - 3].opcode, "Column");
    ASSERT_EQ(p[key - 2].opcode, "Rowid");
    ASSERT_LT(condition, key - 3);
    const std::int64_t column = p[key - 3].p3;
    const std::int64_t rowid = p[key - 2].p2;
    p[condition] = {"SCopy", rowid, column, 0, "", 0};
    p[key - 2] = {"SCopy", column, rowid, 0, "", 0};
    const std::optional<IndexCost::Cost> cost = IndexCost::Of(p, 0, scratch.MostArguments());
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->keyRecords, 2U);
}
// A short statement may compile to a program far longer than itself: each
// use of a generated column compiles its expression anew, so an index of a
// list of them, over a column of a list, holds their product. Such a
// program is refused as SQLite compiles it, before its instructions take
// the memory and the time of a far larger statement.
TEST(IndexCostTest, AProgramLongerThanAnyIndexTakesIsRefusedAsItIsCompiled)
{
    const auto compiled = [](int terms) {
        SqliteProgram::Scratch scratch(ScratchMemory);
        return scratch.ProgramBeside("T", "CREATE TABLE T (a, b, g AS (a IN (" + Repeated("b", terms) + ")))",
                                     "CREATE INDEX I ON T (g IN (" + Repeated("g", terms) + "))");
    };
    // Some 30,000 instructions, and some 190,000.
    const auto shorter = compiled(100);
    ASSERT_TRUE(shorter);
    EXPECT_LT(shorter->size(), static_cast<std::size_t>(DocumentBounds::MostInstructions));
    EXPECT_FALSE(compiled(250));
}

}  // namespace
