/*
 * Checks that each of three operator-family inspector settings classes offers the expected
 * controls and fills its choice lists with the expected texts. A table of Kind rows pairs a
 * factory for each class with the flags and lists it should show. ExpectTables compares one
 * settings object against one row, including that the minimum-number, factor, font-size and
 * alignment lists stay empty. The second test puts stale entries into some lists and calls
 * SetDefaultValues twice, then checks the lists again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/operators/CompareNumbersInspectorSettings.h"
#include "exercises/operators/MissingOperatorInspectorSettings.h"
#include "exercises/operators/OperatorInspectorSettings.h"
#include "support/InspectorControls.h"

namespace {
using Texts = std::vector<std::string>;

// One row per settings class: the controls it should offer and the exact list texts it should
// hold; an empty list means the class fills none.
struct Kind {
    const char* name;
    std::unique_ptr<OperatorFamilyInspectorSettings> (*make)();
    bool type, mode, operation, removeZero;
    Texts types, typeCaptions, modes, operations, maxNumbers;
};

// Gives each row a plain function pointer that builds its settings class, so rows of different
// classes fit in one array.
template <class T>
std::unique_ptr<OperatorFamilyInspectorSettings> Make()
{
    return std::make_unique<T>();
}

const Kind Kinds[] = {
    {"operators",
     Make<OperatorInspectorSettings>,
     false,
     true,
     true,
     false,
     {},
     {},
     {"1", "2", "3"},
     {"addition/subtraction", "multiplication/division", "mixed"},
     {"100", "200", "500", "1000"}},
    {"missing operators",
     Make<MissingOperatorInspectorSettings>,
     true,
     true,
     false,
     true,
     {"a + b - c = d", "a + b = c\xC3\x97 d", "a - b : c = d"},
     {"a + b - c = d", "a + b = c \xC3\x97 d", "a - b : c = d"},
     {"1", "2"},
     {},
     {"20", "50", "100", "200", "400"}},
    {"compare numbers",
     Make<CompareNumbersInspectorSettings>,
     true,
     false,
     false,
     true,
     {"a > b", "a + b > c", "a > b + c", "a + b > c + d"},
     {"a > b", "a + b > c", "a > b + c", "a + b > c + d"},
     {},
     {},
     {"10", "20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
};

void ExpectTables(const OperatorFamilyInspectorSettings& s, const Kind& k)
{
    ExpectOffered(s, {.Type = k.type,
                      .Mode = k.mode,
                      .Operation = k.operation,
                      .MaxNumber = true,
                      .RemoveZero = k.removeZero,
                      .Font = true});

    EXPECT_EQ(s.Array_Type, k.types);
    EXPECT_EQ(s.Array_Type_Localized, k.typeCaptions);
    EXPECT_EQ(s.Array_Mode, k.modes);
    EXPECT_EQ(s.Array_Operation, k.operations);
    EXPECT_EQ(s.Array_Operation_Localized, k.operations);  // the captions' defaults
    EXPECT_EQ(s.Array_MaxNumber, k.maxNumbers);
    for (const Texts* empty : {&s.Array_MinNumber, &s.Array_MinFactor, &s.Array_MaxFactor, &s.Array_FontSize,
                               &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(empty->empty());
}
}  // namespace

TEST(OperatorFamilyInspectorSettings, ControlsAndListsOfEachKind)
{
    for (const Kind& kind : Kinds) {
        // Names the kind in any failure so a mismatch points to its row.
        SCOPED_TRACE(kind.name);
        auto settings = kind.make();
        ExpectTables(*settings, kind);
    }
}

TEST(OperatorFamilyInspectorSettings, SettingDefaultsAgainChangesNothing)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        auto settings = kind.make();
        // Lists an earlier kind may have filled are emptied as well.
        settings->Array_Type.push_back("stale");
        settings->Array_Mode.push_back("9");
        settings->Array_FontSize.push_back("12");
        // Called twice, so the second call must leave the lists exactly as the first left them
        // rather than appending to them.
        settings->SetDefaultValues();
        settings->SetDefaultValues();
        ExpectTables(*settings, kind);
    }
}
