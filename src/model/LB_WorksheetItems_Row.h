#pragma once

#include <cstdint>
#include <string>

#include "model/TaskSettings.h"
#include "platform/Color.h"

// The record of one worksheet item, held as the row tag of its row in the
// worksheet list. A new record is all zeros, empty texts and false until its
// kind's default settings fill it. Its task settings (Type to RemoveTen)
// are the part it shares with the task objects.
struct LB_WorksheetItems_Row : TaskSettings {
    std::int64_t ID = 0;
    std::int64_t Nr = 0;
    std::string Item;
    std::string Item_1_Content;
    std::string Item_1_ContentVisible;
    std::string Item_2_Content;
    std::string Item_2_ContentVisible;
    std::string Item_3_Content;
    std::string Item_3_ContentVisible;
    std::string Item_4_Content;
    std::string Item_4_ContentVisible;
    std::string Font;
    std::int64_t FontSize = 0;
    bool TextBold = false;
    bool TextItalic = false;
    bool TextUnderline = false;
    Color TextColor = 0;
    Color BorderColor = 0;
    std::int64_t BorderWidth = 0;
    Color FillColor = 0;
    bool UseDecoration = false;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::string Alignment;

    bool operator==(const LB_WorksheetItems_Row&) const = default;

    // Content and visibility text of task 1 to 4 (other numbers: task 1).
    std::string& Content(int task);
    std::string& ContentVisible(int task);
};
