#pragma once

#include <functional>
#include <string>
#include <type_traits>

// The pair of generator operations that draws one task: the content first,
// then the visibility, which is handed the content just stored (generators
// whose visibility does not depend on it ignore the argument).
struct TaskOperations {
    std::function<std::string()> Content;
    std::function<std::string(const std::string& content)> Visibility;
};

// The pair of the generator's operations `content` and `visibility` (member
// functions); the visibility operation may take the task's content or
// nothing. The operations refer to the generator, which must outlive them.
template <class Generator, class Content, class Visibility>
TaskOperations PairOf(Generator& generator, Content content, Visibility visibility)
{
    TaskOperations operations;
    operations.Content = [&generator, content] { return (generator.*content)(); };
    operations.Visibility = [&generator, visibility](const std::string& text) {
        if constexpr (std::is_invocable_v<Visibility, Generator&, const std::string&>)
            return (generator.*visibility)(text);
        else return (generator.*visibility)();
    };
    return operations;
}

// The pair of a generator with a single GenerateNumbers and
// GenerateTasksWithNumbers.
template <class Generator>
TaskOperations SinglePair(Generator& generator)
{
    return PairOf(generator, &Generator::GenerateNumbers, &Generator::GenerateTasksWithNumbers);
}
