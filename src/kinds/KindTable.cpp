/*
 * Builds one compile-time table of item kinds, each row joining a key, a shown-name function,
 * new-item defaults, a filling, a settings factory and a renderer. The Exercise helper gives a row
 * a generator-based filling and a renderer made from its task renderer class; LayoutItem leaves
 * the filling null and takes a hand-written renderer. Every lookup goes through Find, a
 * case-insensitive linear scan. IsLayoutItem, IsExerciseKind, ShownName and FindRenderer call Find
 * and fall back to false, an empty string or null when no row matches. KeyList is derived from the
 * table, so Keys always follows the order of All.
 */
#include "kinds/KindTable.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "exercises/column/ColumnTaskChoice.h"
#include "exercises/column/WrittenAdditionN.h"
#include "exercises/column/WrittenAdditionNContainer.h"
#include "exercises/column/WrittenAdditionNInspectorSettings.h"
#include "exercises/column/WrittenMultiplicationN.h"
#include "exercises/column/WrittenMultiplicationNContainer.h"
#include "exercises/column/WrittenMultiplicationNInspectorSettings.h"
#include "exercises/column/WrittenSubtractionN.h"
#include "exercises/column/WrittenSubtractionNContainer.h"
#include "exercises/column/WrittenSubtractionNInspectorSettings.h"
#include "exercises/figures/Chain.h"
#include "exercises/figures/ChainContainer.h"
#include "exercises/figures/ChainInspectorSettings.h"
#include "exercises/figures/Circle.h"
#include "exercises/figures/CircleContainer.h"
#include "exercises/figures/CircleInspectorSettings.h"
#include "exercises/figures/Grid.h"
#include "exercises/figures/GridCircleDraws.h"
#include "exercises/figures/GridContainer.h"
#include "exercises/figures/GridInspectorSettings.h"
#include "exercises/figures/Triangle.h"
#include "exercises/figures/TriangleContainer.h"
#include "exercises/figures/TriangleInspectorSettings.h"
#include "exercises/figures/TriangleTasks.h"
#include "exercises/neighbours/Neighbour.h"
#include "exercises/neighbours/NeighbourContainer.h"
#include "exercises/neighbours/NeighbourInspectorSettings.h"
#include "exercises/neighbours/NeighbourOperations.h"
#include "exercises/operators/CompareNumbers.h"
#include "exercises/operators/CompareNumbersContainer.h"
#include "exercises/operators/CompareNumbersInspectorSettings.h"
#include "exercises/operators/MissingOperator.h"
#include "exercises/operators/MissingOperatorContainer.h"
#include "exercises/operators/MissingOperatorInspectorSettings.h"
#include "exercises/operators/Operator.h"
#include "exercises/operators/OperatorContainer.h"
#include "exercises/operators/OperatorInspectorSettings.h"
#include "exercises/operators/OperatorsTaskChoice.h"
#include "exercises/pyramids_houses/House.h"
#include "exercises/pyramids_houses/HouseContainer.h"
#include "exercises/pyramids_houses/HouseInspectorSettings.h"
#include "exercises/pyramids_houses/Pyramid.h"
#include "exercises/pyramids_houses/PyramidContainer.h"
#include "exercises/pyramids_houses/PyramidHouseTasks.h"
#include "exercises/pyramids_houses/PyramidInspectorSettings.h"
#include "exercises/row_arithmetic/AdditionContainerN.h"
#include "exercises/row_arithmetic/AdditionInspectorSettingsN.h"
#include "exercises/row_arithmetic/AdditionN.h"
#include "exercises/row_arithmetic/DivisionContainerN.h"
#include "exercises/row_arithmetic/DivisionInspectorSettingsN.h"
#include "exercises/row_arithmetic/DivisionN.h"
#include "exercises/row_arithmetic/MultiplicationContainerN.h"
#include "exercises/row_arithmetic/MultiplicationInspectorSettingsN.h"
#include "exercises/row_arithmetic/MultiplicationN.h"
#include "exercises/row_arithmetic/SubtractionContainerN.h"
#include "exercises/row_arithmetic/SubtractionInspectorSettingsN.h"
#include "exercises/row_arithmetic/SubtractionN.h"
#include "kinds/FillTasks.h"
#include "kinds/Variants.h"
#include "layout/EmptyRowInspectorSettings.h"
#include "layout/GroupInspectorSettings.h"
#include "layout/KindRenderers.h"
#include "layout/LineInspectorSettings.h"
#include "layout/PageBreakInspectorSettings.h"
#include "layout/TextInspectorSettings.h"
#include "model/KindKeys.h"
#include "model/String_Constants.h"
#include "platform/Text.h"

namespace ItemKinds {

namespace {

namespace Names = String_Constants;
using ShownNameOf = std::string (*)(const std::string& language);

// The Kind's Settings field is a plain function pointer, so one instantiation per settings class
// gives it a non-capturing function of the right signature. Each call makes a new object, so no
// two items share settings.
template <class Settings>
std::shared_ptr<InspectorSettingsClass> Make()
{
    return std::make_shared<Settings>();
}

// An exercise kind: its generator (with the kind's choice of the generator's
// operations where it has one), its task renderer and its settings class.
template <class Generator, class Renderer, class Settings, auto Choose = nullptr>
constexpr Kind Exercise(std::string_view key, ShownNameOf name, KindDefaults defaults)
{
    // Choose stays nullptr for kinds without a choice of operations, such as the row additions and
    // the written multiplications. FillWith receives it as a template argument, and the renderer
    // comes from the task renderer class, so all three functions are fixed at compile time.
    return Kind{
        key, name, defaults, FillWith<Generator, Choose>, Make<Settings>, KindRenderers::ForExercise<Renderer>()};
}

// A layout item: nothing to fill.
template <class Settings>
constexpr Kind LayoutItem(std::string_view key, ShownNameOf name, KindDefaults defaults, KindRenderer renderer)
{
    // A null Fill is what marks a row as having no tasks. The renderer is passed in because layout
    // items use the hand-written ones from KindRenderers rather than one built from a task
    // renderer class.
    return Kind{key, name, defaults, nullptr, Make<Settings>, renderer};
}

// One row per kind, in the order of the item library. Unlike the other
// layout items, a page break has mode 1.
constexpr Kind Kinds[] = {
    Exercise<AdditionN, AdditionContainerN, AdditionInspectorSettingsN>(
        KindKeys::AdditionsN, Names::LclString_AdditionsN, {.Type = Variants::AdditionN, .Mode = 1, .MaxNumber = 10}),
    Exercise<Chain, ChainContainer, ChainInspectorSettings>(KindKeys::Chains, Names::LclString_Chains,
                                                            {.Mode = 1, .MaxNumber = 50}),
    Exercise<Circle, CircleContainer, CircleInspectorSettings, GridCircleDraws::ForKnownOperation<Circle>>(
        KindKeys::Circles, Names::LclString_Circles,
        {.Mode = 1, .Operation = Variants::OperationAddition, .MaxNumber = 20, .MaxFactor = 10}),
    Exercise<CompareNumbers, CompareNumbersContainer, CompareNumbersInspectorSettings,
             OperatorsTaskChoice::ForComparisons>(
        KindKeys::CompareNumbers, Names::LclString_CompareNumbers,
        {.Type = Variants::CompareAB, .Mode = 1, .MaxNumber = 10, .MaxFactor = 10}),
    Exercise<DivisionN, DivisionContainerN, DivisionInspectorSettingsN>(
        KindKeys::DivisionsN, Names::LclString_DivisionsN,
        {.Type = Variants::DivisionN, .Mode = 1, .MaxNumber = 100, .MaxFactor = 10}),
    LayoutItem<EmptyRowInspectorSettings>(KindKeys::EmptyRow, Names::LclString_EmptyRow, {},
                                          KindRenderers::ForEmptyRow),
    Exercise<Grid, GridContainer, GridInspectorSettings, GridCircleDraws::ForKnownOperation<Grid>>(
        KindKeys::Grids, Names::LclString_Grids,
        {.Mode = 1, .Operation = Variants::OperationAddition, .MaxNumber = 20, .MaxFactor = 10}),
    LayoutItem<GroupInspectorSettings>(KindKeys::Group, Names::LclString_Group, {.TextBold = true, .LeftAligned = true},
                                       KindRenderers::ForGroup),
    LayoutItem<LineInspectorSettings>(KindKeys::HorizontalLine, Names::LclString_HorizontalLine, {},
                                      KindRenderers::ForHorizontalLine),
    Exercise<House, HouseContainer, HouseInspectorSettings, PyramidHouseTasks::ForHouse>(
        KindKeys::Houses, Names::LclString_Houses, {.Type = Variants::TwoNumbers, .Mode = 1, .MaxNumber = 20}),
    Exercise<MissingOperator, MissingOperatorContainer, MissingOperatorInspectorSettings,
             OperatorsTaskChoice::ForMissingOperators>(
        KindKeys::MissingOperators, Names::LclString_MissingOperators,
        {.Type = Variants::MissingPlusMinus, .Mode = 1, .MaxNumber = 20}),
    Exercise<MultiplicationN, MultiplicationContainerN, MultiplicationInspectorSettingsN>(
        KindKeys::MultiplicationsN, Names::LclString_MultiplicationsN,
        {.Type = Variants::MultiplicationN, .Mode = 1, .MaxNumber = 100, .MaxFactor = 10}),
    Exercise<Neighbour, NeighbourContainer, NeighbourInspectorSettings, NeighbourOperations::ByType>(
        KindKeys::Neighbours, Names::LclString_Neighbours,
        {.Type = Variants::Grid3x3, .Mode = 1, .MaxNumber = 50, .MaxFactor = 10}),
    Exercise<Operator, OperatorContainer, OperatorInspectorSettings, OperatorsTaskChoice::ForOperators>(
        KindKeys::Operators, Names::LclString_Operators,
        {.Mode = 1,
         .Operation = Variants::OperationAdditionSubtraction,
         .MinNumber = 1,
         .MaxNumber = 100,
         .MinFactor = 2,
         .MaxFactor = 10}),
    LayoutItem<PageBreakInspectorSettings>(KindKeys::PageBreak, Names::LclString_PageBreak, {.Mode = 1},
                                           KindRenderers::ForPageBreak),
    Exercise<Pyramid, PyramidContainer, PyramidInspectorSettings, PyramidHouseTasks::ForPyramid>(
        KindKeys::Pyramids, Names::LclString_Pyramids, {.Type = Variants::SmallPyramid, .Mode = 1, .MaxNumber = 20}),
    Exercise<SubtractionN, SubtractionContainerN, SubtractionInspectorSettingsN>(
        KindKeys::SubtractionsN, Names::LclString_SubtractionsN,
        {.Type = Variants::SubtractionN, .Mode = 1, .MaxNumber = 10}),
    LayoutItem<TextInspectorSettings>(KindKeys::Text, Names::LclString_Text, {.LeftAligned = true},
                                      KindRenderers::ForText),
    Exercise<Triangle, TriangleContainer, TriangleInspectorSettings, TriangleTasks::For>(
        KindKeys::Triangles, Names::LclString_Triangles,
        {.Mode = 1, .Operation = Variants::OperationAddition, .MaxNumber = 20, .MaxFactor = 10}),
    Exercise<WrittenAdditionN, WrittenAdditionNContainer, WrittenAdditionNInspectorSettings,
             ColumnTaskChoice::ForAdditions>(
        KindKeys::WrittenAdditionsN, Names::LclString_WrittenAdditionsN,
        {.Type = Variants::TwoNumbers, .Mode = 1, .MinNumber = 1, .MaxNumber = 99}),
    Exercise<WrittenMultiplicationN, WrittenMultiplicationNContainer, WrittenMultiplicationNInspectorSettings>(
        KindKeys::WrittenMultiplicationsN, Names::LclString_WrittenMultiplicationsN,
        {.Type = Variants::TwoByOne, .Mode = 1, .MinNumber = 1, .MaxNumber = 99}),
    Exercise<WrittenSubtractionN, WrittenSubtractionNContainer, WrittenSubtractionNInspectorSettings,
             ColumnTaskChoice::ForSubtractions>(
        KindKeys::WrittenSubtractionsN, Names::LclString_WrittenSubtractionsN,
        {.Type = Variants::TwoNumbers, .Mode = 1, .MinNumber = 1, .MaxNumber = 99}),
};

// The lambda is invoked immediately in a constant expression. The array's size comes from
// std::size(Kinds), so a new row in the table adds its key with no other edit. With the 22 rows
// shown, it holds 22 keys.
constexpr auto KeyList = [] {
    // It is value-initialized because every element must be initialized before the lambda can run
    // at compile time; transform then overwrites each one.
    std::array<std::string_view, std::size(Kinds)> keys{};
    // The keys keep the case they have in the table, and the order is the table's order, so index
    // i of Keys and of All name the same kind.
    std::transform(std::begin(Kinds), std::end(Kinds), keys.begin(), [](const Kind& kind) { return kind.Key; });
    return keys;
}();

}  // namespace

// The span views the static table, so it stays valid for the whole run; callers must not hold on
// to element pointers beyond that.
std::span<const Kind> All()
{
    return Kinds;
}

// The first row whose key matches in any case wins. If two keys differed only in case, the later
// row could never be found. The pointer returned points into the static table.
const Kind* Find(std::string_view key)
{
    for (const Kind& kind : Kinds)
        if (Text::EqualsIgnoreCase(key, kind.Key)) return &kind;
    // Reached only after every row has been compared without a match; callers below test for this
    // null.
    return nullptr;
}

// It views the static KeyList, which is built once at compile time, so repeated calls cost nothing
// and return the same span.
std::span<const std::string_view> Keys()
{
    return KeyList;
}

// Group, Text, Separator and PageBreak roles all count as layout items. An unknown key yields
// false here and in IsExerciseKind too, so the two are not complements of each other.
bool IsLayoutItem(std::string_view key)
{
    const Kind* kind = Find(key);
    return kind && kind->Renderer.ItemRole != KindRenderer::Role::Exercise;
}

// Only the Exercise role counts. It is decided by the renderer's role, not by whether Fill is
// null, though in the table shown the two agree row by row.
bool IsExerciseKind(std::string_view key)
{
    const Kind* kind = Find(key);
    return kind && kind->Renderer.ItemRole == KindRenderer::Role::Exercise;
}

std::string ShownName(std::string_view key)
{
    const Kind* kind = Find(key);
    // An unknown key returns an empty string without calling any name function. A known key calls
    // the row's function with an empty language argument.
    return kind ? kind->ShownName("") : std::string();
}

// This is the function that ItemKinds::Rendering points Find at. The address it returns lies
// inside the static table, so the layout may keep it for the whole run.
const KindRenderer* FindRenderer(std::string_view key)
{
    const Kind* kind = Find(key);
    return kind ? &kind->Renderer : nullptr;
}

}  // namespace ItemKinds
