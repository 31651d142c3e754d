#pragma once

#include <string>

class DocumentConnection;

namespace DocumentTables {
struct StoredTables;
}  // namespace DocumentTables

// What a later version of the program added to a document and a save
// carries into the new file as SQLite stored it: its tables with their
// records, the AUTOINCREMENT marks of those tables, and the indexes and
// triggers on them and the views, each by the old file's own statement.
// Nothing of them is evaluated or run here.
namespace LaterTables {

// Carries what the old document at oldFile holds besides this version's
// tables (as DocumentTables::ReadTables found it in tables) into the new
// file of connection, whose worksheet is written and committed; no
// transaction is open. The old file is attached and only read. Returns
// whether everything was carried: what cannot be (a virtual table, a
// statement that is more than the one CREATE of its object, a damaged
// page, records that repeat without end, an object on this version's own
// tables, an index that cannot be built) is left out, and takes nothing
// else with it. Throws SQLite::Exception for a failure that ends the save:
// the disk's, or another program holding a file.
bool Carry(DocumentConnection& connection, const std::string& oldFile, const DocumentTables::StoredTables& tables);

}  // namespace LaterTables
