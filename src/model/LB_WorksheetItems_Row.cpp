/*
 * Maps task numbers 1 to 4 to the record's content and visibility fields, returned by reference
 * for edits in place.
 */
#include "model/LB_WorksheetItems_Row.h"

std::string& LB_WorksheetItems_Row::Content(int task)
{
    switch (task) {
    case 2: return Item_2_Content;
    case 3: return Item_3_Content;
    case 4: return Item_4_Content;
    // 0, 5 or negatives give task 1.
    default: return Item_1_Content;
    }
}

std::string& LB_WorksheetItems_Row::ContentVisible(int task)
{
    switch (task) {
    case 2: return Item_2_ContentVisible;
    case 3: return Item_3_ContentVisible;
    case 4: return Item_4_ContentVisible;
    default: return Item_1_ContentVisible;
    }
}
