#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
void Append(std::string& text, Part part, std::string_view key, std::string_view value, std::string_view ending = {});

// The elements of a fixed list of fields of `part`, in order, each followed
// by `ending`, made once by a generator that writes the same fields for every
// task. What stands between two values never changes, so writing a task
// copies that and the values.
class Fields {
public:
    Fields(Part part, std::span<const std::string> keys, std::string_view ending = {});

    std::size_t Count() const { return ends_.size() - 1; }

    // values[i] as the value of field i; a field without one is empty.
    std::string Write(std::span<const std::string_view> values) const;
    // The Boolean word of shown[i] as the value of field i; a field without
    // one is hidden.
    std::string Write(std::span<const bool> shown) const;

private:
    template <class ValueOf>
    std::string Written(ValueOf valueOf) const;

    // The pieces between the values, one after another: the opening tag of
    // the first field, then each closing tag and ending with the next opening
    // tag, and the last closing tag and ending. ends_[i] ends piece i.
    std::string pieces_;
    std::vector<std::size_t> ends_;
};

void AppendContent(std::string& text, std::string_view key, std::string_view value);
// The value in decimal, without the locale.
void AppendContent(std::string& text, std::string_view key, std::int64_t value);
// "True" or "False", the Boolean words the generators write.
void AppendVisibility(std::string& text, std::string_view key, bool shown);

}  // namespace TaskText
