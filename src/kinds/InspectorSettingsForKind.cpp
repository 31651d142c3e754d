#include "kinds/InspectorSettingsForKind.h"

#include <utility>

#include "exercises/column/WrittenAdditionNInspectorSettings.h"
#include "exercises/column/WrittenMultiplicationNInspectorSettings.h"
#include "exercises/column/WrittenSubtractionNInspectorSettings.h"
#include "exercises/figures/ChainInspectorSettings.h"
#include "exercises/figures/CircleInspectorSettings.h"
#include "exercises/figures/GridInspectorSettings.h"
#include "exercises/figures/TriangleInspectorSettings.h"
#include "exercises/neighbours/NeighbourInspectorSettings.h"
#include "exercises/operators/CompareNumbersInspectorSettings.h"
#include "exercises/operators/MissingOperatorInspectorSettings.h"
#include "exercises/operators/OperatorInspectorSettings.h"
#include "exercises/pyramids_houses/HouseInspectorSettings.h"
#include "exercises/pyramids_houses/PyramidInspectorSettings.h"
#include "exercises/row_arithmetic/AdditionInspectorSettingsN.h"
#include "exercises/row_arithmetic/DivisionInspectorSettingsN.h"
#include "exercises/row_arithmetic/MultiplicationInspectorSettingsN.h"
#include "exercises/row_arithmetic/SubtractionInspectorSettingsN.h"
#include "layout/EmptyRowInspectorSettings.h"
#include "layout/GroupInspectorSettings.h"
#include "layout/LineInspectorSettings.h"
#include "layout/PageBreakInspectorSettings.h"
#include "layout/TextInspectorSettings.h"
#include "model/KindKeys.h"
#include "platform/Text.h"

namespace ItemKinds {

namespace {
using Factory = std::shared_ptr<InspectorSettingsClass> (*)();

template <class Settings>
std::shared_ptr<InspectorSettingsClass> Make()
{
    return std::make_shared<Settings>();
}

// One line per kind that has a settings class. The size follows the lines,
// so no empty entry can stand in for a kind.
constexpr std::pair<std::string_view, Factory> Table[] = {
    {KindKeys::AdditionsN, Make<AdditionInspectorSettingsN>},
    {KindKeys::Chains, Make<ChainInspectorSettings>},
    {KindKeys::Circles, Make<CircleInspectorSettings>},
    {KindKeys::CompareNumbers, Make<CompareNumbersInspectorSettings>},
    {KindKeys::DivisionsN, Make<DivisionInspectorSettingsN>},
    {KindKeys::EmptyRow, Make<EmptyRowInspectorSettings>},
    {KindKeys::Grids, Make<GridInspectorSettings>},
    {KindKeys::Group, Make<GroupInspectorSettings>},
    {KindKeys::HorizontalLine, Make<LineInspectorSettings>},
    {KindKeys::Houses, Make<HouseInspectorSettings>},
    {KindKeys::MissingOperators, Make<MissingOperatorInspectorSettings>},
    {KindKeys::MultiplicationsN, Make<MultiplicationInspectorSettingsN>},
    {KindKeys::Neighbours, Make<NeighbourInspectorSettings>},
    {KindKeys::Operators, Make<OperatorInspectorSettings>},
    {KindKeys::PageBreak, Make<PageBreakInspectorSettings>},
    {KindKeys::Pyramids, Make<PyramidInspectorSettings>},
    {KindKeys::SubtractionsN, Make<SubtractionInspectorSettingsN>},
    {KindKeys::Text, Make<TextInspectorSettings>},
    {KindKeys::Triangles, Make<TriangleInspectorSettings>},
    {KindKeys::WrittenAdditionsN, Make<WrittenAdditionNInspectorSettings>},
    {KindKeys::WrittenMultiplicationsN, Make<WrittenMultiplicationNInspectorSettings>},
    {KindKeys::WrittenSubtractionsN, Make<WrittenSubtractionNInspectorSettings>},
};
}  // namespace

std::shared_ptr<InspectorSettingsClass> InspectorSettingsForKind(std::string_view kindKey)
{
    for (const auto& [key, make] : Table)
        if (Text::EqualsIgnoreCase(kindKey, key)) return make();
    return nullptr;
}

}  // namespace ItemKinds
