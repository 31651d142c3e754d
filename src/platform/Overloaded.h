#pragma once

// One visitor made of several callables, for std::visit: each alternative
// goes to the callable that takes it.
template <class... Callables>
struct Overloaded : Callables... {
    using Callables::operator()...;
};

// Spelled out for compilers that do not deduce an aggregate's arguments.
template <class... Callables>
Overloaded(Callables...) -> Overloaded<Callables...>;
