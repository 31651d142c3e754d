#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/DocumentFiles.h"
#include "document/DocumentIdentity.h"
#include "document/DocumentResult.h"

class MainWindowModel;

namespace SQLite {
class Database;
}

// The document side of one worksheet window: which file holds its worksheet,
// and saving and opening it. The window shows the dialogs and messages; this
// class never touches the screen.
//
// No connection is kept open between operations: a save builds the new
// document in a file beside the old one and renames it into place, which an
// open connection to the old file would not follow.
class WorksheetDocument {
public:
    // The document file as a canonical absolute path; empty for none.
    std::string theWorksheetDBFilePath;
    // The file's name; the window's title once it has a file.
    std::string theWorksheetDBFileName;
    // The version read when the document was opened; 0 when it never was.
    std::int64_t CurrentDocumentVersion = 0;
    // Read from the document and used by nothing.
    std::string realPaperSize;

    bool HasFile() const { return !theWorksheetDBFilePath.empty(); }
    // Whether this worksheet's file is the one at path: reached by the same
    // path or, while it exists, by any other (DocumentFiles::SameFile), or
    // the very file this document was opened from or last saved to, by
    // whatever name it has now.
    bool HoldsFile(const std::string& path) const;
    // Takes path for this worksheet's file where the file there is this
    // document's (HoldsFile), renamed or moved while open: saved under that
    // name from now on. Whether the path changed; a path that still leads to
    // the file (a hard link) is kept.
    bool FollowRenamedFile(const std::string& path);
    // Whether another window's worksheet holds the file at path; one holding
    // this one's file too is passed over, so saving to it is never refused.
    bool CheckIfFileAlreadyOpenOnSave(const std::string& path,
                                      const std::vector<const WorksheetDocument*>& openDocuments) const;
    // Whether the opened document comes from a newer version.
    bool CheckDocumentVersion() const;

    // What a save does with its document's file where another program
    // changed or replaced it since this document last read or wrote it:
    // leaves it and says so (DocumentResult::changedElsewhere), or replaces
    // it, as the user asked. A file gone meanwhile is made anew either way.
    enum class ChangedElsewhere { Keep, Replace };

    // Writes the window's worksheet into this document's file (needs
    // HasFile()): a new file with the tables of the current format, keeping
    // what this version does not know of the old file (its two tables'
    // columns, without values, and what a later version added: LaterTables,
    // whose parts that cannot be carried are left out and named); a file
    // gone meanwhile is made anew, one that is no worksheet document any more
    // refused. A worksheet beyond what a document holds (DocumentLimits) is
    // refused before anything is written. On success clears the window's
    // ContentsChanged; on any failure, or where another program changed the
    // file (ChangedElsewhere), the file is left as it was and the mark stays.
    DocumentResult Save_WorksheetToFile(MainWindowModel& window, ChangedElsewhere changed = ChangedElsewhere::Keep);
    // Writes the window's worksheet into a new document at path, replacing
    // any file there once the new one is complete, and takes it for this
    // document's file. Onto this document's own file, by whatever path, it
    // saves as Save_WorksheetToFile does; another file is replaced unasked
    // (the save dialog asked; the caller checked that no other window holds
    // it: CheckIfFileAlreadyOpenOnSave).
    DocumentResult SaveAs_WorksheetToFile(MainWindowModel& window, const std::string& path,
                                          ChangedElsewhere changed = ChangedElsewhere::Keep);

    // Reads the document at path into window, a new window with an empty
    // worksheet list: its page values, and one row per stored item with its
    // record as the row tag, the stored ID in the "ID" column, its position
    // in "Nr." and the kind's name in "Item". No task is generated and
    // ContentsChanged is left alone. The whole file is read and checked
    // before the columns an older document lacks are added; a file that is
    // not a worksheet document is refused and left as it was. On failure
    // neither window nor this document change. After a success the window
    // titles itself, shows the messages and, where newerVersion is set, the
    // newer version warning.
    DocumentResult WorksheetFile_Open(const std::string& path, MainWindowModel& window);

    // Adds the columns of the current format the table lacks, each in a
    // transaction of its own (failures to messages); returns those added.
    std::vector<std::string> CheckForColumnsDocumentTable(SQLite::Database& db,
                                                          std::vector<std::string>& messages) const;
    std::vector<std::string> CheckForColumnsDataTable(SQLite::Database& db, std::vector<std::string>& messages) const;

private:
    // The file as this document last read or wrote it, if it did.
    std::optional<DocumentFiles::DocumentIdentity> identity_;

    // Whether the file at path is no longer the one this document last
    // read or wrote (a file gone is none).
    bool ChangedSince(const std::string& path) const;
    DocumentResult Write(MainWindowModel& window, const std::string& target, bool keepOldDocument,
                         ChangedElsewhere changed);
};
