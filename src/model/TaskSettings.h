#pragma once

#include <cstdint>
#include <string>

// The settings an exercise item's tasks are made from: its variant, mode,
// operation, number and factor ranges and what to leave out. The row record
// and every task object hold them as this one part, so that handing them
// from one to the other is one assignment.
struct TaskSettings {
    std::string Type;
    std::int64_t Mode = 0;
    std::string Operation;
    std::int64_t MinNumber = 0;
    std::int64_t MaxNumber = 0;
    std::int64_t MinFactor = 0;
    std::int64_t MaxFactor = 0;
    bool UseNegative = false;
    bool UseDecimal = false;
    bool RemoveZero = false;
    bool RemoveOne = false;
    bool RemoveTen = false;

    bool operator==(const TaskSettings&) const = default;
};
