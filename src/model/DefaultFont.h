#pragma once

// The font of every new item and of the task labels, and the one a worksheet
// draws in when a row's font is not installed. Documents store it by name.
inline constexpr const char* DefaultFont = "Lucida Grande";
