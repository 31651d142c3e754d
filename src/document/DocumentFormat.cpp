#include "document/DocumentFormat.h"

#include <cmath>
#include <limits>

#include "platform/Text.h"

namespace DocumentFormat {

namespace {

std::vector<ColumnDefinition> WithKey(std::initializer_list<const char*> textColumns)
{
    std::vector<ColumnDefinition> columns;
    columns.reserve(textColumns.size() + 1);
    columns.push_back({"ID", "INTEGER PRIMARY KEY"});
    for (const char* name : textColumns) columns.push_back({name, "TEXT"});
    return columns;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<ColumnDefinition> DocumentTableColumns()
{
    return WithKey({"DocumentSettings", "DocumentVersion", "PagesetupLandscape", "PaperSize",
                    "MaxHorizontalResolution", "MaxVerticalResolution", "PageWidth", "PageHeight",
                    "ContentMarginLeft", "ContentMarginTop", "ContentWidth", "ContentHeight", "UserMarginLeft",
                    "UserMarginTop", "UserMarginRight", "UserMarginBottom", "LayoutMode", "SolutionTextColor",
                    "ShowTaskSolution"});
}

std::vector<ColumnDefinition> DataTableColumns()
{
    return WithKey({"DisplayOrder", "Item", "Item_1_Content", "Item_1_ContentVisible", "Item_2_Content",
                    "Item_2_ContentVisible", "Item_3_Content", "Item_3_ContentVisible", "Item_4_Content",
                    "Item_4_ContentVisible", "Type", "Mode", "Operation", "MinNumber", "MaxNumber", "MinFactor",
                    "MaxFactor", "UseNegative", "UseDecimal", "RemoveZero", "RemoveOne", "RemoveTen", "Font",
                    "FontSize", "TextAlignment", "TextBold", "TextItalic", "TextUnderline", "TextColor",
                    "BorderColor", "BorderWidth", "FillColor", "UseDecoration", "Width", "Height"});
}

std::string CreateTableStatement(std::string_view table, const std::vector<ColumnDefinition>& columns)
{
    std::string statement = "Create Table " + std::string(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) statement += ", ";
        statement += columns[i].name + " " + columns[i].type;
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
    const std::string trimmed = Text::Trim(text);
    std::string_view t = trimmed;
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
    const auto number = Text::ToDouble(text);
    if (!number) return 0;
    const double truncated = std::trunc(*number);
    // Out-of-range doubles would make the conversion undefined.
    if (truncated >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (truncated <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(truncated);
}

}  // namespace DocumentFormat
