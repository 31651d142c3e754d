#include "exercises/operators/OperatorsDraws.h"

#include "exercises/GenerationFailed.h"
#include "model/Globals.h"
#include "model/M_TextProcessing.h"

namespace OperatorsDraws {

std::int64_t Draw(std::int64_t low, std::int64_t high)
{
    if (low > high) throw GenerationFailed();
    return Globals::TheRandom().InRange(low, high);
}

void CountAttempt(int& attempt, int limit)
{
    if (attempt++ >= limit) throw GenerationFailed();
}

void AppendContent(std::string& text, std::string_view key, std::string_view value)
{
    text += "<field_";
    text += key;
    text += "_content>";
    text += value;
    text += "</field_";
    text += key;
    text += "_content>";
}

void AppendVisibility(std::string& text, std::string_view key, bool shown)
{
    text += "<field_";
    text += key;
    text += "_contentvisible>";
    text += M_TextProcessing::BoolText(shown);
    text += "</field_";
    text += key;
    text += "_contentvisible>";
}

}  // namespace OperatorsDraws
