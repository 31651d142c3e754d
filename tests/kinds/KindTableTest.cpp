/*
 * Tests that the kind table is the one source for every per-kind lookup: keys, layout or exercise
 * role, case-insensitive Find, defaults, task filling, the inspector's settings class, the
 * renderer and the shown name. OneRow gives each check a one-row list holding a fresh shared
 * record to write into. Unknown keys must fail each lookup in its own way: a null pointer, false,
 * an empty name or NothingToFill. The last test compares each named defaulting and filling
 * function with its kind's row, running both fillings from the same seed so their records can be
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "kinds/GenerateTasks.h"
#include "kinds/InspectorSettingsForKind.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "model/InspectorSettingsClass.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/GlobalRandomScope.h"

namespace {

using Role = KindRenderer::Role;

std::string Shouted(std::string_view key)
{
    std::string text(key);
    // Passing each byte through unsigned char keeps toupper defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// A worksheet list whose row 0 holds a fresh record.
struct OneRow {
    ListBox list{MainWindowModel::WorksheetColumns};
    // The record is initialised before the constructor body, so the pointer stored at row 0 is the
    // one tests read through.
    RowRecordPtr record = std::make_shared<LB_WorksheetItems_Row>();

    OneRow()
    {
        list.AddRow("");
        SetRowRecord(list, 0, record);
    }
};

TEST(KindTable, KindsInTheAlphabeticalOrderOfTheirKeys)
{
    const auto kinds = ItemKinds::All();
    ASSERT_FALSE(kinds.empty());
    std::vector<std::string_view> keys;
    for (const ItemKinds::Kind& kind : kinds) keys.push_back(kind.Key);
    // The item library keeps this order in every language.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<>()), keys.end());
    EXPECT_TRUE(std::ranges::equal(ItemKinds::Keys(), keys));
    // Every other kind is an exercise kind (ItemDefaultsTest holds the table
    // to the keys of all kinds).
    std::vector<std::string_view> layoutItems;
    // Filtering keeps table order, so the five layout kinds must come out in exactly this
    // sequence.
    std::ranges::copy_if(keys, std::back_inserter(layoutItems), ItemKinds::IsLayoutItem);
    EXPECT_EQ(layoutItems, (std::vector<std::string_view>{KindKeys::EmptyRow, KindKeys::Group, KindKeys::HorizontalLine,
                                                          KindKeys::PageBreak, KindKeys::Text}));

    // Find ignores letter case and returns the row holding the table's own spelling.
    const ItemKinds::Kind* anyCase = ItemKinds::Find("written ADDITIONS (n)");
    ASSERT_NE(anyCase, nullptr);
    EXPECT_EQ(anyCase->Key, KindKeys::WrittenAdditionsN);
    EXPECT_TRUE(ItemKinds::IsExerciseKind("pyramids"));
    EXPECT_TRUE(ItemKinds::IsLayoutItem("PAGE BREAK"));
    // A layout item is never also an exercise kind.
    EXPECT_FALSE(ItemKinds::IsExerciseKind("Page break"));

    // "Additions" and "Written additions" are prefixes of real keys and "Text " adds a space, so
    // matching must be whole and exact apart from case.
    for (const char* unknown : {"", "Sudoku", "Text ", "Additions", "Written additions"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(ItemKinds::Find(unknown), nullptr);
        EXPECT_FALSE(ItemKinds::IsLayoutItem(unknown));
        EXPECT_FALSE(ItemKinds::IsExerciseKind(unknown));
        EXPECT_EQ(ItemKinds::ShownName(unknown), "");
        EXPECT_EQ(ItemKinds::Rendering.Find(unknown), nullptr);
        EXPECT_EQ(ItemKinds::InspectorSettingsForKind(unknown), nullptr);
        OneRow row;
        EXPECT_FALSE(ItemKinds::Operations.AddSettings(row.list, 0, unknown));
        // An unknown key yields NothingToFill rather than an error.
        EXPECT_EQ(ItemKinds::Operations.GenerateTasks(row.list, 0, unknown), FillResult::NothingToFill);
    }
}

// Each row of the table, found by its key in any letter case, is what the
// defaults, the filling, the inspector's settings class, the layout's
// renderer and the shown name of that kind come from.
TEST(KindTable, EveryListFollowsTheTable)
{
    // A fixed seed makes the fillings in the loop repeatable.
    GlobalRandomScope random(std::make_unique<Random>(20));
    std::set<std::type_index> settingsClasses;
    for (const ItemKinds::Kind& kind : ItemKinds::All()) {
        SCOPED_TRACE(kind.Key);
        const std::string key = Shouted(kind.Key);
        // Find must return the address of this very row, not of a copy.
        ASSERT_EQ(ItemKinds::Find(key), &kind);
        const bool exercise = kind.Renderer.ItemRole == Role::Exercise;
        EXPECT_EQ(ItemKinds::IsExerciseKind(key), exercise);

        OneRow row;
        ASSERT_TRUE(ItemKinds::Operations.AddSettings(row.list, 0, key));
        EXPECT_EQ(row.record->Item, kind.Key);
        EXPECT_EQ(row.record->Type, kind.Defaults.Type);
        EXPECT_EQ(row.record->Mode, kind.Defaults.Mode);
        EXPECT_EQ(row.record->Operation, kind.Defaults.Operation);
        EXPECT_EQ(row.record->MaxNumber, kind.Defaults.MaxNumber);
        EXPECT_EQ(row.record->MaxFactor, kind.Defaults.MaxFactor);

        // Only exercise kinds fill; a new item of each fills at once.
        EXPECT_EQ(kind.Fill != nullptr, exercise);
        // GenerateTasks fills an exercise kind's new item at once and reports NothingToFill for a
        // layout item.
        EXPECT_EQ(ItemKinds::Operations.GenerateTasks(row.list, 0, key),
                  exercise ? FillResult::Filled : FillResult::NothingToFill);

        const auto settings = ItemKinds::InspectorSettingsForKind(key);
        ASSERT_NE(settings, nullptr);
        // The settings object's type is collected so the final size check can count distinct
        // classes.
        settingsClasses.insert(typeid(*settings));

        const KindRenderer* renderer = ItemKinds::Rendering.Find(key);
        EXPECT_EQ(renderer, &kind.Renderer);
        EXPECT_NE(kind.Renderer.Draw, nullptr);
        // Only the page-break kind has no Size function.
        EXPECT_EQ(kind.Renderer.Size == nullptr, kind.Renderer.ItemRole == Role::PageBreak);
        EXPECT_EQ(kind.Renderer.TasksPerRow != nullptr, exercise);

        EXPECT_FALSE(kind.ShownName("").empty());
        // The table-wide ShownName for the shouted key must match the row's own ShownName.
        EXPECT_EQ(ItemKinds::ShownName(key), kind.ShownName(""));
    }
    // One distinct settings class per kind: a shared class would shrink the set below the number
    // of rows.
    EXPECT_EQ(settingsClasses.size(), ItemKinds::All().size());
}

// The defaults and the fillings by name write and fill their own kind's
// items, as its row does.
TEST(KindTable, NamedOperationsAreTheirKindsRows)
{
    using namespace ItemKinds;
    struct Named {
        std::string_view key;
        Defaulting defaults;
        Filling fill;  // null for the layout items
    };
    const Named named[] = {
        {KindKeys::AdditionsN, Additions_AddSettings, Additions_GenerateTasks},
        {KindKeys::SubtractionsN, Subtractions_AddSettings, Subtractions_GenerateTasks},
        {KindKeys::MultiplicationsN, Multiplications_AddSettings, Multiplications_GenerateTasks},
        {KindKeys::DivisionsN, Divisions_AddSettings, Divisions_GenerateTasks},
        {KindKeys::WrittenAdditionsN, WrittenAdditions_AddSettings, WrittenAdditions_GenerateTasks},
        {KindKeys::WrittenSubtractionsN, WrittenSubtractions_AddSettings, WrittenSubtractions_GenerateTasks},
        {KindKeys::WrittenMultiplicationsN, WrittenMultiplications_AddSettings, WrittenMultiplications_GenerateTasks},
        {KindKeys::Pyramids, Pyramids_AddSettings, Pyramids_GenerateTasks},
        {KindKeys::Houses, Houses_AddSettings, Houses_GenerateTasks},
        {KindKeys::Grids, Grids_AddSettings, Grids_GenerateTasks},
        {KindKeys::Circles, Circles_AddSettings, Circles_GenerateTasks},
        {KindKeys::Triangles, Triangles_AddSettings, Triangles_GenerateTasks},
        {KindKeys::Chains, Chains_AddSettings, Chains_GenerateTasks},
        {KindKeys::MissingOperators, MissingOperators_AddSettings, MissingOperators_GenerateTasks},
        {KindKeys::Neighbours, Neighbours_AddSettings, Neighbours_GenerateTasks},
        {KindKeys::Operators, Operators_AddSettings, Operators_GenerateTasks},
        {KindKeys::CompareNumbers, CompareNumbers_AddSettings, CompareNumbers_GenerateTasks},
        {KindKeys::Text, Text_AddSettings, nullptr},
        {KindKeys::Group, Group_AddSettings, nullptr},
        {KindKeys::EmptyRow, EmptyRow_AddSettings, nullptr},
        {KindKeys::HorizontalLine, HorizontalLine_AddSettings, nullptr},
        {KindKeys::PageBreak, PageBreak_AddSettings, nullptr},
    };
    for (const auto& [key, defaults, fill] : named) {
        SCOPED_TRACE(key);
        ASSERT_NE(Find(key), nullptr);
        OneRow byName;
        OneRow byRow;
        defaults(byName.list, 0);
        ASSERT_TRUE(AddSettings(byRow.list, 0, key));
        EXPECT_EQ(*byName.record, *byRow.record);
        EXPECT_EQ(byName.record->Item, key);
        // Layout items have no filling, so for them only the defaults are compared.
        if (!fill) continue;
        {
            // Each filling runs in its own scope with a Random seeded 3, so equal records
            // afterwards show the named filling and the row's Fill draw the same numbers in the
            // same order.
            GlobalRandomScope random(std::make_unique<Random>(3));
            ASSERT_EQ(fill(byName.list, 0), FillResult::Filled);
        }
        {
            GlobalRandomScope random(std::make_unique<Random>(3));
            ASSERT_EQ(Find(key)->Fill(byRow.list, 0), FillResult::Filled);
        }
        EXPECT_EQ(*byName.record, *byRow.record);
    }
}

}  // namespace
