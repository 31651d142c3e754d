#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Written multiplications (N)": a first factor of A digits
// times a second of B digits ("A x B"), worked out in a grid of 7 rows by 8
// columns: the factors, one partial product per digit of the second factor
// and the product.
class WrittenMultiplicationN : public TaskClass {
public:
    static constexpr int Rows = 7;
    static constexpr int Columns = 8;
    // The platform line ending written after every element of both texts.
    static constexpr const char* LineEnding = "\n";

    // Content text of a newly drawn task. An unknown Type draws nothing and
    // gives the task 0 x 0.
    std::string GenerateNumbers();
    // Visibility text: the factor rows shown, the working hidden. The same
    // for every task; the content is not read.
    std::string GenerateTasksWithNumbers(const std::string& content);
};
