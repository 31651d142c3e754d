#include "exercises/row_arithmetic/AdditionN.h"

#include "exercises/row_arithmetic/RowArithmeticDraws.h"
#include "model/Debug.h"

using namespace RowArithmeticDraws;

namespace {
constexpr std::string_view ResultLast = "a + b = c";
constexpr std::string_view ResultFirst = "a = b + c";
constexpr std::string_view Sign = "+";
}  // namespace

std::string AdditionN::GenerateNumbers()
{
    Debug::Log("AdditionN.GenerateNumbers");
    AdjustNumberRange(*this);
    const Form form = FormOf(Type, ResultLast, ResultFirst);
    if (form == Form::Unrecognised) return UnrecognisedContent();
    const Pair pair = DrawSummands(*this);
    const std::int64_t result = pair.first + pair.second;
    if (form == Form::ResultLast) return ContentText(pair.first, Sign, pair.second, "=", result);
    return ContentText(result, "=", pair.first, Sign, pair.second);
}

std::string AdditionN::GenerateTasksWithNumbers()
{
    return VisibilityText(FormOf(Type, ResultLast, ResultFirst), Mode);
}
