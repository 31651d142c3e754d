#pragma once

#include <string_view>

// One column of a document table as this version defines it: its name and
// its SQL type, texts of the table of fields (DocumentFields).
struct ColumnDefinition {
    std::string_view name;
    std::string_view type;
};
