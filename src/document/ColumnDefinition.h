#pragma once

#include <string>

// One column of a document table: its name and its SQL type.
struct ColumnDefinition {
    std::string name;
    std::string type;

    bool operator==(const ColumnDefinition&) const = default;
};
