/*
 * Builds one equation of "Missing operators" as a content text and a visibility text.
 * GenerateNumbers maps the item's Type to a form and draws the operator signs. It then has Rules
 * pass one attempt of random draws to FirstAccepted with AttemptLimit, and writes the four numbers
 * and three signs through TermsContent. GenerateTasksWithNumbers reads only Type, Mode and one
 * random draw, so it does not depend on the numbers. The sign codes 0 to 3 are shared by the sign
 * draws, the switch keys of Rules and SignText.
 */
#include "exercises/operators/MissingOperator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "exercises/GenerationFailed.h"
#include "exercises/operators/OperatorsDraws.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "platform/Text.h"

using namespace OperatorsDraws;

namespace {
// None stands for any Type that matches no stored form.
enum class Form { None, PlusMinusChain, FourSignChain, Balance };

constexpr std::string_view PlusMinusChain = "a + b - c = d";
constexpr std::string_view FourSignChain = "a - b : c = d";
constexpr std::string_view Balance = "a + b = c\xC3\x97 d";

// The codes also build the switch keys of Rules as op1 * 4 + op2, from 0 to 15; for example, Minus
// then Divide is 1 * 4 + 3 = 7.
enum Sign { Plus = 0, Minus = 1, Times = 2, Divide = 3 };

// Any sum of three numbers up to this fits a 64-bit integer; far beyond
// every largest number the settings offer.
constexpr std::int64_t LargestNumber = std::numeric_limits<std::int64_t>::max() / 4;

Form FormOf(std::string_view type)
{
    if (Text::EqualsIgnoreCase(type, PlusMinusChain)) return Form::PlusMinusChain;
    if (Text::EqualsIgnoreCase(type, FourSignChain)) return Form::FourSignChain;
    if (Text::EqualsIgnoreCase(type, Balance)) return Form::Balance;
    return Form::None;
}

std::string_view SignText(int sign)
{
    switch (sign) {
    case Plus: return "+";
    case Minus: return "\xE2\x80\x94";  // em dash
    case Times: return "\xC3\x97";
    case Divide: return ":";
    // Any code outside 0 to 3 prints as the equals sign.
    default: return "=";
    }
}

// The factor maximum of the largest numbers the settings offer: 10 for 20,
// 50 and 100, 20 for 200 and 400. A largest number read from a document
// takes that of the offered one below it, so that products and divisions
// stay possible (30 as 20, 1000 as 400).
std::int64_t FactorMaximum(std::int64_t largest)
{
    return largest >= 200 ? 20 : 10;
}

// The four numbers in reading order; the signs between them are kept by the caller.
struct Equation {
    std::int64_t a = 0, b = 0, c = 0, d = 0;
};

// Holds the least number m, the largest number M and the factor maximum F. N draws plain numbers
// in [m, M], Fc draws factors in [m, F] and D draws divisors in [1, F].
class Rules {
public:
    Rules(std::int64_t least, std::int64_t largest, std::int64_t factorMax) : m(least), M(largest), F(factorMax) {}

    // a op1 b op2 c = d, times and divided by before plus and minus.
    Equation Chain(int op1, int op2) const
    {
        return FirstAccepted([&] { return ChainAttempt(op1, op2); }, AttemptLimit);
    }

    // a op1 b = c op3 d: both sides have the same value, at most M.
    Equation Balanced(int op1, int op3) const
    {
        return FirstAccepted([&] { return BalancedAttempt(op1, op3); }, AttemptLimit);
    }

private:
    // One attempt of each: empty when the draws break a rule.
    std::optional<Equation> ChainAttempt(int op1, int op2) const
    {
        Equation e;
        auto& [a, b, c, d] = e;
        std::int64_t q = 0;
        // Plus and minus are worked left to right, while a times or divided-by in op2 binds b and
        // c first. Each division is built backwards from its quotient q, so it always comes out
        // whole. Each number, the result d included, must stay within M.
        switch (op1 * 4 + op2) {
        case Plus * 4 + Plus:
            a = N(), b = N(), c = N();
            if (a + b + c > M) return std::nullopt;
            d = a + b + c;
            return e;
        case Plus * 4 + Minus:
            a = N(), b = N();
            if (a + b > M) return std::nullopt;
            // c is drawn up to a + b, so d = a + b - c never goes below 0; for example, 7 + 5 - c
            // takes c from [m, 12].
            c = Draw(m, a + b);
            d = a + b - c;
            return e;
        case Minus * 4 + Plus:
            a = N(), b = N(), c = N();
            // a < b is rejected because a - b would go below 0 before c is added.
            if (a < b || a - b + c > M) return std::nullopt;
            d = a - b + c;
            return e;
        case Minus * 4 + Minus:
            a = N(), b = N(), c = N();
            // All three are plain numbers up to M; the draw is rejected when the result goes below
            // 0, as with 9 - 4 - 6.
            if (a - b - c < 0) return std::nullopt;
            d = a - b - c;
            return e;
        case Plus * 4 + Times:
            a = N(), b = Fc(), c = Fc();
            if (a + b * c > M) return std::nullopt;
            d = a + b * c;
            return e;
        case Plus * 4 + Divide:
            // b = q × c, so b : c is exactly q; for example, c = 4, q = 3 and a = 5 give 5 + 12 :
            // 4 = 8.
            a = N(), c = D(), q = Fc(), b = q * c;
            if (b > M || a + q > M) return std::nullopt;
            d = a + q;
            return e;
        case Minus * 4 + Times:
            a = N(), b = Fc(), c = Fc();
            // The product must not exceed a, so d stays at 0 or above.
            if (b * c > a) return std::nullopt;
            d = a - b * c;
            return e;
        case Minus * 4 + Divide:
            c = D(), q = Fc(), b = q * c, a = N();
            // a must be at least the quotient q, so d = a - q stays at 0 or above.
            if (b > M || a < q) return std::nullopt;
            d = a - q;
            return e;
        case Times * 4 + Plus:
            a = Fc(), b = Fc(), c = N();
            if (a * b + c > M) return std::nullopt;
            d = a * b + c;
            return e;
        case Times * 4 + Minus:
            a = Fc(), b = Fc();
            if (a * b > M) return std::nullopt;
            // c is drawn up to a × b, so d is never below 0.
            c = Draw(m, a * b);
            d = a * b - c;
            return e;
        case Times * 4 + Times:
            a = Fc(), b = Fc(), c = Fc();
            if (a * b * c > M) return std::nullopt;
            d = a * b * c;
            return e;
        case Times * 4 + Divide:
            // (a × b) : c = d holds exactly when a × b = c × d, so all four are drawn and kept
            // only when they match; for example, 3 × 4 : 6 = 2 because 12 = 6 × 2.
            a = Fc(), b = Fc(), c = D(), d = Fc();
            if (a * b != c * d || a * b > M) return std::nullopt;
            return e;
        case Divide * 4 + Plus:
            // a = q × b, so a : b is the whole q before c is added.
            b = D(), q = Fc(), a = q * b, c = N();
            if (a > M || q + c > M) return std::nullopt;
            d = q + c;
            return e;
        case Divide * 4 + Minus:
            b = D(), q = Fc(), a = q * b;
            if (a > M) return std::nullopt;
            // c is drawn up to the quotient q, which keeps d at 0 or above.
            c = Draw(m, q);
            d = q - c;
            return e;
        case Divide * 4 + Times:
            b = D(), q = Fc(), a = q * b, c = Fc();
            if (a > M || q * c > M) return std::nullopt;
            d = q * c;
            return e;
        default:  // divided by, divided by
            // a : b : c = d is built as a = b × c × d. Here c × d is the quotient a : b and must
            // stay within F; for example, b = 2, c = 3 and d = 4 give 24 : 2 : 3 = 4.
            b = D(), c = D(), d = D();
            if (b * c * d > M || c * d > F) return std::nullopt;
            a = b * c * d;
            return e;
        }
    }

    // Works out a op1 b = c op3 d, each side on its own. Where the right side is a sum or a
    // difference, its two numbers are split from the left value so that both stay at least m.
    std::optional<Equation> BalancedAttempt(int op1, int op3) const
    {
        Equation e;
        auto& [a, b, c, d] = e;
        std::int64_t q = 0, q2 = 0;
        switch (op1 * 4 + op3) {
        case Plus * 4 + Plus:
            // c comes from [m, a + b - m], so d = a + b - c is at least m. a == c is rejected
            // because d would then equal b and both sides would hold the same pair.
            a = N(), b = N(), c = Draw(m, a + b - m);
            if (a + b > M || a == c) return std::nullopt;
            d = a + b - c;
            return e;
        case Plus * 4 + Minus:
            a = N(), b = N();
            if (a + b > M - m) return std::nullopt;
            // c is at least a + b + m, so d = c - (a + b) is at least m. The check above keeps
            // that lower end within M.
            c = Draw(a + b + m, M);
            d = c - (a + b);
            return e;
        case Plus * 4 + Times:
            c = Fc(), d = Fc();
            // A product of at least 2m leaves room to split it into a and b, both at least m; for
            // example, m = 1 and c × d = 6 give a in [1, 5].
            if (c * d > M || c * d < 2 * m) return std::nullopt;
            a = Draw(m, c * d - m);
            b = c * d - a;
            return e;
        case Plus * 4 + Divide:
            d = D(), q = Fc(), c = q * d;
            // c = q × d, so c : d is q, and q is split into a and b in the same way.
            if (c > M || q < 2 * m) return std::nullopt;
            a = Draw(m, q - m);
            b = q - a;
            return e;
        case Minus * 4 + Plus:
            // b leaves at least m of room under M, and a is drawn from b upward. a - b below 2m is
            // rejected because it cannot split into c and d that are both at least m.
            b = Draw(m, M - m), a = Draw(b, M);
            if (a - b < 2 * m) return std::nullopt;
            c = Draw(m, a - b - m);
            d = a - b - c;
            return e;
        case Minus * 4 + Minus:
            // c is at least a - b + m, so d = c - (a - b) is at least m. a == c is rejected
            // because d would then equal b.
            a = N(), b = Draw(m, a), c = Draw(a - b + m, M);
            if (a == c) return std::nullopt;
            d = c - (a - b);
            return e;
        case Minus * 4 + Times:
            c = Fc(), d = Fc();
            if (c * d > M - m) return std::nullopt;
            // a starts at c × d + m, so b = a - c × d is at least m.
            a = Draw(c * d + m, M);
            b = a - c * d;
            return e;
        case Minus * 4 + Divide:
            d = D(), q = Fc(), c = q * d;
            if (c > M - m) return std::nullopt;
            // a starts at q + m, so b = a - q is at least m and a - b equals c : d.
            a = Draw(q + m, M);
            b = a - q;
            return e;
        case Times * 4 + Plus:
            a = Fc(), b = Fc();
            if (a * b > M || a * b < 2 * m) return std::nullopt;
            c = Draw(m, a * b - m);
            d = a * b - c;
            return e;
        case Times * 4 + Minus:
            a = Fc(), b = Fc();
            if (a * b > M - m) return std::nullopt;
            // c is at least a × b + m, so d = c - a × b is at least m.
            c = Draw(a * b + m, M);
            d = c - a * b;
            return e;
        case Times * 4 + Times:
            a = Fc(), b = Fc(), c = Fc(), d = Fc();
            // The four factors are kept only when a × b = c × d with a different first factor; for
            // example, 2 × 6 = 3 × 4.
            if (a == c || a * b != c * d || a * b > M || c * d > M) return std::nullopt;
            return e;
        case Times * 4 + Divide:
            a = Fc(), b = Fc(), d = D(), c = a * b * d;
            // c = a × b × d makes c : d equal a × b, and that product must stay within F.
            if (a * b > F || c > M) return std::nullopt;
            return e;
        case Divide * 4 + Plus:
            b = D(), q = Fc(), a = q * b;
            if (a > M || q < 2 * m) return std::nullopt;
            c = Draw(m, q - m);
            d = q - c;
            return e;
        case Divide * 4 + Minus:
            b = D(), q = Fc(), a = q * b;
            if (a > M - m) return std::nullopt;
            c = Draw(q + m, M);
            d = c - q;
            return e;
        case Divide * 4 + Times:
            c = Fc(), d = Fc(), b = D();
            // a = b × c × d makes a : b equal c × d, which must stay within F.
            if (c * d > F || b * c * d > M) return std::nullopt;
            a = b * c * d;
            return e;
        default:  // divided by, divided by
            // Both sides are divisions built from quotients q and q2. a × d = b × c holds exactly
            // when q = q2, and a == c keeps the sides apart; for example, 12 : 3 = 8 : 2.
            b = D(), q = Fc(), a = q * b, d = D(), q2 = Fc(), c = q2 * d;
            if (a > M || c > M || a * d != b * c || a == c) return std::nullopt;
            return e;
        }
    }

    std::int64_t N() const { return Draw(m, M); }
    std::int64_t Fc() const { return Draw(m, F); }
    // A divisor, never 0; with no factor maximum there is none to draw.
    std::int64_t D() const { return Draw(1, F); }

    // m is the least number (0 or 1 from RemoveZero), M the largest number and F the factor
    // maximum, set once by the constructor.
    std::int64_t m, M, F;
};
}  // namespace

bool MissingOperator::KnowsType() const
{
    return FormOf(Type) != Form::None;
}

std::string MissingOperator::GenerateNumbers()
{
    Debug::Log("MissingOperator.GenerateNumbers");
    // The raise is made on this object, so the item's MaxNumber changes as well.
    if (MaxNumber < 20) MaxNumber = 20;
    // Clamping to LargestNumber keeps any sum of three drawn numbers within 64 bits.
    const std::int64_t largest = std::min(MaxNumber, LargestNumber);
    // With RemoveZero, 1 becomes the lowest plain number and factor, so no 0 is drawn.
    const std::int64_t least = RemoveZero ? 1 : 0;
    const Rules rules(least, largest, FactorMaximum(largest));

    Equation e;
    // sign and equals cover the three gaps between the four numbers; equals marks the gap that
    // prints as = instead of its sign code.
    std::array<int, 3> sign = {Plus, Plus, Plus};
    std::array<bool, 3> equals = {false, false, false};
    const Form form = FormOf(Type);
    switch (form) {
    case Form::PlusMinusChain:
    case Form::FourSignChain: {
        // The chain of plus and minus draws from the first two signs only.
        const int lastSign = form == Form::PlusMinusChain ? Minus : Divide;
        // Draw(0, Minus) gives only plus or minus; Draw(0, Divide) gives any of the four signs.
        sign[0] = static_cast<int>(Draw(0, lastSign));
        sign[1] = static_cast<int>(Draw(0, lastSign));
        // The chain forms end in "= d", so the third gap is the equals.
        equals[2] = true;
        e = rules.Chain(sign[0], sign[1]);
        break;
    }
    case Form::Balance:
        // Balance draws the signs on either side of the = in the middle gap; sign[1] stays Plus
        // and is never printed.
        sign[0] = static_cast<int>(Draw(0, 3));
        sign[2] = static_cast<int>(Draw(0, 3));
        equals[1] = true;
        e = rules.Balanced(sign[0], sign[2]);
        break;
    // An unknown Type leaves e at zeros and prints all three gaps as plus signs.
    case Form::None: break;
    }

    auto signText = [&](int i) { return equals[i] ? std::string_view("=") : SignText(sign[i]); };
    // For example, 5, 12, 4 and 8 with Plus, Divide and the equals give "5 + 12 : 4 = 8" as seven
    // terms.
    return TermsContent({e.a, e.b, e.c, e.d}, {signText(0), signText(1), signText(2)});
}

std::string MissingOperator::GenerateTasksWithNumbers()
{
    Debug::Log("MissingOperator.GenerateTasksWithNumbers");
    // This is drawn on every call but used only by Mode 1, to pick which operator sign stays
    // blank.
    const std::int64_t r = Globals::TheRandom().InRange(0, 1);
    // op1, op2, op3; the numbers are always shown.
    std::array<bool, 3> shown = {false, false, false};
    const Form form = FormOf(Type);
    if (form == Form::PlusMinusChain || form == Form::FourSignChain) {
        // In the chain forms op3 is the =, which is always shown; Mode 1 shows one of op1 and op2,
        // and Mode 2 shows neither.
        if (Mode == 1) shown = r == 0 ? std::array{true, false, true} : std::array{false, true, true};
        if (Mode == 2) shown = {false, false, true};
    } else if (form == Form::Balance) {
        // In the balance form op2 is the =; Mode 1 blanks op1 or op3, and Mode 2 blanks both.
        if (Mode == 1) shown = r == 0 ? std::array{true, true, false} : std::array{false, true, true};
        if (Mode == 2) shown = {false, true, false};
    }
    // Seven entries in term order, with the numbers at the even places always shown. An unknown
    // Type, or any Mode other than 1 or 2, blanks all three signs.
    return TermsVisibility({true, shown[0], true, shown[1], true, shown[2], true});
}
