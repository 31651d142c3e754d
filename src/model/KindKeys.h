#pragma once

#include <string_view>

// The fixed English names of the item kinds. They identify a kind in the
// row record and the document, where they are compared without regard to
// case. The table of all kinds (ItemKinds::All) lists them with everything
// else of each kind.
namespace KindKeys {
inline constexpr std::string_view AdditionsN = "Additions (N)";
inline constexpr std::string_view Chains = "Chains";
inline constexpr std::string_view Circles = "Circles";
inline constexpr std::string_view CompareNumbers = "Compare numbers";
inline constexpr std::string_view DivisionsN = "Divisions (N)";
inline constexpr std::string_view EmptyRow = "Empty row";
inline constexpr std::string_view Grids = "Grids";
inline constexpr std::string_view Group = "Group";
inline constexpr std::string_view HorizontalLine = "Horizontal line";
inline constexpr std::string_view Houses = "Houses";
inline constexpr std::string_view MissingOperators = "Missing operators";
inline constexpr std::string_view MultiplicationsN = "Multiplications (N)";
inline constexpr std::string_view Neighbours = "Neighbours";
inline constexpr std::string_view Operators = "Operators";
inline constexpr std::string_view PageBreak = "Page break";
inline constexpr std::string_view Pyramids = "Pyramids";
inline constexpr std::string_view SubtractionsN = "Subtractions (N)";
inline constexpr std::string_view Text = "Text";
inline constexpr std::string_view Triangles = "Triangles";
inline constexpr std::string_view WrittenAdditionsN = "Written additions (N)";
inline constexpr std::string_view WrittenMultiplicationsN = "Written multiplications (N)";
inline constexpr std::string_view WrittenSubtractionsN = "Written subtractions (N)";
}  // namespace KindKeys
