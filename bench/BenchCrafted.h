#pragma once

// Documents the benchmarks craft, and the plain ones they are measured
// beside: their makers, shared by bench_document and bench_crafted_shapes.
// Each writes the file at the path it is given; what is crafted in
// SQLite's own format comes from tests/support/CraftedFiles.h, as the tests
// craft it.

#include <SQLiteCpp/SQLiteCpp.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "document/WorksheetDocument.h"
#include "model/DocumentLimits.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/CraftedFiles.h"

// A document of items text items of itemBytes letters each, saved at file.
inline bool SaveTextItems(const std::string& file, int items, std::int64_t itemBytes)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    ListBox& list = window.LB_WorksheetItems;
    for (int i = 0; i < items; ++i) {
        list.AddRow("");
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(KindKeys::Text);
        record->Item_1_Content = "<text>" + std::string(static_cast<std::size_t>(itemBytes), 'a') + "</text>";
        SetRowRecord(list, list.LastIndex(), record);
    }
    return WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok;
}

// Runs craft, which rewrites a file's bytes or its schema: false, and why on
// the error output, where it fails.
inline bool Crafted(const std::function<void()>& craft)
{
    try {
        craft();
        return true;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

// The numbers 1 to count, as a table to select from.
inline std::string Numbers(std::int64_t count)
{
    return "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(count) +
           ") SELECT x FROM n)";
}

// Enters count objects in the schema as another program can (SQLite would
// take far longer to create them one by one): type, name and the
// statement, each with %d for its number (and %% for a %), on table, with
// the root page that the expression page gives for the number x.
inline std::string Entered(std::int64_t count, const std::string& type, const std::string& name,
                           const std::string& table, const std::string& statement, const std::string& page = "0")
{
    const std::string tableName = table.empty() ? "printf('" + name + "', x)" : "'" + table + "'";
    return "PRAGMA writable_schema = ON; INSERT INTO sqlite_schema SELECT '" + type + "', printf('" + name + "', x), " +
           tableName + ", " + page + ", printf('" + statement + "', x) FROM " + Numbers(count) +
           "; PRAGMA writable_schema = OFF; PRAGMA schema_version = 1000;";
}

// Whether files in folder keep holes: where they do not, a tail would be
// written out whole.
inline bool KeepsHoles(const std::filesystem::path& folder)
{
    const std::string probe = (folder / "probe").string();
    WriteBytes(probe, "probe");
    AddSparseTail(probe, std::uint64_t{64} << 20);
    struct stat status {};
    const bool kept = stat(probe.c_str(), &status) == 0 && status.st_blocks * 512 < (1 << 20);
    std::filesystem::remove(probe);
    return kept;
}

// How a header has SQLite count a sparse tail as pages: the version that
// last wrote the file is not the one its count was written by, so the count
// is not taken and the file's size is; there is no count; or the count
// takes in the tail.
enum class TailCount { OtherVersion, NoCount, Counted };

// Sets the header of the database file so that SQLite counts a tail of
// tailBytes as pages, as count says.
inline void CountTail(const std::string& file, TailCount count, std::uint64_t tailBytes)
{
    std::string bytes = ReadBytes(file);
    const std::uint64_t pageSize = PageSizeOf(bytes);
    const std::uint64_t pages = bytes.size() / pageSize;
    switch (count) {
    case TailCount::OtherVersion: SetPageCount(bytes, pages, false); break;
    case TailCount::NoCount: SetPageCount(bytes, 0, true); break;
    case TailCount::Counted: SetPageCount(bytes, pages + tailBytes / pageSize, true); break;
    }
    WritePage(file, 1, static_cast<std::int64_t>(pageSize), bytes.substr(0, 100));
}

// Makes the document at file by make, with a value of valueBytes in the
// only row of table, then again with the value grown by as little as has
// SQLite keep the least of the row on the table's leaf: as many copies of
// the row as can be are then on a leaf.
inline void MakeLeastLocal(const std::string& file, const std::string& table, std::int64_t valueBytes,
                           const std::function<bool(const std::string& file, std::int64_t valueBytes)>& make)
{
    for (int made = 0; made < 3; ++made) {
        std::filesystem::remove(file);
        if (!make(file, valueBytes)) throw std::runtime_error("the document could not be saved");
        const std::int64_t pageSize = TreeOf(file, table).pageSize;
        const std::uint64_t payload = OnlyCellOf(file, table).payload;
        std::uint64_t grown = payload;
        while (LocalBytes(grown, pageSize) != LeastLocalBytes(pageSize)) ++grown;
        if (grown == payload) return;
        valueBytes += static_cast<std::int64_t>(grown - payload);
    }
    throw std::runtime_error("no value of " + table + " keeps the least on its leaf");
}

// Throws unless SQLite gives rows rows of table: the crafting took.
inline void ExpectRows(const std::string& file, const std::string& table, std::int64_t rows)
{
    SQLite::Database db(file);
    if (db.execAndGet("SELECT count(*) FROM " + table).getInt64() != rows)
        throw std::runtime_error(table + " does not give the rows crafted");
}

// A document of one text of textBytes in pages of 64 KB, whose row is made
// rows rows of rising row ids that all lead to the text's pages, as many to
// a leaf as fit: SQLite's check of Data finds the pages reached again.
inline void MakeSharedRows(const std::string& file, std::int64_t textBytes, std::uint64_t rows)
{
    MakeLeastLocal(file, "Data", textBytes, [](const std::string& made, std::int64_t textBytes) {
        if (!SaveTextItems(made, 1, textBytes)) return false;
        SQLite::Database(made, SQLite::OPEN_READWRITE).exec("PRAGMA page_size = 65536; VACUUM");
        return true;
    });
    ShareOneValue(file, "Data", rows);
    ExpectRows(file, "Data", static_cast<std::int64_t>(rows));
}

// A document of items text items whose records lack the text each item
// reads, so that each reads the column's DEFAULT of 60 KB (8,000 items: 480
// MB of text from some 130 KB); or, plain, the same items without it.
inline bool MakeDefaults(const std::string& file, int items, bool defaults)
{
    if (!SaveTextItems(file, items, 0)) return false;
    if (!defaults) return true;
    SQLite::Database(file, SQLite::OPEN_READWRITE)
        .exec(
            "ALTER TABLE Data DROP COLUMN Item_1_Content; ALTER TABLE Data ADD COLUMN Item_1_Content TEXT DEFAULT "
            "'<text>" +
            std::string(60'000, 'd') + "</text>'; VACUUM");
    return true;
}

// A plain document of about bytes at file, in pages of pageSize bytes:
// text items of one length (a quarter of a page, or a 250th of the
// document where that is more), as many as make the size. The file grows by
// whole pages as its items grow, so their number is what is found, by a few
// tries; the closest is kept.
inline void MakeTwin(const std::string& file, std::uint64_t bytes, std::int64_t pageSize)
{
    // The items and their length last made.
    std::pair<std::int64_t, std::int64_t> made;
    const auto make = [&](std::int64_t items, std::int64_t itemBytes) {
        made = {items, itemBytes};
        std::filesystem::remove(file);
        if (!SaveTextItems(file, static_cast<int>(items), itemBytes))
            throw std::runtime_error("the twin could not be saved");
        if (pageSize != 4096)
            SQLite::Database(file, SQLite::OPEN_READWRITE)
                .exec("PRAGMA page_size = " + std::to_string(pageSize) + "; VACUUM");
        return static_cast<std::int64_t>(std::filesystem::file_size(file));
    };
    const auto target = static_cast<std::int64_t>(bytes);
    // What the file takes without text, and then what each item adds.
    const std::int64_t empty = make(1, 0);
    const std::int64_t itemBytes = std::max(pageSize / 4, (target - empty) / 250);
    std::int64_t items = std::max<std::int64_t>(1, (target - empty) / itemBytes);
    // The closest yet: its items, their length and how far off it is.
    std::int64_t bestItems = 1;
    std::int64_t bestBytes = 0;
    std::int64_t bestOff = std::abs(target - empty);
    for (int tried = 0; tried < 4; ++tried) {
        const std::int64_t size = make(items, itemBytes);
        if (std::abs(target - size) < bestOff) {
            bestItems = items;
            bestBytes = itemBytes;
            bestOff = std::abs(target - size);
        }
        if (bestOff <= pageSize || size <= empty) break;
        const double perItem = static_cast<double>(size - empty) / static_cast<double>(items);
        items = std::clamp<std::int64_t>(std::llround(static_cast<double>(target - empty) / perItem), 1,
                                         DocumentLimits::MaxItems);
    }
    if (made != std::pair(bestItems, bestBytes) && std::abs(target - make(bestItems, bestBytes)) != bestOff)
        throw std::runtime_error("the twin is not the size it was made");
}

// A count with its thousands marked: "3,003".
inline std::string Counted(std::uint64_t count)
{
    std::string digits = std::to_string(count);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// A size as it is spoken of: "1 MB", "172 KB", "60,000 bytes".
inline std::string Sized(std::uint64_t bytes)
{
    if (bytes % (1 << 20) == 0) return Counted(bytes >> 20) + " MB";
    if (bytes % (1 << 10) == 0) return Counted(bytes >> 10) + " KB";
    return Counted(bytes) + " bytes";
}
