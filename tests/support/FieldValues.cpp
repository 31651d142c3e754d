/*
 * Turns the field values stored in a worksheet row or the window model into text that keeps
 * distinct values distinct, for tests to compare and for gtest to print. Each field's slot is a
 * variant of pointers to members. std::visit with Overloaded picks the formatter for the slot's
 * type and reads the member through the pointer.
 */
#include "support/FieldValues.h"

#include <cstdio>
#include <ostream>
#include <variant>

#include "document/DocumentFormat.h"
#include "platform/Overloaded.h"

namespace {

// Escapes quotes, backslashes and control characters. For example, a"b followed by a newline
// becomes "a\"b\n", and byte 0x01 becomes \x01. Bytes of 0x80 and above pass through unchanged,
// because the check casts to unsigned char.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

}  // namespace

std::string FieldValue(const LB_WorksheetItems_Row& row, const DocumentFields::ItemField& field)
{
    using Row = LB_WorksheetItems_Row;
    return std::visit(Overloaded{[&](std::int64_t Row::*integer) { return std::to_string(row.*integer); },
                                 [&](std::string Row::*text) { return Quoted(row.*text); },
                                 [&](bool Row::*flag) { return Flag(row.*flag); },
                                 [&](Color Row::*color) { return DocumentFormat::ColorText(row.*color); }},
                      field.slot);
}

// A monostate slot, which holds no window value, yields nullopt.
std::optional<std::string> FieldValue(const MainWindowModel& window, const DocumentFields::SettingField& field)
{
    using Window = MainWindowModel;
    using Value = std::optional<std::string>;
    return std::visit(
        Overloaded{[](std::monostate) -> Value { return std::nullopt; },
                   [&](bool Window::*flag) -> Value { return Flag(window.*flag); },
                   [&](double Window::*number) -> Value { return DocumentFormat::NumberText(window.*number); },
                   [&](std::string Window::*text) -> Value { return Quoted(window.*text); },
                   [&](Color Window::*color) -> Value { return DocumentFormat::ColorText(window.*color); }},
        field.slot);
}

// The printer gtest uses for rows. It prints one line per column, in ItemFields order.
void PrintTo(const LB_WorksheetItems_Row& row, std::ostream* out)
{
    *out << "{";
    for (const DocumentFields::ItemField& field : DocumentFields::ItemFields)
        *out << "\n      " << field.column << ": " << FieldValue(row, field);
    *out << "\n    }";
}
