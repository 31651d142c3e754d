#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "document/DocumentFields.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "platform/Overloaded.h"

// An exercise item with every setting given, as the costliest sound
// documents hold them: each number as long as it may be, each text (the
// eight task texts among them) of letters letters, the letter chosen by
// index.
inline LB_WorksheetItems_Row FullySetItem(int index, std::size_t letters)
{
    using Row = LB_WorksheetItems_Row;
    Row row;
    const std::string text(letters, static_cast<char>('a' + index % 26));
    for (const DocumentFields::ItemField& field : DocumentFields::ItemFields) {
        if (field.form == DocumentFields::ItemForm::Key) continue;
        std::visit(
            Overloaded{[&](std::int64_t Row::*slot) { row.*slot = field.high; },
                       [&](std::string Row::*slot) { row.*slot = text; }, [&](bool Row::*slot) { row.*slot = true; },
                       [&](Color Row::*slot) { row.*slot = 0x12345678; }},
            field.slot);
    }
    row.Item = std::string(KindKeys::Houses);
    return row;
}
