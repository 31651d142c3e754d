/*
 * Builds one ring of "Operators": four numbers in a cycle, each with the operation that turns it
 * into the next. GenerateNumbers fixes the number and factor ranges, picks a pattern for the
 * Operation kind and passes one attempt of Draws to FirstAccepted. Each attempt fills a Ring: Step
 * writes plus or minus from two neighbours, and Set writes a times or divided-by with its amount.
 * The ring is then written from a random start as n1 to n4 and op1 to op4.
 * GenerateTasksWithNumbers picks which of those eight fields are shown, apart from the ring.
 */
#include "exercises/operators/Operator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "exercises/GenerationFailed.h"
#include "exercises/operators/OperatorsDraws.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/TaskText.h"
#include "platform/Text.h"

using namespace OperatorsDraws;

namespace {
// None stands for an Operation that names no kind; it leaves the ring at zeros with empty signs.
enum class Kind { None, AddSubtract, MultiplyDivide, Mixed };

constexpr std::string_view Plus = "+";
constexpr std::string_view Minus = "\xE2\x80\x93";  // en dash
constexpr std::string_view Times = "\xC3\x97";
constexpr std::string_view Divide = ":";

Kind KindOf(std::string_view operation)
{
    if (Text::EqualsIgnoreCase(operation, "addition/subtraction")) return Kind::AddSubtract;
    if (Text::EqualsIgnoreCase(operation, "multiplication/division")) return Kind::MultiplyDivide;
    if (Text::EqualsIgnoreCase(operation, "mixed")) return Kind::Mixed;
    return Kind::None;
}

// x * y, or nothing when it does not fit: a product that large is beyond
// every largest number anyway.
bool Product(std::int64_t x, std::int64_t y, std::int64_t& result)
{
    // __builtin_mul_overflow is a GCC and Clang builtin. It returns true on overflow, so callers
    // use the result only when Product returns true.
    return !__builtin_mul_overflow(x, y, &result);
}

// Holds number k and the sign and amount of the operation from number k to number (k + 1) % 4, so
// op4 closes the ring from the fourth number back to the first.
struct Ring {
    std::array<std::int64_t, 4> n = {0, 0, 0, 0};
    std::array<std::string_view, 4> sign = {"", "", "", ""};
    std::array<std::int64_t, 4> amount = {0, 0, 0, 0};

    // Operation k (0 to 3) as plus or minus, from number k to the next.
    void Step(int k)
    {
        const std::int64_t from = n[k];
        const std::int64_t to = n[(k + 1) % 4];
        sign[k] = from < to ? Plus : Minus;
        // For example, 12 followed by 5 gives minus 7, and 5 followed by 12 gives plus 7.
        amount[k] = from < to ? to - from : from - to;
    }
    void Set(int k, std::string_view s, std::int64_t a)
    {
        sign[k] = s;
        amount[k] = a;
    }
};

class Draws {
public:
    // nLow and nHigh bound the plain numbers; fLow and fHigh bound the factors and the numbers
    // that products start from.
    Draws(std::int64_t minNumber, std::int64_t maxNumber, std::int64_t minFactor, std::int64_t maxFactor)
        : nLow(minNumber), nHigh(maxNumber), fLow(minFactor), fHigh(maxFactor)
    {
    }

    Ring AddSubtract() const
    {
        return FirstAccepted([&] { return AddSubtractAttempt(); }, AttemptLimit);
    }

    Ring MultiplyDivide(std::int64_t pattern) const
    {
        return FirstAccepted([&] { return MultiplyDivideAttempt(pattern); }, AttemptLimit);
    }

    Ring Mixed(std::int64_t pattern) const
    {
        return FirstAccepted([&] { return MixedAttempt(pattern); }, AttemptLimit);
    }

private:
    // One attempt of each: empty when the draws break a rule. Every value of
    // an attempt is drawn before the rules are checked, so that an attempt
    // always takes the same draws, in the same order.
    std::optional<Ring> AddSubtractAttempt() const
    {
        Ring r;
        auto& n = r.n;
        n[0] = N(), n[1] = N(), n[2] = N(), n[3] = N();
        // Neighbours around the ring, n[3] and n[0] included, must differ, so each step is a plus
        // or minus of at least 1.
        if (n[0] == n[1] || n[1] == n[2] || n[2] == n[3] || n[3] == n[0]) return std::nullopt;
        for (int k = 0; k < 4; ++k) r.Step(k);
        return r;
    }

    std::optional<Ring> MultiplyDivideAttempt(std::int64_t pattern) const
    {
        Ring r;
        auto& n = r.n;
        std::int64_t f1 = 0, f2 = 0, f3 = 0, f4 = 0, left = 0, right = 0;
        // Pattern 0 is ×, ×, × and then : by the product back to n[0]; pattern 1 is ×, ×, :, :;
        // pattern 2 is ×, :, ×, :; any other pattern is :, :, : and then × by the product.
        switch (pattern) {
        case 0:
            f1 = F(), f2 = F(), f3 = F(), n[0] = F();
            if (!Chain(n[0], f1, f2, f3, n[1], n[2], n[3])) return std::nullopt;
            // For example, n[0] = 2 with factors 3, 2 and 5 gives 2, 6, 12, 60, and op4 : 30 leads
            // back to 2.
            r.Set(0, Times, f1), r.Set(1, Times, f2), r.Set(2, Times, f3), r.Set(3, Divide, f1 * f2 * f3);
            return r;
        case 1:
            f1 = F(), f2 = F(), f3 = F(), f4 = F(), n[0] = F();
            // f1 × f2 = f3 × f4 makes the two divisions undo the two products, so the ring closes.
            // f2 == f3 is rejected because f1 would then equal f4 too.
            if (!Product(f1, f2, left) || !Product(f3, f4, right) || left != right || f2 == f3) return std::nullopt;
            if (!Product(n[0], f1, n[1]) || !Product(n[1], f2, n[2]) || n[2] > nHigh) return std::nullopt;
            // n[2] = n[0] × f3 × f4, so the division by f3 is exact and n[3] : f4 is n[0]; for
            // example, factors 2, 6, 4, 3 from 3 give 3, 6, 36, 9.
            n[3] = n[2] / f3;
            r.Set(0, Times, f1), r.Set(1, Times, f2), r.Set(2, Divide, f3), r.Set(3, Divide, f4);
            return r;
        case 2:
            f1 = F(), f2 = F(), f3 = F(), f4 = F(), n[0] = F();
            // f1 × f3 = f2 × f4 closes the ring, and neighbouring factors must differ. n[3] = n[0]
            // × f4 is what n[2] × f3 comes to; for example, factors 4, 2, 5, 10 from 3 give 3, 12,
            // 6, 30, then back to 3.
            if (!Product(f1, f3, left) || !Product(f2, f4, right) || left != right) return std::nullopt;
            if (f1 == f2 || f2 == f3 || f3 == f4 || f1 == f4) return std::nullopt;
            if (!Product(n[0], f1, n[1]) || n[1] % f2 != 0 || n[1] > nHigh) return std::nullopt;
            if (!Product(n[0], f4, n[3]) || n[3] > nHigh) return std::nullopt;
            n[2] = n[1] / f2;
            r.Set(0, Times, f1), r.Set(1, Divide, f2), r.Set(2, Times, f3), r.Set(3, Divide, f4);
            return r;
        default:
            // The chain is built backwards from n[3], filling n[2], n[1] and n[0] as products, so
            // the divisions from n[0] forward are exact.
            f1 = F(), f2 = F(), f3 = F(), n[3] = F();
            if (!Chain(n[3], f3, f2, f1, n[2], n[1], n[0])) return std::nullopt;
            r.Set(0, Divide, f1), r.Set(1, Divide, f2), r.Set(2, Divide, f3), r.Set(3, Times, f1 * f2 * f3);
            return r;
        }
    }

    // Patterns 0 and 1 close with : f or × f after three steps. Patterns 2 and 3 are three
    // products or divisions closed by a step. Patterns 4 and 5 are two of them and then two steps.
    // Pattern 6 and the default alternate them with steps.
    std::optional<Ring> MixedAttempt(std::int64_t pattern) const
    {
        Ring r;
        auto& n = r.n;
        std::int64_t f = 0, f1 = 0, f2 = 0, f3 = 0;
        switch (pattern) {
        case 0:
            f = F(), n[0] = F(), n[1] = N(), n[2] = N();
            // No upper bound here: n4 may exceed the largest number.
            if (!Product(n[0], f, n[3])) return std::nullopt;
            if (n[0] == n[1] || n[1] == n[2] || n[2] == n[3] || n[3] == n[0]) return std::nullopt;
            r.Step(0), r.Step(1), r.Step(2), r.Set(3, Divide, f);
            return r;
        case 1:
            n[3] = F(), f = F(), n[1] = N(), n[2] = N();
            // n[0] = n[3] × f must stay within nHigh, so op4 × f leads from n[3] back to it.
            if (!Product(n[3], f, n[0]) || n[0] > nHigh) return std::nullopt;
            if (n[0] == n[1] || n[1] == n[2] || n[2] == n[3]) return std::nullopt;
            r.Step(0), r.Step(1), r.Step(2), r.Set(3, Times, f);
            return r;
        case 2:
            f1 = F(), f2 = F(), f3 = F(), n[0] = F();
            if (!Chain(n[0], f1, f2, f3, n[1], n[2], n[3])) return std::nullopt;
            // For example, 2 with factors 3, 2 and 5 gives 2, 6, 12, 60, and the last step is
            // minus 58.
            r.Set(0, Times, f1), r.Set(1, Times, f2), r.Set(2, Times, f3), r.Step(3);
            return r;
        case 3:
            f1 = F(), f2 = F(), f3 = F(), n[3] = F();
            // The chain is built from n[3] backwards, so n[0] : f1 : f2 : f3 is exact.
            if (!Chain(n[3], f3, f2, f1, n[2], n[1], n[0])) return std::nullopt;
            r.Set(0, Divide, f1), r.Set(1, Divide, f2), r.Set(2, Divide, f3), r.Step(3);
            return r;
        case 4:
            n[0] = F(), f1 = F(), f2 = F(), n[3] = N();
            // n[2] = n[0] × f1 × f2; n[3] is a plain number, and two steps join n[2] to n[3] and
            // n[3] to n[0].
            if (!Product(n[0], f1, n[1]) || !Product(n[1], f2, n[2]) || n[2] > nHigh) return std::nullopt;
            r.Set(0, Times, f1), r.Set(1, Times, f2), r.Step(2), r.Step(3);
            return r;
        case 5:
            n[2] = F(), n[3] = N(), f1 = F(), f2 = F();
            // n[1] = n[2] × f2 and n[0] = n[1] × f1, so dividing from n[0] is exact.
            if (!Product(n[2], f2, n[1]) || !Product(n[1], f1, n[0]) || n[0] > nHigh) return std::nullopt;
            r.Set(0, Divide, f1), r.Set(1, Divide, f2), r.Step(2), r.Step(3);
            return r;
        case 6:
            n[0] = F(), f1 = F(), n[2] = F(), f3 = F();
            // Two separate products, n[1] from n[0] and n[3] from n[2], each within nHigh; steps
            // join n[1] to n[2] and n[3] back to n[0].
            if (!Product(n[0], f1, n[1]) || n[1] > nHigh) return std::nullopt;
            if (!Product(n[2], f3, n[3]) || n[3] > nHigh) return std::nullopt;
            r.Set(0, Times, f1), r.Step(1), r.Set(2, Times, f3), r.Step(3);
            return r;
        default:
            f1 = F(), n[1] = F(), f3 = F(), n[3] = F();
            // n[0] and n[2] are products, so op1 and op3 divide them exactly.
            if (!Product(n[1], f1, n[0]) || n[0] > nHigh) return std::nullopt;
            if (!Product(n[3], f3, n[2]) || n[2] > nHigh) return std::nullopt;
            r.Set(0, Divide, f1), r.Step(1), r.Set(2, Divide, f3), r.Step(3);
            return r;
        }
    }

    std::int64_t N() const { return Draw(nLow, nHigh); }
    std::int64_t F() const { return Draw(fLow, fHigh); }

    // start, start·a, start·a·b, start·a·b·c, the last within the largest
    // number (so the whole chain is).
    bool Chain(std::int64_t start, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t& second,
               std::int64_t& third, std::int64_t& fourth) const
    {
        // The first overflow stops the check. Checking only the fourth number bounds all four
        // because every factor is at least 1, which GenerateNumbers enforces.
        return Product(start, a, second) && Product(second, b, third) && Product(third, c, fourth) && fourth <= nHigh;
    }

    std::int64_t nLow, nHigh, fLow, fHigh;
};
}  // namespace

bool Operator::KnowsOperation() const
{
    return KindOf(Operation) != Kind::None;
}

std::string Operator::GenerateNumbers()
{
    Debug::Log("Operator.GenerateNumbers");
    if (MaxNumber < 100) MaxNumber = 100;
    if (MaxFactor < 10) MaxFactor = 10;
    // For the offered largest numbers the factor range is fixed over the stored one; for example,
    // 500 gives factors 2 to 25. Any other largest number keeps the stored range.
    switch (MaxNumber) {
    case 100: MinFactor = 2, MaxFactor = 10; break;
    case 200: MinFactor = 2, MaxFactor = 20; break;
    case 500: MinFactor = 2, MaxFactor = 25; break;
    case 1000: MinFactor = 2, MaxFactor = 30; break;
    default: break;
    }
    // Numbers below 0 and factors below 1 only come from a document; they
    // would bring negative rings and divisions by 0.
    const Draws draws(std::max<std::int64_t>(MinNumber, 0), MaxNumber, std::max<std::int64_t>(MinFactor, 1), MaxFactor);

    Ring ring;
    std::int64_t pattern = 0;
    switch (KindOf(Operation)) {
    case Kind::AddSubtract: ring = draws.AddSubtract(); break;
    case Kind::MultiplyDivide:
        // Patterns 0 to 3; pattern 3 takes the default case of MultiplyDivideAttempt.
        pattern = Globals::TheRandom().InRange(0, 3);
        ring = draws.MultiplyDivide(pattern);
        break;
    case Kind::Mixed:
        // Patterns 0 to 7; pattern 7 takes the default case of MixedAttempt.
        pattern = Globals::TheRandom().InRange(0, 7);
        ring = draws.Mixed(pattern);
        break;
    case Kind::None: break;
    }
    // Addition and subtraction use no pattern and log 0.
    Debug::Log("r =" + Text::FromInt(pattern));

    // The ring may start at any of its numbers.
    const std::int64_t turn = Globals::TheRandom().InRange(0, 3);
    std::string text;
    text.reserve(320);
    static constexpr std::array<std::string_view, 4> Numbers = {"n1", "n2", "n3", "n4"};
    static constexpr std::array<std::string_view, 4> Operations = {"op1", "op2", "op3", "op4"};
    for (std::size_t k = 0; k < 4; ++k)
        TaskText::AppendContent(text, Numbers[k], ring.n[(k + static_cast<std::size_t>(turn)) % 4]);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t from = (k + static_cast<std::size_t>(turn)) % 4;
        // Operations are taken from the same start, so op1 still leads from n1 to n2. Its text is
        // the sign followed by the amount, such as a plus and 7.
        TaskText::AppendContent(text, Operations[k], std::string(ring.sign[from]) + Text::FromInt(ring.amount[from]));
    }
    return text;
}

std::string Operator::GenerateTasksWithNumbers()
{
    Debug::Log("Operator.GenerateTasksWithNumbers");
    // Shown fields by position: n1, n2, n3, n4, op1, op2, op3, op4.
    std::array<bool, 8> shown = {};
    // Mode 1 shows the four numbers and blanks every operation.
    if (Mode == 1) {
        shown = {true, true, true, true, false, false, false, false};
    } else if (Mode == 2) {
        // Mode 2 shows all operations and one random number, from which the pupil can work out the
        // rest of the ring.
        const std::int64_t given = Globals::TheRandom().InRange(0, 3);
        shown = {false, false, false, false, true, true, true, true};
        shown[static_cast<std::size_t>(given)] = true;
    } else if (Mode == 3) {
        // Four given fields from which the pupil can work out the other four.
        static constexpr std::array<std::array<int, 4>, 36> Sets = {{
            {0, 4, 5, 6}, {1, 5, 6, 7}, {2, 4, 6, 7}, {3, 4, 5, 7}, {0, 4, 5, 7}, {1, 4, 5, 6},
            {2, 5, 6, 7}, {3, 4, 6, 7}, {0, 5, 6, 7}, {1, 4, 6, 7}, {2, 4, 5, 7}, {3, 4, 5, 6},
            {0, 1, 5, 6}, {0, 1, 6, 7}, {1, 2, 6, 7}, {1, 2, 4, 7}, {2, 3, 4, 7}, {2, 3, 4, 5},
            {0, 3, 4, 5}, {0, 3, 5, 6}, {0, 2, 4, 7}, {0, 2, 5, 6}, {0, 2, 4, 6}, {0, 2, 5, 7},
            {1, 3, 4, 5}, {1, 3, 6, 7}, {1, 3, 4, 6}, {1, 3, 5, 7}, {0, 1, 2, 6}, {0, 1, 2, 7},
            {1, 2, 3, 7}, {1, 2, 3, 4}, {0, 2, 3, 4}, {0, 2, 3, 5}, {0, 1, 3, 5}, {0, 1, 3, 6},
        }};
        // One of the 36 sets; its entries index shown, with 0 to 3 for numbers and 4 to 7 for
        // operations.
        const std::int64_t set = Globals::TheRandom().InRange(0, 35);
        for (int field : Sets[static_cast<std::size_t>(set)]) shown[static_cast<std::size_t>(field)] = true;
    }
    static constexpr std::array<std::string_view, 8> Keys = {"n1", "n2", "n3", "n4", "op1", "op2", "op3", "op4"};
    std::string text;
    text.reserve(480);
    // Any Mode other than 1 to 3 leaves every field hidden.
    for (std::size_t i = 0; i < Keys.size(); ++i) TaskText::AppendVisibility(text, Keys[i], shown[i]);
    return text;
}
