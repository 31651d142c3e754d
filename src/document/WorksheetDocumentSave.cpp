#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <cerrno>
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
#include "document/DocumentSource.h"
#include "document/DocumentTables.h"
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

// Data's texts, Booleans and colours are stored escaped; integers go to
// SQLite as integers.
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
// that whatever words it holds ("INTEGER PRIMARY KEY", "TEXT CHECK (0)")
// name the type as in the file and make no constraint of it.
std::string TypeAfterName(const std::string& type)
{
    return type.empty() ? std::string() : " " + QuotedName(type);
}

// The statement that creates a table with the columns of the current
// format and, after them, the columns of the old file's table that this
// version does not know: names and types only, no constraint, no default.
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

// The schema under which a save that carries tables over reads its old
// document.
constexpr std::string_view OldSchema = "old";

// Bytes that a row takes in a file at least, with room to spare: SQLite
// stores no cell in less than four bytes, and points at each with two more.
constexpr std::uint64_t MinRowBytes = 4;
// Steps of SQLite's machine that reading the rows of a carried table may
// take per byte of the old file. Reading takes a few steps per row, and no
// more rows than MinRowBytes allow are read, so this reads whatever a sound
// file holds.
constexpr std::uint64_t ReadStepsPerByte = 4;
// Steps that copying a row takes per column, beyond reading it: a row gives
// a value for every column of its table, also a row stored before most of
// them were added, which takes no room for them in the file.
constexpr std::uint64_t CopyStepsPerValue = 2;
// Bytes by which copying a carried table may grow the new file: twice the
// old file's, a few for every value (a column added after a row was stored
// takes a byte in the row once copied), and a megabyte to spare. A file
// whose rows take a long default for a column added later would grow far
// more, and is stopped so.
constexpr std::uint64_t CopyBytesPerOldByte = 2;
constexpr std::uint64_t CopyBytesPerValue = 2;
constexpr std::uint64_t CopySpareBytes = std::uint64_t{1} << 20;

// An ordinary table of the old document that this version does not know,
// with its columns as stored.
struct CarriedTable {
    std::string name;
    std::vector<DocumentTables::StoredColumn> columns;
};

// The tables among names that a save carries over. A table with generated
// columns computes values when read, and is left behind.
std::vector<CarriedTable> CarriedTables(SQLite::Database& old, const std::vector<std::string>& names)
{
    std::vector<CarriedTable> tables;
    for (const std::string& name : names) {
        bool computed = false;
        std::vector<DocumentTables::StoredColumn> columns = DocumentTables::TableColumns(old, name, computed);
        if (!computed && !columns.empty()) tables.push_back({name, std::move(columns)});
    }
    return tables;
}

// The size in bytes of the old document at file.
std::uint64_t OldFileBytes(const std::string& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Whether what kept a carried table from being copied lies in the old file:
// a damaged page (one that the disk read without failing), a value larger
// than SQLite takes, or more work or room than the file's size and the
// table's columns allow. Anything else, the new file's disk above all, ends
// the save.
bool CauseInOldFile(const SQLite::Exception& e, DocumentConnection& connection)
{
    switch (e.getErrorCode() & 0xFF) {
    case SQLITE_CORRUPT: return connection.DiskError() == 0;
    case SQLITE_TOOBIG:
    case SQLITE_INTERRUPT: return true;
    default: return false;
    }
}

// Copies a carried table, with its rows, from the old document attached as
// OldSchema, in a transaction of its own: names and types only, no
// constraint, default, index or trigger. The values go from file to file
// inside SQLite, uninterpreted and unbounded in size, as the program never
// reads them. The old file holds oldBytes: a table that gives more rows
// than fit in them repeats its rows (a page shared by many branches of its
// tree, made to go on without end) and is left out. Copying the rows takes
// work and room by the file's bytes and by the rows and the table's
// columns, and is bounded so. False, with nothing of the table written,
// when the old file keeps it from being copied (CauseInOldFile); any other
// failure throws.
bool CopyTable(DocumentConnection& connection, const CarriedTable& table, std::uint64_t oldBytes)
{
    SQLite::Database& db = connection.Db();
    std::string definitions;
    std::string names;
    for (const auto& column : table.columns) {
        if (!names.empty()) {
            definitions += ", ";
            names += ", ";
        }
        definitions += QuotedName(column.name) + TypeAfterName(column.type);
        names += QuotedName(column.name);
    }
    const std::string name = QuotedName(table.name);
    const std::string rows = QuotedName(OldSchema) + "." + name + " NOT INDEXED";
    const std::uint64_t mostRows = oldBytes / MinRowBytes;
    const std::uint64_t readWork = DocumentConnection::MaxWork + ReadStepsPerByte * oldBytes;
    try {
        connection.BoundWork(readWork);
        const std::string counting = "SELECT count(1) FROM (SELECT 1 FROM " + rows + " LIMIT " +
                                     std::to_string(mostRows + 1) + ")";
        const auto count = static_cast<std::uint64_t>(db.execAndGet(counting).getInt64());
        if (count > mostRows) return false;
        const std::uint64_t values = count * table.columns.size();
        connection.BoundWork(readWork + CopyStepsPerValue * values);
        connection.BoundSize(connection.FileBytes() + CopyBytesPerOldByte * oldBytes + CopyBytesPerValue * values +
                             CopySpareBytes);
        db.exec("SAVEPOINT carried");
        db.exec("CREATE TABLE main." + name + " (" + definitions + ")");
        db.exec("INSERT INTO main." + name + " (" + names + ") SELECT " + names + " FROM " + rows);
        db.exec("RELEASE carried");
        connection.BoundSize(0);
        return true;
    } catch (const SQLite::Exception& e) {
        connection.BoundSize(0);
        // The table's savepoint is the whole transaction: rolled back
        // whole, as a savepoint alone would not end it after a damaged
        // page. (SQLite has done so itself when it stopped a statement
        // that writes.)
        db.tryExec("ROLLBACK");
        if (CauseInOldFile(e, connection)) return false;
        throw;
    }
}

std::string CannotSave(const std::string& cause)
{
    return String_Constants::LclString_UnableToSaveFile() + " " + cause;
}

// A cause in plain words for the system's error; nothing for an error
// without one. ofTheFile when the error concerns the document file itself
// rather than its folder or disk.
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
    case ENOENT:
    case ENOTDIR: return LclString_FolderIsMissing();
    case EISDIR: return LclString_FolderHasThatName();
    default: return std::nullopt;
    }
}

// Why a save cannot write its file, in plain words, from the system's
// error.
std::string CannotWrite(int error, bool ofTheFile = false)
{
    if (error == 0) return String_Constants::LclString_UnableToSaveFile();
    return CannotSave(Cause(error, ofTheFile).value_or(std::system_category().message(error) + "."));
}

// A failure that SQLite reports as the disk's, from the system's error
// behind it: in plain words where there are any, else as the disk's error.
std::string DiskFailure(int error)
{
    return CannotSave(Cause(error, false).value_or(String_Constants::LclString_DiskError()));
}

// Why the new file could not be put in the target's place when the system
// refused it, although the target was found replaceable before: the file
// or the folder changed meanwhile, or the system refuses for a reason of
// its own.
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

// Why the worksheet cannot be written as a document that opens again, in
// the program's words; nothing when it can. An opening refuses a document
// with more items, or a value longer in its stored form, than a document
// holds. Only texts can be that long: the other values are numbers, words
// and colours of a few characters.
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
    for (std::int64_t row = 0; row < list.ListCount(); ++row) {
        const RowRecordPtr record = RowRecordAt(list, row);
        if (!record) continue;
        if (++items > DocumentLimits::MaxItems)
            return CannotSave(String_Constants::LclString_DocumentHoldsAtMostItems());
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
    return std::nullopt;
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
    const int systemError = connection ? connection->DiskError() : 0;
    switch (e.getErrorCode()) {
    case SQLITE_FULL: return CannotWrite(ENOSPC);
    case SQLITE_IOERR: return DiskFailure(systemError);
    case SQLITE_CORRUPT:
        return systemError != 0 ? DiskFailure(systemError)
                                : CannotSave(String_Constants::LclString_DocumentIsDamaged());
    case SQLITE_READONLY: return CannotWrite(EACCES, true);
    case SQLITE_CANTOPEN:
        if (systemError != 0) return CannotWrite(systemError);
        break;
    default: break;
    }
    return e.what();
}

// Runs the steps of a save. A failure of one row is reported and marks the
// save as failed, and the save goes on; any other failure ends it at once
// with one message, and the steps after it do not run.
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
            End(sqlite3_errstr(SQLITE_NOMEM));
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

}  // namespace

DocumentResult WorksheetDocument::Save_WorksheetToFile(MainWindowModel& window)
{
    if (!HasFile()) {
        Debug::Log("MainWindow.Save_WorksheetToFile: theWorksheetDB = nil");
        return {};
    }
    return Write(window, theWorksheetDBFilePath, true);
}

DocumentResult WorksheetDocument::SaveAs_WorksheetToFile(MainWindowModel& window, const std::string& path)
{
    const std::string target = DocumentFiles::Canonical(path);
    if (target.empty()) {
        Debug::Log("MainWindow.SaveAs_WorksheetToFile: theWorksheetDB = nil");
        return {};
    }
    DocumentResult result = Write(window, target, false);
    if (result.ok) {
        theWorksheetDBFilePath = target;
        theWorksheetDBFileName = DocumentFiles::FileName(target);
    }
    return result;
}

DocumentResult WorksheetDocument::Write(MainWindowModel& window, const std::string& target, bool keepOldDocument)
{
    DocumentResult result;
    SaveSteps steps(result.messages);

    // What an opening would refuse is not written: the document would never
    // open again.
    if (std::optional<std::string> beyond = BeyondDocumentLimits(window)) {
        result.messages.push_back(std::move(*beyond));
        return result;
    }
    // A file that may not be replaced or written is named before anything
    // is done.
    if (const DocumentFiles::Replacing replacing = DocumentFiles::MayReplace(target);
        replacing != DocumentFiles::Replacing::Allowed) {
        result.messages.push_back(CannotReplace(replacing));
        return result;
    }
    if (const int error = DocumentFiles::WhyNotWritable(target)) {
        result.messages.push_back(CannotWrite(error, true));
        return result;
    }

    // The tables of the old document, for the columns and tables this
    // version does not know. Nothing else of the old file is carried over,
    // least of all what could run (triggers, views).
    DocumentTables::StoredTables old;
    std::vector<CarriedTable> carried;
    // Open while the new file is written, for the carried tables' rows.
    std::unique_ptr<DocumentSource> oldSource;
    if (keepOldDocument) {
        std::unique_ptr<DocumentConnection> oldDocument;
        steps.Run([&] {
            if (DocumentFiles::StateOf(target) == DocumentFiles::FileState::Missing) return;
            // A cut-off document is read as SQLite completes it, on a copy:
            // the old file is not written before it is replaced.
            oldSource = std::make_unique<DocumentSource>(target);
            std::string refusal = oldSource->Refusal();
            if (refusal.empty()) {
                oldDocument = std::make_unique<DocumentConnection>(oldSource->Path(), DocumentConnection::Use::Reading);
                steps.connection = oldDocument.get();
                int code = 0;
                refusal = DocumentTables::ReadTables(oldDocument->Db(), old, &code);
                if (refusal.empty()) carried = CarriedTables(oldDocument->Db(), old.others);
                // A read the disk refused is no damage of the document.
                else if (const int error = oldDocument->DiskError()) refusal = DiskFailure(error);
                else if (code == SQLITE_CORRUPT) refusal = CannotSave(String_Constants::LclString_DocumentIsDamaged());
            }
            if (!refusal.empty()) throw SQLite::Exception(refusal);
        });
        steps.connection = nullptr;
        if (steps.failed) return result;
    }

    // The new document is built beside the old one, which stays untouched
    // until the new one is complete and on disk.
    DocumentFiles::SaveFile file(target);
    if (file.Path().empty()) {
        result.messages.push_back(CannotWrite(file.Error()));
        return result;
    }

    // Open until the steps are done, so that the system's error behind a
    // failure can still be asked of it.
    std::unique_ptr<DocumentConnection> connection;
    steps.Run([&] {
        connection = std::make_unique<DocumentConnection>(file.Path(), DocumentConnection::Use::Writing);
        steps.connection = connection.get();
    });
    if (connection)
        steps.Run([&] {
            SQLite::Database& db = connection->Db();
            // A failed save throws the file away, so it needs no journal on disk,
            // and one sync at the end (Sync) is enough.
            db.exec("PRAGMA journal_mode=MEMORY");
            db.exec("PRAGMA synchronous=OFF");
            // The carried tables are read from the old file itself (outside
            // a transaction, as SQLite attaches files).
            if (!carried.empty()) connection->AttachToCopyFrom(oldSource->Path(), OldSchema);

            // One transaction writes the worksheet; the carried tables
            // follow, each in one of its own.
            db.exec("BEGIN TRANSACTION");
            const std::string createDocument = CreateTable("Document", DocumentFields::DocumentTableColumnDefinitions(),
                                                           old.document);
            const std::string createData = CreateTable("Data", DocumentFields::DataTableColumnDefinitions(), old.data);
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
    // The old file is outside input: a table of it that cannot be copied
    // is left out, and takes nothing else with it.
    bool carriedWhole = true;
    if (connection && !steps.failed && !carried.empty()) {
        const std::uint64_t oldBytes = OldFileBytes(oldSource->Path());
        for (const CarriedTable& table : carried)
            steps.Run([&] {
                if (!CopyTable(*connection, table, oldBytes)) carriedWhole = false;
            });
    }
    // On disk before it takes the document's name: after a power cut the
    // name holds the old document or the new one, never a torn file.
    if (connection && !steps.failed) steps.Run([&] { connection->Sync(); });
    steps.connection = nullptr;
    connection.reset();
    if (steps.failed) return result;

    // A journal or log that SQLite kept beside the old file would be applied
    // to the new one once it has the old one's name. SQLite first completes
    // what they hold (so that the old file stays sound until it is
    // replaced), then whatever is left of them goes.
    if (DocumentFiles::StateOf(target) == DocumentFiles::FileState::CutOff) {
        try {
            DocumentConnection connection(target, DocumentConnection::Use::Changing);
            connection.Db().exec("PRAGMA schema_version");
            connection.Db().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        } catch (const std::exception&) {
            // Not a database SQLite can complete: it is replaced anyway.
        }
    }
    if (const int error = DocumentFiles::RemoveJournals(target)) {
        result.messages.push_back(CannotWrite(error));
        return result;
    }
    if (!file.Replace()) {
        // The system refuses to replace a file of another user in a shared
        // folder, or a protected one: named as such when it changed since
        // it was looked at.
        result.messages.push_back(file.Error() == EPERM ? CannotReplace(DocumentFiles::MayReplace(target))
                                                        : CannotWrite(file.Error()));
        return result;
    }
    if (!file.PermissionsKept()) result.messages.push_back(String_Constants::LclString_PermissionsNotKept());
    if (!carriedWhole) result.messages.push_back(String_Constants::LclString_NewerVersionPartsNotKept());
    // Saves that were ended before completing left their files beside it.
    DocumentFiles::RemoveLeftoverSaveFiles(std::filesystem::path(target).parent_path().string());

    window.ContentsChanged = false;
    result.ok = true;
    return result;
}
