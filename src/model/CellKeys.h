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
    CellKeys(std::size_t count, NameOf nameOf) : CellKeys(Names(count, nameOf))
    {
    }

    std::size_t Count() const { return content_.Keys().size(); }

    // store(cell, value) for each cell, with its value in the content text,
    // unparsed (empty when missing).
    template <class Store>
    void ForEachValue(const std::string& content, Store store) const
    {
        const M_TextProcessing::ParsedKeys parsed(content);
        const auto& values = parsed.Values(content_);
        for (std::size_t cell = 0; cell < values.size(); ++cell) store(cell, values[cell]);
    }
    // values[cell] for each cell that both have.
    void ReadValues(const std::string& content, std::span<std::string> values) const;
    // Each cell that both have (and that exists) is given exactly when its
    // visibility value is "TRUE" without regard to case.
    void ReadVisibility(const std::string& visibility, std::span<const std::shared_ptr<Field>> cells) const;

private:
    explicit CellKeys(const std::vector<std::string>& names);

    template <class NameOf>
    static std::vector<std::string> Names(std::size_t count, NameOf nameOf)
    {
        std::vector<std::string> names;
        names.reserve(count);
        for (std::size_t cell = 0; cell < count; ++cell) names.emplace_back(nameOf(cell));
        return names;
    }

    // The keys of all cells are read together: one look-up per task text.
    M_TextProcessing::ParsedKeys::KeySet content_;
    M_TextProcessing::ParsedKeys::KeySet visibility_;
};
