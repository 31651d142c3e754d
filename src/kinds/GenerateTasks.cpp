#include "kinds/GenerateTasks.h"

#include <array>
#include <optional>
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
#include "model/Debug.h"
#include "model/KindKeys.h"
#include "platform/Text.h"

namespace ItemKinds {

FillResult Additions_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Additions_GenerateTasks");
    return FillRow<AdditionN>(list, row);
}

FillResult Subtractions_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Subtractions_GenerateTasks");
    return FillRow<SubtractionN>(list, row);
}

FillResult Multiplications_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Multiplications_GenerateTasks");
    return FillRow<MultiplicationN>(list, row);
}

FillResult Divisions_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Divisions_GenerateTasks");
    return FillRow<DivisionN>(list, row);
}

FillResult WrittenAdditions_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.WrittenAdditions_GenerateTasks");
    return FillRow<WrittenAdditionN>(list, row, ColumnTaskChoice::ForAdditions);
}

FillResult WrittenSubtractions_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.WrittenSubtractions_GenerateTasks");
    return FillRow<WrittenSubtractionN>(list, row, ColumnTaskChoice::ForSubtractions);
}

FillResult WrittenMultiplications_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.WrittenMultiplications_GenerateTasks");
    return FillRow<WrittenMultiplicationN>(list, row);
}

FillResult Pyramids_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Pyramids_GenerateTasks");
    return FillRow<Pyramid>(list, row, PyramidHouseTasks::ForPyramid);
}

FillResult Houses_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Houses_GenerateTasks");
    return FillRow<House>(list, row, PyramidHouseTasks::ForHouse);
}

FillResult Neighbours_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Neighbours_GenerateTasks");
    return FillRow<Neighbour>(list, row, NeighbourOperations::ByType);
}

FillResult Triangles_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Triangles_GenerateTasks");
    return FillRow<Triangle>(list, row, TriangleTasks::For);
}

FillResult Chains_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Chains_GenerateTasks");
    return FillRow<Chain>(list, row);
}

FillResult Grids_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Grids_GenerateTasks");
    // Four different tables exist only for the two operations the generator knows.
    return FillRow<Grid>(list, row, [](Grid& generator) -> std::optional<TaskOperations> {
        if (!GridCircleDraws::IsKnownOperation(generator.Operation)) return std::nullopt;
        return SinglePair(generator);
    });
}

FillResult Circles_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Circles_GenerateTasks");
    // Four different circles exist only for the two operations the generator knows.
    return FillRow<Circle>(list, row, [](Circle& generator) -> std::optional<TaskOperations> {
        if (!GridCircleDraws::IsKnownOperation(generator.Operation)) return std::nullopt;
        return SinglePair(generator);
    });
}

FillResult MissingOperators_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.MissingOperators_GenerateTasks");
    return FillRow<MissingOperator>(list, row, OperatorsTaskChoice::ForMissingOperators);
}

FillResult Operators_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Operators_GenerateTasks");
    return FillRow<Operator>(list, row, OperatorsTaskChoice::ForOperators);
}

FillResult CompareNumbers_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.CompareNumbers_GenerateTasks");
    return FillRow<CompareNumbers>(list, row, OperatorsTaskChoice::ForComparisons);
}


FillResult GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey)
{
    using Filling = FillResult (*)(ListBox&, std::int64_t);
    static constexpr std::array<std::pair<std::string_view, Filling>, 17> fillings = {{
        {KindKeys::AdditionsN, Additions_GenerateTasks},
        {KindKeys::Chains, Chains_GenerateTasks},
        {KindKeys::Circles, Circles_GenerateTasks},
        {KindKeys::CompareNumbers, CompareNumbers_GenerateTasks},
        {KindKeys::DivisionsN, Divisions_GenerateTasks},
        {KindKeys::Grids, Grids_GenerateTasks},
        {KindKeys::Houses, Houses_GenerateTasks},
        {KindKeys::MissingOperators, MissingOperators_GenerateTasks},
        {KindKeys::MultiplicationsN, Multiplications_GenerateTasks},
        {KindKeys::Neighbours, Neighbours_GenerateTasks},
        {KindKeys::Operators, Operators_GenerateTasks},
        {KindKeys::Pyramids, Pyramids_GenerateTasks},
        {KindKeys::SubtractionsN, Subtractions_GenerateTasks},
        {KindKeys::Triangles, Triangles_GenerateTasks},
        {KindKeys::WrittenAdditionsN, WrittenAdditions_GenerateTasks},
        {KindKeys::WrittenMultiplicationsN, WrittenMultiplications_GenerateTasks},
        {KindKeys::WrittenSubtractionsN, WrittenSubtractions_GenerateTasks},
    }};
    for (const auto& [key, filling] : fillings) {
        if (Text::EqualsIgnoreCase(kindKey, key)) return filling(list, row);
    }
    return FillResult::NothingToFill;
}

}  // namespace ItemKinds
