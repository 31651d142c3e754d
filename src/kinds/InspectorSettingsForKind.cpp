#include "kinds/InspectorSettingsForKind.h"

#include <array>
#include <utility>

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

// One line per kind that has a settings class.
constexpr std::array<std::pair<std::string_view, Factory>, 9> Table = {{
    {KindKeys::AdditionsN, Make<AdditionInspectorSettingsN>},
    {KindKeys::DivisionsN, Make<DivisionInspectorSettingsN>},
    {KindKeys::EmptyRow, Make<EmptyRowInspectorSettings>},
    {KindKeys::Group, Make<GroupInspectorSettings>},
    {KindKeys::HorizontalLine, Make<LineInspectorSettings>},
    {KindKeys::MultiplicationsN, Make<MultiplicationInspectorSettingsN>},
    {KindKeys::PageBreak, Make<PageBreakInspectorSettings>},
    {KindKeys::SubtractionsN, Make<SubtractionInspectorSettingsN>},
    {KindKeys::Text, Make<TextInspectorSettings>},
}};
}  // namespace

std::shared_ptr<InspectorSettingsClass> InspectorSettingsForKind(std::string_view kindKey)
{
    for (const auto& [key, make] : Table)
        if (Text::EqualsIgnoreCase(kindKey, key)) return make();
    return nullptr;
}

}  // namespace ItemKinds
