#include "platform/TextWords.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

TextWords::TextWords(std::string text)
{
    if (text.empty()) return;
    // Offsets of 32 bits: ample for the 16 MB a document's value holds, with
    // every line end marked.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("TextWords: text too long");
    auto data = std::make_shared<Data>();
    data->text = std::move(text);
    const std::string& t = data->text;
    data->ends.reserve(static_cast<std::size_t>(std::count(t.begin(), t.end(), ' ')) + 1);
    const char* const begin = t.data();
    const char* const end = begin + t.size();
    for (const char* p = begin;;) {
        const auto* blank = static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(end - p)));
        if (!blank) {
            data->ends.push_back(static_cast<std::uint32_t>(t.size()));
            break;
        }
        data->ends.push_back(static_cast<std::uint32_t>(blank - begin));
        p = blank + 1;
    }
    data_ = std::move(data);
}

std::string_view TextWords::Joined(std::size_t i, std::size_t stop) const
{
    if (stop <= i) return {};
    return std::string_view(data_->text).substr(Start(i), End(stop - 1) - Start(i));
}

bool operator==(const TextWords& a, const TextWords& b)
{
    // Two texts split alike are the same words when they are the same text.
    return a.Text() == b.Text();
}
