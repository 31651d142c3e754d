#pragma once

#include <cstddef>
#include <cstdint>

// What one worksheet document holds at most. A document that holds more is
// refused when it is opened, and the palette takes no text that would make
// an item hold more, so that whatever the program holds saves and opens
// again.
namespace DocumentLimits {

// Bytes of one value in the form the document stores it (text escaped).
inline constexpr std::size_t MaxValueBytes = 16 * 1024 * 1024;

// Items of one document: far more than a worksheet takes.
inline constexpr std::int64_t MaxItems = 10'000;

}  // namespace DocumentLimits
