/*
 * Finds the kind's row in the kind table and runs its filling, if it has one.
 */
#include "kinds/GenerateTasks.h"

#include "kinds/KindTable.h"

namespace ItemKinds {

FillResult GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey)
{
    const Kind* kind = Find(kindKey);
    if (!kind || !kind->Fill) return FillResult::NothingToFill;
    return kind->Fill(list, row);
}

}  // namespace ItemKinds
