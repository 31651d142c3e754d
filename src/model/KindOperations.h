#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ListBox.h"

// What a filling did with its item.
enum class FillResult {
    // Four new tasks.
    Filled,
    // Nothing to fill: the row holds no record, or the kind has no tasks.
    NothingToFill,
    // The exercise item keeps the tasks it had: its generator does not know
    // its variant, or its settings gave no four different tasks within the
    // bound of attempts.
    TasksKept,
};

// What the item operations need of the item kinds: a new item's defaults and
// text, and the filling of an exercise item with tasks. Each acts on the row
// record held in the tag of `row` of the worksheet list, in place, and leaves
// a row whose tag holds no record alone; kind keys are compared without
// regard to case. The table of all kinds fills it in (ItemKinds::Operations);
// tests may fill in their own.
struct KindOperations {
    // Writes the default settings of the kind; false when no kind has that key.
    bool (*AddSettings)(ListBox& list, std::int64_t row, std::string_view kindKey) = nullptr;
    // The localised placeholder as the first task text of a text or a group item.
    void (*Text_Add)(ListBox& list, std::int64_t row) = nullptr;
    void (*Group_Add)(ListBox& list, std::int64_t row) = nullptr;
    // Fills the item with four new tasks from its kind's generator; a layout
    // item has nothing to fill.
    FillResult (*GenerateTasks)(ListBox& list, std::int64_t row, std::string_view kindKey) = nullptr;
};
