/*
 * Builds one fixed worksheet for the benchmarks to lay out and paint. BenchWorksheet owns the
 * model, a BenchPreview that only stores the scroll values it is given, and a WorksheetLayout
 * built over both with the rendering kinds. The layout is constructed before the constructor body
 * adds the 250 rows, so it sees them only when it is used later.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kinds/KindTable.h"
#include "layout/PreviewPort.h"
#include "layout/WorksheetLayout.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Text.h"

// A preview of the design size that only keeps its scroll values.
class BenchPreview : public PreviewPort {
public:
    // A fixed canvas size, so layout results never depend on any real window.
    int CanvasWidth() const override { return 590; }
    int CanvasHeight() const override { return 698; }
    void SetCanvasVisible(bool) override {}
    void InvalidateCanvas() override {}
    std::int64_t ScrollMinimum() const override { return 0; }
    std::int64_t ScrollMaximum() const override { return maximum_; }
    // Stored as given, with no clamping: a value set past the maximum stays there.
    void SetScrollMaximum(std::int64_t maximum) override { maximum_ = maximum; }
    std::int64_t ScrollValue() const override { return value_; }
    void SetScrollValue(std::int64_t value) override { value_ = value; }

private:
    std::int64_t maximum_ = 0;
    std::int64_t value_ = 0;
};

// A full worksheet of 250 items: rows of the four row arithmetic kinds with
// four tasks each, a group title every 25 rows, and text, lines, empty rows
// and page breaks between them.
struct BenchWorksheet {
    MainWindowModel window;
    BenchPreview preview;
    // Declared after window and preview because members are built in declaration order; moved
    // above them, it would get references to objects not yet built.
    WorksheetLayout layout{window, preview, ItemKinds::Rendering};

    BenchWorksheet()
    {
        window.SetDefaultPageValues();
        window.FontList_Generate({"Lucida Grande"});
        const char* arithmetic[] = {"Additions (N)", "Subtractions (N)", "Multiplications (N)", "Divisions (N)"};
        const char* signs[] = {"+", "\xE2\x80\x94", "\xC3\x97", ":"};
        // Earlier checks win. For example, i=5 gives a horizontal line and i=15 an empty row, but
        // i=25 gives a group, not a line.
        for (int i = 0; i < 250; ++i) {
            auto row = std::make_shared<LB_WorksheetItems_Row>();
            row->Font = "Lucida Grande";
            row->FontSize = 12;
            if (i % 25 == 0) {
                row->Item = "Group";
                row->Item_1_Content = "<text>Exercises of part " + Text::FromInt(i / 25 + 1) + "</text>";
            } else if (i % 25 == 12) {
                row->Item = "Text";
                row->Item_1_Content =
                    "<text>Write the missing numbers into the empty boxes.\nCheck your results.</text>";
                row->Alignment = "Left";
            } else if (i % 25 == 24) {
                row->Item = "Page break";
            } else if (i % 10 == 5) {
                row->Item = i % 20 == 5 ? "Horizontal line" : "Empty row";
            } else {
                // One index picks both the kind and its sign, so the two arrays must stay in the
                // same order.
                const int kind = i % 4;
                row->Item = arithmetic[kind];
                for (int task = 1; task <= 4; ++task) {
                    // For example, i=7 and task 2 give a=19 and b=5, with kind 3 (Divisions),
                    // making "19 : 5 = ?".
                    const std::string a = Text::FromInt(10 + i % 50 + task);
                    const std::string b = Text::FromInt(3 + task);
                    row->Content(task) = Field("n1", a) + Field("op1", signs[kind]) + Field("n2", b) +
                                         Field("op2", "=") + Field("n3", "?");
                    // Only n3, the answer, is hidden.
                    row->ContentVisible(task) = Visible("n1", "True") + Visible("op1", "True") + Visible("n2", "True") +
                                                Visible("op2", "True") + Visible("n3", "False");
                }
            }
            window.LB_WorksheetItems.AddRow(row->Item);
            // The record goes on the row just added, keeping each row paired with its own record.
            SetRowRecord(window.LB_WorksheetItems, window.LB_WorksheetItems.LastIndex(), row);
        }
    }

    // Field("n1", "19") gives "<field_n1_content>19</field_n1_content>".
    static std::string Field(const std::string& key, const std::string& value)
    {
        return "<field_" + key + "_content>" + value + "</field_" + key + "_content>";
    }
    static std::string Visible(const std::string& key, const std::string& value)
    {
        return "<field_" + key + "_contentvisible>" + value + "</field_" + key + "_contentvisible>";
    }
};
