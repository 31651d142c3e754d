/*
 * Builds, once per process, the seed document files for the fuzz targets. Four come from filling a
 * worksheet window with items and saving it through the program's own save; one comes from running
 * a SQL script from the test data. Each is compacted to 512-byte pages and returned as bytes.
 * While they are built, the global random source is replaced by one with a fixed seed, so every
 * run produces the same bytes.
 */
#include "SeedDocuments.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>

#include "DocumentChecks.h"
#include "document/PageValues.h"
#include "document/WorksheetDocument.h"
#include "kinds/GenerateTasks.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "model/Globals.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Random.h"
#include "platform/Text.h"

namespace SeedDocuments {

namespace {

// Adds items as a double-click on the item library does: the kind's
// defaults, then its text or its four tasks.
template <typename Keys>
void AddItems(MainWindowModel& window, const Keys& keys)
{
    ListBox& list = window.LB_WorksheetItems;
    for (const std::string_view key : keys) {
        list.AddRow("");
        // The row just added; records number rows from 1, so row 0 gets Nr 1.
        const std::int64_t row = list.LastIndex();
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Nr = row + 1;
        SetRowRecord(list, row, record);
        ItemKinds::AddSettings(list, row, key);
        if (Text::EqualsIgnoreCase(key, KindKeys::Text)) ItemKinds::Text_Add(list, row);
        else if (Text::EqualsIgnoreCase(key, KindKeys::Group)) ItemKinds::Group_Add(list, row);
        else ItemKinds::GenerateTasks(list, row, key);
    }
}

// Texts that the stored form must carry: quotes, backslashes, marker-like
// texts, line ends and letters beyond ASCII.
void AddAwkwardTexts(MainWindowModel& window)
{
    const std::string awkward =
        "It's \"quoted\" C:\\dir\\ <sq <qm> &h00 \r\n Gr\xC3\xBC\xC3\x9F"
        "e \xE6\x97\xA5";
    ListBox& list = window.LB_WorksheetItems;
    // Layout items take the text as their whole content, wrapped in text tags; every other item
    // has it appended, in quotes, to its Type. Rows without a record are skipped.
    for (std::int64_t row = 0; row < list.ListCount(); ++row) {
        const RowRecordPtr record = RowRecordAt(list, row);
        if (!record) continue;
        if (ItemKinds::IsLayoutItem(record->Item)) record->Item_1_Content = "<text>" + awkward + "</text>";
        else record->Type += " '" + awkward + "'";
    }
}

// Smallest pages, so that a document is a few kilobytes.
void Compact(const std::string& file)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    // The VACUUM rebuilds the file, so the new page size applies to a database that already has
    // pages.
    db.exec("PRAGMA page_size = 512; VACUUM;");
}

std::string Saved(MainWindowModel& window)
{
    // The folder and the seed file in it are deleted when this returns, so the bytes are read
    // before that.
    DocumentChecks::ScratchFolder folder;
    WorksheetDocument document;
    const std::string file = folder.File("Seed.klvn");
    // A seed that cannot be saved ends the process through Fail, so no seed list is ever returned
    // without it.
    if (!document.SaveAs_WorksheetToFile(window, file).ok) DocumentChecks::Fail("a seed document cannot be saved");
    Compact(file);
    return DocumentChecks::ReadBytes(file);
}

std::string FromScript(const std::string& script)
{
    DocumentChecks::ScratchFolder folder;
    const std::string file = folder.File("Seed.klvn");
    {
        // The inner scope closes this connection before Compact opens its own on the same file.
        SQLite::Database db(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(DocumentChecks::ReadBytes(script));
    }
    Compact(file);
    return DocumentChecks::ReadBytes(file);
}

std::vector<Seed> Build()
{
    // The same tasks in every run, so that a replay repeats a fuzzer's run.
    auto saved = std::move(Globals::RandomNumber);
    Globals::RandomNumber = std::make_unique<Random>(20240611);

    std::vector<Seed> seeds;
    {
        MainWindowModel window;
        window.SetDefaultPageValues();
        AddItems(window, ItemKinds::Keys());
        seeds.push_back({"every-kind", Saved(window)});
    }
    {
        MainWindowModel window;
        window.SetDefaultPageValues();
        // This seed also carries the awkward texts, so a landscape document with quotes and
        // non-ASCII letters reaches the fuzzer.
        SetLandscapePageValues(window);
        AddItems(window, ItemKinds::Keys());
        AddAwkwardTexts(window);
        seeds.push_back({"every-kind-landscape", Saved(window)});
    }
    {
        MainWindowModel window;
        window.SetDefaultPageValues();
        seeds.push_back({"empty", Saved(window)});
    }
    {
        // Small enough for byte-wise mutation to reach every part of it.
        MainWindowModel window;
        window.SetDefaultPageValues();
        const std::string_view keys[] = {KindKeys::Group, KindKeys::Text, KindKeys::AdditionsN, KindKeys::PageBreak,
                                         KindKeys::EmptyRow};
        AddItems(window, keys);
        seeds.push_back({"a-few-items", Saved(window)});
    }
    seeds.push_back({"before-versions", FromScript(std::string(KALVON_TEST_DATA) + "/document_before_versions.sql")});

    // Puts the program's own random source back, so later code does not run on the fixed seed.
    Globals::RandomNumber = std::move(saved);
    return seeds;
}

}  // namespace

const std::vector<Seed>& All()
{
    // A function-local static: built on the first call, then the same vector for every later call.
    static const std::vector<Seed> seeds = Build();
    return seeds;
}

}  // namespace SeedDocuments
