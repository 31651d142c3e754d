#pragma once

#include <functional>

// A Boolean property that tells its owner of every change, as a window
// property of a desktop framework does. It reads and is assigned like a
// bool; OnChange runs after the value changed. A copy takes the value
// only: the observer belongs to the owner.
class WatchedFlag {
public:
    WatchedFlag() = default;
    WatchedFlag(const WatchedFlag& other) : value_(other.value_) {}
    WatchedFlag& operator=(const WatchedFlag& other) { return *this = other.value_; }

    WatchedFlag& operator=(bool value)
    {
        if (value == value_) return *this;
        value_ = value;
        if (OnChange) OnChange(value_);
        return *this;
    }

    operator bool() const { return value_; }

    std::function<void(bool)> OnChange;

private:
    bool value_ = false;
};
