#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/ListBox.h"
#include "platform/WatchedFlag.h"

class Page;

// The state of one worksheet window that every rule of the program reads:
// its worksheet list, its pages and its page and layout values. The desktop
// main window owns one and shows it.
class MainWindowModel {
public:
    // Columns of the worksheet list, one for each heading of the document's
    // fields (DocumentFields::WorksheetHeadings): hidden "ID", "Nr.", "Item",
    // and the rest hidden.
    static constexpr int WorksheetColumns = 35;
    static constexpr int ColumnID = 0;
    static constexpr int ColumnNr = 1;
    static constexpr int ColumnItem = 2;

    MainWindowModel();
    virtual ~MainWindowModel();

    ListBox LB_WorksheetItems{WorksheetColumns};

    // Page state.
    std::vector<std::shared_ptr<Page>> PagesArray;
    double realContentHeight = 0;
    double realContentWidth = 0;
    double realContentMarginLeft = 0;
    double realContentMarginTop = 0;
    double realPageWidth = 0;
    double realPageHeight = 0;
    double AspectRatio = 0;
    double ScalingFactor = 0;
    bool PauseRedrawing = false;
    bool ShowTaskSolution = false;
    bool PauseLBWorksheetItemsChangeEvent = false;
    double UserMarginLeft = 0;
    double UserMarginTop = 0;
    double UserMarginRight = 0;
    double UserMarginBottom = 0;
    std::string LayoutMode = "compact";
    double realMaxVerticalResolution = 72;
    double realMaxHorizontalResolution = 72;
    bool wsPagesetupLandscape = false;
    std::int64_t LineNumberingSpaceConstant = 50;
    std::int64_t ItemNumberingFontsize = 10;
    Color SolutionTextColor = 0x000000;
    std::string TaskFont;

    // The document's dirty flag; the window that shows the worksheet
    // follows it.
    WatchedFlag ContentsChanged;

    // Fonts installed when the window opened, in the platform's order.
    std::vector<std::string> AvailableFonts;
    // Fills AvailableFonts once, from the platform's list of font families.
    void FontList_Generate(const std::vector<std::string>& installedFamilies);
    // fontName when installed (any letter case), else DefaultFont.
    std::string CheckFont(const std::string& fontName) const;

    // The default page: A4 portrait at 72 per inch, its printable area at
    // -18, -18.
    struct DefaultPage {
        static constexpr double Width = 595;
        static constexpr double Height = 842;
        static constexpr double ContentWidth = 559;
        static constexpr double ContentHeight = 783;
        static constexpr double ContentMargin = -18;
        static constexpr double Resolution = 72;
    };
    // The default page, layout mode "normal"; touches nothing else.
    void SetDefaultPageValues();
};
