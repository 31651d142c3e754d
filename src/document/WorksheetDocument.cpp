/*
 * Adds the columns of the current format that an older document's Document and Data tables lack,
 * and tells which file a worksheet document holds. AddMissingColumns reads the table's present
 * columns, then runs one ALTER TABLE per missing column, each in its own transaction, collecting
 * the names added and any failure messages. HoldsFile, ChangedSince and FollowRenamedFile compare
 * the stored path and identity_ with what a path leads to now, and CheckIfFileAlreadyOpenOnSave
 * asks the same of other windows' documents through HoldsFile.
 */
#include "document/WorksheetDocument.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "document/DocumentFields.h"
#include "document/DocumentFiles.h"
#include "document/DocumentFormat.h"
#include "document/DocumentTables.h"
#include "document/DocumentWait.h"
#include "model/Debug.h"
#include "model/String_Constants.h"

namespace {

// Whether another program held the document past the opening's one wait as
// a column was added: said once, for both tables, and no further column is
// tried.
bool HeldByAnother(const SQLite::Exception& e, std::vector<std::string>& messages)
{
    if (!DocumentWait::HeldByAnother(e.getErrorCode())) return false;
    const std::string held = String_Constants::LclString_DocumentHeldByAnotherProgram();
    // The message is pushed only when absent, so the Document and Data tables failing alike still
    // give it once.
    if (std::find(messages.begin(), messages.end(), held) == messages.end()) messages.push_back(held);
    return true;
}

// When TableColumns throws or finds no columns, only noteWithoutResult is logged and an empty list
// returned, so nothing is altered in a table that could not be read.
std::vector<std::string> AddMissingColumns(SQLite::Database& db, std::string_view table,
                                           std::span<const ColumnDefinition> columns, const char* noteWithoutResult,
                                           std::vector<std::string>& messages)
{
    std::vector<std::string> added;
    std::vector<DocumentTables::StoredColumn> present;
    try {
        bool computed = false;
        present = DocumentTables::TableColumns(db, table, computed);
    } catch (const SQLite::Exception&) {
    }
    if (present.empty()) {
        Debug::Log(noteWithoutResult);
        return added;
    }
    for (const auto& column : columns) {
        if (DocumentTables::HasColumn(present, column.name)) continue;
        db.tryExec("BEGIN TRANSACTION;");
        // Names and types are the program's own, never outside text.
        const std::string statement = "ALTER TABLE " + std::string(table) + " ADD COLUMN " + std::string(column.name) +
                                      " " + std::string(column.type) + ";";
        Debug::Log(statement);
        // Committing after each column means a failure rolls back just that column: those added
        // before it stay and are already in added.
        try {
            db.exec(statement);
            db.exec("COMMIT;");
            added.emplace_back(column.name);
        } catch (const SQLite::Exception& e) {
            db.tryExec("ROLLBACK;");
            if (HeldByAnother(e, messages)) break;
            // Other failures are recorded and the loop goes on to the next missing column, except
            // where SQLite interrupted the work.
            messages.emplace_back(e.what());
            // The work allowed on the file is used up.
            if (e.getErrorCode() == SQLITE_INTERRUPT) break;
        }
    }
    return added;
}

}  // namespace

bool WorksheetDocument::HoldsFile(const std::string& path) const
{
    if (!HasFile()) return false;
    if (DocumentFiles::SameFile(theWorksheetDBFilePath, path)) return true;
    // After a rename the path no longer matches the stored one, but the file identity recorded at
    // the last read or write still does; without identity_ only the path comparison can succeed.
    return identity_ && identity_->file == DocumentFiles::IdentityOf(path);
}

bool WorksheetDocument::ChangedSince(const std::string& path) const
{
    // A document that never read or wrote its file has nothing to compare.
    if (!identity_) return false;
    const std::optional<DocumentFiles::DocumentIdentity> now = DocumentFiles::DocumentIdentityOf(path);
    // A path leading to no file gives no identity and so reads as unchanged.
    return now && *now != *identity_;
}

bool WorksheetDocument::FollowRenamedFile(const std::string& path)
{
    // A path that is already the stored file, or is not this document's file at all, leaves the
    // path as it is.
    if (!HoldsFile(path) || DocumentFiles::SameFile(theWorksheetDBFilePath, path)) return false;
    theWorksheetDBFilePath = DocumentFiles::Canonical(path);
    theWorksheetDBFileName = DocumentFiles::FileName(theWorksheetDBFilePath);
    return true;
}

bool WorksheetDocument::CheckIfFileAlreadyOpenOnSave(const std::string& path,
                                                     const std::vector<const WorksheetDocument*>& openDocuments) const
{
    if (path.empty()) return false;
    for (const WorksheetDocument* other : openDocuments) {
        if (!other || other == this || !other->HasFile()) continue;
        // Another document that also holds this document's own file is skipped.
        if (other->HoldsFile(path) && !other->HoldsFile(theWorksheetDBFilePath)) return true;
    }
    return false;
}

bool WorksheetDocument::CheckDocumentVersion() const
{
    // A document never opened has version 0, so this is false for it.
    return CurrentDocumentVersion > DocumentFormat::DocumentVersion;
}

std::vector<std::string> WorksheetDocument::CheckForColumnsDocumentTable(SQLite::Database& db,
                                                                         std::vector<std::string>& messages) const
{
    return AddMissingColumns(db, "Document", DocumentFields::DocumentTableColumnDefinitions(),
                             "MainWindow.CheckForColumnsDocumentTable: rs = nil.", messages);
}

std::vector<std::string> WorksheetDocument::CheckForColumnsDataTable(SQLite::Database& db,
                                                                     std::vector<std::string>& messages) const
{
    return AddMissingColumns(db, "Data", DocumentFields::DataTableColumnDefinitions(),
                             "MainWindow.CheckForColumnsDataTable: rs = nil.", messages);
}
