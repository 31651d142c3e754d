#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DocumentConnection;

namespace DocumentTables {
struct StoredTables;
}  // namespace DocumentTables

// What a later version of the program (or another program) added to a
// document and a save carries into the new file as SQLite stored it: its
// tables with their records, the AUTOINCREMENT marks of those tables, and
// the indexes and triggers on them and the views, each by the old file's own
// statement. Nothing of them is evaluated or run here, but for the
// expressions of an index as it is built, which may call only functions
// whose result is no longer than their arguments. SQLite's statistics
// (sqlite_stat1 and its like) are not carried: SQLite gathers them anew.
namespace LaterTables {

// The parts that a save left out.
class LeftOut {
public:
    // How many are named, at most.
    static constexpr std::size_t MaxNamed = 5;

    void Add(std::string_view name);
    bool Empty() const { return count_ == 0; }
    // The names of the first MaxNamed, in the order they were left out.
    const std::vector<std::string>& Named() const { return named_; }
    // How many were left out in all.
    std::uint64_t Count() const { return count_; }

private:
    std::vector<std::string> named_;
    std::uint64_t count_ = 0;
};

// Carries what the old document at oldFile holds besides this version's
// tables (as DocumentTables::ReadTables found it in tables) into the new
// file of connection, whose worksheet is committed. The old file is attached
// and only read. Returns what was left out: what cannot be carried (a
// virtual table, a statement more than the one CREATE of its object, a
// damaged page, records that repeat, an object on this version's tables, an
// index that cannot be built or calls a function that is not short) takes
// nothing else with it. All of it shares one bound on SQLite's work and one
// on the new file's growth, in proportion to the old file, and at most
// MaxParts are carried: once a bound stops a part, every later one is left
// out untried. Each part has a transaction of its own; where one cannot be
// ended, the carrying stops and it stays open, which the caller takes for a
// failed save. Throws SQLite::Exception for a failure that ends the save:
// the disk's, or another program holding a file.
LeftOut Carry(DocumentConnection& connection, const std::string& oldFile, const DocumentTables::StoredTables& tables);

}  // namespace LaterTables
