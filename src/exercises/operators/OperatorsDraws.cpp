/*
 * Draws checked numbers and writes the two texts of a row of terms; content and visibility walk
 * the same seven keys, so one task's texts line up field by field.
 */
#include "exercises/operators/OperatorsDraws.h"

#include "exercises/GenerationFailed.h"
#include "model/Globals.h"
#include "model/TaskText.h"

namespace OperatorsDraws {

namespace {
// Even places hold numbers and odd places hold the signs between them.
constexpr std::array<std::string_view, 7> TermKeys = {"n1", "op1", "n2", "op2", "n3", "op3", "n4"};
}  // namespace

std::int64_t Draw(std::int64_t low, std::int64_t high)
{
    // Checked before the shared source is asked, so an empty range fails as GenerationFailed.
    if (low > high) throw GenerationFailed();
    return Globals::TheRandom().InRange(low, high);
}

std::string TermsContent(const std::array<std::int64_t, 4>& numbers, const std::array<std::string_view, 3>& signs)
{
    std::string text;
    text.reserve(256);
    for (std::size_t i = 0; i < TermKeys.size(); ++i) {
        // Place i reads numbers[i / 2] or signs[i / 2]: i = 3 (op2) reads signs[1], and i = 4 (n3)
        // reads numbers[2].
        if (i % 2 == 0) TaskText::AppendContent(text, TermKeys[i], numbers[i / 2]);
        else TaskText::AppendContent(text, TermKeys[i], signs[i / 2]);
    }
    return text;
}

std::string TermsVisibility(const std::array<bool, 7>& shown)
{
    std::string text;
    text.reserve(400);
    for (std::size_t i = 0; i < TermKeys.size(); ++i) TaskText::AppendVisibility(text, TermKeys[i], shown[i]);
    return text;
}

}  // namespace OperatorsDraws
