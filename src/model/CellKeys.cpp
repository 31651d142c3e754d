/*
 * Turns a kind's cell names into two key sets, one for content and one for visibility. Both are
 * built once, when the CellKeys is made. Each read then parses the task text once and looks up all
 * keys together. A read copies only as many cells as both the parsed values and the caller's span
 * hold, and leaves the rest untouched.
 */
#include "model/CellKeys.h"

#include <algorithm>

#include "model/Field.h"
#include "model/M_TextProcessing.h"
#include "model/TaskText.h"

namespace {

// One key per name, in the names' order, so key i always belongs to cell i.
std::vector<std::string> Keys(TaskText::Part part, const std::vector<std::string>& names)
{
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(TaskText::Key(part, name));
    return keys;
}

std::vector<std::string> NameList(std::initializer_list<std::string_view> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace

CellKeys::CellKeys(std::initializer_list<std::string_view> names) : CellKeys(NameList(names)) {}

CellKeys::CellKeys(const std::vector<std::string>& names)
    : content_(Keys(TaskText::Part::Content, names)), visibility_(Keys(TaskText::Part::Visibility, names))
{
}

void CellKeys::ReadValues(const std::string& content, std::span<std::string> values) const
{
    const M_TextProcessing::ParsedKeys parsed(content);
    const auto& read = parsed.Values(content_);
    // The shorter side limits the copy: for example, 9 values read into a span of 4 fill cells 0
    // to 3 and drop the rest.
    const std::size_t cells = std::min(read.size(), values.size());
    for (std::size_t cell = 0; cell < cells; ++cell) values[cell] = read[cell];
}

void CellKeys::ReadVisibility(const std::string& visibility, std::span<const std::shared_ptr<Field>> cells) const
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    const auto& read = parsed.Values(visibility_);
    const std::size_t count = std::min(read.size(), cells.size());
    // A null cell is skipped but keeps its slot, so later cells stay lined up with their keys.
    for (std::size_t cell = 0; cell < count; ++cell)
        if (Field* field = cells[cell].get()) field->ContentVisible = M_TextProcessing::IsVisible(read[cell]);
}
