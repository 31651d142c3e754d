/*
 * Writes task texts as runs of "<field_KEY_part>VALUE</field_KEY_part>" elements. Fields serves
 * generators that write the same keys for every task: its constructor joins every tag and ending
 * into one string, with offsets where the values go, and Written fills a single allocation by
 * copying these pieces and the values in turn. Append and its wrappers write one element at a time
 * onto an existing text, also with one resize. Word keeps the two Boolean words that every
 * visibility value uses.
 */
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
    // A function-local static is set up once, on the first call, and C++ makes that set-up
    // thread-safe.
    static const std::string_view words[2] = {M_TextProcessing::BoolText(false), M_TextProcessing::BoolText(true)};
    return words[shown ? 1 : 0];
}
}  // namespace

std::string Key(Part part, std::string_view key)
{
    // For example, Key(Part::Content, "n1") gives "field_n1_content".
    return "field_" + std::string(key) + (part == Part::Content ? "_content" : "_contentvisible");
}

Fields::Fields(Part part, std::span<const std::string> keys, std::string_view ending)
{
    // One end offset per piece: Count() + 1 pieces for Count() fields.
    ends_.reserve(keys.size() + 1);
    // For keys {"a", "b"} with ending "\n", the pieces are "<field_a_content>", then
    // "</field_a_content>\n<field_b_content>", then "</field_b_content>\n", and ends_ holds each
    // one's cumulative end.
    for (std::size_t field = 0; field <= keys.size(); ++field) {
        if (field > 0) pieces_.append("</").append(Key(part, keys[field - 1])).append(">").append(ending);
        if (field < keys.size()) pieces_.append("<").append(Key(part, keys[field])).append(">");
        ends_.push_back(pieces_.size());
    }
}

// Generators write thousands of elements per fill: one allocation per text,
// then the pieces.
template <class ValueOf>
std::string Fields::Written(ValueOf valueOf) const
{
    // The total size is summed first so that the text is allocated once; valueOf is called twice
    // per field and must give the same value both times.
    std::size_t size = pieces_.size();
    for (std::size_t field = 0; field < Count(); ++field) size += valueOf(field).size();
    std::string text(size, '\0');
    char* out = text.data();
    std::size_t from = 0;
    // Piece 0 goes first, then value 0 and piece 1, and so on, ending with the last value and the
    // last piece.
    for (std::size_t field = 0; field <= Count(); ++field) {
        if (field > 0) out = Put(out, valueOf(field - 1));
        out = Put(out, std::string_view(pieces_).substr(from, ends_[field] - from));
        from = ends_[field];
    }
    return text;
}

std::string Fields::Write(std::span<const std::string_view> values) const
{
    // Values beyond Count() are ignored, since Written asks only for fields below Count().
    return Written([values](std::size_t field) { return field < values.size() ? values[field] : std::string_view(); });
}

std::string Fields::Write(std::span<const bool> shown) const
{
    return Written([shown](std::size_t field) { return Word(field < shown.size() && shown[field]); });
}

void Append(std::string& text, Part part, std::string_view key, std::string_view value, std::string_view ending)
{
    // The suffixes include the closing '>', so the tags are built here without Key's temporary
    // string.
    const std::string_view suffix = part == Part::Content ? "_content>" : "_contentvisible>";
    const std::string_view open = "<field_";
    const std::string_view close = "</field_";
    const std::size_t at = text.size();
    // Room for both tags (key and suffix twice), the value and the ending, which are then written
    // in place.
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
    // 24 characters are enough for any int64, since the longest, with its sign, has 20, so
    // to_chars cannot run out of room.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    Append(text, Part::Content, key, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

void AppendVisibility(std::string& text, std::string_view key, bool shown)
{
    Append(text, Part::Visibility, key, Word(shown));
}

}  // namespace TaskText
