#include "document/DocumentFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Text.h"

namespace DocumentFormat {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether a decimal number text (sign, digits with one point, exponent)
// stands for a number of magnitude one or more; for texts that fail to
// convert for being too large or too small.
bool BeyondOne(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // The power of ten of the first digit that is not 0.
    std::int64_t power = 0;
    bool found = false;
    bool afterPoint = false;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (found) {
            if (!afterPoint) ++power;
            continue;
        }
        if (afterPoint) --power;
        if (text[i] != '0') found = true;
    }
    // A text of no digit but 0.
    if (!found) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        std::int64_t exponent = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
        power += negative ? -exponent : exponent;
    }
    return power >= 0;
}

}  // namespace

std::string CreateTableStatement(std::string_view table, std::span<const ColumnDefinition> columns)
{
    std::string statement = "Create Table " + std::string(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) statement += ", ";
        statement.append(columns[i].name).append(" ").append(columns[i].type);
    }
    return statement + ")";
}

std::string BooleanText(bool value)
{
    return value ? "True" : "False";
}

bool ReadBoolean(std::string_view text)
{
    return Text::EqualsIgnoreCase(text, "TRUE");
}

std::string NumberText(double value)
{
    return Text::FromDouble(value);
}

std::optional<double> ReadNumber(std::string_view text)
{
    return Text::ToDouble(text);
}

std::string ColorText(Color value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "&h";
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
    return text;
}

std::optional<Color> ReadColor(std::string_view text)
{
    std::string_view t = Text::Trimmed(text);
    if (t.size() < 3 || t[0] != '&' || (t[1] != 'h' && t[1] != 'H')) return std::nullopt;
    t.remove_prefix(2);
    if (t.size() > 8) return std::nullopt;
    Color value = 0;
    for (char c : t) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<Color>(digit);
    }
    return value;
}

std::int64_t ReadVersion(std::string_view text)
{
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    const std::string trimmed = Text::Trim(text);
    std::string_view t = trimmed;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const bool negative = !t.empty() && t.front() == '-';
    double number = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), number);
    if (t.empty() || end != t.data() + t.size()) return 0;
    // A number beyond the range of doubles ("1e400") is still a number of
    // its sign: a document from the far future stays one from the future.
    if (error == std::errc::result_out_of_range) {
        if (!BeyondOne(t)) return 0;
        return negative ? least : most;
    }
    // A NaN is no number.
    if (error != std::errc() || std::isnan(number)) return 0;
    const double truncated = std::trunc(number);
    // Out-of-range doubles would make the conversion undefined.
    if (truncated >= 9.2e18) return most;
    if (truncated <= -9.2e18) return least;
    return static_cast<std::int64_t>(truncated);
}

}  // namespace DocumentFormat
