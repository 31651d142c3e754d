#pragma once

#include <string>
#include <vector>

#include "platform/Group2D.h"
#include "platform/Object2D.h"
#include "platform/StringShape.h"

// Every text of a scene in drawing order, appended to texts.
inline void CollectTexts(const Object2D& object, std::vector<std::string>& texts)
{
    if (auto group = dynamic_cast<const Group2D*>(&object)) {
        for (const auto& item : group->Items())
            if (item) CollectTexts(*item, texts);
    } else if (auto text = dynamic_cast<const StringShape*>(&object)) {
        texts.push_back(text->Text);
    }
}

// Every text of a scene in drawing order.
inline std::vector<std::string> Texts(const Object2D& object)
{
    std::vector<std::string> texts;
    CollectTexts(object, texts);
    return texts;
}
