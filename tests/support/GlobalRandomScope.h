#pragma once

#include <memory>
#include <utility>

#include "model/Globals.h"

// Installs a random source as Globals::RandomNumber for one test and puts
// the previous one back afterwards.
class GlobalRandomScope {
public:
    explicit GlobalRandomScope(std::unique_ptr<Random> source) : saved_(std::move(Globals::RandomNumber))
    {
        Globals::RandomNumber = std::move(source);
    }
    ~GlobalRandomScope() { Globals::RandomNumber = std::move(saved_); }

    GlobalRandomScope(const GlobalRandomScope&) = delete;
    GlobalRandomScope& operator=(const GlobalRandomScope&) = delete;

private:
    std::unique_ptr<Random> saved_;
};
