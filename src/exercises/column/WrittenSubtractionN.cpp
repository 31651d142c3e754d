#include "exercises/column/WrittenSubtractionN.h"

#include "exercises/column/ColumnDraws.h"
#include "model/Debug.h"

using namespace ColumnDraws;

// Where a subtrahend reaches past the minuend's top digit the bounds of the
// variants without borrowing cross (with RemoveZero). That digit is drawn
// all the same: a 0 keeps the subtrahend within the minuend's length, any
// other digit makes it too large or negative, and the trial fails.

namespace {

Bounds AnyDigit(int, std::int64_t, std::int64_t, bool removeZero)
{
    return {removeZero ? 1 : 0, 9};
}

Bounds NoBorrowOfOne(int number, std::int64_t d1, std::int64_t, bool removeZero)
{
    if (number == 0) return {removeZero ? 1 : 0, 9};
    return {removeZero ? 1 : 0, d1};
}

// With RemoveZero the minuend digit leaves room for two subtrahend digits
// of at least 1.
Bounds NoBorrowOfTwo(int number, std::int64_t d1, std::int64_t d2, bool removeZero)
{
    switch (number) {
    case 0: return removeZero ? Bounds{2, 9} : Bounds{0, 9};
    case 1: return removeZero ? Bounds{1, d1 - 1} : Bounds{0, d1};
    default: return {removeZero ? 1 : 0, d1 - d2};
    }
}

}  // namespace

std::string WrittenSubtractionN::GenerateNumbers2N()
{
    Debug::Log("WrittenSubtractionN.GenerateNumbers2N");
    return theTasks.Draw(*this, 2, AnyDigit);
}

std::string WrittenSubtractionN::GenerateTasksWithNumbers2N(const std::string& content)
{
    return theTasks.Visibility(content, 2, Mode);
}

std::string WrittenSubtractionN::GenerateNumbers3N()
{
    Debug::Log("WrittenSubtractionN.GenerateNumbers3N");
    return theTasks.Draw(*this, 3, AnyDigit);
}

std::string WrittenSubtractionN::GenerateTasksWithNumbers3N(const std::string& content)
{
    return theTasks.Visibility(content, 3, Mode);
}

std::string WrittenSubtractionN::GenerateNumbers2Nnr()
{
    return theTasks.Draw(*this, 2, NoBorrowOfOne);
}

std::string WrittenSubtractionN::GenerateNumbers3Nnr()
{
    return theTasks.Draw(*this, 3, NoBorrowOfTwo);
}
