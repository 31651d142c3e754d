#pragma once

#include <string>

#include "exercises/column/ColumnDraws.h"
#include "model/TaskClass.h"

// Task generator of "Written subtractions (N)": a minuend and one or two
// subtrahends written in columns, with or without borrowing. The difference
// exceeds MinNumber in Mode 1 and 0 otherwise. The content operations may
// overwrite the generator's MinNumber and MaxNumber; the item's settings
// stay as they are.
class WrittenSubtractionN : public TaskClass {
public:
    std::string GenerateNumbers2N();
    std::string GenerateTasksWithNumbers2N(const std::string& content);
    std::string GenerateNumbers3N();
    std::string GenerateTasksWithNumbers3N(const std::string& content);
    // No subtrahend digit exceeds the minuend digit above it.
    std::string GenerateNumbers2Nnr();
    // In every column the two subtrahend digits together stay within the
    // minuend digit above them.
    std::string GenerateNumbers3Nnr();

private:
    ColumnDraws::Tasks theTasks{ColumnDraws::Operation::Subtraction};
};
