// Fuzz target: a valid worksheet document, changed by a short program that
// the fuzzer's bytes encode (cells, rows, columns, tables, views, triggers,
// indexes, the version, journals left beside the file, damaged bytes), then
// opened, laid out, saved and opened again.
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "DocumentChecks.h"
#include "FuzzInput.h"
#include "SeedDocuments.h"
#include "document/DocumentFields.h"
#include "document/DocumentFormat.h"
#include "kinds/KindTable.h"

namespace fs = std::filesystem;

namespace {

// Every decoded change byte counts against this limit, including the bytes of 240 and above that
// Apply defers to ChangeFiles, so an input makes at most twelve changes in all.
constexpr int MaxChanges = 12;
// The harness's own statements stop after this many steps of SQLite's
// machine, so that a trigger or view the fuzzer made cannot stall it.
constexpr int StepBudget = 2000;  // times 1000 steps

// The two tables of the document that a change picks between; EditSchema also picks from this list
// by name when it rewrites a stored definition.
const char* const Tables[] = {"Data", "Document"};

// Texts at the edges of parsing: empty and blank text, numbers at and past the 64-bit range, words
// in different cases, tag fragments, quote characters and raw bytes. AnyValue and the version
// change draw from this list.
const char* const SpecialTexts[] = {"",
                                    " ",
                                    "0",
                                    "-0",
                                    "1",
                                    "-1",
                                    "7",
                                    "8",
                                    "12.9",
                                    "13",
                                    "14",
                                    "250",
                                    "251",
                                    "1e400",
                                    "-1e400",
                                    "1e-400",
                                    "NaN",
                                    "nan",
                                    "inf",
                                    "-inf",
                                    "Infinity",
                                    "9223372036854775807",
                                    "9223372036854775808",
                                    "-9223372036854775809",
                                    "18446744073709551616",
                                    "0x10",
                                    " 12 ",
                                    "12abc",
                                    "1,5",
                                    "1.5",
                                    "-0.5",
                                    "TRUE",
                                    "true",
                                    "True ",
                                    "FALSE",
                                    "&h00FF0000",
                                    "&hFFFFFFFF",
                                    "&h",
                                    "&hGG000000",
                                    "&h1FFFFFFFF",
                                    "&h-1",
                                    "compact",
                                    "normal",
                                    "COMPACT",
                                    "theDocumentSettings",
                                    "<text></text>",
                                    "<text>",
                                    "</text>",
                                    "<text><text></text>",
                                    "<sq><qm><bs>",
                                    "<SQ>",
                                    "'",
                                    "\"",
                                    "\\",
                                    "\xC3",
                                    "\xFF\xFE",
                                    "\xE6\x97\xA5\xE6\x9C\xAC",
                                    "\r\n",
                                    "\r",
                                    "%s%n",
                                    "a + b = c",
                                    "a + b - c = d",
                                    "a + b = c\xC3\x97 d",
                                    "a - b : c = d",
                                    "addition",
                                    "subtraction",
                                    "multiplication",
                                    "division",
                                    "left",
                                    "center",
                                    "right"};

// Integers at and next to limits: the 64-bit minimum and maximum, values on each side of the
// 32-bit signed maximum, and 2^53 + 1, which a double cannot hold exactly. Several entries come in
// pairs one apart.
const std::int64_t SpecialIntegers[] = {std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max(),
                                        -1,
                                        0,
                                        1,
                                        2,
                                        3,
                                        4,
                                        6,
                                        7,
                                        8,
                                        9,
                                        10,
                                        13,
                                        14,
                                        100,
                                        250,
                                        251,
                                        1000,
                                        1001,
                                        1'000'000'000,
                                        1'000'000'001,
                                        2147483647,
                                        2147483648,
                                        -2147483649,
                                        9007199254740993};

// Reals that most number handling meets rarely: both signed zeros, both infinities, NaN, the
// smallest denormal, values near the largest finite double, and 9.3e18, which lies just past the
// 64-bit integer maximum.
const double SpecialReals[] = {0.0,
                               -0.0,
                               0.5,
                               1e308,
                               -1e308,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min(),
                               841.89,
                               14400,
                               14400.5,
                               1e9,
                               9.3e18};

// Expressions that cost SQLite a lot or fail when they are evaluated.
const char* const CostlyExpressions[] = {
    "zeroblob(100000000)",
    "printf('%.*c', 50000000, 'x')",
    "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n)",
    "abs(-9223372036854775808)",
    "json('not json')",
    "1 / 0",
    "CAST('1e400' AS REAL)",
    "'computed'"};

// A value for a cell: bound as a parameter, or an SQL expression.
struct Value {
    // A default Value is Null and binds SQL NULL. integer is read only for Integer and real only
    // for Real; text holds the characters of Text, the bytes of Blob and the SQL of Expression.
    enum Kind { Null, Integer, Real, Text, Blob, Expression } kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;

    // An Expression is spliced into the statement text. Every other kind becomes a single
    // placeholder, so each statement that uses a Value has at most one parameter, which callers
    // always bind at index 1.
    std::string Sql() const { return kind == Expression ? text : "?"; }

    // Expression binds nothing, because its SQL is already part of the statement and the statement
    // has no parameter.
    void Bind(SQLite::Statement& statement, int index) const
    {
        switch (kind) {
        case Null: statement.bind(index); break;
        case Integer: statement.bind(index, static_cast<std::int64_t>(integer)); break;
        case Real: statement.bind(index, real); break;
        // Text values reach up to 16 MB through AnyValue; the length limit that Apply sets on the
        // connection stays above that.
        case Text: statement.bind(index, text); break;
        // The bytes are bound with an explicit size, so embedded zero bytes stay part of the blob.
        case Blob: statement.bind(index, text.data(), static_cast<int>(text.size())); break;
        case Expression: break;
        }
    }
};

// Wraps a string as a Text value, which binds as a parameter and is never spliced into SQL.
Value TextValue(std::string text)
{
    Value v;
    v.kind = Value::Text;
    v.text = std::move(text);
    return v;
}

// Doubles each inner double quote, so a name taken from the fuzzer's bytes stays a single
// identifier. For example, a"b becomes "a""b".
std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::vector<std::string> ColumnNames(SQLite::Database& db, const std::string& table)
{
    std::vector<std::string> names;
    SQLite::Statement info(db, "PRAGMA table_info(" + Quoted(table) + ")");
    while (info.executeStep()) names.push_back(info.getColumn(1).getString());
    return names;
}

// Builds a comma-separated list of quoted names: {"A", "B"} gives "A", "B". The separator is added
// only once joined is non-empty.
std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ", ") + Quoted(name);
    return joined;
}

// Decodes changes from the shared input and applies them to the file at path_. It is constructed,
// then Apply runs once, then LastCompleteContent is read. The input and the folder are held by
// reference and must outlive it.
class Mutation {
public:
    Mutation(FuzzInput& in, const DocumentChecks::ScratchFolder& folder, std::string path)
        : in_(in), folder_(folder), path_(std::move(path))
    {
    }

    // Decodes and applies the changes: first those made through SQLite, then
    // those made to the files.
    void Apply()
    {
        // File changes are collected here in the order they are read, and only run after the
        // database below is closed.
        std::vector<std::uint8_t> fileChanges;
        {
            // The braces close this connection before any file change runs, so ChangeFiles works
            // on a file that SQLite has released.
            SQLite::Database db(path_, SQLite::OPEN_READWRITE);
            // SQLite calls Progress once per 1000 machine steps. Because steps_ is reset before
            // each change, each change gets about 2,000,000 steps before it is interrupted.
            sqlite3_progress_handler(db.getHandle(), 1000, &Mutation::Progress, &steps_);
            // Caps any string or blob at 32 MB. The 16 MB texts from AnyValue fit under it, while
            // zeroblob(100000000) exceeds it and fails.
            sqlite3_limit(db.getHandle(), SQLITE_LIMIT_LENGTH, 32 * 1024 * 1024);
            // The loop also stops when the input runs out, so a short input makes fewer changes.
            for (int i = 0; i < MaxChanges && !in_.Empty(); ++i) {
                const std::uint8_t change = in_.Byte();
                // Bytes 240 to 255 (16 values) are file changes. The other 240 values go through
                // SQLite, where change % 16 gives each SQLite change exactly 15 byte values.
                if (change >= 240) {
                    // Changes to the files wait until SQLite has let go of them.
                    fileChanges.push_back(change);
                    continue;
                }
                steps_ = 0;
                try {
                    // Nothing wraps a change in a transaction, so any statements a change ran
                    // before it threw stay committed. For example, ReplaceTable's rename remains
                    // even if the view that follows it fails.
                    ChangeThroughSqlite(db, change);
                } catch (const SQLite::Exception&) {
                    // A change that SQLite refuses is simply not made.
                }
            }
        }
        for (const std::uint8_t change : fileChanges) ChangeFiles(change);
    }

    // When the last change left a write unfinished: a file with the
    // document's last complete content; otherwise empty.
    const std::string& LastCompleteContent() const { return lastComplete_; }

private:
    // Returns nonzero on the 2001st call since the last reset, which makes SQLite interrupt the
    // statement that is running; SQLiteCpp then throws.
    static int Progress(void* counter) { return ++*static_cast<int*>(counter) > StepBudget; }

    std::string Table() { return in_.PickFrom(Tables); }

    // A column of the format, one the table has now, or a name of the fuzzer's.
    std::string Column(SQLite::Database& db, const std::string& table)
    {
        // Pick(4): two cases in four take a column that the format defines, one takes a column the
        // table has now, and one takes up to 12 of the fuzzer's bytes as a name.
        switch (in_.Pick(4)) {
        case 0:
        case 1: {
            const auto columns = table == "Data" ? DocumentFields::DataTableColumnDefinitions()
                                                 : DocumentFields::DocumentTableColumnDefinitions();
            return std::string(columns[in_.Pick(columns.size())].name);
        }
        case 2: {
            const auto names = ColumnNames(db, table);
            return names.empty() ? "ID" : names[in_.Pick(names.size())];
        }
        default: return in_.Bytes(12);
        }
    }

    // Which rows of the table a change touches.
    std::string Rows(const std::string& table)
    {
        // Values 224 to 255 (32 of 256) give WHERE 1, which touches every row. Any other value
        // picks the one row at offset which % 24 in scan order; for example, 50 picks offset 2,
        // the third row. With too few rows the subquery is NULL and no row matches.
        const std::uint8_t which = in_.Byte();
        if (which >= 224) return "1";
        return "rowid = (SELECT rowid FROM " + Quoted(table) + " LIMIT 1 OFFSET " + std::to_string(which % 24) + ")";
    }

    Value AnyValue()
    {
        Value v;
        // Pick(11) spreads the choice over eleven cases: NULL, two integer sources, two real
        // sources, four text sources, a blob and a costly expression.
        switch (in_.Pick(11)) {
        case 0: break;
        case 1:
            v.kind = Value::Integer;
            // Reinterprets 64 raw bits as a signed integer, so any int64 value, both extremes
            // included, can come out.
            v.integer = static_cast<std::int64_t>(in_.Bits64());
            break;
        case 2:
            v.kind = Value::Integer;
            v.integer = in_.PickFrom(SpecialIntegers);
            break;
        case 3:
            v.kind = Value::Real;
            v.real = in_.Double();
            break;
        case 4:
            v.kind = Value::Real;
            v.real = in_.PickFrom(SpecialReals);
            break;
        case 5: return TextValue(in_.PickFrom(SpecialTexts));
        case 6: return TextValue(in_.Bytes(64));
        case 7:
            v.kind = Value::Blob;
            v.text = in_.Bytes(64);
            break;
        // Returns a kind key from the program's kind table, so the value looks like a valid kind.
        case 8: return TextValue(std::string(ItemKinds::Keys()[in_.Pick(ItemKinds::Keys().size())]));
        case 9: {
            // Far longer than anything the program writes: 4 KB to 16 MB.
            const std::size_t length = std::size_t{4096} << in_.Pick(13);
            // The unit is either one printable character from '!' to 'z' ('!' plus 0 to 89) or the
            // six characters of <text>. Because the loop appends whole units, a 6-character unit
            // overshoots: a length of 4096 gives 683 units, which is 4098 characters.
            const std::string unit = in_.Flag() ? std::string(1, static_cast<char>('!' + in_.Pick(90))) : "<text>";
            std::string text;
            text.reserve(length);
            while (text.size() < length) text += unit;
            return TextValue(std::move(text));
        }
        default:
            v.kind = Value::Expression;
            v.text = in_.PickFrom(CostlyExpressions);
            break;
        }
        return v;
    }

    // column is quoted but rows is spliced in as raw SQL, because it comes from Rows as a full
    // condition. Binding index 1 is harmless for an Expression value, since Bind does nothing for
    // that kind.
    void Set(SQLite::Database& db, const std::string& table, const std::string& column, const std::string& rows,
             const Value& value)
    {
        SQLite::Statement update(
            db, "UPDATE " + Quoted(table) + " SET " + Quoted(column) + " = " + value.Sql() + " WHERE " + rows);
        value.Bind(update, 1);
        update.exec();
    }

    // Replaces the value between one tag pair of a task text, or breaks the
    // pair, so that the renderers meet odd numbers in familiar places.
    void EditTaskText(SQLite::Database& db)
    {
        // The task-text columns, each of which holds tagged text.
        static const char* const columns[] = {"Item_1_Content",        "Item_1_ContentVisible", "Item_2_Content",
                                              "Item_2_ContentVisible", "Item_3_Content",        "Item_3_ContentVisible",
                                              "Item_4_Content",        "Item_4_ContentVisible"};
        const std::string column = in_.PickFrom(columns);
        const std::string rows = Rows("Data");
        // With WHERE 1 this reads only the first row, but the write at the end updates every row
        // with the edited text.
        SQLite::Statement read(db, "SELECT " + Quoted(column) + " FROM Data WHERE " + rows);
        if (!read.executeStep()) return;
        std::string text = read.getColumn(0).getString();
        // Resetting ends the read before the UPDATE on the same table runs.
        read.reset();

        // Records every '<' that does not start a closing tag; the last character is skipped
        // because it cannot be followed by a name. In "<a>1</a>" only position 0 qualifies.
        std::vector<std::size_t> opens;
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '<' && text[i + 1] != '/') opens.push_back(i);
        if (opens.empty()) return;
        const std::size_t open = opens[in_.Pick(opens.size())];
        // The tag name lies between open + 1 and the next '>'. For "<a>1</a>", nameEnd is 2,
        // closing is "</a>", and the search after nameEnd finds it at 4.
        const std::size_t nameEnd = text.find('>', open);
        if (nameEnd == std::string::npos) return;
        const std::string closing = "</" + text.substr(open + 1, nameEnd - open - 1) + ">";
        const std::size_t close = text.find(closing, nameEnd);
        if (close == std::string::npos) return;

        // Four edits, traced on "<a>1</a>": case 0 replaces the inner 1 with a value, giving
        // "<a>X</a>"; case 1 drops "</a>"; case 2 inserts a copy of the whole pair, giving
        // "<a>1</a><a>1</a>"; case 3 drops "<a>", giving "1</a>".
        switch (in_.Pick(4)) {
        case 0: {
            const Value v = AnyValue();
            // Null and Expression values keep real at 0, so for them the inner text becomes
            // NumberText(0).
            std::string inner = v.kind == Value::Text || v.kind == Value::Blob ? v.text
                                : v.kind == Value::Integer                     ? std::to_string(v.integer)
                                                                               : DocumentFormat::NumberText(v.real);
            text.replace(nameEnd + 1, close - nameEnd - 1, inner);
            break;
        }
        case 1: text.erase(close, closing.size()); break;
        case 2: text.insert(open, text.substr(open, close + closing.size() - open)); break;
        default: text.erase(open, nameEnd + 1 - open); break;
        }
        Set(db, "Data", column, rows, TextValue(text));
    }

    // Copies rows without their ID, so each copy gets a fresh key. The first pass copies only the
    // chosen rows; each later pass copies the whole table. With one chosen row and times 4, N rows
    // grow to N+1, then 2(N+1), 4(N+1) and 8(N+1).
    void CopyRows(SQLite::Database& db, const std::string& table)
    {
        std::vector<std::string> columns = ColumnNames(db, table);
        std::erase_if(columns, [](const std::string& name) { return name == "ID"; });
        // A table whose only column is ID has nothing to copy.
        if (columns.empty()) return;
        const std::string names = Joined(columns);
        const std::string rows = Rows(table);
        // Doubling up to four times takes every-kind past 250 items.
        const std::size_t times = 1 + in_.Pick(4);
        for (std::size_t i = 0; i < times; ++i)
            db.exec("INSERT INTO " + Quoted(table) + " (" + names + ") SELECT " + names + " FROM " + Quoted(table) +
                    (i == 0 ? " WHERE " + rows : std::string()));
    }

    void AddColumn(SQLite::Database& db, const std::string& table)
    {
        // A name taken from Column may already exist, in which case SQLite refuses the column; the
        // Extra0 to Extra3 names can also repeat across changes.
        const std::string name = in_.Flag() ? Column(db, table) : "Extra" + std::to_string(in_.Pick(4));
        std::string declaration;
        // Six declarations: untyped, typed, with a default, NOT NULL with the non-null default
        // that adding such a column needs, and generated VIRTUAL columns computed from a costly
        // expression or from another column.
        switch (in_.Pick(6)) {
        case 0: declaration = "TEXT"; break;
        case 1: declaration = ""; break;
        case 2: declaration = "INTEGER DEFAULT 7"; break;
        case 3: declaration = "TEXT DEFAULT 'x' NOT NULL"; break;
        case 4: declaration = std::string("AS (") + in_.PickFrom(CostlyExpressions) + ") VIRTUAL"; break;
        default: declaration = "AS (" + Quoted(Column(db, table)) + " || '!') VIRTUAL"; break;
        }
        db.exec("ALTER TABLE " + Quoted(table) + " ADD COLUMN " + Quoted(name) + " " + declaration);
    }

    // The table becomes a view or a virtual table over its rows.
    void ReplaceTable(SQLite::Database& db, const std::string& table)
    {
        // The column list is read before the rename, because afterwards the name holds the
        // replacement.
        const std::string stored = Quoted(table + "_stored");
        const std::vector<std::string> columns = ColumnNames(db, table);
        // The original rows stay under the name table_stored, and the new object takes the old
        // name.
        db.exec("ALTER TABLE " + Quoted(table) + " RENAME TO " + stored);
        // A recursive counter with no limit; only the progress handler stops a query over it.
        const std::string endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";
        // Cases 1 and 2 run without end when read; case 3 multiplies the row count by itself four
        // times (10 rows give 10,000); case 4 yields a value larger than the length limit; cases 5
        // and 6 use full-text tables filled from the stored rows.
        switch (in_.Pick(7)) {
        case 0: db.exec("CREATE VIEW " + Quoted(table) + " AS SELECT * FROM " + stored); break;
        case 1:
            db.exec("CREATE VIEW " + Quoted(table) + " AS " + endless + "SELECT s.* FROM " + stored + " s, n");
            break;
        case 2:
            db.exec("CREATE VIEW " + Quoted(table) + " AS SELECT * FROM " + stored + " WHERE (" + endless +
                    "SELECT i FROM n WHERE i < 0) IS NULL");
            break;
        case 3:
            db.exec("CREATE VIEW " + Quoted(table) + " AS SELECT a.* FROM " + stored + " a, " + stored + " b, " +
                    stored + " c, " + stored + " d");
            break;
        case 4:
            db.exec("CREATE VIEW " + Quoted(table) + " AS SELECT *, zeroblob(100000000) AS Extra FROM " + stored);
            break;
        default: {
            // Without a column list nothing is created, and the table stays renamed with nothing
            // under its old name.
            if (columns.empty()) return;
            const std::string module = in_.Flag() ? "fts4" : "fts5";
            db.exec("CREATE VIRTUAL TABLE " + Quoted(table) + " USING " + module + "(" + Joined(columns) + ")");
            db.exec("INSERT INTO " + Quoted(table) + " SELECT " + Joined(columns) + " FROM " + stored);
            break;
        }
        }
    }

    void AddTrigger(SQLite::Database& db, const std::string& table)
    {
        // Two timings, three events and six bodies give 36 kinds of trigger. Each body either adds
        // rows, runs without end, aborts, deletes, or rewrites document fields when the trigger
        // fires.
        static const char* const timings[] = {"BEFORE", "AFTER"};
        static const char* const events[] = {"INSERT", "DELETE", "UPDATE"};
        static const char* const bodies[] = {
            "INSERT INTO Data (Item, Item_1_Content) VALUES ('Text', '<text>added by a trigger</text>');",
            "SELECT count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n);",
            "SELECT RAISE(ABORT, 'stopped by a trigger');",
            "DELETE FROM Data;",
            "UPDATE Document SET DocumentVersion = '99';",
            "INSERT INTO Document (DocumentSettings) VALUES ('theDocumentSettings');"};
        // One read a statement: the order in which operands are evaluated is
        // the compiler's, and a replay must decode the same change.
        const std::string timing = in_.PickFrom(timings);
        const std::string event = in_.PickFrom(events);
        const std::string body = in_.PickFrom(bodies);
        // counter_ is shared with AddIndex and grows even when the statement fails, so names never
        // repeat. For example, a trigger named trigger1 followed by an index gives index2.
        db.exec("CREATE TRIGGER " + Quoted("trigger" + std::to_string(++counter_)) + " " + timing + " " + event +
                " ON " + Quoted(table) + " BEGIN " + body + " END");
    }

    void AddIndex(SQLite::Database& db, const std::string& table)
    {
        // Four index shapes: plain, case-insensitive descending, on an expression, and partial. A
        // missing column, or UNIQUE over duplicate values, makes SQLite refuse the index.
        const std::string column = Quoted(Column(db, table));
        std::string on;
        switch (in_.Pick(4)) {
        case 0: on = "(" + column + ")"; break;
        case 1: on = "(" + column + " COLLATE NOCASE DESC)"; break;
        case 2: on = "(abs(" + column + "))"; break;
        default: on = "(" + column + ") WHERE " + column + " IS NOT NULL"; break;
        }
        db.exec(std::string("CREATE ") + (in_.Flag() ? "UNIQUE " : "") + "INDEX " +
                Quoted("index" + std::to_string(++counter_)) + " ON " + Quoted(table) + " " + on);
    }

    void AddTable(SQLite::Database& db)
    {
        // Data with a trailing space is a different name from Data.
        static const char* const names[] = {"Extra", "data2", "Document_old", "sqlite_stat1", "Data "};
        const std::string name = in_.Flag() ? in_.PickFrom(names) : in_.Bytes(10);
        // SQLite does not let CREATE TABLE make names that begin with sqlite_, so this name runs
        // ANALYZE instead, which creates that statistics table.
        if (name == "sqlite_stat1") {
            db.exec("ANALYZE");
            return;
        }
        // A table with a key and one untyped column, holding a single row of any value.
        db.exec("CREATE TABLE " + Quoted(name) + " (ID INTEGER PRIMARY KEY, Value)");
        const Value v = AnyValue();
        SQLite::Statement insert(db, "INSERT INTO " + Quoted(name) + " (Value) VALUES (" + v.Sql() + ")");
        v.Bind(insert, 1);
        insert.exec();
    }

    // Rewrites the stored definition of a table, as a damaged or hand-edited
    // file may hold it.
    void EditSchema(SQLite::Database& db)
    {
        // Each pair is applied with replace() over the whole stored CREATE statement, so every
        // match changes. For example, {"TEXT", "INTEGER"} retypes every TEXT column of the chosen
        // table.
        static const char* const edits[][2] = {{"TEXT", "INTEGER"},
                                               {"ID INTEGER PRIMARY KEY", "ID TEXT"},
                                               {"Item TEXT", "Item TEXT NOT NULL CHECK (length(Item) < 3)"},
                                               {"(ID", "(Extra TEXT, ID"},
                                               {", Height TEXT", ""},
                                               {"Document", "Data"},
                                               {"TEXT", "TEXT COLLATE NOCASE"},
                                               {")", ") WITHOUT ROWID"}};
        const auto& edit = edits[in_.Pick(std::size(edits))];
        // writable_schema allows sqlite_master to be updated. The edited text is parsed when the
        // schema is next read, so its effects show when the document is opened later.
        db.exec("PRAGMA writable_schema = ON");
        SQLite::Statement update(db, "UPDATE sqlite_master SET sql = replace(sql, ?, ?) WHERE name = ?");
        update.bind(1, edit[0]);
        update.bind(2, edit[1]);
        // The table is picked independently of the edit, so an edit may match nothing in that
        // table's definition.
        update.bind(3, in_.PickFrom(Tables));
        update.exec();
        db.exec("PRAGMA writable_schema = OFF");
    }

    void ChangeThroughSqlite(SQLite::Database& db, std::uint8_t change)
    {
        // Cases 0 to 2 all set a cell, so 45 of the 240 SQLite byte values do that.
        switch (change % 16) {
        case 0:
        case 1:
        case 2: {
            const std::string table = Table();
            const std::string column = Column(db, table);
            const std::string rows = Rows(table);
            Set(db, table, column, rows, AnyValue());
            break;
        }
        case 3: EditTaskText(db); break;
        case 4: {
            // Rows "1" means every Document row gets the new version value.
            Value version = in_.Flag() ? AnyValue() : TextValue(in_.PickFrom(SpecialTexts));
            Set(db, "Document", "DocumentVersion", "1", version);
            break;
        }
        case 5: {
            const std::string table = Table();
            // With WHERE 1 the whole table is emptied.
            db.exec("DELETE FROM " + Quoted(table) + " WHERE " + Rows(table));
            break;
        }
        case 6: CopyRows(db, Table()); break;
        case 7: {
            const std::string table = Table();
            // SQLite refuses to drop some columns, and a fuzzer-made name may not exist; either
            // refusal is caught in Apply.
            db.exec("ALTER TABLE " + Quoted(table) + " DROP COLUMN " + Quoted(Column(db, table)));
            break;
        }
        case 8: {
            const std::string table = Table();
            const std::string column = Column(db, table);
            std::string name;
            // The new name is another column's name (possibly a clash), the same name in upper
            // case, or the name with _old appended.
            switch (in_.Pick(3)) {
            case 0: name = Column(db, table); break;
            case 1:
                name = column;
                for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                break;
            default: name = column + "_old"; break;
            }
            db.exec("ALTER TABLE " + Quoted(table) + " RENAME COLUMN " + Quoted(column) + " TO " + Quoted(name));
            break;
        }
        case 9: AddColumn(db, Table()); break;
        case 10: ReplaceTable(db, Table()); break;
        case 11: AddTrigger(db, Table()); break;
        case 12: AddIndex(db, Table()); break;
        case 13: AddTable(db); break;
        case 14: EditSchema(db); break;
        default: {
            // These change header fields, page size and vacuum mode (VACUUM rebuilds the file so
            // that the setting takes effect), the journal mode, or rebuild every index.
            static const char* const pragmas[] = {"PRAGMA user_version = 99",
                                                  "PRAGMA application_id = 1263293006",
                                                  "PRAGMA page_size = 65536; VACUUM",
                                                  "PRAGMA page_size = 1024; VACUUM",
                                                  "PRAGMA auto_vacuum = FULL; VACUUM",
                                                  "PRAGMA auto_vacuum = INCREMENTAL; VACUUM",
                                                  "PRAGMA journal_mode = WAL",
                                                  "PRAGMA journal_mode = DELETE",
                                                  "VACUUM",
                                                  "REINDEX"};
            // A pick may hold two statements separated by ';'; exec runs them in order.
            db.exec(in_.PickFrom(pragmas));
            break;
        }
        }
    }

    // A copy of the document in which a change is written but not finished:
    // while it is open, its file and its journal (or write-ahead log) are
    // copied over the document, as a crash would leave them. What the
    // document held when it was last complete is kept aside: before the
    // change when it had a rollback journal, after it with a write-ahead log,
    // whose committed content counts.
    void LeaveUnfinishedWrite(bool writeAheadLog)
    {
        // Works on a copy, so the change below is made without touching the document itself. The
        // aside copy keeps the document's file name, inside its own folder.
        const std::string work = folder_.File("work.klvn");
        const fs::path asideFolder = folder_.Path() / "last-complete";
        const std::string aside = (asideFolder / "Worksheet.klvn").string();
        std::error_code error;
        // A failed copy leaves error set and returns early, with lastComplete_ still empty because
        // ChangeFiles cleared it.
        fs::create_directories(asideFolder, error);
        fs::copy_file(path_, work, fs::copy_options::overwrite_existing, error);
        if (error) return;
        bool left = false;
        try {
            // This second connection gets the same step budget, reset here, so the scripted change
            // cannot stall either.
            SQLite::Database db(work, SQLite::OPEN_READWRITE);
            sqlite3_progress_handler(db.getHandle(), 1000, &Mutation::Progress, &steps_);
            steps_ = 0;
            const std::string change =
                "UPDATE Data SET Item_1_Content = 'changed ' || Item_1_Content; "
                "UPDATE Document SET LayoutMode = 'normal', PageWidth = '612';";
            if (writeAheadLog) {
                // With automatic checkpoints off, the committed change stays in the -wal file
                // while the main file is unchanged. Copying both over the document leaves a
                // database whose committed content is only in the log.
                db.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
                db.exec(change);
                fs::copy_file(work, path_, fs::copy_options::overwrite_existing, error);
                fs::copy_file(work + "-wal", path_ + "-wal", fs::copy_options::overwrite_existing, error);
            } else {
                // For a rollback journal, the last complete content is the document as it was
                // before the change.
                fs::copy_file(path_, aside, fs::copy_options::overwrite_existing, error);
                // A one-page cache writes changed pages to the file before the commit.
                db.exec("PRAGMA cache_size = 1; BEGIN IMMEDIATE;");
                db.exec(change);
                fs::copy_file(work, path_, fs::copy_options::overwrite_existing, error);
                fs::copy_file(work + "-journal", path_ + "-journal", fs::copy_options::overwrite_existing, error);
                // Undoes the change in the work copy, which is deleted below anyway.
                db.exec("ROLLBACK");
            }
            // left is true only when the statements ran without throwing and error is clear at
            // this point.
            left = !error;
        } catch (const SQLite::Exception&) {
        }
        // Closed, the work copy holds its committed content alone.
        if (left && writeAheadLog) fs::copy_file(work, aside, fs::copy_options::overwrite_existing, error);
        // When no unfinished write was left, LastCompleteContent returns empty text.
        lastComplete_ = left && !error ? aside : std::string();
        // Removes the work copy and any side files it left; failures here are ignored.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(work + suffix, error);
    }

    void ChangeFiles(std::uint8_t change)
    {
        std::error_code error;
        // Once the name holds no regular file there is nothing left to change.
        if (fs::symlink_status(path_, error).type() != fs::file_type::regular) return;
        // Any further change makes the content kept aside no longer the last complete one.
        lastComplete_.clear();
        // Of the 16 file-change bytes, change % 8 gives each case two values, so damaged bytes
        // (cases 0 and 1) take four of them.
        switch (change % 8) {
        case 0:
        case 1: {
            // Damaged bytes.
            std::string bytes = DocumentChecks::ReadBytes(path_);
            if (bytes.empty()) return;
            // One to four bytes are overwritten, and the same position may be hit more than once.
            const std::size_t count = 1 + in_.Pick(4);
            for (std::size_t i = 0; i < count; ++i) {
                // The high 32 bits, reduced modulo the size, choose the position: for a 4096-byte
                // file, a value of 74565 lands at position 837.
                const std::uint64_t at = in_.Bits64() >> 32;
                bytes[at % bytes.size()] = static_cast<char>(in_.Byte());
            }
            DocumentChecks::WriteBytes(path_, bytes);
            break;
        }
        case 2: {
            // Cut off.
            const std::string bytes = DocumentChecks::ReadBytes(path_);
            // Keeps Byte/256 of the file: an 8192-byte file with byte 64 keeps 2048 bytes, byte 0
            // leaves it empty, and at most 255/256 of the file is kept.
            DocumentChecks::WriteBytes(path_, bytes.substr(0, bytes.size() * in_.Byte() / 256));
            break;
        }
        case 3: LeaveUnfinishedWrite(false); break;
        case 4: LeaveUnfinishedWrite(true); break;
        case 5: {
            // The name is a link to the document.
            const std::string target = folder_.File("linked.klvn");
            // Both steps report failure only through error; if the rename fails, the link may not
            // be created either.
            fs::rename(path_, target, error);
            fs::create_symlink("linked.klvn", path_, error);
            break;
        }
        case 6:
            // No regular file: a folder.
            fs::remove(path_, error);
            fs::create_directory(path_, error);
            break;
        default:
            // No regular file: a named pipe that nobody writes to.
            fs::remove(path_, error);
            ::mkfifo(path_.c_str(), 0600);
            break;
        }
    }

    // Every decision reads from in_ in sequence, so the order of the reads fixes how an input
    // decodes.
    FuzzInput& in_;
    const DocumentChecks::ScratchFolder& folder_;
    std::string path_;
    // steps_ is the progress counter shared by both connections; counter_ keeps trigger and index
    // names unique.
    int steps_ = 0;
    int counter_ = 0;
    std::string lastComplete_;
};

}  // namespace

// For each input: pick a seed document, write it to a fresh scratch folder, change it, then open,
// lay out and save it. Always returns 0, and failures are reported through DocumentChecks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DocumentChecks::InputTimer timer;
    try {
        DocumentChecks::SetStep("making the seed documents");
        FuzzInput in(data, size);
        const auto& seeds = SeedDocuments::All();
        // The first decision the input makes is which seed to use.
        const auto& seed = seeds[in.Pick(seeds.size())];
        DocumentChecks::ScratchFolder folder;
        const std::string path = folder.File("Worksheet.klvn");
        DocumentChecks::WriteBytes(path, seed.bytes);
        DocumentChecks::SetStep("changing the document");
        Mutation mutation(in, folder, path);
        mutation.Apply();
        // Passes the path to check, along with the aside file when the last file change left an
        // unfinished write, or empty text otherwise.
        DocumentChecks::OpenLayOutAndSave(path, mutation.LastCompleteContent());
    } catch (const std::exception& e) {
        // Any standard exception that no step caught, including SQLite::Exception, is reported as
        // a failure instead of escaping to the fuzzer.
        DocumentChecks::Fail("an exception escaped", e.what());
    }
    return 0;
}
