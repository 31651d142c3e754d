#pragma once

#include <string>
#include <string_view>

#include "exercises/column/ColumnDraws.h"
#include "model/TaskClass.h"

// Task generator of "Written additions (N)": two or three addends written in
// columns, with or without carrying. The content operations may overwrite
// the generator's MinNumber and MaxNumber; the item's settings stay as
// they are.
class WrittenAdditionN : public TaskClass {
public:
    // Two addends, carrying allowed; every element is followed by a line ending.
    std::string GenerateNumbers2N();
    std::string GenerateTasksWithNumbers2N(const std::string& content);
    std::string GenerateTasksWithNumbers3N(const std::string& content);
    // Two addends whose digits add up to at most 9 in every column.
    std::string GenerateNumbers2Nnr();
    std::string GenerateNumbers3N();
    std::string GenerateNumbers3Nnr();

    static constexpr std::string_view LineEnding = ColumnDraws::LineEnding;

private:
    ColumnDraws::Tasks theTasks{ColumnDraws::Operation::Addition};
};
