#include "model/MainWindowModel.h"

#include "layout/Page.h"
#include "model/Globals.h"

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
