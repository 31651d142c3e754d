#pragma once

#include <functional>
#include <string>

// The pair of generator operations that draws one task: the content first,
// then the visibility, which is handed the content just stored (generators
// whose visibility does not depend on it ignore the argument).
struct TaskOperations {
    std::function<std::string()> Content;
    std::function<std::string(const std::string& content)> Visibility;
};
