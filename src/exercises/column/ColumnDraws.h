#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TaskClass;

// What the column addition and subtraction generators share: the variants,
// the trials with their digit draws, and the column task texts.
namespace ColumnDraws {

inline constexpr std::string_view TwoNumbers = "2 numbers";
inline constexpr std::string_view TwoNumbersNoRegrouping = "2 numbers (no regrouping)";
inline constexpr std::string_view ThreeNumbers = "3 numbers";
inline constexpr std::string_view ThreeNumbersNoRegrouping = "3 numbers (no regrouping)";

enum class Variant { Unrecognised, TwoNumbers, TwoNumbersNoRegrouping, ThreeNumbers, ThreeNumbersNoRegrouping };

// The variant `type` names, compared whole and without regard to case.
Variant VariantOf(std::string_view type);

enum class Operation { Addition, Subtraction };

inline constexpr std::string_view Plus = "+";
inline constexpr std::string_view Minus = "\xE2\x80\x94";

// Bounds of one digit draw, both included. They cross only for a subtrahend
// digit above the minuend's top digit; what that draw gives then is the
// random source's answer to reversed bounds.
struct Bounds {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// Bounds for a digit of the number with index `number` (0 for the first),
// given the digits the earlier numbers of the trial have at that position
// (0 where they have none).
using DigitBounds = Bounds (*)(int number, std::int64_t d1, std::int64_t d2, bool removeZero);

struct Task {
    std::vector<std::int64_t> numbers;
    std::int64_t result = 0;
};

// Draws trials of `count` numbers until one meets the operation's rules:
// MinNumber and the digit counts follow MaxNumber anew in every trial, a sum
// stays within MaxNumber, a difference stays above the minimum difference of
// the Mode. MaxNumber is first held to 99 ... 99999 on the generator, so that
// every value a document may hold makes tasks of two to five digits. Throws
// GenerationFailed when no trial within the bound is taken.
Task DrawTask(TaskClass& generator, Operation operation, int count, DigitBounds bounds);

// The line ending some column generators write after every element.
inline constexpr std::string_view LineEnding = "\n";

// The content text of a task of one to three numbers: each number in its
// row, the result last, the sign in the rows below the first one, just left
// of the widest number (the sum of an addition, the minuend of a
// subtraction). `separator` follows every element.
std::string ContentText(const Task& task, Operation operation, std::string_view separator = {});

// The visibility text of a task of `count` numbers: Mode 1 hides the result
// row, Mode 2 one cell in every column that holds a digit of a number, any
// other Mode every cell.
std::string VisibilityText(std::string_view content, int count, std::int64_t mode, Operation operation);

// The tasks of one generator: each one drawn and written as its content text,
// and the visibility text of a content text. The last task drawn is kept with
// its text, so that the visibility of that very text comes from the task's
// numbers instead of being read back from the text.
class Tasks {
public:
    explicit Tasks(Operation operation) : theOperation(operation) {}

    // ContentText(DrawTask(generator, ...)).
    std::string Draw(TaskClass& generator, int count, DigitBounds bounds, std::string_view separator = {});
    // VisibilityText(content, ...).
    std::string Visibility(std::string_view content, int count, std::int64_t mode) const;

private:
    Operation theOperation;
    Task theLastTask;
    std::string theLastContent;
};

}  // namespace ColumnDraws
