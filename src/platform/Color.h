#pragma once

#include <cstdint>

// A colour as the documents store it: 24-bit RGB in the low bytes and a
// transparency byte on top (0 opaque, 0xFF fully transparent).
using Color = std::uint32_t;

namespace Colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color LightGrey = 0xCCCCCC;
inline constexpr Color Grey = 0x999999;    // also a disabled label's text
inline constexpr Color None = 0xFFFFFFFF;  // all bits set: no fill

inline constexpr int Red(Color c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
inline constexpr int Green(Color c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int Blue(Color c)
{
    return static_cast<int>(c & 0xFF);
}
inline constexpr int Transparency(Color c)
{
    return static_cast<int>((c >> 24) & 0xFF);
}
inline constexpr Color Rgb(int r, int g, int b)
{
    return (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8) | static_cast<Color>(b & 0xFF);
}
}  // namespace Colors
