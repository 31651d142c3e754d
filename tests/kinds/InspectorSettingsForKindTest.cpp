/*
 * Checks that InspectorSettingsForKind maps each item kind key to a new settings object of the
 * matching class and returns null for other keys. A table pairs keys, written in varied letter
 * case, with the expected dynamic type. One test creates an object for each key and compares its
 * typeid with the table; the other passes keys that must map to nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

#include "exercises/column/WrittenAdditionNInspectorSettings.h"
#include "exercises/column/WrittenMultiplicationNInspectorSettings.h"
#include "exercises/column/WrittenSubtractionNInspectorSettings.h"
#include "exercises/figures/ChainInspectorSettings.h"
#include "exercises/figures/CircleInspectorSettings.h"
#include "exercises/figures/GridInspectorSettings.h"
#include "exercises/figures/TriangleInspectorSettings.h"
#include "exercises/neighbours/NeighbourInspectorSettings.h"
#include "exercises/operators/CompareNumbersInspectorSettings.h"
#include "exercises/operators/MissingOperatorInspectorSettings.h"
#include "exercises/operators/OperatorInspectorSettings.h"
#include "exercises/pyramids_houses/HouseInspectorSettings.h"
#include "exercises/pyramids_houses/PyramidInspectorSettings.h"
#include "exercises/row_arithmetic/AdditionInspectorSettingsN.h"
#include "exercises/row_arithmetic/DivisionInspectorSettingsN.h"
#include "exercises/row_arithmetic/MultiplicationInspectorSettingsN.h"
#include "exercises/row_arithmetic/SubtractionInspectorSettingsN.h"
#include "kinds/InspectorSettingsForKind.h"
#include "layout/EmptyRowInspectorSettings.h"
#include "layout/GroupInspectorSettings.h"
#include "layout/LineInspectorSettings.h"
#include "layout/PageBreakInspectorSettings.h"
#include "layout/TextInspectorSettings.h"

namespace {

// A kind key paired with the settings class expected for it; type_index makes the typeid values
// comparable with ==.
struct KindClass {
    const char* key;
    std::type_index settings;
};

// Keys as the row records hold them, some in another letter case.
const KindClass Kinds[] = {
    {"Additions (N)", typeid(AdditionInspectorSettingsN)},
    {"subtractions (n)", typeid(SubtractionInspectorSettingsN)},
    {"Multiplications (N)", typeid(MultiplicationInspectorSettingsN)},
    {"DIVISIONS (N)", typeid(DivisionInspectorSettingsN)},
    {"Text", typeid(TextInspectorSettings)},
    {"group", typeid(GroupInspectorSettings)},
    {"Horizontal line", typeid(LineInspectorSettings)},
    {"Empty row", typeid(EmptyRowInspectorSettings)},
    {"Page break", typeid(PageBreakInspectorSettings)},
    {"Written additions (N)", typeid(WrittenAdditionNInspectorSettings)},
    {"written subtractions (n)", typeid(WrittenSubtractionNInspectorSettings)},
    {"Written multiplications (N)", typeid(WrittenMultiplicationNInspectorSettings)},
    {"pyramids", typeid(PyramidInspectorSettings)},
    {"Houses", typeid(HouseInspectorSettings)},
    {"Neighbours", typeid(NeighbourInspectorSettings)},
    {"Grids", typeid(GridInspectorSettings)},
    {"Circles", typeid(CircleInspectorSettings)},
    {"Triangles", typeid(TriangleInspectorSettings)},
    {"CHAINS", typeid(ChainInspectorSettings)},
    {"Operators", typeid(OperatorInspectorSettings)},
    {"Missing operators", typeid(MissingOperatorInspectorSettings)},
    {"Compare numbers", typeid(CompareNumbersInspectorSettings)},
};

TEST(InspectorSettingsForKindTest, EachKindGetsANewObjectOfItsOwnClass)
{
    for (const KindClass& kind : Kinds) {
        SCOPED_TRACE(kind.key);
        const auto first = ItemKinds::InspectorSettingsForKind(kind.key);
        ASSERT_NE(first, nullptr);
        // typeid on the dereferenced object gives its dynamic class, so an object of the wrong
        // derived class fails here even through a base pointer.
        EXPECT_EQ(std::type_index(typeid(*first)), kind.settings);
        // first is still alive, so an equal address could only mean that the same object was
        // handed out twice.
        EXPECT_NE(ItemKinds::InspectorSettingsForKind(kind.key), first);
    }
}

TEST(InspectorSettingsForKindTest, KindsWithoutASettingsClassAndUnknownKeysGetNone)
{
    // Near misses count as unknown: a trailing space is not trimmed, and a kind name without its
    // "(N)" suffix does not match.
    for (const char* key : {"", "Additions", "Text ", "Written additions", "Sudoku"})
        EXPECT_EQ(ItemKinds::InspectorSettingsForKind(key).get(), nullptr) << key;
}

}  // namespace
