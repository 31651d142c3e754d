#pragma once

#include <string>
#include <string_view>

class TaskClass;

// What the four row-arithmetic generators share: the variant check, the
// draws with their range adjustments and the five-field task texts. A kind
// gives only what is its own.
namespace RowArithmeticDraws {

struct Kind {
    // The two forms of the kind's Type, the result last ("a + b = c") and
    // first ("a = b + c").
    std::string_view resultLast;
    std::string_view resultFirst;
    std::string_view sign;
    // Factors and their product (multiplication, division), or two numbers
    // and their sum (addition, subtraction).
    bool factors;
    // The drawn pair's result is the first operand (subtraction, division).
    bool inverse;
};

// The content text of a new task of the kind. Numbers: MaxNumber is raised
// to 10 when below; the lowest number is 1 with RemoveZero, else 0, and the
// sum stays within MaxNumber. Factors: MaxFactor is raised to 10 when below
// and held to the largest value whose square fits a 64-bit integer, MinFactor
// set to 2 with RemoveOne, else 1; with RemoveTen neither factor nor their
// product is 10. An unrecognised Type gives three zeros and empty signs.
// Throws GenerationFailed when the bound of redraws is reached.
std::string GenerateNumbers(TaskClass& generator, const Kind& kind);

// Mode 1 blanks the result, 2 the first operand, 3 the second, 4 one of
// them at random; any other mode or an unrecognised Type blanks all three
// numbers. The signs are always shown.
std::string GenerateTasksWithNumbers(const TaskClass& generator, const Kind& kind);

}  // namespace RowArithmeticDraws
