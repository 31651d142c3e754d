/*
 * Classifies kind keys without regard to case; an exercise kind is any key found in All that is
 * not one of the five layout kinds.
 */
#include "model/KindKeys.h"

#include "platform/Text.h"

namespace KindKeys {

bool IsLayoutItem(std::string_view key)
{
    for (auto layout : {EmptyRow, Group, HorizontalLine, PageBreak, Text})
        if (::Text::EqualsIgnoreCase(key, layout)) return true;
    return false;
}

bool IsExerciseKind(std::string_view key)
{
    return !Canonical(key).empty() && !IsLayoutItem(key);
}

std::string_view Canonical(std::string_view key)
{
    for (auto known : All)
        if (::Text::EqualsIgnoreCase(key, known)) return known;
    return {};
}

}  // namespace KindKeys
