/*
 * Draws the numbers of one equation written in a row, and builds its content and visibility texts
 * for any of the four kinds. GenerateNumbers first clamps the range settings, writing them back
 * into the generator. It then matches Type against the kind's two forms, draws a pair by rejection
 * through FirstAccepted, and lays result and operands out in the five fields.
 * GenerateTasksWithNumbers reads only Type and Mode, and picks which of the three number fields
 * stays blank.
 */
#include "exercises/row_arithmetic/RowArithmeticDraws.h"

#include <cstdint>
#include <optional>

#include "exercises/GenerationFailed.h"
#include "model/Globals.h"
#include "model/TaskClass.h"
#include "model/TaskText.h"
#include "platform/Random.h"
#include "platform/Text.h"

namespace RowArithmeticDraws {

namespace {
// floor(sqrt(2^63 - 1)): the square of any factor up to this fits an int64.
constexpr std::int64_t LargestFactor = 3037000499;

// Unrecognised is a Type that matches neither form; both entry points then fall back, to zeros or
// to all numbers blank.
enum class Form { Unrecognised, ResultLast, ResultFirst };

struct Pair {
    std::int64_t first = 0;
    std::int64_t second = 0;
};

// Which of the kind's two forms `type` names, compared without regard to case.
Form FormOf(std::string_view type, const Kind& kind)
{
    if (Text::EqualsIgnoreCase(type, kind.resultLast)) return Form::ResultLast;
    if (Text::EqualsIgnoreCase(type, kind.resultFirst)) return Form::ResultFirst;
    return Form::Unrecognised;
}

// This changes the generator itself: a MaxNumber of 5 becomes 10 and stays 10.
void AdjustNumberRange(TaskClass& generator)
{
    if (generator.MaxNumber < 10) generator.MaxNumber = 10;
}

Pair DrawSummands(TaskClass& generator)
{
    const std::int64_t lowest = generator.RemoveZero ? 1 : 0;
    const std::int64_t highest = generator.MaxNumber;
    Random& random = Globals::TheRandom();
    // Both numbers are drawn on their own, and the draw is retried until their sum fits; with
    // MaxNumber 10, 7 and 5 are rejected, and 7 and 3 are kept.
    return FirstAccepted([&]() -> std::optional<Pair> {
        Pair pair;
        pair.first = random.InRange(lowest, highest);
        pair.second = random.InRange(lowest, highest);
        // Written as a difference so that huge ranges cannot overflow.
        if (pair.first >= lowest && pair.second >= lowest && pair.first <= highest - pair.second) return pair;
        return std::nullopt;
    });
}

// MinFactor is overwritten on every call, so RemoveOne alone decides it.
void AdjustFactorRange(TaskClass& generator)
{
    if (generator.MaxFactor < 10) generator.MaxFactor = 10;
    // Capping MaxFactor at LargestFactor keeps a * b from overflowing, both in GenerateNumbers and
    // in the product check of DrawFactors.
    if (generator.MaxFactor > LargestFactor) generator.MaxFactor = LargestFactor;
    generator.MinFactor = generator.RemoveOne ? 2 : 1;
}

Pair DrawFactors(TaskClass& generator)
{
    Random& random = Globals::TheRandom();
    return FirstAccepted([&]() -> std::optional<Pair> {
        Pair pair;
        pair.first = random.InRange(generator.MinFactor, generator.MaxFactor);
        pair.second = random.InRange(generator.MinFactor, generator.MaxFactor);
        if (!generator.RemoveTen) return pair;
        // With RemoveTen, 2 and 5 are rejected because their product is 10, as is any pair that
        // holds 10.
        if (pair.first != 10 && pair.second != 10 && pair.first * pair.second != 10) return pair;
        return std::nullopt;
    });
}

std::string ContentText(std::int64_t n1, std::string_view op1, std::int64_t n2, std::string_view op2, std::int64_t n3)
{
    std::string text;
    text.reserve(192);
    TaskText::AppendContent(text, "n1", n1);
    TaskText::AppendContent(text, "op1", op1);
    TaskText::AppendContent(text, "n2", n2);
    TaskText::AppendContent(text, "op2", op2);
    TaskText::AppendContent(text, "n3", n3);
    return text;
}

std::string VisibilityText(Form form, std::int64_t mode)
{
    // All three numbers start hidden; only a recognised form with mode 1 to 3, after mode 4 is
    // resolved, shows two of them.
    bool shown[3] = {false, false, false};
    if (form != Form::Unrecognised) {
        // A source of its own for each call: the shared sequence of the
        // task draws stays as it is, whatever the mode.
        if (mode == 4) mode = Random().InRange(0, 2) + 1;
        if (mode >= 1 && mode <= 3) {
            // The field left blank: the result, the first operand or the second.
            static constexpr int resultLastBlank[3] = {2, 0, 1};
            static constexpr int resultFirstBlank[3] = {0, 1, 2};
            // Mode 1 always blanks the equation's result: field 2 in the result-last form, field 0
            // in the result-first form. Mode 2 with the result first blanks field 1, so 12 = 3 × 4
            // shows as 12 = _ × 4.
            const int blank = (form == Form::ResultLast ? resultLastBlank : resultFirstBlank)[mode - 1];
            for (int field = 0; field < 3; ++field) shown[field] = field != blank;
        }
    }
    std::string text;
    text.reserve(320);
    TaskText::AppendVisibility(text, "n1", shown[0]);
    TaskText::AppendVisibility(text, "op1", true);
    TaskText::AppendVisibility(text, "n2", shown[1]);
    TaskText::AppendVisibility(text, "op2", true);
    TaskText::AppendVisibility(text, "n3", shown[2]);
    return text;
}

}  // namespace

// Ranges are adjusted before the Type check, so even an unrecognised Type leaves the generator's
// bounds clamped.
std::string GenerateNumbers(TaskClass& generator, const Kind& kind)
{
    if (kind.factors) AdjustFactorRange(generator);
    else AdjustNumberRange(generator);
    const Form form = FormOf(generator.Type, kind);
    if (form == Form::Unrecognised) return ContentText(0, "", 0, "", 0);
    const auto [a, b] = kind.factors ? DrawFactors(generator) : DrawSummands(generator);
    // For inverse kinds this is the dividend or minuend. A sum stays within MaxNumber through the
    // draw's check, and a product fits because each factor is at most LargestFactor.
    const std::int64_t result = kind.factors ? a * b : a + b;
    // The inverse kinds take the drawn result apart: result − a = b, a = result − b.
    if (form == Form::ResultLast)
        return kind.inverse ? ContentText(result, kind.sign, a, "=", b) : ContentText(a, kind.sign, b, "=", result);
    // Result first: 3 and 4 give 7 = 3 + 4 for addition, and 3 = 7 — 4 for subtraction.
    return kind.inverse ? ContentText(a, "=", result, kind.sign, b) : ContentText(result, "=", a, kind.sign, b);
}

std::string GenerateTasksWithNumbers(const TaskClass& generator, const Kind& kind)
{
    return VisibilityText(FormOf(generator.Type, kind), generator.Mode);
}

}  // namespace RowArithmeticDraws
