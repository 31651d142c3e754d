#pragma once

#include <cstdint>
#include <random>

// The random source of the task generators: uniform integers within inclusive
// bounds. Our own mapping of the engine's output keeps a seed's sequence the
// same on every standard library. Tests replace InRange with a script.
class Random {
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(std::uint64_t seed);
    virtual ~Random() = default;

    // A number from low to high, both included. Reversed bounds are swapped.
    virtual std::int64_t InRange(std::int64_t low, std::int64_t high);

    void Seed(std::uint64_t seed);

private:
    std::mt19937_64 engine_;
};
