#pragma once

#include "kinds/GenerateTasks.h"
#include "kinds/ItemDefaults.h"
#include "model/KindOperations.h"

namespace ItemKinds {

// The defaults and fillings of every kind, as the item operations call them.
inline constexpr KindOperations Table{
    .AddSettings = AddSettings,
    .Text_Add = Text_Add,
    .Group_Add = Group_Add,
    .GenerateTasks = GenerateTasks,
};

}  // namespace ItemKinds
