#include "kinds/GenerateTasks.h"

#include "kinds/KindTable.h"
#include "model/KindKeys.h"

namespace ItemKinds {

namespace {

template <const std::string_view& Kind>
FillResult FillingOf(ListBox& list, std::int64_t row)
{
    return GenerateTasks(list, row, Kind);
}

}  // namespace

const Filling Additions_GenerateTasks = FillingOf<KindKeys::AdditionsN>;
const Filling Subtractions_GenerateTasks = FillingOf<KindKeys::SubtractionsN>;
const Filling Multiplications_GenerateTasks = FillingOf<KindKeys::MultiplicationsN>;
const Filling Divisions_GenerateTasks = FillingOf<KindKeys::DivisionsN>;
const Filling WrittenAdditions_GenerateTasks = FillingOf<KindKeys::WrittenAdditionsN>;
const Filling WrittenSubtractions_GenerateTasks = FillingOf<KindKeys::WrittenSubtractionsN>;
const Filling WrittenMultiplications_GenerateTasks = FillingOf<KindKeys::WrittenMultiplicationsN>;
const Filling Pyramids_GenerateTasks = FillingOf<KindKeys::Pyramids>;
const Filling Houses_GenerateTasks = FillingOf<KindKeys::Houses>;
const Filling Grids_GenerateTasks = FillingOf<KindKeys::Grids>;
const Filling Circles_GenerateTasks = FillingOf<KindKeys::Circles>;
const Filling Triangles_GenerateTasks = FillingOf<KindKeys::Triangles>;
const Filling Chains_GenerateTasks = FillingOf<KindKeys::Chains>;
const Filling MissingOperators_GenerateTasks = FillingOf<KindKeys::MissingOperators>;
const Filling Neighbours_GenerateTasks = FillingOf<KindKeys::Neighbours>;
const Filling Operators_GenerateTasks = FillingOf<KindKeys::Operators>;
const Filling CompareNumbers_GenerateTasks = FillingOf<KindKeys::CompareNumbers>;

FillResult GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey)
{
    const Kind* kind = Find(kindKey);
    if (!kind || !kind->Fill) return FillResult::NothingToFill;
    return kind->Fill(list, row);
}

}  // namespace ItemKinds
