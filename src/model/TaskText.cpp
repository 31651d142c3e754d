#include "model/TaskText.h"

#include <algorithm>
#include <charconv>

#include "model/M_TextProcessing.h"

namespace TaskText {

namespace {
char* Put(char* out, std::string_view piece)
{
    return std::copy(piece.begin(), piece.end(), out);
}

// The Boolean word of a visibility value, measured once.
std::string_view Word(bool shown)
{
    static const std::string_view words[2] = {M_TextProcessing::BoolText(false), M_TextProcessing::BoolText(true)};
    return words[shown ? 1 : 0];
}
}  // namespace

std::string Key(Part part, std::string_view key)
{
    return "field_" + std::string(key) + (part == Part::Content ? "_content" : "_contentvisible");
}

Tags::Tags(Part part, std::string_view key)
{
    const std::string name = Key(part, key);
    open = "<" + name + ">";
    close = "</" + name + ">";
}

// Generators write thousands of elements per fill: one resize, then the pieces.
void Append(std::string& text, const Tags& tags, std::string_view value, std::string_view ending)
{
    const std::size_t at = text.size();
    text.resize(at + tags.open.size() + value.size() + tags.close.size() + ending.size());
    Put(Put(Put(Put(text.data() + at, tags.open), value), tags.close), ending);
}

void Append(std::string& text, Part part, std::string_view key, std::string_view value, std::string_view ending)
{
    const std::string_view suffix = part == Part::Content ? "_content>" : "_contentvisible>";
    const std::string_view open = "<field_";
    const std::string_view close = "</field_";
    const std::size_t at = text.size();
    text.resize(at + open.size() + close.size() + 2 * (key.size() + suffix.size()) + value.size() + ending.size());
    char* out = text.data() + at;
    out = Put(Put(Put(out, open), key), suffix);
    out = Put(out, value);
    out = Put(Put(Put(out, close), key), suffix);
    Put(out, ending);
}

void AppendContent(std::string& text, std::string_view key, std::string_view value)
{
    Append(text, Part::Content, key, value);
}

void AppendContent(std::string& text, std::string_view key, std::int64_t value)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    Append(text, Part::Content, key, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

void AppendVisibility(std::string& text, std::string_view key, bool shown)
{
    Append(text, Part::Visibility, key, Word(shown));
}

void AppendVisibility(std::string& text, const Tags& tags, bool shown)
{
    Append(text, tags, Word(shown));
}

}  // namespace TaskText
