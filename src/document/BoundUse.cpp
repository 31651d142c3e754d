/*
 * Keeps, for each bound, the recorded use with the largest share in an array indexed by the enum
 * and guarded by one mutex; Most reads an entry and Reset clears them all.
 */
#include "document/BoundUse.h"

#include <array>
#include <mutex>

namespace BoundUse {

namespace {

std::mutex guard;
std::array<Use, Bounds> most{};

}  // namespace

std::string_view Name(Bound bound)
{
    switch (bound) {
    case Bound::Fetches: return "pages fetched";
    case Bound::BytesRead: return "bytes read";
    case Bound::ValuesTaken: return "values taken";
    case Bound::DefaultsGiven: return "values defaults give";
    case Bound::Memory: return "memory";
    case Bound::Work: return "work of a statement";
    case Bound::CarriedWork: return "work of carrying";
    case Bound::Growth: return "growth by carrying";
    }
    return {};
}

void Record(Bound bound, std::uint64_t used, std::uint64_t of)
{
    if (of == 0) return;
    const std::lock_guard lock(guard);
    Use& kept = most.at(static_cast<std::size_t>(bound));
    // An empty slot takes any use; otherwise only a strictly larger share replaces the kept one,
    // so 30 of 100 replaces 20 of 100, but 3 of 10 does not.
    if (kept.bound == 0 || Use{used, of}.Share() > kept.Share()) kept = Use{used, of};
}

Use Most(Bound bound)
{
    const std::lock_guard lock(guard);
    return most.at(static_cast<std::size_t>(bound));
}

void Reset()
{
    const std::lock_guard lock(guard);
    most.fill(Use{});
}

}  // namespace BoundUse
