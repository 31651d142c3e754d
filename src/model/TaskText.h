#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writing task text, as every generator does: one element per field,
// "<field_KEY_content>VALUE</field_KEY_content>", in the kind's own key
// order, and a twin run of "<field_KEY_contentvisible>True</field_KEY_contentvisible>"
// elements. Elements follow each other without separators, unless a kind
// puts a line ending after every element (the `ending`).
namespace TaskText {

// The two texts of a task, told apart by the suffix of their keys.
enum class Part { Content, Visibility };

// The name of field `key`'s element in `part`, "field_KEY_content", by which
// the renderers read it (CellKeys).
std::string Key(Part part, std::string_view key);

// The element of field `key` ("n1", "h2_v3") of `part` with `value`, then `ending`.
void Append(std::string& text, Part part, std::string_view key, std::string_view value,
            std::string_view ending = {});

// The tags of one field's element, "<field_KEY_content>" and its closing
// tag, made once by a generator that writes the same fields for every task.
struct Tags {
    Tags(Part part, std::string_view key);
    std::string open;
    std::string close;
};

void Append(std::string& text, const Tags& tags, std::string_view value, std::string_view ending = {});

void AppendContent(std::string& text, std::string_view key, std::string_view value);
// The value in decimal, without the locale.
void AppendContent(std::string& text, std::string_view key, std::int64_t value);
// "True" or "False", the Boolean words the generators write.
void AppendVisibility(std::string& text, std::string_view key, bool shown);
void AppendVisibility(std::string& text, const Tags& tags, bool shown);

}  // namespace TaskText
