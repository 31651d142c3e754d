#include "document/SqliteHeapBound.h"

#include <sqlite3.h>

#include "document/BoundUse.h"

#include <algorithm>
#include <limits>

SqliteHeapBound::SqliteHeapBound(std::uint64_t bytes)
    : hard_(sqlite3_hard_heap_limit64(-1)), soft_(sqlite3_soft_heap_limit64(-1))
{
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<sqlite3_int64>::max());
    const auto used = static_cast<std::uint64_t>(sqlite3_memory_used());
    // Held at SQLite's largest bound.
    std::uint64_t limit = bytes > most - used ? most : used + bytes;
    if (hard_ > 0) limit = std::min(limit, static_cast<std::uint64_t>(hard_));
    // Setting the hard bound lowers the soft one to it, where SQLite gives
    // back the memory of cached pages before it takes more.
    sqlite3_hard_heap_limit64(static_cast<sqlite3_int64>(limit));
    base_ = static_cast<std::int64_t>(used);
    limit_ = static_cast<std::int64_t>(limit);
    // The most SQLite holds from now on, counted from what it holds now.
    sqlite3_int64 now = 0;
    sqlite3_int64 peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 1);
}

SqliteHeapBound::~SqliteHeapBound()
{
    sqlite3_int64 now = 0;
    sqlite3_int64 most = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &most, 0);
    if (limit_ > base_)
        BoundUse::Record(BoundUse::Bound::Memory, static_cast<std::uint64_t>(std::max<std::int64_t>(most - base_, 0)),
                         static_cast<std::uint64_t>(limit_ - base_));
    // The hard bound first: the soft one is never set above it.
    sqlite3_hard_heap_limit64(hard_);
    sqlite3_soft_heap_limit64(soft_);
}
