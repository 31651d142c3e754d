#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "document/DocumentFiles.h"
#include "document/DocumentFormat.h"
#include "document/DocumentTables.h"
#include "document/WorksheetDocument.h"
#include "model/Debug.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "platform/Text.h"

using namespace DocumentFormat;
using M_TextProcessing::SQLize;

namespace {

std::string InsertStatement(const std::string& table, const std::vector<ColumnDefinition>& columns)
{
    std::string names;
    std::string values;
    for (const auto& column : columns) {
        if (column.name == "ID") continue;  // numbered by SQLite in list order
        if (!names.empty()) {
            names += ", ";
            values += ", ";
        }
        names += column.name;
        values += "?";
    }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
}

void BindDocumentRow(SQLite::Statement& insert, const MainWindowModel& window)
{
    int i = 0;
    insert.bind(++i, std::string(SettingsKey));
    insert.bind(++i, Text::FromInt(DocumentVersion));
    insert.bind(++i, BooleanText(window.wsPagesetupLandscape));
    insert.bind(++i, std::string());  // PaperSize
    for (double value : {window.realMaxHorizontalResolution, window.realMaxVerticalResolution, window.realPageWidth,
                         window.realPageHeight, window.realContentMarginLeft, window.realContentMarginTop,
                         window.realContentWidth, window.realContentHeight, window.UserMarginLeft,
                         window.UserMarginTop, window.UserMarginRight, window.UserMarginBottom})
        insert.bind(++i, NumberText(value));
    insert.bind(++i, window.LayoutMode);
    insert.bind(++i, ColorText(window.SolutionTextColor));
    insert.bind(++i, BooleanText(window.ShowTaskSolution));
}

// In the order of DataTableColumns(), the key left out.
void BindDataRow(SQLite::Statement& insert, const LB_WorksheetItems_Row& r)
{
    int i = 0;
    const auto text = [&](const std::string& value) { insert.bind(++i, SQLize(value)); };
    const auto integer = [&](std::int64_t value) { insert.bind(++i, value); };
    const auto boolean = [&](bool value) { insert.bind(++i, SQLize(BooleanText(value))); };
    const auto color = [&](Color value) { insert.bind(++i, SQLize(ColorText(value))); };
    integer(r.Nr);
    text(r.Item);
    text(r.Item_1_Content);
    text(r.Item_1_ContentVisible);
    text(r.Item_2_Content);
    text(r.Item_2_ContentVisible);
    text(r.Item_3_Content);
    text(r.Item_3_ContentVisible);
    text(r.Item_4_Content);
    text(r.Item_4_ContentVisible);
    text(r.Type);
    integer(r.Mode);
    text(r.Operation);
    integer(r.MinNumber);
    integer(r.MaxNumber);
    integer(r.MinFactor);
    integer(r.MaxFactor);
    boolean(r.UseNegative);
    boolean(r.UseDecimal);
    boolean(r.RemoveZero);
    boolean(r.RemoveOne);
    boolean(r.RemoveTen);
    text(r.Font);
    integer(r.FontSize);
    text(r.Alignment);
    boolean(r.TextBold);
    boolean(r.TextItalic);
    boolean(r.TextUnderline);
    color(r.TextColor);
    color(r.BorderColor);
    integer(r.BorderWidth);
    color(r.FillColor);
    boolean(r.UseDecoration);
    integer(r.Width);
    integer(r.Height);
}

// Runs one step of a save; a failure is reported and marks the save as
// failed, and the save goes on so that every failure gets reported.
class SaveSteps {
public:
    explicit SaveSteps(std::vector<std::string>& messages) : messages_(messages) {}

    bool Run(const std::function<void()>& step)
    {
        try {
            step();
            return true;
        } catch (const SQLite::Exception& e) {
            messages_.emplace_back(e.what());
            failed = true;
            return false;
        }
    }

    bool failed = false;

private:
    std::vector<std::string>& messages_;
};

}  // namespace

DocumentResult WorksheetDocument::Save_WorksheetToFile(MainWindowModel& window)
{
    if (!HasFile()) {
        Debug::Log("MainWindow.Save_WorksheetToFile: theWorksheetDB = nil");
        return {};
    }
    return Write(window, theWorksheetDBFilePath, true);
}

DocumentResult WorksheetDocument::SaveAs_WorksheetToFile(MainWindowModel& window, const std::string& path)
{
    const std::string target = DocumentFiles::Canonical(path);
    if (target.empty()) {
        Debug::Log("MainWindow.SaveAs_WorksheetToFile: theWorksheetDB = nil");
        return {};
    }
    DocumentResult result = Write(window, target, false);
    if (result.ok) {
        theWorksheetDBFilePath = target;
        theWorksheetDBFileName = DocumentFiles::FileName(target);
    }
    return result;
}

DocumentResult WorksheetDocument::Write(MainWindowModel& window, const std::string& target, bool keepOldDocument)
{
    DocumentResult result;
    // The new document is built beside the old one, which stays untouched
    // until the new one is complete and on disk.
    const std::string temporary = DocumentFiles::CreateFileBeside(target);
    if (temporary.empty()) {
        result.messages.push_back(String_Constants::LclString_UnableToSaveFile());
        return result;
    }

    SaveSteps steps(result.messages);
    steps.Run([&] {
        SQLite::Database db(temporary, SQLite::OPEN_READWRITE);
        // A failed save throws the file away, so it needs no journal on disk,
        // and one sync at the end is enough.
        db.exec("PRAGMA journal_mode=MEMORY");
        db.exec("PRAGMA synchronous=OFF");

        std::error_code error;
        if (keepOldDocument && std::filesystem::exists(target, error)) {
            // Start from a copy of the old document, so that whatever this
            // version does not know (columns or tables of a newer one) stays.
            SQLite::Database old(target, SQLite::OPEN_READONLY);
            const std::string refusal = DocumentTables::WhyNotAWorksheetDocument(old);
            if (!refusal.empty()) {
                result.messages.push_back(refusal);
                steps.failed = true;
                return;
            }
            SQLite::Backup copy(db, old);
            copy.executeStep();
        } else {
            const std::string createDocument = CreateTableStatement("Document", DocumentTableColumnDefinitions);
            const std::string createData = CreateTableStatement("Data", DataTableColumnDefinitions);
            Debug::Log(createDocument);
            db.exec(createDocument);
            Debug::Log(createData);
            db.exec(createData);
        }

        CheckForColumnsDocumentTable(db, result.messages);
        CheckForColumnsDataTable(db, result.messages);

        db.tryExec("BEGIN TRANSACTION");
        Debug::Log("DELETE FROM Document");
        steps.Run([&] { db.exec("DELETE FROM Document"); });
        steps.Run([&] {
            SQLite::Statement insert(db, InsertStatement("Document", DocumentTableColumns()));
            BindDocumentRow(insert, window);
            insert.exec();
        });
        Debug::Log("DELETE FROM Data");
        steps.Run([&] { db.exec("DELETE FROM Data"); });
        std::unique_ptr<SQLite::Statement> insert;
        steps.Run([&] { insert = std::make_unique<SQLite::Statement>(db, InsertStatement("Data", DataTableColumns())); });
        const ListBox& list = window.LB_WorksheetItems;
        for (std::int64_t row = 0; insert && row < list.ListCount(); ++row) {
            const RowRecordPtr record = RowRecordAt(list, row);
            if (!record) continue;
            steps.Run([&] {
                insert->tryReset();
                insert->clearBindings();
                BindDataRow(*insert, *record);
                insert->exec();
            });
        }
        insert.reset();

        if (!steps.failed) steps.Run([&] { db.exec("COMMIT"); });
        if (steps.failed) db.tryExec("ROLLBACK");
    });

    if (!steps.failed && !(DocumentFiles::Sync(temporary) && DocumentFiles::ReplaceFile(temporary, target))) {
        result.messages.push_back(String_Constants::LclString_UnableToSaveFile());
        steps.failed = true;
    }
    if (steps.failed) {
        DocumentFiles::Remove(temporary);
        return result;
    }
    window.ContentsChanged = false;
    result.ok = true;
    return result;
}
