/*
 * Checks that each of the four row-arithmetic inspector settings kinds offers the expected
 * controls and holds exactly the expected option lists, both when newly made and after its setup
 * runs a second time. Each Kinds entry pairs a kind with a factory, an addition-pair flag and its
 * two written forms. ExpectTable derives every expectation from that entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/row_arithmetic/AdditionInspectorSettingsN.h"
#include "exercises/row_arithmetic/DivisionInspectorSettingsN.h"
#include "exercises/row_arithmetic/MultiplicationInspectorSettingsN.h"
#include "exercises/row_arithmetic/SubtractionInspectorSettingsN.h"
#include "support/InspectorControls.h"

namespace {
using Texts = std::vector<std::string>;

const Texts MaxNumbers = {"10", "20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
const Texts MaxFactors = {"10", "15", "20", "25", "30"};

struct Kind {
    const char* name;
    std::unique_ptr<RowArithmeticInspectorSettingsN> (*make)();
    // True expects MaxNumber and RemoveZero with the MaxNumbers list; false expects MaxFactor,
    // RemoveOne and RemoveTen with the MaxFactors list.
    bool additionPair;
    Texts types;
};

template <class T>
std::unique_ptr<RowArithmeticInspectorSettingsN> Make()
{
    return std::make_unique<T>();
}

// The forms spelled out byte by byte: em dash U+2014, times sign U+00D7.
const Kind Kinds[] = {
    {"addition", Make<AdditionInspectorSettingsN>, true, {"a + b = c", "a = b + c"}},
    {"subtraction", Make<SubtractionInspectorSettingsN>, true, {"a \xE2\x80\x94 b = c", "a = b \xE2\x80\x94 c"}},
    {"multiplication", Make<MultiplicationInspectorSettingsN>, false, {"a \xC3\x97 b = c", "a = b \xC3\x97 c"}},
    {"division", Make<DivisionInspectorSettingsN>, false, {"a : b = c", "a = b : c"}},
};

void ExpectTable(const RowArithmeticInspectorSettingsN& s, const Kind& kind)
{
    const bool add = kind.additionPair;
    ExpectOffered(s, {.Type = true,
                      .Mode = true,
                      .MaxNumber = add,
                      .MaxFactor = !add,
                      .RemoveZero = add,
                      .RemoveOne = !add,
                      .RemoveTen = !add,
                      .Font = true});

    EXPECT_EQ(s.Array_Type, kind.types);
    // The localized forms are expected to equal the unlocalized ones byte for byte.
    EXPECT_EQ(s.Array_Type_Localized, kind.types);
    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2", "3"}));
    EXPECT_EQ(s.Array_MaxNumber, add ? MaxNumbers : Texts{});
    EXPECT_EQ(s.Array_MaxFactor, add ? Texts{} : MaxFactors);
    EXPECT_TRUE(s.Array_MinNumber.empty());
    EXPECT_TRUE(s.Array_MinFactor.empty());
    EXPECT_TRUE(s.Array_Operation.empty());
    EXPECT_TRUE(s.Array_Operation_Localized.empty());
    EXPECT_TRUE(s.Array_FontSize.empty());
    EXPECT_TRUE(s.Array_Alignment.empty());
    EXPECT_TRUE(s.Array_Alignment_Localized.empty());
}
}  // namespace

TEST(RowArithmeticInspectorSettingsN, NewObjectsHoldTheirKindsValues)
{
    for (const Kind& kind : Kinds) {
        // Names the kind in any failure raised inside this loop iteration.
        SCOPED_TRACE(kind.name);
        ExpectTable(*kind.make(), kind);
    }
}

TEST(RowArithmeticInspectorSettingsN, SettingDefaultsAgainDoesNotDoubleTheLists)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        auto settings = kind.make();
        // Setup runs again on an already made object. Comparing whole lists catches entries
        // appended twice, such as 26 maximum numbers instead of 13.
        settings->Constructor();
        settings->SetDefaultValues();
        ExpectTable(*settings, kind);
    }
}
