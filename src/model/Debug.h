#pragma once

#include <string_view>

namespace Debug {
// Trace hook for development builds; the released program writes nothing.
inline void Log(std::string_view) {}
}  // namespace Debug
