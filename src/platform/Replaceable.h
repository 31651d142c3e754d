#pragma once

#include <functional>
#include <utility>

// A step that tests replace, such as a dialog no one can answer there or the
// browser: while a handler is set, the step runs it instead of itself. Owner
// and Signature name the step; an owner with several steps gives each its own
// signature.
template <class Owner, class Signature>
class Replaceable {
public:
    using Handler = std::function<Signature>;

    // The handler in place; empty while the step runs itself.
    static const Handler& Current() { return Slot(); }
    // An empty handler brings back the step itself.
    static void Set(Handler handler) { Slot() = std::move(handler); }

    // Puts a handler in place for the guard's lifetime, then brings back the
    // one before, also when a test ends early on a failed assertion.
    class Guard {
    public:
        explicit Guard(Handler handler) : previous_(std::exchange(Slot(), std::move(handler))) {}
        ~Guard() { Slot() = std::move(previous_); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Handler previous_;
    };

private:
    // Made on first use, so that a handler set before main finds it.
    static Handler& Slot()
    {
        static Handler handler;
        return handler;
    }
};
