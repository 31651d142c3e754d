#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "document/ColumnDefinition.h"
#include "model/DocumentLimits.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "platform/Color.h"

// The columns of the document's two tables, one row per column in creation
// order, each with the field it stores and its form (whose texts are in
// DocumentFormat). Creating the tables, saving, opening and the worksheet
// list's headings are all made from these: a column is added here only.
namespace DocumentFields {

// How a column of Data stores its field of the row record.
enum class ItemForm {
    // SQLite's row key: left out of the insert, so that SQLite numbers the
    // rows in list order; read into ID.
    Key,
    // Decimal text; read as SQLite's integer, held between the bounds.
    Integer,
    // Escaped with SQLize, read through Stringize.
    Text,
    // The Boolean's word, escaped; true when it reads "TRUE" in any case.
    Boolean,
    // The colour's text, escaped; 0 for a text that holds no colour.
    Color,
    // An integer, but a "Missing operators" item of a document before
    // version 8 holds its variant here (read after Item and Type).
    Mode,
};

// The record's field that a column of Data stores, of the type its form
// stores (an integer for Key, Integer and Mode).
using ItemSlot = std::variant<std::int64_t LB_WorksheetItems_Row::*, std::string LB_WorksheetItems_Row::*,
                              bool LB_WorksheetItems_Row::*, Color LB_WorksheetItems_Row::*>;

struct ItemField {
    std::string_view column;
    std::string_view sqlType;
    // The heading of the worksheet list's column for this field; empty when
    // the list has none.
    std::string_view heading;
    ItemForm form;
    ItemSlot slot;
    // Bounds of an integer as read.
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// Sane bounds for values read from a file: a document edited by hand or
// damaged must not lead to overflow, empty pages or absurd drawings.
inline constexpr std::int64_t MaxSetting = 1'000'000'000;  // products of two stay within 64 bits
inline constexpr std::int64_t MaxFontSize = 1000;
inline constexpr std::int64_t MaxBorderWidth = 1000;

// The helpers take a pointer to a member of the record itself, never one
// whose class they deduce: the record's task settings are members of its
// base, whose pointers become the record's at the parameter.
namespace Make {

using Row = LB_WorksheetItems_Row;

constexpr ItemField Key(std::string_view column, std::string_view heading, std::int64_t Row::*field)
{
    return {
        .column = column, .sqlType = "INTEGER PRIMARY KEY", .heading = heading, .form = ItemForm::Key, .slot = field};
}

constexpr ItemField Integer(std::string_view column, std::string_view heading, std::int64_t Row::*field,
                            std::int64_t low = -MaxSetting, std::int64_t high = MaxSetting)
{
    return {.column = column,
            .sqlType = "TEXT",
            .heading = heading,
            .form = ItemForm::Integer,
            .slot = field,
            .low = low,
            .high = high};
}

constexpr ItemField Mode(std::string_view column, std::string_view heading, std::int64_t Row::*field)
{
    ItemField mode = Integer(column, heading, field);
    mode.form = ItemForm::Mode;
    return mode;
}

constexpr ItemField Text(std::string_view column, std::string_view heading, std::string Row::*field)
{
    return {.column = column, .sqlType = "TEXT", .heading = heading, .form = ItemForm::Text, .slot = field};
}

constexpr ItemField Boolean(std::string_view column, std::string_view heading, bool Row::*field)
{
    return {.column = column, .sqlType = "TEXT", .heading = heading, .form = ItemForm::Boolean, .slot = field};
}

constexpr ItemField Colour(std::string_view column, std::string_view heading, Color Row::*field)
{
    return {.column = column, .sqlType = "TEXT", .heading = heading, .form = ItemForm::Color, .slot = field};
}

}  // namespace Make

// Table Data: one row per worksheet item. The list's headings are fixed
// texts of their own, not the column names; Alignment has no list column.
inline constexpr std::array ItemFields = {
    Make::Key("ID", "ID", &LB_WorksheetItems_Row::ID),
    Make::Integer("DisplayOrder", "Nr.", &LB_WorksheetItems_Row::Nr),
    Make::Text("Item", "Item", &LB_WorksheetItems_Row::Item),
    Make::Text("Item_1_Content", "Item_1 Content", &LB_WorksheetItems_Row::Item_1_Content),
    Make::Text("Item_1_ContentVisible", "Item_1 ContentVisible", &LB_WorksheetItems_Row::Item_1_ContentVisible),
    Make::Text("Item_2_Content", "Item_2 Content", &LB_WorksheetItems_Row::Item_2_Content),
    Make::Text("Item_2_ContentVisible", "Item_2 ContentVisible", &LB_WorksheetItems_Row::Item_2_ContentVisible),
    Make::Text("Item_3_Content", "Item_3 Content", &LB_WorksheetItems_Row::Item_3_Content),
    Make::Text("Item_3_ContentVisible", "Item_3 ContentVisible", &LB_WorksheetItems_Row::Item_3_ContentVisible),
    Make::Text("Item_4_Content", "Item_4 Content", &LB_WorksheetItems_Row::Item_4_Content),
    Make::Text("Item_4_ContentVisible", "Item_4 ContentVisible", &LB_WorksheetItems_Row::Item_4_ContentVisible),
    Make::Text("Type", "Type", &LB_WorksheetItems_Row::Type),
    Make::Mode("Mode", "Mode", &LB_WorksheetItems_Row::Mode),
    Make::Text("Operation", "Operation", &LB_WorksheetItems_Row::Operation),
    Make::Integer("MinNumber", "MinNumber", &LB_WorksheetItems_Row::MinNumber),
    Make::Integer("MaxNumber", "MaxNumber", &LB_WorksheetItems_Row::MaxNumber),
    Make::Integer("MinFactor", "MinFactor", &LB_WorksheetItems_Row::MinFactor),
    Make::Integer("MaxFactor", "MaxFactor", &LB_WorksheetItems_Row::MaxFactor),
    Make::Boolean("UseNegative", "UseNegative", &LB_WorksheetItems_Row::UseNegative),
    Make::Boolean("UseDecimal", "UseDecimal", &LB_WorksheetItems_Row::UseDecimal),
    Make::Boolean("RemoveZero", "RemoveZero", &LB_WorksheetItems_Row::RemoveZero),
    Make::Boolean("RemoveOne", "RemoveOne", &LB_WorksheetItems_Row::RemoveOne),
    Make::Boolean("RemoveTen", "RemoveTen", &LB_WorksheetItems_Row::RemoveTen),
    Make::Text("Font", "Font", &LB_WorksheetItems_Row::Font),
    Make::Integer("FontSize", "Fontsize", &LB_WorksheetItems_Row::FontSize, 0, MaxFontSize),
    Make::Text("TextAlignment", "", &LB_WorksheetItems_Row::Alignment),
    Make::Boolean("TextBold", "TextBold", &LB_WorksheetItems_Row::TextBold),
    Make::Boolean("TextItalic", "TextItalic", &LB_WorksheetItems_Row::TextItalic),
    Make::Boolean("TextUnderline", "TextUndeline", &LB_WorksheetItems_Row::TextUnderline),
    Make::Colour("TextColor", "TextColor", &LB_WorksheetItems_Row::TextColor),
    Make::Colour("BorderColor", "BorderColor", &LB_WorksheetItems_Row::BorderColor),
    Make::Integer("BorderWidth", "BorderWidth", &LB_WorksheetItems_Row::BorderWidth, 0, MaxBorderWidth),
    Make::Colour("FillColor", "FillColor", &LB_WorksheetItems_Row::FillColor),
    Make::Boolean("UseDecoration", "UseDecoration", &LB_WorksheetItems_Row::UseDecoration),
    Make::Integer("Width", "Width", &LB_WorksheetItems_Row::Width),
    Make::Integer("Height", "Height", &LB_WorksheetItems_Row::Height),
};

// How a column of Document stores its value of the window's page state.
enum class SettingForm {
    // SQLite's row key: neither written nor read.
    Key,
    // The settings row's mark, "theDocumentSettings"; not read.
    SettingsKey,
    // Written as the current version; read as DocumentFormat::ReadVersion.
    Version,
    // Written empty; read and kept, used by nothing.
    PaperSize,
    // The Boolean's word; true when it reads "TRUE" in any case.
    Boolean,
    // A page value: the shortest text that reads back, held between bounds.
    Number,
    // "normal" or "compact"; any other text reads as "normal".
    LayoutMode,
    // The colour's text; one that holds no colour leaves the window's.
    Color,
};

// The window's value that a column of Document stores, of the type its form
// stores; none for the key, the settings mark, the version and the paper
// size, which are not the window's.
using SettingSlot = std::variant<std::monostate, bool MainWindowModel::*, double MainWindowModel::*,
                                 std::string MainWindowModel::*, Color MainWindowModel::*>;

struct SettingField {
    std::string_view column;
    std::string_view sqlType;
    SettingForm form;
    SettingSlot slot;
    // Bounds of a number as read.
    double low = 0;
    double high = 0;
};

inline constexpr double MaxPageSize = 14400;  // 200 inches
inline constexpr double MaxResolution = 10000;

namespace Make {

using Window = MainWindowModel;

constexpr SettingField Special(std::string_view column, SettingForm form)
{
    return {.column = column,
            .sqlType = form == SettingForm::Key ? "INTEGER PRIMARY KEY" : "TEXT",
            .form = form,
            .slot = std::monostate()};
}

constexpr SettingField Boolean(std::string_view column, bool Window::*field)
{
    return {.column = column, .sqlType = "TEXT", .form = SettingForm::Boolean, .slot = field};
}

constexpr SettingField Number(std::string_view column, double Window::*field, double low, double high)
{
    return {.column = column, .sqlType = "TEXT", .form = SettingForm::Number, .slot = field, .low = low, .high = high};
}

// A page size: at least 1, so that the worksheet has a page.
constexpr SettingField Size(std::string_view column, double Window::*field)
{
    return Number(column, field, 1, MaxPageSize);
}

// A margin or an offset, on either side of the page's edge.
constexpr SettingField Offset(std::string_view column, double Window::*field)
{
    return Number(column, field, -MaxPageSize, MaxPageSize);
}

constexpr SettingField LayoutMode(std::string_view column, std::string Window::*field)
{
    return {.column = column, .sqlType = "TEXT", .form = SettingForm::LayoutMode, .slot = field};
}

constexpr SettingField Colour(std::string_view column, Color Window::*field)
{
    return {.column = column, .sqlType = "TEXT", .form = SettingForm::Color, .slot = field};
}

}  // namespace Make

// Table Document: the one settings row. No text of it is escaped.
inline constexpr std::array SettingFields = {
    Make::Special("ID", SettingForm::Key),
    Make::Special("DocumentSettings", SettingForm::SettingsKey),
    Make::Special("DocumentVersion", SettingForm::Version),
    Make::Boolean("PagesetupLandscape", &MainWindowModel::wsPagesetupLandscape),
    Make::Special("PaperSize", SettingForm::PaperSize),
    Make::Number("MaxHorizontalResolution", &MainWindowModel::realMaxHorizontalResolution, 1, MaxResolution),
    Make::Number("MaxVerticalResolution", &MainWindowModel::realMaxVerticalResolution, 1, MaxResolution),
    Make::Size("PageWidth", &MainWindowModel::realPageWidth),
    Make::Size("PageHeight", &MainWindowModel::realPageHeight),
    Make::Offset("ContentMarginLeft", &MainWindowModel::realContentMarginLeft),
    Make::Offset("ContentMarginTop", &MainWindowModel::realContentMarginTop),
    Make::Size("ContentWidth", &MainWindowModel::realContentWidth),
    Make::Size("ContentHeight", &MainWindowModel::realContentHeight),
    Make::Offset("UserMarginLeft", &MainWindowModel::UserMarginLeft),
    Make::Offset("UserMarginTop", &MainWindowModel::UserMarginTop),
    Make::Offset("UserMarginRight", &MainWindowModel::UserMarginRight),
    Make::Offset("UserMarginBottom", &MainWindowModel::UserMarginBottom),
    Make::LayoutMode("LayoutMode", &MainWindowModel::LayoutMode),
    Make::Colour("SolutionTextColor", &MainWindowModel::SolutionTextColor),
    Make::Boolean("ShowTaskSolution", &MainWindowModel::ShowTaskSolution),
};

// Whether a column is written by a save: SQLite gives the key.
template <class Field>
constexpr bool Written(const Field& field)
{
    return field.form != decltype(field.form)::Key;
}

// Whether the texts of the items records, as a save stores them (escaped,
// which at most quadruples them), come to no more than a document holds
// (DocumentLimits::MaxTextBytes).
inline bool TextsFit(const std::vector<const LB_WorksheetItems_Row*>& records)
{
    const auto sum = [&](auto bytes) {
        std::uint64_t total = 0;
        for (const LB_WorksheetItems_Row* record : records)
            for (const ItemField& field : ItemFields)
                if (const auto* text = std::get_if<std::string LB_WorksheetItems_Row::*>(&field.slot))
                    total += bytes((*record).**text);
        return total;
    };
    const std::uint64_t plain = sum([](const std::string& text) { return text.size(); });
    if (plain > DocumentLimits::MaxTextBytes) return false;
    if (plain <= DocumentLimits::MaxTextBytes / 4) return true;
    return sum([](const std::string& text) { return M_TextProcessing::SQLizedLength(text); }) <=
           DocumentLimits::MaxTextBytes;
}

// The worksheet list's column headings: ItemFields', in table order.
constexpr std::array<std::string_view, MainWindowModel::WorksheetColumns> WorksheetHeadings()
{
    std::array<std::string_view, MainWindowModel::WorksheetColumns> headings{};
    std::size_t count = 0;
    for (const ItemField& field : ItemFields) {
        if (field.heading.empty()) continue;
        // More headings than the list has columns stops the compilation here.
        headings.at(count++) = field.heading;
    }
    return headings;
}

namespace Definitions {

template <std::size_t N, class Field>
constexpr std::array<ColumnDefinition, N> Of(const std::array<Field, N>& fields)
{
    std::array<ColumnDefinition, N> columns{};
    for (std::size_t i = 0; i < N; ++i) columns[i] = {fields[i].column, fields[i].sqlType};
    return columns;
}

inline constexpr auto Document = Of(SettingFields);
inline constexpr auto Data = Of(ItemFields);

}  // namespace Definitions

// The column definitions of the two tables, fixed as the program is built:
// each column's name and SQL type, in creation order, the key first.
constexpr std::span<const ColumnDefinition> DocumentTableColumnDefinitions()
{
    return Definitions::Document;
}
constexpr std::span<const ColumnDefinition> DataTableColumnDefinitions()
{
    return Definitions::Data;
}

// The column of the one row of Document with the form; the settings mark
// and the version are found by it, never by a name spelled elsewhere.
constexpr std::string_view ColumnOf(SettingForm form)
{
    for (const SettingField& field : SettingFields)
        if (field.form == form) return field.column;
    return {};
}

inline constexpr std::string_view SettingsKeyColumn = ColumnOf(SettingForm::SettingsKey);
inline constexpr std::string_view VersionColumn = ColumnOf(SettingForm::Version);

namespace Checks {

// Whether slot holds a field of the type Slot names (none for std::monostate).
template <class Slot, class Variant>
constexpr bool Holds(const Variant& slot)
{
    if constexpr (std::is_same_v<Slot, std::monostate>) return std::holds_alternative<Slot>(slot);
    else return std::holds_alternative<Slot>(slot) && std::get<Slot>(slot) != nullptr;
}

constexpr bool SlotFitsForm(const ItemField& field)
{
    using Row = LB_WorksheetItems_Row;
    switch (field.form) {
    case ItemForm::Key:
    case ItemForm::Integer:
    case ItemForm::Mode: return Holds<std::int64_t Row::*>(field.slot);
    case ItemForm::Text: return Holds<std::string Row::*>(field.slot);
    case ItemForm::Boolean: return Holds<bool Row::*>(field.slot);
    case ItemForm::Color: return Holds<Color Row::*>(field.slot);
    }
    return false;
}

constexpr bool SlotFitsForm(const SettingField& field)
{
    using Window = MainWindowModel;
    switch (field.form) {
    case SettingForm::Key:
    case SettingForm::SettingsKey:
    case SettingForm::Version:
    case SettingForm::PaperSize: return Holds<std::monostate>(field.slot);
    case SettingForm::Boolean: return Holds<bool Window::*>(field.slot);
    case SettingForm::Number: return Holds<double Window::*>(field.slot);
    case SettingForm::LayoutMode: return Holds<std::string Window::*>(field.slot);
    case SettingForm::Color: return Holds<Color Window::*>(field.slot);
    }
    return false;
}

// The index of the first row whose field is not of the type its form
// stores; the table's size when there is none.
template <std::size_t N, class Field>
constexpr std::size_t FirstMisfit(const std::array<Field, N>& fields)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!SlotFitsForm(fields[i])) return i;
    return N;
}

constexpr std::size_t RowsOf(SettingForm form)
{
    std::size_t count = 0;
    for (const SettingField& field : SettingFields) count += field.form == form ? 1 : 0;
    return count;
}

constexpr std::size_t IndexOf(std::string_view column)
{
    for (std::size_t i = 0; i < ItemFields.size(); ++i)
        if (ItemFields[i].column == column) return i;
    return ItemFields.size();
}

constexpr std::size_t HeadingCount()
{
    std::size_t count = 0;
    for (const ItemField& field : ItemFields) count += field.heading.empty() ? 0 : 1;
    return count;
}

}  // namespace Checks

static_assert(Checks::HeadingCount() == MainWindowModel::WorksheetColumns,
              "every column of the worksheet list has a field of its own");
static_assert(WorksheetHeadings()[MainWindowModel::ColumnID] == "ID" &&
                  WorksheetHeadings()[MainWindowModel::ColumnNr] == "Nr." &&
                  WorksheetHeadings()[MainWindowModel::ColumnItem] == "Item",
              "the list's visible columns are where the item operations write them");
// The legacy Mode depends on the item's kind and may overwrite its type,
// so both are read first.
static_assert(Checks::IndexOf("Item") < Checks::IndexOf("Mode") && Checks::IndexOf("Type") < Checks::IndexOf("Mode"),
              "Mode is read after Item and Type");
// A row written with a field of another type than its form stores fails
// here; the index that the compiler shows is the row's.
static_assert(Checks::FirstMisfit(ItemFields) == ItemFields.size(),
              "each row of ItemFields stores a field of its form");
static_assert(Checks::FirstMisfit(SettingFields) == SettingFields.size(),
              "each row of SettingFields stores a value of its form");
static_assert(Checks::RowsOf(SettingForm::SettingsKey) == 1 && Checks::RowsOf(SettingForm::Version) == 1,
              "the settings mark and the version have one column each");

}  // namespace DocumentFields
