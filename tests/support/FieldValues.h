#pragma once

#include <optional>
#include <string>

#include "document/DocumentFields.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "support/RowPrinter.h"

// The value of the field that a row of the document's tables stores, as text
// that tells two values apart: integers in decimal, texts quoted with their
// control characters escaped, Booleans as true and false, colours and page
// values in their stored forms. Tests reach the fields through the tables
// here alone, so that they go over every column without naming one.
std::string FieldValue(const LB_WorksheetItems_Row& row, const DocumentFields::ItemField& field);
// Nothing for a column that holds no value of the window (the key, the
// settings mark, the version, the paper size).
std::optional<std::string> FieldValue(const MainWindowModel& window, const DocumentFields::SettingField& field);
