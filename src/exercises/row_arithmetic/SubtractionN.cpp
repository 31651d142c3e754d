#include "exercises/row_arithmetic/SubtractionN.h"

#include "exercises/row_arithmetic/RowArithmeticDraws.h"
#include "model/Debug.h"

using namespace RowArithmeticDraws;

namespace {
constexpr std::string_view ResultLast = "a \xE2\x80\x94 b = c";
constexpr std::string_view ResultFirst = "a = b \xE2\x80\x94 c";
constexpr std::string_view Sign = "\xE2\x80\x94";
}  // namespace

std::string SubtractionN::GenerateNumbers()
{
    Debug::Log("SubtractionN.GenerateNumbers");
    AdjustNumberRange(*this);
    const Form form = FormOf(Type, ResultLast, ResultFirst);
    if (form == Form::Unrecognised) return UnrecognisedContent();
    const Pair pair = DrawSummands(*this);
    const std::int64_t result = pair.first + pair.second;
    if (form == Form::ResultLast) return ContentText(result, Sign, pair.first, "=", pair.second);
    return ContentText(pair.first, "=", result, Sign, pair.second);
}

std::string SubtractionN::GenerateTasksWithNumbers()
{
    return VisibilityText(FormOf(Type, ResultLast, ResultFirst), Mode);
}
