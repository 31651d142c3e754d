#include "support/FieldValues.h"

#include <cstdio>
#include <ostream>

#include "document/DocumentFormat.h"

namespace {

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
    using DocumentFields::ItemForm;
    switch (field.form) {
    case ItemForm::Key:
    case ItemForm::Integer:
    case ItemForm::Mode: return std::to_string(row.*field.integer);
    case ItemForm::Text: return Quoted(row.*field.text);
    case ItemForm::Boolean: return Flag(row.*field.flag);
    case ItemForm::Color: return DocumentFormat::ColorText(row.*field.color);
    }
    return "?";
}

std::optional<std::string> FieldValue(const MainWindowModel& window, const DocumentFields::SettingField& field)
{
    using DocumentFields::SettingForm;
    switch (field.form) {
    case SettingForm::Boolean: return Flag(window.*field.flag);
    case SettingForm::Number: return DocumentFormat::NumberText(window.*field.number);
    case SettingForm::LayoutMode: return Quoted(window.*field.text);
    case SettingForm::Color: return DocumentFormat::ColorText(window.*field.color);
    case SettingForm::Key:
    case SettingForm::SettingsKey:
    case SettingForm::Version:
    case SettingForm::PaperSize: return std::nullopt;
    }
    return std::nullopt;
}

void PrintTo(const LB_WorksheetItems_Row& row, std::ostream* out)
{
    *out << "{";
    for (const DocumentFields::ItemField& field : DocumentFields::ItemFields)
        *out << "\n      " << field.column << ": " << FieldValue(row, field);
    *out << "\n    }";
}
