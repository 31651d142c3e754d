#pragma once

#include <cstdint>

#include "document/BoundUse.h"

// Bounds the memory SQLite takes, in the whole program, while the bound
// lives, to what it holds when the bound is made and bytes more, or to a
// lower bound set before: past it an allocation fails (SQLITE_NOMEM). The
// bound may be raised; SQLite's bounds before come back as it ends. SQLite
// has one such bound for the whole program, which therefore works on
// documents on one thread only; bounds made one inside another end in the
// reverse order, and an inner one holds until it ends.
class SqliteHeapBound {
public:
    explicit SqliteHeapBound(std::uint64_t bytes);
    ~SqliteHeapBound();
    SqliteHeapBound(const SqliteHeapBound&) = delete;
    SqliteHeapBound& operator=(const SqliteHeapBound&) = delete;

    // Lets SQLite hold bytes more than when the bound was made, where that
    // is more than it may already, and no more than the bound that was
    // before allows.
    void Raise(std::uint64_t bytes);

private:
    // Sets SQLite's hard and soft bounds to limit_.
    void Apply();

    // The bound made before and not yet ended, if any.
    SqliteHeapBound* outer_ = nullptr;
    // What SQLite held as the bound was made; the most it may hold, and ever.
    std::int64_t base_ = 0;
    std::int64_t limit_ = 0;
    std::int64_t cap_ = 0;
    // SQLite's own bounds before this one.
    std::int64_t hard_ = 0;
    std::int64_t soft_ = 0;
    BoundUse::Peak peak_;
};
