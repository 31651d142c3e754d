/*
 * Generates compare-numbers tasks. The Type text selects one of four forms. Numbers are drawn from
 * lo up to MaxNumber, sums and differences are redrawn as pairs until they are accepted, and the
 * relation sign is computed from the two term values. Signs are held as numeric codes and become
 * text only when the content is written. GenerateNumbers and GenerateTasksWithNumbers switch on
 * the same form, so the fields one fills are the ones the other shows.
 */
#include "exercises/operators/CompareNumbers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "exercises/GenerationFailed.h"
#include "exercises/operators/OperatorsDraws.h"
#include "model/Debug.h"
#include "platform/Text.h"

using namespace OperatorsDraws;

namespace {
// None stands for a Type that matches none of the four texts; every number then stays 0 and every
// field stays hidden.
enum class Form { None, Two, SumLeft, SumRight, Sums };

constexpr std::string_view Plus = "+";
constexpr std::string_view Minus = "\xE2\x80\x94";  // em dash

Form FormOf(std::string_view type)
{
    if (Text::EqualsIgnoreCase(type, "a > b")) return Form::Two;
    if (Text::EqualsIgnoreCase(type, "a + b > c")) return Form::SumLeft;
    if (Text::EqualsIgnoreCase(type, "a > b + c")) return Form::SumRight;
    if (Text::EqualsIgnoreCase(type, "a + b > c + d")) return Form::Sums;
    return Form::None;
}

// Sign codes as the task text spells them.
std::string_view SignText(int code)
{
    // Codes 0 and 1 are a term's plus and minus, and 100 to 102 are the relations; any other code
    // gives an empty text.
    switch (code) {
    case 0: return Plus;
    case 1: return Minus;
    case 100: return "=";
    case 101: return "<";
    case 102: return ">";
    default: return "";
    }
}

struct Pair {
    std::int64_t first = 0;
    std::int64_t second = 0;
};

// A sum stays within max, a difference at least lo.
Pair DrawPair(int sign, std::int64_t lo, std::int64_t max)
{
    // Redraws both numbers until the sum is at most max (sign 0) or the difference is at least lo
    // (any other sign). For example, with lo 0 and max 10, draws of 7 and 5 give a sum of 12,
    // which is rejected, but a difference of 2, which is accepted.
    return FirstAccepted([&]() -> std::optional<Pair> {
        Pair pair;
        pair.first = Draw(lo, max);
        pair.second = Draw(lo, max);
        // Both are at least lo >= 0, so neither test can overflow.
        const bool accepted = sign == 0 ? pair.first <= max - pair.second : pair.first - pair.second >= lo;
        if (accepted) return pair;
        return std::nullopt;
    });
}

std::int64_t Term(const Pair& pair, int sign)
{
    // Any sign other than 0 counts as minus, matching the difference test in DrawPair.
    return sign == 0 ? pair.first + pair.second : pair.first - pair.second;
}

int Relation(std::int64_t left, std::int64_t right)
{
    // For example, 7 and 3 give 102 (">"), 3 and 7 give 101 ("<"), and equal terms give 100.
    if (right < left) return 102;
    if (left < right) return 101;
    return 100;
}
}  // namespace

bool CompareNumbers::KnowsType() const
{
    return FormOf(Type) != Form::None;
}

std::string CompareNumbers::GenerateNumbers()
{
    Debug::Log("CompareNumbers.GenerateNumbers");
    // This raises the generator's own MaxNumber, so the stored setting changes as well as the
    // draw.
    if (MaxNumber < 10) MaxNumber = 10;
    const std::int64_t max = MaxNumber;
    const std::int64_t lo = RemoveZero ? 1 : 0;

    std::array<std::int64_t, 4> n = {0, 0, 0, 0};
    std::array<int, 3> op = {0, 0, 0};
    switch (FormOf(Type)) {
    case Form::Two:
        n[0] = Draw(lo, max);
        n[1] = Draw(lo, max);
        op[0] = Relation(n[0], n[1]);
        break;
    case Form::SumLeft: {
        // The result is 0 or 1, the code for plus or minus in the left term.
        op[0] = static_cast<int>(Draw(0, 1));
        const Pair left = DrawPair(op[0], lo, max);
        n[0] = left.first;
        n[1] = left.second;
        n[2] = Draw(lo, max);
        op[1] = Relation(Term(left, op[0]), n[2]);
        break;
    }
    case Form::SumRight: {
        // In this form op[1] carries the right term's sign and op[0] the relation, whereas SumLeft
        // uses the reverse.
        op[1] = static_cast<int>(Draw(0, 1));
        n[0] = Draw(lo, max);
        const Pair right = DrawPair(op[1], lo, max);
        n[1] = right.first;
        n[2] = right.second;
        op[0] = Relation(n[0], Term(right, op[1]));
        break;
    }
    case Form::Sums: {
        op[0] = static_cast<int>(Draw(0, 1));
        op[2] = static_cast<int>(Draw(0, 1));
        const Pair left = DrawPair(op[0], lo, max);
        const Pair right = DrawPair(op[2], lo, max);
        n[0] = left.first;
        n[1] = left.second;
        n[2] = right.first;
        n[3] = right.second;
        op[1] = Relation(Term(left, op[0]), Term(right, op[2]));
        break;
    }
    case Form::None: break;
    }

    // Slots a form does not use keep number 0 and code 0, which is written as a plus; the
    // visibility text hides them.
    return TermsContent(n, {SignText(op[0]), SignText(op[1]), SignText(op[2])});
}

std::string CompareNumbers::GenerateTasksWithNumbers()
{
    Debug::Log("CompareNumbers.GenerateTasksWithNumbers");
    // n1, op1, n2, op2, n3, op3, n4: the numbers and the given sign shown,
    // the relation and the fields outside the form blank.
    std::array<bool, 7> shown = {};
    // Each position follows the field order n1, op1, n2, op2, n3, op3, n4; Form::None leaves all
    // seven hidden.
    switch (FormOf(Type)) {
    case Form::Two: shown = {true, false, true, false, false, false, false}; break;
    case Form::SumLeft: shown = {true, true, true, false, true, false, false}; break;
    case Form::SumRight: shown = {true, false, true, true, true, false, false}; break;
    case Form::Sums: shown = {true, true, true, false, true, true, true}; break;
    case Form::None: break;
    }
    return TermsVisibility(shown);
}
