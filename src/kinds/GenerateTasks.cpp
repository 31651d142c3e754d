#include "kinds/GenerateTasks.h"

#include <array>
#include <utility>

#include "exercises/row_arithmetic/AdditionN.h"
#include "exercises/row_arithmetic/DivisionN.h"
#include "exercises/row_arithmetic/MultiplicationN.h"
#include "exercises/row_arithmetic/SubtractionN.h"
#include "kinds/FillTasks.h"
#include "model/Debug.h"
#include "model/KindKeys.h"
#include "platform/Text.h"

namespace ItemKinds {

void Additions_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Additions_GenerateTasks");
    FillRow<AdditionN>(list, row);
}

void Subtractions_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Subtractions_GenerateTasks");
    FillRow<SubtractionN>(list, row);
}

void Multiplications_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Multiplications_GenerateTasks");
    FillRow<MultiplicationN>(list, row);
}

void Divisions_GenerateTasks(ListBox& list, std::int64_t row)
{
    Debug::Log("MainWindow.Divisions_GenerateTasks");
    FillRow<DivisionN>(list, row);
}

// The kinds below have no generator yet: their items keep the tasks they have.

void WrittenAdditions_GenerateTasks(ListBox&, std::int64_t) {}
void WrittenSubtractions_GenerateTasks(ListBox&, std::int64_t) {}
void WrittenMultiplications_GenerateTasks(ListBox&, std::int64_t) {}
void Pyramids_GenerateTasks(ListBox&, std::int64_t) {}
void Houses_GenerateTasks(ListBox&, std::int64_t) {}
void Grids_GenerateTasks(ListBox&, std::int64_t) {}
void Circles_GenerateTasks(ListBox&, std::int64_t) {}
void Triangles_GenerateTasks(ListBox&, std::int64_t) {}
void Chains_GenerateTasks(ListBox&, std::int64_t) {}
void MissingOperators_GenerateTasks(ListBox&, std::int64_t) {}
void Neighbours_GenerateTasks(ListBox&, std::int64_t) {}
void Operators_GenerateTasks(ListBox&, std::int64_t) {}
void CompareNumbers_GenerateTasks(ListBox&, std::int64_t) {}

bool GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey)
{
    using Filling = void (*)(ListBox&, std::int64_t);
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
        if (Text::EqualsIgnoreCase(kindKey, key)) {
            filling(list, row);
            return true;
        }
    }
    return false;
}

}  // namespace ItemKinds
