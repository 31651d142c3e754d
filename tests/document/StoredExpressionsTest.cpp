#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "document/StoredExpressions.h"

namespace {

// What reading an index's statement finds: its operations, or nothing when
// it may build long values or cannot be read for certain.
struct IndexCase {
    const char* statement;
    std::optional<std::uint64_t> operations;
};

}  // namespace

// Functions are found as SQLite reads the text: a name or quoted name
// followed by a parenthesis, whatever white space or comments stand
// between, and nowhere inside a text, a quoted name or a comment.
TEST(StoredExpressions, AnIndexCallsOnlyShortFunctionsAsSQLiteReadsItsText)
{
    const IndexCase cases[] = {
        {"CREATE INDEX i ON t (a, b DESC)", 0},
        {"CREATE UNIQUE INDEX \"i(\" ON \"t\" (a COLLATE NOCASE)", 0},
        {"CREATE INDEX i ON t (lower(a))", 1},
        {"CREATE INDEX i ON t (LOWER /* x */ (a), substr(a, 1, 2))", 2},
        {"CREATE INDEX i ON t (a) WHERE a > 1 AND b IS NOT NULL", 4},
        {"CREATE INDEX i ON t (coalesce(a, 'printf(1)'), \"upper\"(b), `abs`(c), [trim](d))", 4},
        {"CREATE INDEX i ON t (a) WHERE b <> 'it''s printf(' -- printf(\n", 1},
        {"CREATE INDEX i ON t (a) WHERE (a) IN (1, 2) AND NOT (b = x'00')", 4},
        {"CREATE INDEX i ON t (CASE WHEN a > 1e+5 THEN b ELSE c END)", 2},
        // Functions that build long values or compare at every position.
        {"CREATE INDEX i ON t (printf('%d', a))", std::nullopt},
        {"CREATE INDEX i ON t (\"printf\"('%d', a))", std::nullopt},
        {"CREATE INDEX i ON t ([zeroblob] (a))", std::nullopt},
        {"CREATE INDEX i ON t (lower(replace(a, 'x', 'yy')))", std::nullopt},
        {"CREATE INDEX i ON t (instr(a, b))", std::nullopt},
        {"CREATE INDEX i ON t (trim(a, b))", std::nullopt},
        {"CREATE INDEX i ON t (substr(a))", std::nullopt},
        {"CREATE INDEX i ON t (CAST(a AS VARCHAR(10)))", std::nullopt},
        // Operators that join texts, match patterns or read JSON.
        {"CREATE INDEX i ON t (a || b)", std::nullopt},
        {"CREATE INDEX i ON t (a) WHERE a LIKE 'x%'", std::nullopt},
        {"CREATE INDEX i ON t (a) WHERE a glob 'x*'", std::nullopt},
        {"CREATE INDEX i ON t (a ->> '$.b')", std::nullopt},
        // What cannot be read for certain.
        {"CREATE INDEX i ON t (a) WHERE b = 'open", std::nullopt},
        {"CREATE INDEX i ON t (\"a)", std::nullopt},
        {"CREATE INDEX i ON t (a) WHERE b = ?", std::nullopt},
        {"CREATE INDEX i ON t (a) WHERE b = $x(1)", std::nullopt},
        {"CREATE INDEX i ON t (lower(a)", std::nullopt},
        {"CREATE INDEX i(x) ON t (a)", std::nullopt},
        {"CREATE INDEX i", std::nullopt},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.statement);
        const auto evaluation = StoredExpressions::OfIndex(c.statement);
        ASSERT_EQ(evaluation.has_value(), c.operations.has_value());
        if (evaluation) EXPECT_EQ(evaluation->operations, *c.operations);
    }
}

// The names an index uses as columns, for the generated ones among them.
TEST(StoredExpressions, AnIndexNamesTheColumnsItUses)
{
    const auto evaluation = StoredExpressions::OfIndex("CREATE INDEX i ON t (\"G\", lower(b)) WHERE [C] > 1");
    ASSERT_TRUE(evaluation);
    EXPECT_EQ(evaluation->names, (std::vector<std::string>{"g", "b", "c"}));
}

// A generated column that no record stores is evaluated by an index on it:
// what it evaluates, or nothing when that may be costly; stored ones and
// plain columns are none of them.
TEST(StoredExpressions, VirtualColumnsAreReadWithWhatTheyEvaluate)
{
    using Columns = std::map<std::string, std::optional<std::uint64_t>>;
    const std::pair<const char*, std::optional<Columns>> cases[] = {
        {"CREATE TABLE t (a INTEGER, b TEXT)", Columns{}},
        {"CREATE TABLE t (a INT, \"G\" INT AS (a + 1), s TEXT GENERATED ALWAYS AS (lower(b)) VIRTUAL, "
         "p AS (printf('%d', a)) STORED, b VARCHAR(10) CHECK (b <> 'AS (') DEFAULT (printf('x')), "
         "CONSTRAINT c CHECK (a > 0), PRIMARY KEY (a))",
         Columns{{"g", 1}, {"s", 1}}},
        {"CREATE TABLE t (a, g AS (printf('%.*c', a, 'x')), h AS (length(g)))",
         Columns{{"g", std::nullopt}, {"h", std::nullopt}}},
        {"CREATE TABLE t AS SELECT 1", std::nullopt},
        {"CREATE TABLE t (a, b AS (a", std::nullopt},
        {"CREATE TABLE t (a,, b)", std::nullopt},
    };
    for (const auto& [statement, columns] : cases) {
        SCOPED_TRACE(statement);
        EXPECT_EQ(StoredExpressions::VirtualColumns(statement), columns);
    }
}
