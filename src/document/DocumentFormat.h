#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "document/ColumnDefinition.h"
#include "platform/Color.h"

// The worksheet document: an SQLite file with the table Document (one settings
// row) and the table Data (one row per item, in list order). Every value but
// the row key is stored as text, in the forms below, which are those of the
// documents written by earlier versions; none depends on the locale.
namespace DocumentFormat {

inline constexpr std::int64_t DocumentVersion = 13;
inline constexpr std::string_view SettingsKey = "theDocumentSettings";
inline constexpr std::string_view FileExtension = ".klvn";
inline constexpr std::string_view FileTypeName = "kalvonfile/klvn";

// "Create Table <table> (ID INTEGER PRIMARY KEY, DocumentSettings TEXT, ...)"
// with the columns of DocumentFields' column definitions.
std::string CreateTableStatement(std::string_view table, std::span<const ColumnDefinition> columns);

// Booleans: "True" and "False"; read as true when the text equals "TRUE" in
// any letter case.
std::string BooleanText(bool value);
bool ReadBoolean(std::string_view text);

// Page values: the shortest decimal text that reads back to the same double.
std::string NumberText(double value);
// Nothing for a text that holds no finite number.
std::optional<double> ReadNumber(std::string_view text);

// Colours: "&h" and eight hexadecimal digits, the transparency byte first
// ("&h00CCCCCC"). Nothing for a text that holds no colour.
std::string ColorText(Color value);
std::optional<Color> ReadColor(std::string_view text);

// The document version: the text read as a number cut toward zero, 0 for no
// number, the range's end on its side for one beyond the 64-bit range.
std::int64_t ReadVersion(std::string_view text);

}  // namespace DocumentFormat
