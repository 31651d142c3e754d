#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

// Raised by a task generator whose own draw-again loop found no acceptable
// draw within its bound. The filling catches it and keeps the item's
// previous tasks, so settings read from a document can never hang it.
class GenerationFailed : public std::runtime_error {
public:
    // Attempts a draw-again loop makes before it gives up; far beyond what
    // any setting the program offers ever needs.
    static constexpr int AttemptLimit = 1000;

    GenerationFailed() : std::runtime_error("no acceptable task within the draw limit") {}
};

// Every draw-again loop of the generators and the filling: the value of the
// first of at most `limit` calls of `attempt` that is accepted. `attempt`
// draws afresh on every call and returns a std::optional, empty when the
// draw is rejected. Throws GenerationFailed when every call was rejected.
template <class Attempt>
auto FirstAccepted(Attempt&& attempt, int limit = GenerationFailed::AttemptLimit)
{
    for (int made = 0; made < limit; ++made)
        if (auto accepted = attempt()) return *std::move(accepted);
    throw GenerationFailed();
}

// The same for an attempt that only says whether its draw is accepted.
template <class Attempt>
void UntilAccepted(Attempt&& attempt, int limit = GenerationFailed::AttemptLimit)
{
    FirstAccepted([&] { return attempt() ? std::optional(true) : std::nullopt; }, limit);
}
