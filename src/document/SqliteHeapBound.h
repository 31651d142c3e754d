#pragma once

#include <cstdint>

// Bounds the memory SQLite takes, in the whole program, to what it holds
// when the bound is made and bytes more, while the bound lives, or to a
// lower bound set before: an allocation past it fails, and SQLite reports
// that it is out of memory (SQLITE_NOMEM). The bounds SQLite had before
// come back when it ends. SQLite has one such bound for every connection of
// the program, which therefore works on documents on one thread only;
// bounds made one inside another end in the reverse order.
class SqliteHeapBound {
public:
    explicit SqliteHeapBound(std::uint64_t bytes);
    ~SqliteHeapBound();
    SqliteHeapBound(const SqliteHeapBound&) = delete;
    SqliteHeapBound& operator=(const SqliteHeapBound&) = delete;

private:
    // What SQLite held as the bound was made, and the most it may hold.
    std::int64_t base_ = 0;
    std::int64_t limit_ = 0;
    std::int64_t hard_ = 0;
    std::int64_t soft_ = 0;
};
