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
#include "platform/Group2D.h"
#include "platform/StringShape.h"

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

// Every text of a scene in drawing order.
inline void CollectTexts(const Object2D& object, std::vector<std::string>& texts)
{
    if (auto group = dynamic_cast<const Group2D*>(&object)) {
        for (const auto& item : group->Items())
            if (item) CollectTexts(*item, texts);
    } else if (auto text = dynamic_cast<const StringShape*>(&object)) {
        texts.push_back(text->Text);
    }
}

inline std::vector<std::string> Texts(const Object2D& object)
{
    std::vector<std::string> texts;
    CollectTexts(object, texts);
    return texts;
}
