#include "document/IndexCost.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/DocumentBounds.h"
#include "document/Saturating.h"
#include "platform/Text.h"

namespace IndexCost {

namespace {

using DocumentBounds::ComparedBytesPerStep;
using DocumentBounds::EvaluatedBytesPerStep;
using DocumentBounds::HeaderBytes;
using DocumentBounds::JsonParseBytesPerByte;
using DocumentBounds::KeptJsonParses;
using DocumentBounds::NumberBytes;

using Saturating::Product;
using Saturating::Sum;

// What an instruction does with the values it is given.
enum class Looks {
    // Nothing, or no more than a few bytes of them (their type, a number).
    Nothing,
    // Reads them a byte at a time: converts them, does arithmetic on them.
    Reading,
    // Compares or copies them.
    Comparing,
};

// Where an instruction puts the value it gives, and what that value is.
enum class Gives {
    Nothing,
    // A value of the record (Column, Rowid) or of a constant, into P3 or P2.
    ValueToP3,
    ValueToP2,
    // A number (or NULL) into P3, P2, or P1 in place.
    NumberToP3,
    NumberToP2,
    NumberInP1,
    // NULL into P2 to P3.
    Nulls,
    // A copy of P1 into P2 (and the registers after them, P3 of them).
    CopyToP2,
    // P1's value, or P1 to P1 + P2 - 1, converted in place.
    ConvertedInP1,
    ConvertedFromP1,
};

struct Opcode {
    std::string_view name;
    Looks looks;
    // The values it looks at; 0 for as many as its P2 names, and for a
    // search of a tree of constants (an IN list) as many as its depth.
    std::uint64_t values;
    // Whether P2 is where it may go next.
    bool jumps;
    Gives gives;
};

// The instructions that SQLite's program of an index may hold for each record
// and among its constants, as SQLite CheckedAgainstSqlite runs them. Anything
// else is refused: joining texts (Concat), virtual tables, subprograms.
constexpr std::array<Opcode, 52> Known = {{
    {"Add", Looks::Reading, 2, false, Gives::NumberToP3},
    {"AddImm", Looks::Reading, 1, false, Gives::NumberInP1},
    {"Affinity", Looks::Reading, 0, false, Gives::ConvertedFromP1},
    {"And", Looks::Reading, 2, false, Gives::NumberToP3},
    {"BitAnd", Looks::Reading, 2, false, Gives::NumberToP3},
    {"BitNot", Looks::Reading, 1, false, Gives::NumberToP2},
    {"BitOr", Looks::Reading, 2, false, Gives::NumberToP3},
    {"Blob", Looks::Nothing, 1, false, Gives::ValueToP2},
    {"Cast", Looks::Reading, 1, false, Gives::ConvertedInP1},
    {"CollSeq", Looks::Nothing, 1, false, Gives::NumberInP1},
    {"Column", Looks::Comparing, 1, false, Gives::ValueToP3},
    {"Copy", Looks::Comparing, 1, false, Gives::CopyToP2},
    {"Divide", Looks::Reading, 2, false, Gives::NumberToP3},
    {"Eq", Looks::Comparing, 2, true, Gives::Nothing},
    {"Found", Looks::Comparing, 0, true, Gives::Nothing},
    {"Ge", Looks::Comparing, 2, true, Gives::Nothing},
    {"Goto", Looks::Nothing, 1, true, Gives::Nothing},
    {"Gt", Looks::Comparing, 2, true, Gives::Nothing},
    {"IdxInsert", Looks::Comparing, 0, false, Gives::Nothing},
    {"If", Looks::Reading, 1, true, Gives::Nothing},
    {"IfNot", Looks::Reading, 1, true, Gives::Nothing},
    {"IfNullRow", Looks::Nothing, 1, true, Gives::NumberToP3},
    {"Int64", Looks::Nothing, 1, false, Gives::NumberToP2},
    {"IntCopy", Looks::Nothing, 1, false, Gives::CopyToP2},
    {"Integer", Looks::Nothing, 1, false, Gives::NumberToP2},
    {"IsNull", Looks::Nothing, 1, true, Gives::Nothing},
    {"IsTrue", Looks::Reading, 1, false, Gives::NumberToP2},
    {"Le", Looks::Comparing, 2, true, Gives::Nothing},
    {"Lt", Looks::Comparing, 2, true, Gives::Nothing},
    {"MakeRecord", Looks::Comparing, 0, false, Gives::Nothing},
    {"Move", Looks::Nothing, 1, false, Gives::CopyToP2},
    {"Multiply", Looks::Reading, 2, false, Gives::NumberToP3},
    {"Ne", Looks::Comparing, 2, true, Gives::Nothing},
    {"Noop", Looks::Nothing, 1, false, Gives::Nothing},
    {"Not", Looks::Reading, 1, false, Gives::NumberToP2},
    {"NotFound", Looks::Comparing, 0, true, Gives::Nothing},
    {"NotNull", Looks::Nothing, 1, true, Gives::Nothing},
    {"Null", Looks::Nothing, 1, false, Gives::Nulls},
    {"Once", Looks::Nothing, 1, true, Gives::Nothing},
    {"OpenEphemeral", Looks::Nothing, 1, false, Gives::Nothing},
    {"Or", Looks::Reading, 2, false, Gives::NumberToP3},
    {"Real", Looks::Nothing, 1, false, Gives::NumberToP2},
    {"RealAffinity", Looks::Reading, 1, false, Gives::ConvertedInP1},
    {"Remainder", Looks::Reading, 2, false, Gives::NumberToP3},
    {"Rewind", Looks::Nothing, 1, true, Gives::Nothing},
    {"Rowid", Looks::Nothing, 1, false, Gives::ValueToP2},
    {"SCopy", Looks::Nothing, 1, false, Gives::CopyToP2},
    {"ShiftLeft", Looks::Reading, 2, false, Gives::NumberToP3},
    {"ShiftRight", Looks::Reading, 2, false, Gives::NumberToP3},
    {"String8", Looks::Nothing, 1, false, Gives::ValueToP2},
    {"Subtract", Looks::Reading, 2, false, Gives::NumberToP3},
    {"ZeroOrNull", Looks::Nothing, 1, false, Gives::NumberToP2},
}};

// Besides them, among the constants only: the program's transaction.
constexpr std::string_view Transaction = "Transaction";

const Opcode* Find(std::string_view name)
{
    const auto found = std::find_if(Known.begin(), Known.end(), [&](const Opcode& o) { return o.name == name; });
    return found == Known.end() ? nullptr : &*found;
}

bool IsFunction(std::string_view opcode)
{
    return opcode == "Function" || opcode == "PureFunc";
}

// A function as SQLite's listing shows it, "name(arguments)": its name and
// the number of arguments it was made for; nothing for anything else.
std::optional<std::pair<std::string_view, int>> Called(std::string_view shown)
{
    // SQLite's listing shows every function it calls so.
    const std::size_t open = shown.rfind('(');
    if (open == std::string_view::npos || open == 0 || !shown.ends_with(")")) return std::nullopt;
    int arguments = 0;
    const char* first = shown.data() + open + 1;
    const char* last = shown.data() + shown.size() - 1;
    const auto [end, error] = std::from_chars(first, last, arguments);
    if (error != std::errc() || end != last) return std::nullopt;
    return std::pair{shown.substr(0, open), arguments};
}

// The record's key, as a column of it.
constexpr std::int64_t KeyColumn = std::numeric_limits<std::int64_t>::min();

// What a register may hold: values of the record (by the columns they come
// from, each value at most as long as the record), or results no longer than
// them; a constant; a number (or NULL).
struct Held {
    std::set<std::int64_t> columns;
    bool constant = false;
    bool number = false;

    void Add(const Held& other)
    {
        columns.insert(other.columns.begin(), other.columns.end());
        constant = constant || other.constant;
        number = number || other.number;
    }
};

// How an instruction sets a register.
struct Setting {
    enum class Kind { Value, CopyOf, ResultOf } kind = Kind::Value;
    // For a value: what it is.
    Held held;
    // For a copy, the register copied; for a result, the first argument
    // and how many there are (-1 for any number).
    std::int64_t from = 0;
    std::int64_t arguments = 0;
};

// What each register may hold, wherever in the program it is set: any of
// the values set. Registers that copy one another in a cycle (SQLite reuses
// them from one expression to the next) may each hold what any is given.
class Registers {
public:
    void Set(std::int64_t reg, Setting setting) { settings_[reg].push_back(std::move(setting)); }

    // All that the record's values and the constants may be.
    void SetAnything(Held anything) { anything_ = std::move(anything); }

    // What reg may hold; nothing when no instruction sets it, or it takes a
    // value from one that none sets.
    std::optional<Held> Of(std::int64_t reg)
    {
        if (!settings_.contains(reg)) return std::nullopt;
        // Worked out once.
        if (!held_.contains(reg)) Visit(reg);
        return held_.at(reg);
    }

private:
    // Works out what reg, and every register it takes a value from, may
    // hold, each cycle as one (Tarjan's strongly connected components):
    // gives back the least found of those reg reaches not yet worked out.
    std::size_t Visit(std::int64_t reg)
    {
        const std::size_t found = found_.size();
        found_[reg] = found;
        std::size_t least = found;
        const std::size_t at = open_.size();
        open_.push_back(reg);
        std::optional<Held> held = Held{};
        const auto takeFrom = [&](std::int64_t from) {
            if (!settings_.contains(from)) {
                held.reset();
                return;
            }
            if (!held_.contains(from)) {
                const auto met = found_.find(from);
                // One met before and not yet worked out is of this cycle:
                // its values come round to it.
                least = std::min(least, met != found_.end() ? met->second : Visit(from));
                if (!held_.contains(from)) return;
            }
            const std::optional<Held>& taken = held_.at(from);
            if (!taken) held.reset();
            else if (held) held->Add(*taken);
        };
        for (const Setting& s : settings_.at(reg)) {
            switch (s.kind) {
            case Setting::Kind::Value:
                if (held) held->Add(s.held);
                break;
            case Setting::Kind::CopyOf: takeFrom(s.from); break;
            case Setting::Kind::ResultOf:
                if (s.arguments < 0) {
                    if (held) held->Add(anything_);
                    break;
                }
                for (std::int64_t a = 0; a < s.arguments; ++a) takeFrom(s.from + a);
                break;
            }
        }
        gathered_[reg] = std::move(held);
        if (least == found) {
            // The first register of a cycle: each of the cycle holds all
            // that any of them gathered.
            std::optional<Held> all = Held{};
            const auto first = open_.begin() + static_cast<std::ptrdiff_t>(at);
            for (auto member = first; member != open_.end(); ++member) {
                const std::optional<Held>& part = gathered_.at(*member);
                if (!part) all.reset();
                else if (all) all->Add(*part);
            }
            for (auto member = first; member != open_.end(); ++member) held_[*member] = all;
            open_.erase(first, open_.end());
        }
        return least;
    }

    std::map<std::int64_t, std::vector<Setting>> settings_;
    // What each register worked out may hold; nothing for one unknown.
    std::map<std::int64_t, std::optional<Held>> held_;
    // The registers met, in the order met, and those not yet worked out.
    std::map<std::int64_t, std::size_t> found_;
    std::vector<std::int64_t> open_;
    // What each register gathered from its own settings and those worked out.
    std::map<std::int64_t, std::optional<Held>> gathered_;
    Held anything_;
};

}  // namespace

bool IsShortFunction(std::string_view name, int arguments)
{
    struct Function {
        std::string_view name;
        int arguments;
    };
    // Each gives one of its arguments, a part of one, or a number, and looks
    // at each argument's bytes a few times at most. Not instr, which may
    // compare at every position of the first, nor trim with the characters
    // given, nor json_extract of more than one path, which gives all it
    // finds. The JSON functions parse their text anew for each value.
    static constexpr std::array<Function, 30> Functions = {{
        {"->", 2},
        {"->>", 2},
        {"abs", 1},
        {"json", 1},
        {"json_array_length", 1},
        {"json_array_length", 2},
        {"json_extract", 2},
        {"json_type", 1},
        {"json_type", 2},
        {"json_valid", 1},
        {"length", 1},
        {"lower", 1},
        {"ltrim", 1},
        {"max", -1},
        {"max", 2},
        {"min", -1},
        {"min", 2},
        {"nullif", 2},
        {"round", 1},
        {"round", 2},
        {"rtrim", 1},
        {"sign", 1},
        {"substr", 2},
        {"substr", 3},
        {"substring", 2},
        {"substring", 3},
        {"trim", 1},
        {"typeof", 1},
        {"unicode", 1},
        {"upper", 1},
    }};
    return std::any_of(Functions.begin(), Functions.end(), [&](const Function& f) {
        return f.arguments == arguments && Text::EqualsIgnoreCase(f.name, name);
    });
}

std::optional<Cost> Of(const SqliteProgram::Program& program, std::uint64_t unshownConstantBytes,
                       std::uint64_t mostArguments)
{
    using SqliteProgram::Instruction;
    // The loop over the table's records: from where its one Next goes back.
    std::optional<std::size_t> next;
    for (std::size_t at = 0; at < program.size(); ++at) {
        if (program[at].opcode != "Next") continue;
        if (next) return std::nullopt;
        next = at;
    }
    // A Next that goes nowhere back makes no loop.
    if (!next || program[*next].p2 < 0 || static_cast<std::size_t>(program[*next].p2) >= *next) return std::nullopt;
    const auto first = static_cast<std::size_t>(program[*next].p2);
    const std::int64_t table = program[*next].p1;
    // The constants, computed once: from where the start goes, to the end.
    if (program.empty() || program[0].opcode != "Init" || program[0].p2 <= static_cast<std::int64_t>(*next))
        return std::nullopt;
    const auto constants = static_cast<std::size_t>(program[0].p2);

    Cost cost;
    cost.instructions = *next - first + 1;
    // A tree of constants made for each record holds no more of them than
    // there are instructions: a search compares a value with one constant
    // at each level of it.
    const auto searchDepth = static_cast<std::uint64_t>(std::bit_width(cost.instructions)) + 1;
    Registers registers;
    Held anything;
    anything.constant = anything.number = true;
    const Instruction* key = nullptr;
    for (std::size_t at = 0; at < program.size(); ++at) {
        const Instruction& instruction = program[at];
        const bool inLoop = at >= first && at < *next;
        const bool constant = at >= constants;
        if (IsFunction(instruction.opcode)) {
            const auto called = Called(instruction.p4);
            if (!called || !IsShortFunction(called->first, called->second)) return std::nullopt;
            const std::string_view name = called->first;
            if (name.starts_with("json") || name.starts_with("->")) cost.readsJson = true;
            if (inLoop)
                cost.valuesRead += called->second < 0 ? mostArguments : static_cast<std::uint64_t>(called->second);
            if (inLoop || constant)
                registers.Set(instruction.p3, {Setting::Kind::ResultOf, {}, instruction.p2, called->second});
            continue;
        }
        // Joining texts is refused wherever it stands.
        if (instruction.opcode == "Concat") return std::nullopt;
        if (!inLoop && !constant) continue;
        if (constant && instruction.opcode == Transaction) continue;
        if (inLoop && instruction.opcode == "SorterInsert") {
            if (key) return std::nullopt;
            key = &instruction;
            continue;
        }
        const Opcode* opcode = Find(instruction.opcode);
        if (!opcode) return std::nullopt;
        // Each record's instructions run at most once: they go on forward,
        // to the next record at the farthest.
        if (opcode->jumps && inLoop &&
            (instruction.p2 <= static_cast<std::int64_t>(at) || instruction.p2 > static_cast<std::int64_t>(*next)))
            return std::nullopt;

        // What it gives.
        Held value;
        if (instruction.opcode == "String8") {
            cost.constantBytes = std::max<std::uint64_t>(cost.constantBytes, instruction.p4.size());
            value.constant = true;
        } else if (instruction.opcode == "Blob") {
            cost.constantBytes = std::max(cost.constantBytes,
                                          static_cast<std::uint64_t>(std::max<std::int64_t>(instruction.p1, 0)));
            value.constant = true;
        } else if (instruction.opcode == "Column" || instruction.opcode == "Rowid") {
            if (instruction.p1 != table) {
                // Of a tree of constants.
                value.constant = true;
            } else {
                value.columns.insert(instruction.opcode == "Rowid" ? KeyColumn : instruction.p2);
                anything.columns.insert(instruction.opcode == "Rowid" ? KeyColumn : instruction.p2);
            }
            if (!instruction.p4.empty()) {
                // A column's value where the record holds none: its default.
                cost.constantBytes = std::max<std::uint64_t>(
                    cost.constantBytes, instruction.p4 == "(blob)" ? unshownConstantBytes : instruction.p4.size());
                value.constant = true;
            }
        }
        Held number;
        number.number = true;
        // SQLite gives no negative count of registers; a Null's P3 below its
        // P2 sets P2 alone, and IntCopy copies one: read so, no count wraps.
        switch (opcode->gives) {
        case Gives::Nothing: break;
        case Gives::ValueToP3: registers.Set(instruction.p3, {Setting::Kind::Value, value}); break;
        case Gives::ValueToP2: registers.Set(instruction.p2, {Setting::Kind::Value, value}); break;
        case Gives::NumberToP3: registers.Set(instruction.p3, {Setting::Kind::Value, number}); break;
        case Gives::NumberToP2: registers.Set(instruction.p2, {Setting::Kind::Value, number}); break;
        case Gives::NumberInP1:
        case Gives::ConvertedInP1: registers.Set(instruction.p1, {Setting::Kind::Value, number}); break;
        case Gives::ConvertedFromP1:
            for (std::int64_t r = instruction.p1; r < instruction.p1 + std::max<std::int64_t>(instruction.p2, 0); ++r)
                registers.Set(r, {Setting::Kind::Value, number});
            break;
        case Gives::Nulls:
            for (std::int64_t r = instruction.p2; r <= std::max(instruction.p2, instruction.p3); ++r)
                registers.Set(r, {Setting::Kind::Value, number});
            break;
        case Gives::CopyToP2:
            for (std::int64_t r = 0;
                 r <= (instruction.opcode == "IntCopy" ? 0 : std::max<std::int64_t>(instruction.p3, 0)); ++r)
                registers.Set(instruction.p2 + r, {Setting::Kind::CopyOf, {}, instruction.p1 + r});
            break;
        }
        // The constants are computed once, not for each record.
        if (!inLoop) continue;
        std::uint64_t values = opcode->values;
        if (values == 0 && (opcode->jumps || instruction.opcode == "IdxInsert")) values = 2 * searchDepth;
        else if (values == 0) values = static_cast<std::uint64_t>(std::max<std::int64_t>(instruction.p2, 0));
        if (opcode->looks == Looks::Reading) cost.valuesRead += values;
        if (opcode->looks == Looks::Comparing) cost.valuesCompared += values;
    }
    // The key: the record made for the sorter, of values each of which is
    // one of the record's, a constant or a number.
    if (!key) return std::nullopt;
    const auto made = std::find_if(program.begin() + static_cast<std::ptrdiff_t>(first),
                                   program.begin() + static_cast<std::ptrdiff_t>(*next),
                                   [&](const Instruction& i) { return i.opcode == "MakeRecord" && i.p3 == key->p2; });
    // SQLite makes each key in the loop before it sorts it, not at its Next.
    if (made == program.begin() + static_cast<std::ptrdiff_t>(*next)) return std::nullopt;
    registers.SetAnything(anything);
    std::map<std::int64_t, std::uint64_t> fromColumn;
    for (std::int64_t r = made->p1; r < made->p1 + std::max<std::int64_t>(made->p2, 0); ++r) {
        const std::optional<Held> held = registers.Of(r);
        if (!held) return std::nullopt;
        for (const std::int64_t column : held->columns)
            cost.keyRecords = std::max(cost.keyRecords, ++fromColumn[column]);
        if (held->constant) ++cost.keyConstants;
        if (held->number) ++cost.keyNumbers;
    }
    return cost;
}

std::optional<std::uint64_t> Fit(const Cost& cost, const Table& table, const Room& room,
                                 const std::function<std::uint64_t()>& largestRecord)
{
    // Over all records, the values each instruction looks at take these
    // bytes at most: each value is no longer than its record, the longest
    // constant or a number.
    const std::uint64_t perValue = Sum(cost.constantBytes, NumberBytes);
    const std::uint64_t values = Sum(table.bytes, Product(table.records, perValue));
    const std::uint64_t work = Sum(Product(cost.valuesRead, values) / EvaluatedBytesPerStep,
                                   Product(cost.valuesCompared, values) / ComparedBytesPerStep);
    // SQLite counts the instructions as they run; they must fit too.
    if (Sum(work, Product(cost.instructions, table.records)) > room.work) return std::nullopt;
    // A key's values of the record take no more than the record's bytes for
    // each time one column fills them, its header too; a constant or a
    // number, its bytes and a byte of header each. Every key holds the
    // record's key, so the header alone counts only where none is made.
    const std::uint64_t keyBytes = Sum(Sum(Product(cost.keyConstants, Sum(cost.constantBytes, HeaderBytes)),
                                           Product(cost.keyNumbers, NumberBytes + 1)),
                                       cost.keyRecords == 0 ? HeaderBytes : 0);
    const std::uint64_t keys = Sum(Product(cost.keyRecords, table.bytes), Product(table.records, keyBytes));
    if (keys > room.bytes) return std::nullopt;
    if (cost.readsJson &&
        Product(Product(JsonParseBytesPerByte, KeptJsonParses), Sum(largestRecord(), cost.constantBytes)) > room.memory)
        return std::nullopt;
    return work;
}

}  // namespace IndexCost
