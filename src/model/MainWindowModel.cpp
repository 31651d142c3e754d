#include "model/MainWindowModel.h"

#include "model/Debug.h"
#include "model/Globals.h"
#include "model/Page.h"
#include "platform/Text.h"

MainWindowModel::MainWindowModel() = default;

MainWindowModel::~MainWindowModel()
{
    Globals::ForgetMainWindow(this);
}

void MainWindowModel::SetDefaultPageValues()
{
    realContentWidth = 559;
    realContentHeight = 783;
    realPageWidth = 595;
    realPageHeight = 842;
    realContentMarginLeft = -18;
    realContentMarginTop = -18;
    realMaxHorizontalResolution = 72;
    realMaxVerticalResolution = 72;
    LayoutMode = "normal";
}

void MainWindowModel::FontList_Generate(const std::vector<std::string>& installedFamilies)
{
    Debug::Log("MainWindow.FontList_Generate");
    AvailableFonts = installedFamilies;
}

std::string MainWindowModel::CheckFont(const std::string& fontName) const
{
    for (const auto& installed : AvailableFonts)
        if (Text::EqualsIgnoreCase(installed, fontName)) return fontName;
    return FallbackFont;
}
