#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/ParsedKeys.h"

class Field;

// The task text keys of a kind's cells, as the generators write them
// (TaskText): "field_<name>_content" holds a cell's value and
// "field_<name>_contentvisible" whether it is given. They are made once per
// kind, so that reading a task builds no key.
class CellKeys {
public:
    CellKeys(std::initializer_list<std::string_view> names);
    // The cells 0 to count - 1, named by nameOf(cell).
    template <class NameOf>
    CellKeys(std::size_t count, NameOf nameOf)
    {
        for (std::size_t cell = 0; cell < count; ++cell) Add(nameOf(cell));
    }

    std::size_t Count() const { return content_.size(); }

    // store(cell, value) for each cell, with its value in the content text,
    // unparsed (empty when missing).
    template <class Store>
    void ForEachValue(const std::string& content, Store store) const
    {
        const M_TextProcessing::ParsedKeys parsed(content);
        for (std::size_t cell = 0; cell < content_.size(); ++cell) store(cell, parsed.Value(content_[cell]));
    }
    // values[cell] for each cell that both have.
    void ReadValues(const std::string& content, std::span<std::string> values) const;
    // Each cell that both have (and that exists) is given exactly when its
    // visibility value is "TRUE" without regard to case.
    void ReadVisibility(const std::string& visibility, std::span<const std::shared_ptr<Field>> cells) const;

private:
    void Add(std::string_view name);

    std::vector<std::string> content_;
    std::vector<std::string> visibility_;
};
