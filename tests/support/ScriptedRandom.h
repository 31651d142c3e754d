#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/Random.h"

// A random source that answers InRange from a script and records every call.
// When the script runs out it answers the lower bound.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::vector<std::int64_t> script = {}) : Random(1), script_(script.begin(), script.end()) {}

    std::int64_t InRange(std::int64_t low, std::int64_t high) override
    {
        calls.emplace_back(low, high);
        if (script_.empty()) return low <= high ? low : high;
        auto value = script_.front();
        script_.pop_front();
        return value;
    }

    void Push(std::int64_t value) { script_.push_back(value); }
    std::size_t Remaining() const { return script_.size(); }

    std::vector<std::pair<std::int64_t, std::int64_t>> calls;

private:
    std::deque<std::int64_t> script_;
};

// A random source that always answers the top of the range, and counts its
// calls: what drives a generator into its limit of attempts.
class HighRandom : public Random {
public:
    HighRandom() : Random(1) {}

    std::int64_t InRange(std::int64_t low, std::int64_t high) override
    {
        ++calls;
        return std::max(low, high);
    }

    int calls = 0;
};
