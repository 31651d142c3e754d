#pragma once

#include <cstdint>
#include <string_view>

// How much of each bound on a file from outside (DocumentBounds, by the
// same names but for MaxWork, CarriedSteps and CarriedGrowth) the
// program's readings used: for each bound, the largest share of it one use
// took since the last Reset, at any moment of the use (a bound grows with
// what SQLite reads, so its share is highest where much is used of little
// read). The benchmarks print them for the costliest sound documents, and
// the tests hold them to half of each bound.
namespace BoundUse {

enum class Bound {
    // The pages SQLite fetched of a file on a connection (DocumentPageCache).
    Fetches,
    // The bytes SQLite read of a file on one connection (DocumentFileSystem).
    BytesRead,
    // The bytes of values an opening took.
    ValuesTaken,
    // The bytes of them that a schema's DEFAULT may have given.
    DefaultsGiven,
    // The memory SQLite took while a connection read a file (SqliteHeapBound).
    Memory,
    // The steps of SQLite's machine of one statement on a file from outside.
    Work,
    // The steps a save took to carry a later version's parts (LaterTables).
    CarriedWork,
    // The bytes by which that carrying grew the new file.
    Growth,
};
// How many bounds there are: Growth is the last.
inline constexpr int Bounds = static_cast<int>(Bound::Growth) + 1;

// The bound's name, as the benchmarks print it.
std::string_view Name(Bound bound);

// A use: used of bound.
struct Use {
    std::uint64_t used = 0;
    std::uint64_t bound = 0;
    double Share() const { return bound == 0 ? 0.0 : static_cast<double>(used) / static_cast<double>(bound); }
};

// Counts a use of used out of bound; a bound of 0 (none set) is no use.
void Record(Bound bound, std::uint64_t used, std::uint64_t of);

// The largest share of a bound that grows that one use took, noted at each
// moment the use is weighed against it, and recorded once, at its end.
class Peak {
public:
    void Note(std::uint64_t used, std::uint64_t of)
    {
        if (of != 0 && static_cast<double>(used) > share_ * static_cast<double>(of)) {
            share_ = static_cast<double>(used) / static_cast<double>(of);
            use_ = {used, of};
        }
    }
    const Use& Most() const { return use_; }
    void RecordAs(Bound bound) const { Record(bound, use_.used, use_.bound); }

private:
    double share_ = -1;
    Use use_;
};
// The use that took the largest share of bound since the last Reset.
Use Most(Bound bound);
// Forgets every use recorded.
void Reset();

}  // namespace BoundUse
