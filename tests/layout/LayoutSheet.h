#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FakePreviewPort.h"
#include "kinds/KindTable.h"
#include "layout/WorksheetLayout.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "model/RowTag.h"
#include "support/SceneTexts.h"

// A worksheet window with its preview and layout, A4 portrait "normal" on
// the design-size canvas unless a test changes it.
struct LayoutSheet {
    MainWindowModel window;
    FakePreviewPort preview;
    WorksheetLayout layout{window, preview, ItemKinds::Rendering};

    explicit LayoutSheet(bool defaults = true)
    {
        preview.OnValueChanged = [this] { layout.ScrollBar_PreviewCanvas_ValueChanged(); };
        if (defaults) {
            window.SetDefaultPageValues();
            layout.PreviewCanvas_RebuildGraphics();
        }
    }

    // Appends a row of that kind; the record can be adjusted through the result.
    LB_WorksheetItems_Row& Add(const std::string& kind, const std::string& type = "")
    {
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = kind;
        record->Type = type;
        record->Font = "Lucida Grande";
        record->FontSize = 12;
        window.LB_WorksheetItems.AddRow("");
        SetRowRecord(window.LB_WorksheetItems, window.LB_WorksheetItems.LastIndex(), record);
        return *record;
    }

    double Height(std::int64_t row) const { return layout.DetermineItemSize(row); }

    Page& PageAt(std::size_t index) { return *window.PagesArray.at(index); }
};
