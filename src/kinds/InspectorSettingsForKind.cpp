/*
 * Finds the kind's table row and builds its settings object; an unknown kind or missing factory
 * gives null.
 */
#include "kinds/InspectorSettingsForKind.h"

#include "kinds/KindTable.h"
#include "model/InspectorSettingsClass.h"

namespace ItemKinds {

std::shared_ptr<InspectorSettingsClass> InspectorSettingsForKind(std::string_view kindKey)
{
    const Kind* kind = Find(kindKey);
    return kind && kind->Settings ? kind->Settings() : nullptr;
}

}  // namespace ItemKinds
