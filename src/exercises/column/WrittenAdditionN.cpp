#include "exercises/column/WrittenAdditionN.h"

#include "exercises/column/ColumnDraws.h"
#include "model/Debug.h"

using namespace ColumnDraws;

namespace {

Bounds AnyDigit(int, std::int64_t, std::int64_t, bool removeZero)
{
    return {removeZero ? 1 : 0, 9};
}

// Every column of the two addends adds up to at most 9.
Bounds NoCarryOfTwo(int number, std::int64_t d1, std::int64_t, bool removeZero)
{
    if (number == 0) return removeZero ? Bounds{1, 8} : Bounds{0, 9};
    return {removeZero ? 1 : 0, 9 - d1};
}

// Every column of the three addends adds up to at most 9; with RemoveZero
// the first two leave room for a digit of at least 1 below them.
Bounds NoCarryOfThree(int number, std::int64_t d1, std::int64_t d2, bool removeZero)
{
    switch (number) {
    case 0: return removeZero ? Bounds{1, 7} : Bounds{0, 9};
    case 1: return removeZero ? Bounds{1, 8 - d1} : Bounds{0, 9 - d1};
    default: return {removeZero ? 1 : 0, 9 - d1 - d2};
    }
}

}  // namespace

std::string WrittenAdditionN::GenerateNumbers2N()
{
    Debug::Log("WrittenAdditionN.GenerateNumbers2N");
    return theTasks.Draw(*this, 2, AnyDigit, LineEnding);
}

std::string WrittenAdditionN::GenerateTasksWithNumbers2N(const std::string& content)
{
    return theTasks.Visibility(content, 2, Mode);
}

std::string WrittenAdditionN::GenerateTasksWithNumbers3N(const std::string& content)
{
    return theTasks.Visibility(content, 3, Mode);
}

std::string WrittenAdditionN::GenerateNumbers2Nnr()
{
    return theTasks.Draw(*this, 2, NoCarryOfTwo);
}

std::string WrittenAdditionN::GenerateNumbers3N()
{
    Debug::Log("WrittenAdditionN.GenerateNumbers3N");
    return theTasks.Draw(*this, 3, AnyDigit);
}

std::string WrittenAdditionN::GenerateNumbers3Nnr()
{
    return theTasks.Draw(*this, 3, NoCarryOfThree);
}
