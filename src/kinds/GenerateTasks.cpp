#include "kinds/GenerateTasks.h"

#include <optional>
#include <type_traits>
#include <utility>

#include "exercises/column/ColumnTaskChoice.h"
#include "exercises/column/WrittenAdditionN.h"
#include "exercises/column/WrittenMultiplicationN.h"
#include "exercises/column/WrittenSubtractionN.h"
#include "exercises/figures/Chain.h"
#include "exercises/figures/Circle.h"
#include "exercises/figures/Grid.h"
#include "exercises/figures/GridCircleDraws.h"
#include "exercises/figures/Triangle.h"
#include "exercises/figures/TriangleTasks.h"
#include "exercises/neighbours/Neighbour.h"
#include "exercises/neighbours/NeighbourOperations.h"
#include "exercises/operators/CompareNumbers.h"
#include "exercises/operators/MissingOperator.h"
#include "exercises/operators/Operator.h"
#include "exercises/operators/OperatorsTaskChoice.h"
#include "exercises/pyramids_houses/House.h"
#include "exercises/pyramids_houses/Pyramid.h"
#include "exercises/pyramids_houses/PyramidHouseTasks.h"
#include "exercises/row_arithmetic/AdditionN.h"
#include "exercises/row_arithmetic/DivisionN.h"
#include "exercises/row_arithmetic/MultiplicationN.h"
#include "exercises/row_arithmetic/SubtractionN.h"
#include "kinds/FillTasks.h"
#include "model/KindKeys.h"
#include "platform/Text.h"

namespace ItemKinds {

namespace {

// The filling of one kind: its generator and, where the kind has several
// pairs of operations or variants its generator does not know, the choice
// of the pair (otherwise the generator's one GenerateNumbers and
// GenerateTasksWithNumbers pair).
template <class Generator, auto Choose = nullptr>
FillResult Fill(ListBox& list, std::int64_t row)
{
    if constexpr (std::is_null_pointer_v<decltype(Choose)>) return FillRow<Generator>(list, row);
    else return FillRow<Generator>(list, row, Choose);
}

// Four different tables or circles exist only for the two operations the
// generators know.
template <class Generator>
std::optional<TaskOperations> ForKnownOperation(Generator& generator)
{
    if (!GridCircleDraws::IsKnownOperation(generator.Operation)) return std::nullopt;
    return SinglePair(generator);
}

}  // namespace

const Filling Additions_GenerateTasks = Fill<AdditionN>;
const Filling Subtractions_GenerateTasks = Fill<SubtractionN>;
const Filling Multiplications_GenerateTasks = Fill<MultiplicationN>;
const Filling Divisions_GenerateTasks = Fill<DivisionN>;
const Filling WrittenAdditions_GenerateTasks = Fill<WrittenAdditionN, ColumnTaskChoice::ForAdditions>;
const Filling WrittenSubtractions_GenerateTasks = Fill<WrittenSubtractionN, ColumnTaskChoice::ForSubtractions>;
const Filling WrittenMultiplications_GenerateTasks = Fill<WrittenMultiplicationN>;
const Filling Pyramids_GenerateTasks = Fill<Pyramid, PyramidHouseTasks::ForPyramid>;
const Filling Houses_GenerateTasks = Fill<House, PyramidHouseTasks::ForHouse>;
const Filling Grids_GenerateTasks = Fill<Grid, ForKnownOperation<Grid>>;
const Filling Circles_GenerateTasks = Fill<Circle, ForKnownOperation<Circle>>;
const Filling Triangles_GenerateTasks = Fill<Triangle, TriangleTasks::For>;
const Filling Chains_GenerateTasks = Fill<Chain>;
const Filling MissingOperators_GenerateTasks = Fill<MissingOperator, OperatorsTaskChoice::ForMissingOperators>;
const Filling Neighbours_GenerateTasks = Fill<Neighbour, NeighbourOperations::ByType>;
const Filling Operators_GenerateTasks = Fill<Operator, OperatorsTaskChoice::ForOperators>;
const Filling CompareNumbers_GenerateTasks = Fill<CompareNumbers, OperatorsTaskChoice::ForComparisons>;

FillResult GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey)
{
    static constexpr std::pair<std::string_view, const Filling*> byKind[] = {
        {KindKeys::AdditionsN, &Additions_GenerateTasks},
        {KindKeys::Chains, &Chains_GenerateTasks},
        {KindKeys::Circles, &Circles_GenerateTasks},
        {KindKeys::CompareNumbers, &CompareNumbers_GenerateTasks},
        {KindKeys::DivisionsN, &Divisions_GenerateTasks},
        {KindKeys::Grids, &Grids_GenerateTasks},
        {KindKeys::Houses, &Houses_GenerateTasks},
        {KindKeys::MissingOperators, &MissingOperators_GenerateTasks},
        {KindKeys::MultiplicationsN, &Multiplications_GenerateTasks},
        {KindKeys::Neighbours, &Neighbours_GenerateTasks},
        {KindKeys::Operators, &Operators_GenerateTasks},
        {KindKeys::Pyramids, &Pyramids_GenerateTasks},
        {KindKeys::SubtractionsN, &Subtractions_GenerateTasks},
        {KindKeys::Triangles, &Triangles_GenerateTasks},
        {KindKeys::WrittenAdditionsN, &WrittenAdditions_GenerateTasks},
        {KindKeys::WrittenMultiplicationsN, &WrittenMultiplications_GenerateTasks},
        {KindKeys::WrittenSubtractionsN, &WrittenSubtractions_GenerateTasks},
    };
    for (const auto& [key, filling] : byKind)
        if (Text::EqualsIgnoreCase(kindKey, key)) return (*filling)(list, row);
    return FillResult::NothingToFill;
}

}  // namespace ItemKinds
