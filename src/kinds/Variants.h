#pragma once

#include <string_view>

// Variant (Type) and operation texts that new items start with. They are
// compared without regard to case, so every other byte must match: the
// subtraction sign is the em dash U+2014, the multiplication sign U+00D7,
// while the missing-operators minus is the ASCII hyphen and "2 x 1" and
// "3 x 3 grid" use the ASCII letter x.
namespace Variants {
inline constexpr std::string_view AdditionN = "a + b = c";
inline constexpr std::string_view SubtractionN = "a \xE2\x80\x94 b = c";
inline constexpr std::string_view MultiplicationN = "a \xC3\x97 b = c";
inline constexpr std::string_view DivisionN = "a : b = c";
inline constexpr std::string_view TwoNumbers = "2 numbers";
inline constexpr std::string_view SmallPyramid = "small";
inline constexpr std::string_view MissingPlusMinus = "a + b - c = d";
inline constexpr std::string_view Grid3x3 = "3 x 3 grid";
inline constexpr std::string_view TwoByOne = "2 x 1";
inline constexpr std::string_view CompareAB = "a > b";

inline constexpr std::string_view OperationAddition = "addition";
inline constexpr std::string_view OperationAdditionSubtraction = "addition/subtraction";
}  // namespace Variants
