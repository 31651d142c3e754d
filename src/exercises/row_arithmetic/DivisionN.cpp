#include "exercises/row_arithmetic/DivisionN.h"

#include "exercises/row_arithmetic/RowArithmeticDraws.h"
#include "model/Debug.h"

using namespace RowArithmeticDraws;

namespace {
constexpr std::string_view ResultLast = "a : b = c";
constexpr std::string_view ResultFirst = "a = b : c";
constexpr std::string_view Sign = ":";
}  // namespace

std::string DivisionN::GenerateNumbers()
{
    Debug::Log("DivisionN.GenerateNumbers");
    AdjustFactorRange(*this);
    const Form form = FormOf(Type, ResultLast, ResultFirst);
    if (form == Form::Unrecognised) return UnrecognisedContent();
    const Pair pair = DrawFactors(*this);
    const std::int64_t result = pair.first * pair.second;
    if (form == Form::ResultLast) return ContentText(result, Sign, pair.first, "=", pair.second);
    return ContentText(pair.first, "=", result, Sign, pair.second);
}

std::string DivisionN::GenerateTasksWithNumbers()
{
    return VisibilityText(FormOf(Type, ResultLast, ResultFirst), Mode);
}
