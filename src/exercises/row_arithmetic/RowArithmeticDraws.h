#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TaskClass;

// What the four row-arithmetic generators share: the variant check, the
// draws with their range adjustments and the five-field task texts.
namespace RowArithmeticDraws {

enum class Form { Unrecognised, ResultLast, ResultFirst };

// Which of the kind's two forms `type` names, compared without regard to case.
Form FormOf(std::string_view type, std::string_view resultLast, std::string_view resultFirst);

struct Pair {
    std::int64_t first = 0;
    std::int64_t second = 0;
};

// Raises the generator's MaxNumber to 10 when below; the lowest number is 1
// with RemoveZero, else 0.
void AdjustNumberRange(TaskClass& generator);
// Two numbers of the generator's range whose sum stays within MaxNumber.
// Throws GenerationFailed when the bound of redraws is reached.
Pair DrawSummands(TaskClass& generator);

// Raises MaxFactor to 10 when below and sets MinFactor to 2 with RemoveOne,
// else 1. MaxFactor is also held to the largest value whose square fits a
// 64-bit integer, so no product can overflow.
void AdjustFactorRange(TaskClass& generator);
// Two factors of the generator's range; with RemoveTen neither factor nor
// their product is 10. Throws GenerationFailed when the bound is reached.
Pair DrawFactors(TaskClass& generator);

std::string ContentText(std::int64_t n1, std::string_view op1, std::int64_t n2, std::string_view op2,
                        std::int64_t n3);
// The fixed content of an unrecognised variant: three zeros, empty signs.
std::string UnrecognisedContent();

// Mode 1 blanks the result, 2 the first operand, 3 the second, 4 one of
// them at random; any other mode or an unrecognised form blanks all three
// numbers. The signs are always shown.
std::string VisibilityText(Form form, std::int64_t mode);

}  // namespace RowArithmeticDraws
