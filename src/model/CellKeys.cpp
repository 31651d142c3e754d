#include "model/CellKeys.h"

#include <algorithm>

#include "model/Field.h"
#include "model/M_TextProcessing.h"
#include "model/TaskText.h"

CellKeys::CellKeys(std::initializer_list<std::string_view> names)
{
    content_.reserve(names.size());
    visibility_.reserve(names.size());
    for (const std::string_view name : names) Add(name);
}

void CellKeys::Add(std::string_view name)
{
    content_.push_back(TaskText::Key(TaskText::Part::Content, name));
    visibility_.push_back(TaskText::Key(TaskText::Part::Visibility, name));
}

void CellKeys::ReadValues(const std::string& content, std::span<std::string> values) const
{
    const M_TextProcessing::ParsedKeys parsed(content);
    const std::size_t cells = std::min(content_.size(), values.size());
    for (std::size_t cell = 0; cell < cells; ++cell) values[cell] = parsed.Value(content_[cell]);
}

void CellKeys::ReadVisibility(const std::string& visibility, std::span<const std::shared_ptr<Field>> cells) const
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    const std::size_t count = std::min(visibility_.size(), cells.size());
    for (std::size_t cell = 0; cell < count; ++cell)
        if (Field* field = cells[cell].get())
            field->ContentVisible = M_TextProcessing::IsVisible(parsed.Value(visibility_[cell]));
}
