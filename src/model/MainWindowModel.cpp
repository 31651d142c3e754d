/*
 * Resets a window's page values to the A4 defaults and checks font names against the fonts
 * installed when the window opened.
 */
#include "model/MainWindowModel.h"

#include "model/Debug.h"
#include "model/DefaultFont.h"
#include "model/Globals.h"
#include "model/Page.h"
#include "platform/Text.h"

MainWindowModel::MainWindowModel() = default;

MainWindowModel::~MainWindowModel()
{
    // Passes this window to Globals::ForgetMainWindow when it is destroyed.
    Globals::ForgetMainWindow(this);
}

void MainWindowModel::SetDefaultPageValues()
{
    realContentWidth = DefaultPage::ContentWidth;
    realContentHeight = DefaultPage::ContentHeight;
    realPageWidth = DefaultPage::Width;
    realPageHeight = DefaultPage::Height;
    realContentMarginLeft = DefaultPage::ContentMargin;
    realContentMarginTop = DefaultPage::ContentMargin;
    realMaxHorizontalResolution = DefaultPage::Resolution;
    realMaxVerticalResolution = DefaultPage::Resolution;
    // Landscape, user margins and scaling keep their values.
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
    return DefaultFont;
}
