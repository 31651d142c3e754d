#pragma once

#include <string_view>

#include "layout/TaskPlacement.h"

class MainWindowModel;
struct LB_WorksheetItems_Row;

// How the layout sizes and draws the rows of one item kind.
struct KindRenderer {
    enum class Role { Exercise, Group, Text, Separator, PageBreak };

    Role ItemRole = Role::Exercise;
    // Height of a row of this kind on the worksheet's pages, in page points
    // (null for page breaks, which take no height).
    double (*Size)(MainWindowModel& window, const LB_WorksheetItems_Row& row) = nullptr;
    // Exercise kinds: draws one shown task; other kinds: draws the row. Each
    // draws onto the worksheet's last page, with the row number when asked.
    void (*Draw)(MainWindowModel& window, const TaskPlacement& placement) = nullptr;
    // Exercise kinds: tasks shown side by side (null for layout items).
    int (*TasksPerRow)(const MainWindowModel& window, const LB_WorksheetItems_Row& row) = nullptr;
};

// What the layout needs of the item kinds: the renderer of a row's kind.
// The table of all kinds fills it in (ItemKinds::Rendering); tests may fill
// in their own.
struct KindRendering {
    // The renderer of the kind named by kindKey, compared without regard to
    // case; null for a key that no kind has.
    const KindRenderer* (*Find)(std::string_view kindKey) = nullptr;
};
