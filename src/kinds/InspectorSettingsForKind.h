#pragma once

#include <memory>
#include <string_view>

class InspectorSettingsClass;

namespace ItemKinds {

// A new object of the inspector settings class of the kind named by kindKey
// (compared without regard to case); null for a kind without one, whose
// items the inspector shows with every control reset.
std::shared_ptr<InspectorSettingsClass> InspectorSettingsForKind(std::string_view kindKey);

}  // namespace ItemKinds
