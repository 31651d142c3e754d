/*
 * Maps a column generator's Type to its pair of operations, one drawing a task's content text and
 * one writing its visibility text, through one template for addition and subtraction alike. An
 * unrecognised Type yields no pair.
 */
#include "exercises/column/ColumnTaskChoice.h"

#include "exercises/column/ColumnDraws.h"
#include "exercises/column/WrittenAdditionN.h"
#include "exercises/column/WrittenSubtractionN.h"

namespace ColumnTaskChoice {

namespace {

// Both kinds offer the same four variants; the two without regrouping share
// the visibility operation of their count of numbers.
template <class G>
std::optional<TaskOperations> Choose(G& generator)
{
    using Variant = ColumnDraws::Variant;
    switch (ColumnDraws::VariantOf(generator.Type)) {
    case Variant::TwoNumbers: return PairOf(generator, &G::GenerateNumbers2N, &G::GenerateTasksWithNumbers2N);
    case Variant::TwoNumbersNoRegrouping:
        // Only the draw differs from the regrouping variant; the visibility depends on the count
        // of numbers alone, two here.
        return PairOf(generator, &G::GenerateNumbers2Nnr, &G::GenerateTasksWithNumbers2N);
    case Variant::ThreeNumbers: return PairOf(generator, &G::GenerateNumbers3N, &G::GenerateTasksWithNumbers3N);
    case Variant::ThreeNumbersNoRegrouping:
        return PairOf(generator, &G::GenerateNumbers3Nnr, &G::GenerateTasksWithNumbers3N);
    case Variant::Unrecognised: break;
    }
    // Reached only for Unrecognised, since every other case returns.
    return std::nullopt;
}

}  // namespace

std::optional<TaskOperations> ForAdditions(WrittenAdditionN& generator)
{
    return Choose(generator);
}

std::optional<TaskOperations> ForSubtractions(WrittenSubtractionN& generator)
{
    return Choose(generator);
}

}  // namespace ColumnTaskChoice
