#pragma once

#include "model/MainWindowModel.h"

// A landscape page with a value of its own in every stored page field, none
// of them a default of a new window.
inline void SetLandscapePageValues(MainWindowModel& window)
{
    window.wsPagesetupLandscape = true;
    window.realMaxHorizontalResolution = 300;
    window.realMaxVerticalResolution = 600;
    window.realPageWidth = 841.89;
    window.realPageHeight = 595.28;
    window.realContentMarginLeft = -18;
    window.realContentMarginTop = -17.5;
    window.realContentWidth = 805.89;
    window.realContentHeight = 559.28;
    window.UserMarginLeft = 12.5;
    window.UserMarginTop = 0.1;
    window.UserMarginRight = 3;
    window.UserMarginBottom = 4;
    window.LayoutMode = "normal";  // a new window's is "compact"
    window.SolutionTextColor = 0x00FF0000;
    window.ShowTaskSolution = true;
}
