#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <variant>

#include "document/DocumentConnection.h"
#include "document/DocumentFields.h"
#include "document/DocumentFiles.h"
#include "document/DocumentFormat.h"
#include "document/DocumentIdentity.h"
#include "document/DocumentSource.h"
#include "document/DocumentTables.h"
#include "document/DocumentWait.h"
#include "document/LaterTables.h"
#include "document/WorksheetDocument.h"
#include "model/Debug.h"
#include "model/DocumentLimits.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "platform/Overloaded.h"
#include "platform/Text.h"

using namespace DocumentFormat;
using DocumentTables::QuotedName;
using M_TextProcessing::SQLize;

namespace {

// "INSERT INTO <table> (<columns>) VALUES (?, ...)" with the written
// columns of fields, which BindRow binds in the same order.
template <class Fields>
std::string InsertStatement(std::string_view table, const Fields& fields)
{
    std::string names;
    std::string values;
    for (const auto& field : fields) {
        if (!DocumentFields::Written(field)) continue;
        if (!names.empty()) {
            names += ", ";
            values += ", ";
        }
        names += field.column;
        values += "?";
    }
    return "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + values + ")";
}

// What the insert binds for a column: its field in the stored form.
using Bound = std::variant<std::int64_t, std::string>;

// Document's texts are stored unescaped; the key, the settings mark, the
// version and the paper size are not the window's.
Bound Stored(const DocumentFields::SettingField& field, const MainWindowModel& window)
{
    using Window = MainWindowModel;
    return std::visit(Overloaded{[&](std::monostate) -> Bound {
                                     switch (field.form) {
                                     case DocumentFields::SettingForm::SettingsKey: return std::string(SettingsKey);
                                     case DocumentFields::SettingForm::Version: return Text::FromInt(DocumentVersion);
                                     default: return std::string();  // the paper size, written empty
                                     }
                                 },
                                 [&](bool Window::*flag) -> Bound { return BooleanText(window.*flag); },
                                 [&](double Window::*number) -> Bound { return NumberText(window.*number); },
                                 [&](std::string Window::*text) -> Bound { return window.*text; },
                                 [&](Color Window::*color) -> Bound { return ColorText(window.*color); }},
                      field.slot);
}

// Data's texts, Booleans and colours are stored escaped, integers as such.
Bound Stored(const DocumentFields::ItemField& field, const LB_WorksheetItems_Row& r)
{
    using Row = LB_WorksheetItems_Row;
    return std::visit(Overloaded{[&](std::int64_t Row::*integer) -> Bound { return r.*integer; },
                                 [&](std::string Row::*text) -> Bound { return SQLize(r.*text); },
                                 [&](bool Row::*flag) -> Bound { return SQLize(BooleanText(r.*flag)); },
                                 [&](Color Row::*color) -> Bound { return SQLize(ColorText(r.*color)); }},
                      field.slot);
}

// Binds the written columns of fields, in the order of InsertStatement,
// each to its field of record in the stored form.
template <class Fields, class Record>
void BindRow(SQLite::Statement& insert, const Fields& fields, const Record& record)
{
    int i = 0;
    for (const auto& field : fields) {
        if (!DocumentFields::Written(field)) continue;
        ++i;
        std::visit([&](const auto& value) { insert.bind(i, value); }, Stored(field, record));
    }
}

// A column's declared type as stored in a file, after its name: quoted, so
// that whatever words it holds ("TEXT CHECK (0)") make no constraint. (No
// type and an empty one quoted are the same to SQLite: none is written.)
std::string TypeAfterName(const std::string& type)
{
    return type.empty() ? std::string() : " " + QuotedName(type);
}

// The statement that creates a table with the columns of the current format
// and, after them, the old file's columns this version does not know: names
// and types only, no constraint, no default. The rows are written with the
// format's columns only, the others NULL (ID the row's key), so no DEFAULT of
// the old file, whose function SQLite would resolve unseen by the guard on
// functions, is ever compiled or run.
std::string CreateTable(std::string_view table, std::span<const ColumnDefinition> format,
                        const std::vector<DocumentTables::StoredColumn>& old)
{
    std::string statement = CreateTableStatement(table, format);
    statement.pop_back();
    for (const auto& column : old) {
        if (DocumentTables::HasColumn(format, column.name)) continue;
        statement += ", " + QuotedName(column.name) + TypeAfterName(column.type);
    }
    return statement + ")";
}

std::string CannotSave(const std::string& cause)
{
    return String_Constants::LclString_UnableToSaveFile() + " " + cause;
}

// A cause in plain words for the system's error, nothing for one without;
// ofTheFile where it concerns the document file, not its folder or disk.
std::optional<std::string> Cause(int error, bool ofTheFile)
{
    using namespace String_Constants;
    switch (error) {
    case EACCES:
    case EPERM: return ofTheFile ? LclString_FileIsReadOnly() : LclString_FolderIsReadOnly();
    case EROFS: return LclString_DiskIsReadOnly();
    case ENOSPC:
    case EDQUOT: return LclString_DiskIsFull();
    case EFBIG: return LclString_FileTooLargeForSystem();
    case EIO: return LclString_DiskError();
    case ENOENT: return LclString_FolderIsMissing();
    case ENOTDIR: return LclString_FileInPlaceOfFolder();
    case EISDIR: return LclString_FolderHasThatName();
    default: return std::nullopt;
    }
}

// Whether the folder path lies in, or one on the way to it, may not be
// entered (searched) by the user: its "." cannot be looked up. A file or
// nothing in a folder's place is no folder the user may not enter.
bool FolderMayNotBeEntered(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string entered = (parent.empty() ? std::string(".") : parent.string()) + "/.";
    return ::faccessat(AT_FDCWD, entered.c_str(), F_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Why a save cannot write its file, in plain words, from the system's error.
std::string CannotWrite(int error, bool ofTheFile = false)
{
    // Keeps "Success" out of a message.
    if (error == 0) return String_Constants::LclString_UnableToSaveFile();
    return CannotSave(Cause(error, ofTheFile).value_or(std::system_category().message(error) + "."));
}

// A failure that SQLite reports as the disk's, from the system's error
// behind it: in plain words where there are any, else as the disk's error.
std::string DiskFailure(int error)
{
    return CannotSave(Cause(error, false).value_or(String_Constants::LclString_DiskError()));
}

// Why the system refused to put the new file in the target's place, found
// replaceable before: the file or folder changed meanwhile, or the system
// refuses for a reason of its own.
std::string CannotReplace(DocumentFiles::Replacing why)
{
    using namespace String_Constants;
    switch (why) {
    case DocumentFiles::Replacing::FileOfAnotherUser: return CannotSave(LclString_FileOfAnotherUser());
    case DocumentFiles::Replacing::FileProtected: return CannotSave(LclString_FileIsProtected());
    case DocumentFiles::Replacing::FolderProtected: return CannotSave(LclString_FolderIsProtected());
    case DocumentFiles::Replacing::Allowed: break;
    }
    return CannotSave(LclString_FileOfAnotherUserOrProtected());
}

// Why a save may not remove a file beside the document, naming it.
std::string CannotRemove(const DocumentFiles::SideFileInTheWay& inTheWay)
{
    using namespace String_Constants;
    using Why = DocumentFiles::SideFileInTheWay::Why;
    std::string cause;
    switch (inTheWay.why) {
    case Why::Link:
    case Why::Folder:
    case Why::NotAFile: cause = DocumentSource::WhyNoFile(inTheWay.why); break;
    case Why::FolderNotWritable:
        cause = Cause(inTheWay.error, false).value_or(std::system_category().message(inTheWay.error) + ".");
        break;
    case Why::FileOfAnotherUser: cause = LclString_FileOfAnotherUser(); break;
    case Why::FileProtected: cause = LclString_FileIsProtected(); break;
    case Why::FolderProtected: cause = LclString_FolderIsProtected(); break;
    }
    return CannotSave(
        Text::Filled(LclString_SideFileInTheWay(), {{"{name}", DocumentSource::ShownName(inTheWay.path)}}) + " " +
        cause);
}

// Why the worksheet cannot be written as a document that opens again, in the
// program's words; nothing when it can. An opening refuses more items, a
// value longer in its stored form, or texts longer in all, than a document
// holds; only texts can be that long.
std::optional<std::string> BeyondDocumentLimits(const MainWindowModel& window)
{
    // The settings row's texts are stored as they are.
    for (const DocumentFields::SettingField& field : DocumentFields::SettingFields) {
        const auto* slot = std::get_if<std::string MainWindowModel::*>(&field.slot);
        if (slot && (window.**slot).size() > DocumentLimits::MaxValueBytes)
            return CannotSave(String_Constants::LclString_TextTooLong());
    }
    const ListBox& list = window.LB_WorksheetItems;
    std::int64_t items = 0;
    std::vector<const LB_WorksheetItems_Row*> records;
    for (std::int64_t row = 0; row < list.ListCount(); ++row) {
        const RowRecordPtr record = RowRecordAt(list, row);
        if (!record) continue;
        if (++items > DocumentLimits::MaxItems)
            return CannotSave(String_Constants::LclString_DocumentHoldsAtMostItems());
        records.push_back(record.get());
        for (const DocumentFields::ItemField& field : DocumentFields::ItemFields) {
            const auto* slot = std::get_if<std::string LB_WorksheetItems_Row::*>(&field.slot);
            if (!slot) continue;
            const std::string& text = (*record).**slot;
            // Escaping at most quadruples a text: only a long one needs counting.
            if (text.size() > DocumentLimits::MaxValueBytes / 4 &&
                M_TextProcessing::SQLizedLength(text) > DocumentLimits::MaxValueBytes)
                return CannotSave(String_Constants::LclString_TextTooLong());
        }
    }
    if (!DocumentFields::TextsFit(records)) return CannotSave(String_Constants::LclString_DocumentHoldsAtMostText());
    return std::nullopt;
}

// Why a save does not take its old document for a worksheet document, from
// DocumentTables::ReadTables's refusal and SQLite's code: in the program's
// words for a read the disk refused, a damaged document, and a file that is
// no database or holds no worksheet (replaced or emptied since it opened).
std::string NoLongerAWorksheet(const std::string& refusal, int code, int diskError)
{
    if (diskError != 0) return DiskFailure(diskError);
    switch (code) {
    case SQLITE_CORRUPT: return CannotSave(String_Constants::LclString_DocumentIsDamaged());
    case SQLITE_NOMEM: return CannotSave(String_Constants::LclString_DocumentNeedsTooMuchMemory());
    case SQLITE_NOTADB:
    case 0: return CannotSave(String_Constants::LclString_FileIsNoLongerAWorksheet());
    // Another program held it past the save's one wait; or it was cut off
    // again each time the save took it (ReadOldDocument).
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY: return CannotSave(String_Constants::LclString_DocumentHeldByAnotherProgram());
    default: return refusal;
    }
}

// A name of a document's part as a message shows it: at most a line's
// length, with no control character.
std::string Shown(std::string_view name)
{
    constexpr std::size_t MostCharacters = 40;
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A character starts at every byte but a UTF-8 continuation byte.
        if ((byte & 0xC0) != 0x80 && ++characters > MostCharacters) return shown + "\xE2\x80\xA6";
        shown += byte < 0x20 || byte == 0x7F ? ' ' : name[i];
    }
    return shown;
}

// The message of a save that left out parts of the old document: how many,
// and the first few by name.
std::string PartsLeftOut(const LaterTables::LeftOut& leftOut)
{
    std::string names;
    for (const std::string& name : leftOut.Named()) names += (names.empty() ? "\"" : ", \"") + Shown(name) + "\"";
    if (leftOut.Count() > leftOut.Named().size()) names += ", \xE2\x80\xA6";
    const std::string count = Text::FromInt(static_cast<std::int64_t>(leftOut.Count()));
    return Text::Filled(String_Constants::LclString_PartsLeftOut(), {{"{count}", count}, {"{names}", names}});
}

// A failure of one row's values: the save reports it and goes on, so that
// every such row is reported. Any other failure concerns the whole file.
bool OfOneRow(const SQLite::Exception& e)
{
    switch (e.getErrorCode()) {
    case SQLITE_TOOBIG:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return true;
    default: return false;
    }
}

// What stands in the way when SQLite fails on the whole file: the disk in
// plain words, anything else in the database's. SQLite reports a read that
// the disk refused as a damaged file; the system's error tells them apart.
std::string Obstacle(const SQLite::Exception& e, DocumentConnection* connection)
{
    // Held past the save's one wait, whichever file: the old document, read
    // or carried from.
    if (DocumentWait::HeldByAnother(e.getErrorCode()))
        return CannotSave(String_Constants::LclString_DocumentHeldByAnotherProgram());
    const int systemError = connection ? connection->DiskError() : 0;
    switch (e.getErrorCode()) {
    case SQLITE_FULL: return CannotWrite(ENOSPC);
    case SQLITE_IOERR: return DiskFailure(systemError);
    case SQLITE_CORRUPT:
        return systemError != 0 ? DiskFailure(systemError)
                                : CannotSave(String_Constants::LclString_DocumentIsDamaged());
    case SQLITE_READONLY: return CannotWrite(EACCES, true);
    // SQLite's memory is bounded while it reads the old document.
    case SQLITE_NOMEM:
        if (connection && connection->MemoryBounded())
            return CannotSave(String_Constants::LclString_DocumentNeedsTooMuchMemory());
        break;
    case SQLITE_CANTOPEN:
        if (systemError != 0) return CannotWrite(systemError);
        break;
    default: break;
    }
    return e.what();
}

// Runs the steps of a save. A failure of one row is reported, fails the save
// and it goes on; any other ends it at once with one message.
class SaveSteps {
public:
    explicit SaveSteps(std::vector<std::string>& messages) : messages_(messages) {}

    bool Run(const std::function<void()>& step)
    {
        if (ended_) return false;
        try {
            step();
            return true;
        } catch (const std::bad_alloc&) {
            // The program's own memory.
            End(sqlite3_errstr(SQLITE_NOMEM));
        } catch (const DocumentConnection::SchemaRefused& e) {
            // The old document, put in place since it was opened.
            End(CannotSave(e.what()));
        } catch (const SQLite::Exception& e) {
            if (OfOneRow(e)) {
                messages_.emplace_back(e.what());
                failed = true;
            } else {
                End(Obstacle(e, connection));
            }
        } catch (const std::exception& e) {
            End(e.what());
        }
        return false;
    }

    bool failed = false;
    // The connection of the file being read or written, for the system's
    // error behind a failure.
    DocumentConnection* connection = nullptr;

private:
    void End(std::string message)
    {
        messages_.push_back(std::move(message));
        failed = ended_ = true;
    }

    std::vector<std::string>& messages_;
    bool ended_ = false;
};

// Why a save of window to target is refused before anything is done: what
// an opening would refuse, a file that may not be replaced or written, or a
// file beside it in the way (each looked at before any is removed).
std::optional<std::string> RefusedBeforeWriting(const MainWindowModel& window, const std::string& target)
{
    if (std::optional<std::string> beyond = BeyondDocumentLimits(window)) return beyond;
    // Nothing can be made in a folder the user may not enter, writable or
    // not: said so, not as a folder that is read-only.
    if (FolderMayNotBeEntered(target)) return CannotSave(String_Constants::LclString_FolderMayNotBeEntered());
    if (const DocumentFiles::Replacing replacing = DocumentFiles::MayReplace(target);
        replacing != DocumentFiles::Replacing::Allowed)
        return CannotReplace(replacing);
    if (const int error = DocumentFiles::WhyNotWritable(target)) return CannotWrite(error, true);
    if (const auto inTheWay = DocumentFiles::SideFileInTheWayOf(target)) return CannotRemove(*inTheWay);
    return std::nullopt;
}

// Why Save As may not write at the name the user chose: it leads, through
// symbolic links, to what is no regular file (a folder, a device, a socket, a
// named pipe), which the rename would replace where the link leads. A named
// pipe at the name itself holds nothing and is replaced, as the dialog asked.
std::optional<std::string> NoFileAtChosenName(const std::string& path)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || S_ISFIFO(named.st_mode)) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return CannotWrite(EISDIR);
    return CannotSave(DocumentSource::WhyNotAFile(path));
}

// What a save takes of the old document: its tables, for the columns, tables
// and other parts this version does not know; its page size, so that what is
// carried takes the room it took; its text encoding, since SQLite carries
// records only between files of one encoding; and the file it is read from,
// open while the new file is written.
struct OldDocument {
    DocumentTables::StoredTables tables;
    std::int64_t pageSize = 0;
    std::string encoding;
    std::unique_ptr<DocumentSource> source;
    // Read from a copy SQLite completed from a journal: the copy's change
    // counter (DocumentFiles::RolledBackCounter).
    std::optional<std::uint32_t> rolledBack;
};

// Reads the old document at target, if there is one, as a step of steps.
void ReadOldDocument(SaveSteps& steps, const std::string& target, OldDocument& old)
{
    std::unique_ptr<DocumentConnection> oldDocument;
    steps.Run([&] {
        if (DocumentFiles::StateOf(target) == DocumentFiles::FileState::Missing) return;
        // A file the user may write but no longer read: said so, not in
        // SQLite's words.
        if (::faccessat(AT_FDCWD, target.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES)
            throw SQLite::Exception(CannotSave(String_Constants::LclString_FileMayNotBeRead()));
        std::string refusal;
        // A writer the save waited for that died meanwhile leaves the
        // document cut off, which a connection that only reads may not
        // complete: it is taken again, now completed in a copy, as often as
        // an opening takes it.
        for (int take = 0; take < DocumentSource::Looks; ++take) {
            steps.connection = nullptr;
            oldDocument.reset();
            old = OldDocument();
            // A cut-off document is read as SQLite completes it, on a copy:
            // the old file is not written before it is replaced.
            old.source = std::make_unique<DocumentSource>(target);
            refusal = old.source->Refusal();
            if (!refusal.empty()) {
                refusal = CannotSave(refusal);
                break;
            }
            try {
                oldDocument = std::make_unique<DocumentConnection>(old.source->Path(),
                                                                   DocumentConnection::Use::Reading);
            } catch (const SQLite::Exception& e) {
                // Cut off as it was opened.
                if ((e.getErrorCode() & 0xFF) != SQLITE_READONLY) throw;
                refusal = NoLongerAWorksheet(e.what(), SQLITE_READONLY, 0);
                continue;
            }
            steps.connection = oldDocument.get();
            int code = 0;
            refusal = DocumentTables::ReadTables(oldDocument->Db(), old.tables, &code);
            const bool cutOff = code == SQLITE_READONLY;
            // A fetch of more pages than a sound file takes fails as
            // one for want of memory: the file is damaged.
            if (oldDocument->FetchesPassed()) code = SQLITE_CORRUPT;
            if (!refusal.empty()) refusal = NoLongerAWorksheet(refusal, code, oldDocument->DiskError());
            else {
                old.pageSize = oldDocument->Db().execAndGet("PRAGMA page_size").getInt64();
                old.encoding = oldDocument->TextEncoding();
                // Taken while the copy holds its lock on the document.
                if (old.source->Path() != target)
                    old.rolledBack = DocumentFiles::RolledBackCounter(target, oldDocument->Db().getHandle());
            }
            // A copy read as another program wrote the document may show a
            // mixture of two of its states, sound or not: it is taken again,
            // as an opening takes it, and past the looks said so.
            if (old.source->Moved()) {
                refusal = CannotSave(String_Constants::LclString_DocumentHeldByAnotherProgram());
                continue;
            }
            if (!cutOff) break;
        }
        if (!refusal.empty()) throw SQLite::Exception(refusal);
    });
    steps.connection = nullptr;
}

// Writes the worksheet of window into the new file of connection, in the old
// document's page size, encoding and columns: one transaction, after the
// file's header alone.
void WriteWorksheet(SaveSteps& steps, DocumentConnection& connection, const MainWindowModel& window,
                    const OldDocument& old)
{
    steps.Run([&] {
        SQLite::Database& db = connection.Db();
        // A failed save throws the file away, so it needs no journal on disk,
        // and one sync at the end (Sync) is enough.
        db.exec("PRAGMA journal_mode=MEMORY");
        db.exec("PRAGMA synchronous=OFF");
        if (old.pageSize > 0) db.exec("PRAGMA page_size=" + std::to_string(old.pageSize));
        // One of SQLite's own names (DocumentConnection::TextEncoding).
        if (!old.encoding.empty()) db.exec("PRAGMA encoding='" + old.encoding + "'");
        // SQLite writes a file's header only at a commit: a save ended before
        // the worksheet's commit would leave a file nothing marks as a save's.
        // The header goes first, on its own, and reaches the disk before
        // anything else: an ended save's file is empty or begins as an SQLite
        // database, which the next save removes.
        db.exec("PRAGMA user_version=0");
        connection.Sync();

        // One transaction writes the worksheet; what a later version
        // added follows (LaterTables), each part in one of its own.
        db.exec("BEGIN TRANSACTION");
        const std::string createDocument = CreateTable("Document", DocumentFields::DocumentTableColumnDefinitions(),
                                                       old.tables.document);
        const std::string createData = CreateTable("Data", DocumentFields::DataTableColumnDefinitions(),
                                                   old.tables.data);
        Debug::Log(createDocument);
        steps.Run([&] { db.exec(createDocument); });
        Debug::Log(createData);
        steps.Run([&] { db.exec(createData); });
        steps.Run([&] {
            SQLite::Statement insert(db, InsertStatement("Document", DocumentFields::SettingFields));
            BindRow(insert, DocumentFields::SettingFields, window);
            insert.exec();
        });
        std::unique_ptr<SQLite::Statement> insert;
        steps.Run([&] {
            insert = std::make_unique<SQLite::Statement>(db, InsertStatement("Data", DocumentFields::ItemFields));
        });
        const ListBox& list = window.LB_WorksheetItems;
        for (std::int64_t row = 0; insert && row < list.ListCount(); ++row) {
            const RowRecordPtr record = RowRecordAt(list, row);
            if (!record) continue;
            steps.Run([&] {
                insert->tryReset();
                insert->clearBindings();
                BindRow(*insert, DocumentFields::ItemFields, *record);
                insert->exec();
            });
        }
        insert.reset();

        if (!steps.failed) steps.Run([&] { db.exec("COMMIT"); });
        if (steps.failed) db.tryExec("ROLLBACK");
    });
}

// The document as the window last read or wrote it, looked for again after
// each of a save's waits before its new file takes the document's place:
// where it is gone, another program changed it, and the save asks.
struct ReadState {
    DocumentFiles::DocumentIdentity identity;
    // OldDocument's.
    std::optional<std::uint32_t> rolledBack;
};

// How putting a save's new file in the document's place ended: why it was
// not (failure), or that another program changed the document during a
// wait (changedElsewhere); neither once it is in place.
struct Replaced {
    std::optional<std::string> failure;
    bool changedElsewhere = false;
};

// Puts the new file of a save in the place of the document at target: what
// SQLite kept beside the old file is completed into it and removed, and the
// new file renamed over it. Where read is given, it is looked for as read.
Replaced ReplaceDocument(DocumentFiles::SaveFile& file, const std::string& target, const ReadState* read)
{
    // A journal or log SQLite kept beside the old file would be applied to
    // the new one once it has the old one's name. SQLite first completes what
    // they hold, then what is left of them goes, only once nothing in them is
    // still to be taken in and none is in the way: a save that stops here, or
    // a crash at any step, leaves the old document whole, or the new one.
    // Looked at again here for a file put beside the document as it wrote.
    if (const auto inTheWay = DocumentFiles::SideFileInTheWayOf(target)) {
        return {CannotRemove(*inTheWay)};
    }
    // SQLite makes the log's index as it opens a log; where the save then
    // fails, it goes again.
    struct stat index {};
    const bool hadLogIndex = ::lstat(DocumentFiles::LogIndexOf(target).c_str(), &index) == 0;
    // A log another program has open is that program's: neither taken in
    // nor removed (its index would go from under it) until it closes.
    if (DocumentWait::WaitWhile([&] { return DocumentFiles::LogInUse(target); }))
        return {CannotSave(String_Constants::LclString_DocumentHeldByAnotherProgram())};
    // That program may have committed and closed the log meanwhile.
    if (const auto now = DocumentFiles::DocumentIdentityOf(target); read && now && *now != read->identity)
        return {std::nullopt, true};
    if (DocumentFiles::StateOf(target) == DocumentFiles::FileState::CutOff) {
        bool held = false;
        bool changed = false;
        try {
            DocumentFiles::LogKeptOpen keptOpen(target);
            DocumentConnection connection(target, DocumentConnection::Use::Changing);
            SQLite::Database& db = connection.Db();
            db.exec("PRAGMA schema_version");
            // It may have waited for another program's lock: what it
            // completed, or found completed, is the state read, or that
            // program's change; so is what its checkpoint waits for.
            const std::int64_t before = db.execAndGet("PRAGMA data_version").getInt64();
            changed = read && !DocumentFiles::HoldsState(target, db.getHandle(), read->identity, read->rolledBack);
            // A log that another program still reads or writes is not taken
            // in whole: the checkpoint's first column says it was held.
            if (!changed) held = db.execAndGet("PRAGMA wal_checkpoint(TRUNCATE)").getInt() != 0;
            if (read && db.execAndGet("PRAGMA data_version").getInt64() != before) changed = true;
        } catch (const SQLite::Exception& e) {
            // Another program holds it past the save's one wait: what lies
            // beside it may be that program's.
            held = DocumentWait::HeldByAnother(e.getErrorCode());
        } catch (const std::exception&) {
            // Not a database SQLite can complete: it is replaced anyway, once
            // nothing beside it would be applied to the new file.
        }
        if (held || changed) {
            if (!hadLogIndex) DocumentFiles::RemoveLogIndexMade(target);
            if (changed) return {std::nullopt, true};
            return {CannotSave(String_Constants::LclString_DocumentHeldByAnotherProgram())};
        }
    }
    if (const auto holding = DocumentFiles::SideFileHoldingChanges(target)) {
        if (!hadLogIndex) DocumentFiles::RemoveLogIndexMade(target);
        return {CannotSave(Text::Filled(holding->unreadable ? String_Constants::LclString_SideFileUnreadable()
                                                            : String_Constants::LclString_SideFileHoldsChanges(),
                                        {{"{name}", DocumentSource::ShownName(holding->path)}}))};
    }
    if (const int error = DocumentFiles::RemoveJournals(target)) {
        return {CannotWrite(error)};
    }
    if (!file.Replace()) {
        // Another program removed the file being written, which leaves the
        // document as it was; or the system refuses to replace a file of
        // another user, or a protected one, changed since it was looked at.
        return {file.Removed()          ? CannotSave(String_Constants::LclString_FileBeingWrittenRemoved())
                : file.Error() == EPERM ? CannotReplace(DocumentFiles::MayReplace(target))
                                        : CannotWrite(file.Error())};
    }
    return {};
}

// The new file a save put at target, as it stands there: another program's
// file put in its place at once is not it, and the next save asks.
std::optional<DocumentFiles::DocumentIdentity> Written(const DocumentFiles::SaveFile& file, const std::string& target)
{
    const std::optional<DocumentFiles::FileIdentity> written = file.Identity();
    std::optional<DocumentFiles::DocumentIdentity> found = DocumentFiles::DocumentIdentityOf(target);
    if (!written || (found && found->file == *written)) return found;
    return DocumentFiles::DocumentIdentity{*written, 0, std::nullopt};
}

}  // namespace

DocumentResult WorksheetDocument::Save_WorksheetToFile(MainWindowModel& window, ChangedElsewhere changed)
{
    if (!HasFile()) {
        Debug::Log("MainWindow.Save_WorksheetToFile: theWorksheetDB = nil");
        return {};
    }
    return Write(window, theWorksheetDBFilePath, true, changed);
}

DocumentResult WorksheetDocument::SaveAs_WorksheetToFile(MainWindowModel& window, const std::string& path,
                                                         ChangedElsewhere changed)
{
    const std::string target = DocumentFiles::Canonical(path);
    if (target.empty()) {
        Debug::Log("MainWindow.SaveAs_WorksheetToFile: theWorksheetDB = nil");
        return {};
    }
    if (std::optional<std::string> refused = NoFileAtChosenName(path)) {
        DocumentResult result;
        result.messages.push_back(std::move(*refused));
        return result;
    }
    // The window's own file, by whatever name, is saved as Save saves it:
    // what it holds beyond this version's tables comes along.
    DocumentResult result = Write(window, target, HoldsFile(target), changed);
    if (result.ok) {
        theWorksheetDBFilePath = target;
        theWorksheetDBFileName = DocumentFiles::FileName(target);
    }
    return result;
}

DocumentResult WorksheetDocument::Write(MainWindowModel& window, const std::string& target, bool keepOldDocument,
                                        ChangedElsewhere changed)
{
    // Another program holding the document is waited for once.
    const DocumentWait::Operation operation;
    DocumentResult result;
    const auto changedElsewhere = [&result] {
        result.changedElsewhere = true;
        return result;
    };
    SaveSteps steps(result.messages);
    if (std::optional<std::string> refused = RefusedBeforeWriting(window, target)) {
        result.messages.push_back(std::move(*refused));
        return result;
    }
    OldDocument old;
    if (keepOldDocument) {
        ReadOldDocument(steps, target, old);
        if (steps.failed) return result;
    }
    // Another program's change to the window's own file is replaced only
    // where the user said so: asked before anything is written, and again
    // just before the new file takes its place. (The save dialog asked of
    // another file chosen.)
    const bool keepChanges = keepOldDocument && changed == ChangedElsewhere::Keep;
    if (keepChanges && ChangedSince(target)) return changedElsewhere();

    // The new document is built beside the old one, which stays untouched
    // until the new one is complete and on disk.
    DocumentFiles::SaveFile file(target);
    if (file.Path().empty()) {
        result.messages.push_back(file.Error() == ENOLCK ? CannotSave(String_Constants::LclString_FilesCannotBeLocked())
                                                         : CannotWrite(file.Error()));
        return result;
    }

    // Open until the steps are done, so that the system's error behind a
    // failure can still be asked of it.
    std::unique_ptr<DocumentConnection> connection;
    steps.Run([&] {
        try {
            connection = std::make_unique<DocumentConnection>(file.Path(), DocumentConnection::Use::Writing);
        } catch (const SQLite::Exception&) {
            // Another program removed the file before SQLite opened it, as
            // it may remove it later (see Replace below).
            if (file.Removed())
                throw SQLite::Exception(CannotSave(String_Constants::LclString_FileBeingWrittenRemoved()));
            throw;
        }
        steps.connection = connection.get();
    });
    if (connection) WriteWorksheet(steps, *connection, window, old);
    // The old file is outside input: a part of it that cannot be carried
    // is left out, and takes nothing else with it.
    LaterTables::LeftOut leftOut;
    if (connection && !steps.failed && old.source)
        steps.Run([&] { leftOut = LaterTables::Carry(*connection, old.source->Path(), old.tables); });
    // On disk before it takes the document's name: after a power cut the name
    // holds the old document or the new one, never a torn file. A transaction
    // left open (LaterTables, for want of memory) would be rolled back as the
    // connection closes, after it was taken for written, never flushed.
    if (connection && !steps.failed)
        steps.Run([&] {
            if (connection->InTransaction()) {
                const int error = connection->DiskError();
                throw SQLite::Exception(error != 0 ? DiskFailure(error)
                                                   : String_Constants::LclString_UnableToSaveFile());
            }
            connection->Sync();
        });
    steps.connection = nullptr;
    connection.reset();
    // What was carried of a copy read as another program wrote the document
    // may mix two of its states (ReadOldDocument): said so, where the save
    // does not ask.
    const bool carriedMoved = old.source && old.source->Moved();
    // Done with: a copy of a cut-off document holds SQLite's lock on it,
    // which would hold off the save's own completing of it.
    old.source.reset();
    if (steps.failed) return result;

    const bool changedSince = ChangedSince(target);
    if (keepChanges && changedSince) return changedElsewhere();
    if (carriedMoved) {
        result.messages.push_back(CannotSave(String_Constants::LclString_DocumentHeldByAnotherProgram()));
        return result;
    }
    // Looked for again after each wait of the replacing.
    std::optional<ReadState> read;
    if (keepChanges && identity_) read = ReadState{*identity_, old.rolledBack};
    Replaced replaced = ReplaceDocument(file, target, read ? &*read : nullptr);
    if (replaced.changedElsewhere) return changedElsewhere();
    if (replaced.failure) {
        // SQLite may have taken into the file what lay beside it, which
        // keeps what the window opened: no change of another program.
        if (!changedSince) identity_ = DocumentFiles::DocumentIdentityOf(target);
        result.messages.push_back(std::move(*replaced.failure));
        return result;
    }
    if (!file.PermissionsKept()) result.messages.push_back(String_Constants::LclString_PermissionsNotKept());
    if (!leftOut.Empty()) result.messages.push_back(PartsLeftOut(leftOut));
    // Saves that were ended before completing left their files beside it.
    DocumentFiles::RemoveLeftoverSaveFiles(std::filesystem::path(target).parent_path().string());

    identity_ = Written(file, target);
    window.ContentsChanged = false;
    result.ok = true;
    return result;
}
