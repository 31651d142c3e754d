#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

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
};

TEST(InspectorSettingsForKindTest, EachKindGetsANewObjectOfItsOwnClass)
{
    for (const KindClass& kind : Kinds) {
        SCOPED_TRACE(kind.key);
        const auto first = ItemKinds::InspectorSettingsForKind(kind.key);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::type_index(typeid(*first)), kind.settings);
        EXPECT_NE(ItemKinds::InspectorSettingsForKind(kind.key), first);
    }
}

TEST(InspectorSettingsForKindTest, KindsWithoutASettingsClassAndUnknownKeysGetNone)
{
    for (const char* key : {"Pyramids", "Written additions (N)", "Missing operators", "", "Additions", "Text "})
        EXPECT_EQ(ItemKinds::InspectorSettingsForKind(key), nullptr) << key;
}

}  // namespace
