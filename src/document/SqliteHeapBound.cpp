#include "document/SqliteHeapBound.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

// The bound that holds now: the last made of those that live.
SqliteHeapBound* innermost = nullptr;

// SQLite's largest bound.
constexpr auto Most = static_cast<std::uint64_t>(std::numeric_limits<sqlite3_int64>::max());
// A bound is raised by at least this much at a time, but to its cap: it
// grows with every page SQLite reads, and a megabyte is a page's memory
// many times over.
constexpr std::int64_t RaiseStep = std::int64_t{1} << 20;

}  // namespace

SqliteHeapBound::SqliteHeapBound(std::uint64_t bytes)
    : outer_(innermost), hard_(sqlite3_hard_heap_limit64(-1)), soft_(sqlite3_soft_heap_limit64(-1))
{
    const auto used = static_cast<std::uint64_t>(sqlite3_memory_used());
    base_ = static_cast<std::int64_t>(used);
    cap_ = hard_ > 0 ? hard_ : static_cast<std::int64_t>(Most);
    limit_ = static_cast<std::int64_t>(
        std::min<std::uint64_t>(bytes > Most - used ? Most : used + bytes, static_cast<std::uint64_t>(cap_)));
    innermost = this;
    // The most SQLite holds from now on, counted from what it holds now.
    sqlite3_int64 now = 0;
    sqlite3_int64 peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 1);
    Apply();
}

SqliteHeapBound::~SqliteHeapBound()
{
    // The share of the last bound set.
    sqlite3_int64 now = 0;
    sqlite3_int64 most = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &most, 0);
    peak_.Note(static_cast<std::uint64_t>(std::max<std::int64_t>(most - base_, 0)),
               static_cast<std::uint64_t>(std::max<std::int64_t>(limit_ - base_, 0)));
    peak_.RecordAs(BoundUse::Bound::Memory);
    innermost = outer_;
    if (outer_) {
        outer_->Apply();
        return;
    }
    // The hard bound first: the soft one is never set above it.
    sqlite3_hard_heap_limit64(hard_);
    sqlite3_soft_heap_limit64(soft_);
}

void SqliteHeapBound::Raise(std::uint64_t bytes)
{
    const auto base = static_cast<std::uint64_t>(base_);
    const auto raised = static_cast<std::int64_t>(
        std::min<std::uint64_t>(bytes > Most - base ? Most : base + bytes, static_cast<std::uint64_t>(cap_)));
    if (raised < limit_ + RaiseStep && raised < cap_) return;
    if (raised <= limit_) return;
    // Raised at once only where it holds: an inner bound holds until it
    // ends, and sets this one again then.
    if (innermost == this) {
        sqlite3_int64 now = 0;
        sqlite3_int64 most = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &most, 1);
        peak_.Note(static_cast<std::uint64_t>(std::max<std::int64_t>(most - base_, 0)),
                   static_cast<std::uint64_t>(limit_ - base_));
    }
    limit_ = raised;
    if (innermost == this) Apply();
}

void SqliteHeapBound::Apply()
{
    // Setting the hard bound lowers the soft one to it, where SQLite gives
    // back the memory of cached pages before it takes more; raising it
    // raises neither.
    sqlite3_hard_heap_limit64(limit_);
    sqlite3_soft_heap_limit64(limit_);
}
