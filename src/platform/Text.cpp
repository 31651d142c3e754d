/*
 * Locale-free text helpers for counting, number conversion, trimming and placeholder filling, all
 * working on UTF-8 bytes. Both parsers trim first, drop one leading plus, and require the whole
 * remaining text to be consumed.
 */
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Text {

std::size_t Find(std::string_view hay, std::string_view needle)
{
    return hay.find(needle);
}

std::size_t CharCount(std::string_view text)
{
    std::size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
    // as one character.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string FromInt(std::int64_t value)
{
    char buffer[32];
    // 32 bytes hold any int64 with its sign, so the conversion always fits.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FromDouble(double value)
{
    // NaN and infinities are both written as "0".
    if (std::isnan(value) || std::isinf(value)) return "0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<std::int64_t> ToInt(std::string_view text)
{
    std::string trimmed = Trim(text);
    std::string_view t = trimmed;
    // from_chars does not accept a leading plus, so one is dropped before parsing.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::int64_t value = 0;
    auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    // Empty text, out-of-range values and trailing characters all give nothing: " 12" reads as 12
    // after trimming, while "12a" gives nothing.
    if (t.empty() || result.ec != std::errc() || result.ptr != t.data() + t.size()) return std::nullopt;
    return value;
}

std::optional<double> ToDouble(std::string_view text)
{
    std::string trimmed = Trim(text);
    std::string_view t = trimmed;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || result.ec != std::errc() || result.ptr != t.data() + t.size()) return std::nullopt;
    // from_chars accepts "inf" and "nan"; those are refused here as well.
    if (std::isnan(value) || std::isinf(value)) return std::nullopt;
    return value;
}

std::string_view Trimmed(std::string_view text)
{
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    // Empty or all-blank text gives an empty view.
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string Trim(std::string_view text)
{
    return std::string(Trimmed(text));
}

std::string Filled(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> places)
{
    std::string filled;
    std::size_t at = 0;
    while (at < text.size()) {
        // At each position the places are tried in list order, so when one name starts another,
        // the earlier entry wins; empty names never match.
        const auto place = std::find_if(places.begin(), places.end(), [&](const auto& p) {
            return !p.first.empty() && text.substr(at).starts_with(p.first);
        });
        if (place == places.end()) {
            filled += text[at++];
            continue;
        }
        // E.g. "{n} apples" with {n} filled by "3" gives "3 apples".
        filled += place->second;
        at += place->first.size();
    }
    return filled;
}

}  // namespace Text
