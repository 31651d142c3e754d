#include "platform/Random.h"

namespace {
std::uint64_t EntropySeed()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
}  // namespace

Random::Random() : engine_(EntropySeed()) {}

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::Seed(std::uint64_t seed)
{
    engine_.seed(seed);
}

std::int64_t Random::InRange(std::int64_t low, std::int64_t high)
{
    if (low > high) std::swap(low, high);
    // Width of the range as unsigned, computed without signed overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    if (span == UINT64_MAX) return static_cast<std::int64_t>(engine_());
    const std::uint64_t count = span + 1;
    // Rejection sampling: draws past the last whole multiple of count are redrawn.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % count);
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + draw % count);
}
