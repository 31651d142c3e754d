#include "exercises/operators/OperatorsDraws.h"

#include "exercises/GenerationFailed.h"
#include "model/Globals.h"

namespace OperatorsDraws {

std::int64_t Draw(std::int64_t low, std::int64_t high)
{
    if (low > high) throw GenerationFailed();
    return Globals::TheRandom().InRange(low, high);
}

}  // namespace OperatorsDraws
