#include "exercises/row_arithmetic/MultiplicationN.h"

#include "exercises/row_arithmetic/RowArithmeticDraws.h"
#include "model/Debug.h"

using namespace RowArithmeticDraws;

namespace {
constexpr std::string_view ResultLast = "a \xC3\x97 b = c";
constexpr std::string_view ResultFirst = "a = b \xC3\x97 c";
constexpr std::string_view Sign = "\xC3\x97";
}  // namespace

std::string MultiplicationN::GenerateNumbers()
{
    Debug::Log("MultiplicationN.GenerateNumbers");
    AdjustFactorRange(*this);
    const Form form = FormOf(Type, ResultLast, ResultFirst);
    if (form == Form::Unrecognised) return UnrecognisedContent();
    const Pair pair = DrawFactors(*this);
    const std::int64_t result = pair.first * pair.second;
    if (form == Form::ResultLast) return ContentText(pair.first, Sign, pair.second, "=", result);
    return ContentText(result, "=", pair.first, Sign, pair.second);
}

std::string MultiplicationN::GenerateTasksWithNumbers()
{
    return VisibilityText(FormOf(Type, ResultLast, ResultFirst), Mode);
}
