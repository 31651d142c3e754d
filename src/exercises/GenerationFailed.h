#pragma once

#include <stdexcept>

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
