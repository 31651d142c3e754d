#include "document/StoredExpressions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "platform/Text.h"

namespace StoredExpressions {

namespace {

enum class Kind {
    // A name or keyword as written.
    Word,
    // A name in quotes or brackets, without them.
    Quoted,
    // A text in apostrophes, without them: a value, or an old form of a name.
    String,
    // A number or a blob.
    Literal,
    // An operator or punctuation.
    Symbol,
};

struct Token {
    Kind kind;
    std::string text;
};

using Tokens = std::vector<Token>;

bool IsNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool IsNamePart(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$';
}

// The text from sql[at], an opening quote, to its closing quote, in which
// the quote doubled stands for itself; at moves past it. Nothing when it
// does not close.
std::optional<std::string> Quoted(std::string_view sql, std::size_t& at, char close)
{
    std::string text;
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != close) {
            text += sql[i];
            continue;
        }
        // Brackets have no way of holding their closing one.
        if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
            text += close;
            ++i;
            continue;
        }
        at = i + 1;
        return text;
    }
    return std::nullopt;
}

// The tokens of sql as SQLite reads them, without white space and
// comments; nothing when it holds anything else (a parameter, a character
// SQLite does not take) or a quote that does not close.
std::optional<Tokens> Read(std::string_view sql)
{
    static constexpr std::array<std::string_view, 9> TwoCharacters = {
        "||", "->", "<=", ">=", "==", "!=", "<>", "<<", ">>"};
    static constexpr std::string_view OneCharacter = "(),.;+-*/%<>=~&|";
    Tokens tokens;
    std::size_t at = 0;
    while (at < sql.size()) {
        const auto c = static_cast<unsigned char>(sql[at]);
        const std::string_view rest = sql.substr(at);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') {
            ++at;
        } else if (rest.starts_with("--")) {
            const std::size_t end = sql.find('\n', at);
            at = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (rest.starts_with("/*")) {
            // One that does not close runs to the end, as in SQLite.
            const std::size_t end = sql.find("*/", at + 2);
            at = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            std::optional<std::string> text = Quoted(sql, at, c == '[' ? ']' : static_cast<char>(c));
            if (!text) return std::nullopt;
            tokens.push_back({c == '\'' ? Kind::String : Kind::Quoted, std::move(*text)});
        } else if (IsNameStart(c)) {
            std::size_t end = at + 1;
            while (end < sql.size() && IsNamePart(static_cast<unsigned char>(sql[end]))) ++end;
            if (end == at + 1 && (c == 'x' || c == 'X') && end < sql.size() && sql[end] == '\'') {
                // A blob.
                at = end;
                if (!Quoted(sql, at, '\'')) return std::nullopt;
                tokens.push_back({Kind::Literal, {}});
                continue;
            }
            tokens.push_back({Kind::Word, std::string(sql.substr(at, end - at))});
            at = end;
        } else if ((c >= '0' && c <= '9') ||
                   (c == '.' && at + 1 < sql.size() && sql[at + 1] >= '0' && sql[at + 1] <= '9')) {
            std::size_t end = at + 1;
            while (end < sql.size()) {
                const auto d = static_cast<unsigned char>(sql[end]);
                const bool exponent = (d == '+' || d == '-') && (sql[end - 1] == 'e' || sql[end - 1] == 'E');
                if (!IsNamePart(d) && d != '.' && !exponent) break;
                ++end;
            }
            tokens.push_back({Kind::Literal, std::string(sql.substr(at, end - at))});
            at = end;
        } else if (rest.starts_with("->>")) {
            tokens.push_back({Kind::Symbol, "->>"});
            at += 3;
        } else if (const auto two = std::find_if(TwoCharacters.begin(), TwoCharacters.end(),
                                                 [&](std::string_view s) { return rest.starts_with(s); });
                   two != TwoCharacters.end()) {
            tokens.push_back({Kind::Symbol, std::string(*two)});
            at += 2;
        } else if (OneCharacter.find(static_cast<char>(c)) != std::string_view::npos) {
            tokens.push_back({Kind::Symbol, std::string(1, static_cast<char>(c))});
            ++at;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

bool IsWord(const Token& token, std::string_view word)
{
    return token.kind == Kind::Word && Text::EqualsIgnoreCase(token.text, word);
}

bool IsSymbol(const Token& token, std::string_view symbol)
{
    return token.kind == Kind::Symbol && token.text == symbol;
}

template <std::size_t N>
bool IsOneOf(const Token& token, const std::array<std::string_view, N>& words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return IsWord(token, word); });
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The index of the parenthesis that closes the one at open; nothing when
// none does.
std::optional<std::size_t> Closing(const Tokens& tokens, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (IsSymbol(tokens[i], "(")) ++depth;
        if (IsSymbol(tokens[i], ")") && --depth == 0) return i;
    }
    return std::nullopt;
}

// The arguments of the call whose parenthesis opens at open and closes at
// close.
int Arguments(const Tokens& tokens, std::size_t open, std::size_t close)
{
    if (close == open + 1) return 0;
    int arguments = 1;
    int depth = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (IsSymbol(tokens[i], "(")) ++depth;
        if (IsSymbol(tokens[i], ")")) --depth;
        if (depth == 0 && IsSymbol(tokens[i], ",")) ++arguments;
    }
    return arguments;
}

// What the expressions of tokens [from, to) evaluate for each record, or
// nothing where that is costly (OfIndex).
std::optional<Evaluation> Evaluate(const Tokens& tokens, std::size_t from, std::size_t to)
{
    // Operators that call a function that matches patterns or reads JSON,
    // and the one that joins texts.
    static constexpr std::array<std::string_view, 4> Matching = {"LIKE", "GLOB", "REGEXP", "MATCH"};
    static constexpr std::array<std::string_view, 3> Longer = {"||", "->", "->>"};
    // Keywords that a parenthesis may follow without their being the name
    // of a function called, and those that apply an operator.
    static constexpr std::array<std::string_view, 12> BeforeParenthesis = {
        "AND", "OR", "NOT", "IN", "IS", "CASE", "WHEN", "THEN", "ELSE", "BETWEEN", "WHERE", "CAST"};
    static constexpr std::array<std::string_view, 10> Operating = {"AND",  "OR",   "NOT",     "IN",     "IS",
                                                                   "CASE", "CAST", "BETWEEN", "ISNULL", "NOTNULL"};
    static constexpr std::string_view NotOperating = "(),.;";
    Evaluation evaluation;
    for (std::size_t i = from; i < to; ++i) {
        const Token& token = tokens[i];
        if (IsOneOf(token, Matching)) return std::nullopt;
        if (token.kind == Kind::Symbol) {
            if (std::find(Longer.begin(), Longer.end(), token.text) != Longer.end()) return std::nullopt;
            if (NotOperating.find(token.text) == std::string_view::npos) ++evaluation.operations;
            continue;
        }
        if (token.kind != Kind::Word && token.kind != Kind::Quoted) continue;
        const bool keyword = token.kind == Kind::Word && IsOneOf(token, BeforeParenthesis);
        if (IsOneOf(token, Operating)) ++evaluation.operations;
        if (i + 1 < to && IsSymbol(tokens[i + 1], "(") && !keyword) {
            const std::optional<std::size_t> close = Closing(tokens, i + 1);
            if (!close || !IsShortFunction(token.text, Arguments(tokens, i + 1, *close))) return std::nullopt;
            ++evaluation.operations;
            continue;
        }
        if (!keyword) evaluation.names.push_back(Lower(token.text));
    }
    return evaluation;
}

}  // namespace

bool IsShortFunction(std::string_view name, std::optional<int> arguments)
{
    struct Function {
        std::string_view name;
        int fewest;
        int most;
    };
    // Each gives one of its arguments or a part of one, or a number, and
    // looks at each argument's bytes a few times at most. Not instr, which
    // may compare its arguments at every position of the first, nor trim
    // with the characters to remove given, which compares each character
    // with all of them.
    static constexpr std::array<Function, 22> Functions = {{
        {"abs", 1, 1},        {"coalesce", 1, 127}, {"ifnull", 2, 2}, {"iif", 3, 3},    {"length", 1, 1},
        {"likelihood", 2, 2}, {"likely", 1, 1},     {"lower", 1, 1},  {"ltrim", 1, 1},  {"max", 2, 127},
        {"min", 2, 127},      {"nullif", 2, 2},     {"round", 1, 2},  {"rtrim", 1, 1},  {"sign", 1, 1},
        {"substr", 2, 3},     {"substring", 2, 3},  {"trim", 1, 1},   {"typeof", 1, 1}, {"unicode", 1, 1},
        {"unlikely", 1, 1},   {"upper", 1, 1},
    }};
    return std::any_of(Functions.begin(), Functions.end(), [&](const Function& f) {
        return Text::EqualsIgnoreCase(f.name, name) && (!arguments || (*arguments >= f.fewest && *arguments <= f.most));
    });
}

std::optional<Evaluation> OfIndex(std::string_view createIndex)
{
    const std::optional<Tokens> tokens = Read(createIndex);
    if (!tokens) return std::nullopt;
    // "CREATE [UNIQUE] INDEX name ON table (columns) [WHERE condition]":
    // the columns and the condition are evaluated.
    const auto on = std::find_if(tokens->begin(), tokens->end(), [](const Token& t) { return IsWord(t, "ON"); });
    const auto head = static_cast<std::size_t>(on - tokens->begin());
    if (head + 2 >= tokens->size()) return std::nullopt;
    const Token& table = (*tokens)[head + 1];
    if ((table.kind != Kind::Word && table.kind != Kind::Quoted) || !IsSymbol((*tokens)[head + 2], "("))
        return std::nullopt;
    for (std::size_t i = 0; i < head; ++i)
        if (IsSymbol((*tokens)[i], "(")) return std::nullopt;
    if (!Closing(*tokens, head + 2)) return std::nullopt;
    return Evaluate(*tokens, head + 2, tokens->size());
}

std::optional<std::map<std::string, std::optional<std::uint64_t>>> VirtualColumns(std::string_view createTable)
{
    static constexpr std::array<std::string_view, 5> Constraints = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK",
                                                                    "FOREIGN"};
    const std::optional<Tokens> tokens = Read(createTable);
    if (!tokens) return std::nullopt;
    // "CREATE TABLE name (definitions) [options]".
    const auto open = std::find_if(tokens->begin(), tokens->end(), [](const Token& t) { return IsSymbol(t, "("); });
    if (open == tokens->end()) return std::nullopt;
    const auto first = static_cast<std::size_t>(open - tokens->begin());
    for (std::size_t i = 0; i < first; ++i)
        if (IsWord((*tokens)[i], "AS")) return std::nullopt;
    const std::optional<std::size_t> last = Closing(*tokens, first);
    if (!last) return std::nullopt;

    // Each definition, with what its generated column evaluates when it is
    // one that no record stores.
    std::map<std::string, std::optional<Evaluation>> columns;
    std::size_t begin = first + 1;
    int depth = 0;
    for (std::size_t i = first + 1; i <= *last; ++i) {
        if (IsSymbol((*tokens)[i], "(")) ++depth;
        if (IsSymbol((*tokens)[i], ")") && i != *last) --depth;
        if (i != *last && (depth != 0 || !IsSymbol((*tokens)[i], ","))) continue;
        // The definition is [from, i).
        const std::size_t from = std::exchange(begin, i + 1);
        if (from == i) return std::nullopt;
        const Token& name = (*tokens)[from];
        if (IsOneOf(name, Constraints)) continue;
        if (name.kind == Kind::Literal || name.kind == Kind::Symbol) return std::nullopt;
        int level = 0;
        for (std::size_t j = from + 1; j < i; ++j) {
            if (IsSymbol((*tokens)[j], "(")) ++level;
            if (IsSymbol((*tokens)[j], ")")) --level;
            if (level != 0 || !IsWord((*tokens)[j], "AS") || j + 1 >= i || !IsSymbol((*tokens)[j + 1], "(")) continue;
            const std::optional<std::size_t> close = Closing(*tokens, j + 1);
            if (!close || *close >= i) return std::nullopt;
            const bool stored = std::any_of(tokens->begin() + static_cast<std::ptrdiff_t>(*close + 1),
                                            tokens->begin() + static_cast<std::ptrdiff_t>(i),
                                            [](const Token& t) { return IsWord(t, "STORED"); });
            if (!stored) columns[Lower(name.text)] = Evaluate(*tokens, j + 2, *close);
            break;
        }
    }
    // A column computed from another is counted as costly: the chain is not
    // followed.
    std::map<std::string, std::optional<std::uint64_t>> virtualColumns;
    for (const auto& [name, evaluation] : columns) {
        std::optional<std::uint64_t>& operations = virtualColumns[name];
        if (!evaluation) continue;
        if (std::any_of(evaluation->names.begin(), evaluation->names.end(),
                        [&](const std::string& used) { return columns.contains(used); }))
            continue;
        operations = evaluation->operations;
    }
    return virtualColumns;
}

}  // namespace StoredExpressions
