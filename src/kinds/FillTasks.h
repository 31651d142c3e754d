#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "exercises/TaskOperations.h"
#include "model/KindOperations.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/RowTag.h"
#include "model/TaskClass.h"
#include "platform/ListBox.h"

// The filling that every exercise kind goes through: four tasks whose
// contents differ without regard to case, drawn by the kind's generator.
namespace ItemKinds {

inline constexpr int TaskCount = 4;

// Draws tasks 1 to 4 into the record, each drawn again while its content
// equals an earlier one's. Every task has a bounded number of attempts; when
// they run out, or the generator raises GenerationFailed, the record gets
// back the eight task texts it held before and the result is false.
bool FillFourTasks(LB_WorksheetItems_Row& record, const TaskOperations& operations);

// Fills the item of `row` with a new Generator. `choose` picks the pair of
// operations from the generator once its settings are copied, or nothing
// (an unknown variant), in which case the tasks stay as they were. A row
// whose tag holds no row record is left alone.
template <class Generator, class Choose>
FillResult FillRow(ListBox& list, std::int64_t row, Choose&& choose)
{
    RowRecordPtr record = RowRecordAt(list, row);
    if (!record) return FillResult::NothingToFill;
    Generator generator;
    generator.Constructor(nullptr);
    // Only the task settings of the record reach the generator.
    generator.TakeSettings(*record);
    const std::optional<TaskOperations> operations = std::forward<Choose>(choose)(generator);
    const FillResult result = operations && FillFourTasks(*record, *operations) ? FillResult::Filled
                                                                                : FillResult::TasksKept;
    SetRowRecord(list, row, record);
    return result;
}

template <class Generator>
FillResult FillRow(ListBox& list, std::int64_t row)
{
    return FillRow<Generator>(list, row, [](Generator& generator) { return std::optional(SinglePair(generator)); });
}

// The filling of one exercise kind: its generator and, where the kind has
// several pairs of operations or variants its generator does not know, the
// choice of the pair (otherwise the generator's one GenerateNumbers and
// GenerateTasksWithNumbers pair).
template <class Generator, auto Choose = nullptr>
FillResult FillWith(ListBox& list, std::int64_t row)
{
    if constexpr (std::is_null_pointer_v<decltype(Choose)>) return FillRow<Generator>(list, row);
    else return FillRow<Generator>(list, row, Choose);
}

}  // namespace ItemKinds
