#include "exercises/column/ColumnTaskChoice.h"

#include <string>

#include "exercises/column/ColumnDraws.h"
#include "exercises/column/WrittenAdditionN.h"
#include "exercises/column/WrittenSubtractionN.h"

namespace ColumnTaskChoice {

namespace {

// Both kinds offer the same four variants; the two without regrouping share
// the visibility operation of their count of numbers.
template <class Generator>
std::optional<TaskOperations> Choose(Generator& generator)
{
    using Variant = ColumnDraws::Variant;
    TaskOperations operations;
    const Variant variant = ColumnDraws::VariantOf(generator.Type);
    switch (variant) {
    case Variant::TwoNumbers: operations.Content = [&generator] { return generator.GenerateNumbers2N(); }; break;
    case Variant::TwoNumbersNoRegrouping:
        operations.Content = [&generator] { return generator.GenerateNumbers2Nnr(); };
        break;
    case Variant::ThreeNumbers: operations.Content = [&generator] { return generator.GenerateNumbers3N(); }; break;
    case Variant::ThreeNumbersNoRegrouping:
        operations.Content = [&generator] { return generator.GenerateNumbers3Nnr(); };
        break;
    case Variant::Unrecognised: return std::nullopt;
    }
    if (variant == Variant::TwoNumbers || variant == Variant::TwoNumbersNoRegrouping)
        operations.Visibility = [&generator](const std::string& content) {
            return generator.GenerateTasksWithNumbers2N(content);
        };
    else
        operations.Visibility = [&generator](const std::string& content) {
            return generator.GenerateTasksWithNumbers3N(content);
        };
    return operations;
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
