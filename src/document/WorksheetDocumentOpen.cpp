#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"
#include "document/DocumentConnection.h"
#include "document/DocumentFields.h"
#include "document/DocumentFiles.h"
#include "document/DocumentFormat.h"
#include "document/DocumentIdentity.h"
#include "document/DocumentSource.h"
#include "document/DocumentTables.h"
#include "document/DocumentWait.h"
#include "document/SqliteProgram.h"
#include "document/SqliteStatement.h"
#include "document/WorksheetDocument.h"
#include "kinds/KindTable.h"
#include "model/Debug.h"
#include "model/DocumentLimits.h"
#include "model/KindKeys.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "platform/Overloaded.h"
#include "platform/Text.h"

using namespace DocumentFormat;
using M_TextProcessing::Stringize;

namespace {

// Documents older than this hold the variant of a "Missing operators" item
// in its Mode, in an older numbering.
constexpr std::int64_t FirstVersionWithMissingOperatorTypes = 8;

// The bytes of the file's values that an opening takes, counted against
// the most it may take of what SQLite has read of the file on connection
// (DocumentBounds::ValuesTaken; TakenByKeys where a table read is told
// sound only by its keys; DefaultsGiven for what a schema's DEFAULT gives).
class Taking {
public:
    explicit Taking(const DocumentConnection& connection) : connection_(connection) {}
    ~Taking()
    {
        peak_.Note(bytes_, most_);
        peak_.RecordAs(BoundUse::Bound::ValuesTaken);
        givenPeak_.RecordAs(BoundUse::Bound::DefaultsGiven);
    }
    Taking(const Taking&) = delete;
    Taking& operator=(const Taking&) = delete;

    // From now on, as a table told sound by its keys is read.
    void ByKeys()
    {
        byKeys_ = true;
        Weigh(connection_.DataRead());
    }

    // Counts bytes taken, which a schema's DEFAULT may have given or not:
    // false, and nothing counted, past a bound.
    bool Take(std::uint64_t bytes, bool given)
    {
        // The bound moves only as SQLite reads more of the file.
        if (const std::uint64_t read = connection_.DataRead(); read != read_) Weigh(read);
        if (bytes > most_ - std::min(bytes_, most_)) return false;
        if (given) {
            const std::uint64_t most = DocumentBounds::DefaultsGiven.For(bytes_ - given_);
            if (bytes > most - std::min(given_, most)) return false;
            given_ += bytes;
            givenPeak_.Note(given_, most);
        }
        bytes_ += bytes;
        return true;
    }

private:
    // Sets the bound for read bytes read, the share taken of the one before
    // noted: the largest share of a bound is taken just before it grows.
    void Weigh(std::uint64_t read)
    {
        peak_.Note(bytes_, most_);
        read_ = read;
        most_ = DocumentBounds::ValuesTaken.For(read);
        if (byKeys_) most_ = std::min(most_, DocumentBounds::TakenByKeys.For(read));
    }

    const DocumentConnection& connection_;
    bool byKeys_ = false;
    std::uint64_t bytes_ = 0;
    // Of them, those a DEFAULT may have given.
    std::uint64_t given_ = 0;
    std::uint64_t read_ = 0;
    std::uint64_t most_ = DocumentBounds::ValuesTaken.For(0);
    BoundUse::Peak peak_;
    BoundUse::Peak givenPeak_;
};

// What the schema's DEFAULT of each column of statement's result gives a
// record that stores no value for it (one of fewer columns than its table),
// as SQLite's program for it, sql, shows it in the instruction that reads
// the column (a text up to its first NUL byte, in the file's encoding;
// "(blob)" for a blob). Empty, so that any value may be the DEFAULT's, where
// a column of columns that has one shows nothing; none without one.
// The longest text each may give is longest: a DEFAULT's value is no longer
// than its statement, but for a number's digits.
std::vector<std::optional<std::string>> DefaultsOf(SQLite::Database& db, const std::string& sql,
                                                   sqlite3_stmt* statement,
                                                   const std::vector<DocumentTables::StoredColumn>& columns,
                                                   std::vector<std::size_t>& longest)
{
    std::vector<std::optional<std::string>> defaults(static_cast<std::size_t>(sqlite3_column_count(statement)));
    longest.assign(defaults.size(), std::numeric_limits<std::size_t>::max());
    for (std::size_t c = 0; c < defaults.size(); ++c)
        if (const char* name = sqlite3_column_name(statement, static_cast<int>(c)))
            for (const DocumentTables::StoredColumn& column : columns)
                if (column.defaulted && Text::EqualsIgnoreCase(column.name, name)) {
                    defaults[c] = "";
                    longest[c] = column.defaultBytes + 32;
                }
    const SqliteProgram::Program program = SqliteProgram::Compile(db, sql);
    const auto row = std::find_if(program.begin(), program.end(),
                                  [](const SqliteProgram::Instruction& i) { return i.opcode == "ResultRow"; });
    if (row == program.end()) return defaults;
    for (const SqliteProgram::Instruction& i : program)
        if (i.opcode == "Column" && !i.p4.empty() && i.p3 >= row->p1 && i.p3 - row->p1 < row->p2 &&
            static_cast<std::size_t>(i.p3 - row->p1) < defaults.size())
            defaults[static_cast<std::size_t>(i.p3 - row->p1)] = i.p4;
    return defaults;
}

// A query read through SQLite's C interface: each cell is looked at where
// SQLite holds it, and only what the opening keeps is copied.
class Query {
public:
    // Throws SQLite::Exception. The texts read count against taking, where
    // given, those a DEFAULT of the table's columns may have given besides.
    Query(SQLite::Database& db, const std::string& sql, Taking* taking = nullptr,
          const std::vector<DocumentTables::StoredColumn>& columns = {})
        : db_(db.getHandle()),
          statement_(SqliteStatement::Prepare(db_, sql)),
          taking_(taking),
          defaults_(taking ? DefaultsOf(db, sql, statement_.get(), columns, longest_)
                           : std::vector<std::optional<std::string>>())
    {
    }

    // Binds a text to parameter 1 and on. Throws SQLite::Exception.
    void Bind(int parameter, std::string_view text)
    {
        const int bound = sqlite3_bind_text(statement_.get(), parameter, text.data(), static_cast<int>(text.size()),
                                            SQLITE_TRANSIENT);
        if (bound != SQLITE_OK) throw SQLite::Exception(db_, bound);
    }

    // Steps to the next row; false after the last. Throws SQLite::Exception.
    bool Step()
    {
        const int stepped = sqlite3_step(statement_.get());
        if (stepped == SQLITE_ROW) return true;
        if (stepped == SQLITE_DONE) return false;
        throw SQLite::Exception(db_, stepped);
    }

    // The result's column of that name in any letter case, or -1.
    int Column(std::string_view name) const
    {
        const int count = sqlite3_column_count(statement_.get());
        for (int i = 0; i < count; ++i)
            if (const char* column = sqlite3_column_name(statement_.get(), i);
                column && Text::EqualsIgnoreCase(column, name))
                return i;
        return -1;
    }

    // The current row's text of a column, held by SQLite until the next
    // step; empty without a value. Throws SQLite::Exception for want of
    // memory, and for a file whose values come to more than it may take.
    std::string_view Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
        if (!text) {
            // SQLite gives no text where it had no memory to convert a value.
            if (sqlite3_column_type(statement_.get(), column) != SQLITE_NULL)
                throw SQLite::Exception(sqlite3_errstr(SQLITE_NOMEM), SQLITE_NOMEM);
            return {};
        }
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column));
        // A value is measured as the text the program takes, whatever the
        // file's encoding stores it in.
        if (bytes > DocumentLimits::MaxValueBytes)
            throw SQLite::Exception(sqlite3_errstr(SQLITE_TOOBIG), SQLITE_TOOBIG);
        // A sound file holds each of its values once, within this bound;
        // records that share their pages, or given long DEFAULTs, pass it.
        if (taking_ && !taking_->Take(bytes, Given(column, {text, bytes})))
            throw SQLite::Exception(sqlite3_errstr(SQLITE_CORRUPT), SQLITE_CORRUPT);
        return {text, bytes};
    }

    // SQLite's own conversion: a number's text gives the number, NULL 0, and
    // a value beyond 64 bits the nearest end.
    std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }

private:
    // Whether the DEFAULT of column may have given text: it is as the
    // program shows the DEFAULT, or begins so. A stored value may be taken
    // for one, never one the DEFAULT gave for a stored one, nor one longer
    // than a DEFAULT of its column may give.
    bool Given(int column, std::string_view text) const
    {
        const auto at = static_cast<std::size_t>(column);
        if (at >= defaults_.size() || !defaults_[at] || text.size() > longest_[at]) return false;
        return *defaults_[at] == "(blob)" || text.starts_with(*defaults_[at]);
    }

    sqlite3* db_;
    SqliteStatement::Prepared statement_;
    Taking* taking_;
    // The longest text the DEFAULT of each column may give.
    std::vector<std::size_t> longest_;
    std::vector<std::optional<std::string>> defaults_;
};

// The settings row as read, column by column: a column that the table
// lacks gives nothing, one without a value the empty text.
class SettingsRow {
public:
    // name is a column of the format's, which outlives the row.
    void Add(std::string_view name, std::optional<std::string> value) { values_.emplace_back(name, std::move(value)); }

    std::optional<std::string> Text(std::string_view name) const
    {
        for (const auto& [column, value] : values_)
            if (column == name) return value;
        return std::nullopt;
    }

    // A column that the table lacked and that has since been added reads
    // as one without a value.
    void Added(std::string_view name)
    {
        for (auto& [column, value] : values_)
            if (Text::EqualsIgnoreCase(column, name) && !value) value = std::string();
    }

private:
    std::vector<std::pair<std::string_view, std::optional<std::string>>> values_;
};

// Reads the settings row into the window; returns the version.
std::int64_t ReadSettings(const SettingsRow& row, MainWindowModel& window, std::string& paperSize)
{
    using Window = MainWindowModel;
    std::int64_t version = 1;  // a document without the column predates it
    for (const DocumentFields::SettingField& field : DocumentFields::SettingFields) {
        const auto stored = row.Text(field.column);
        if (!stored) continue;
        const std::string& text = *stored;
        std::visit(Overloaded{[&](std::monostate) {
                                  if (field.form == DocumentFields::SettingForm::Version) version = ReadVersion(text);
                                  else if (field.form == DocumentFields::SettingForm::PaperSize) paperSize = text;
                              },
                              [&](bool Window::*flag) { window.*flag = ReadBoolean(text); },
                              [&](double Window::*number) {
                                  // A value that is no number keeps what the window has.
                                  if (const auto value = ReadNumber(text))
                                      window.*number = std::clamp(*value, field.low, field.high);
                              },
                              [&](std::string Window::*mode) {
                                  // The layout mode: any but "compact" lays out as "normal"; say so.
                                  window.*mode = Text::EqualsIgnoreCase(text, "compact") ? "compact" : "normal";
                              },
                              [&](Color Window::*color) {
                                  // An empty text leaves the colour as it is.
                                  if (const auto value = ReadColor(text)) window.*color = *value;
                              }},
                   field.slot);
    }
    // A size that the document does not give as a number would leave the
    // worksheet without a page: it takes the default page's instead.
    using DefaultPage = MainWindowModel::DefaultPage;
    for (auto [size, fallback] :
         {std::pair{&window.realPageWidth, DefaultPage::Width}, std::pair{&window.realPageHeight, DefaultPage::Height},
          std::pair{&window.realContentWidth, DefaultPage::ContentWidth},
          std::pair{&window.realContentHeight, DefaultPage::ContentHeight}})
        if (!(*size >= 1)) *size = fallback;
    // The printable area lies on the page: content larger than the page
    // less the offset of that area is brought inside it.
    window.realContentWidth = std::max(
        1.0, std::min(window.realContentWidth, window.realPageWidth - std::abs(window.realContentMarginLeft)));
    window.realContentHeight = std::max(
        1.0, std::min(window.realContentHeight, window.realPageHeight - std::abs(window.realContentMarginTop)));
    return version;
}

// "Missing operators" items before version 8 kept their variant in Mode.
void ConvertLegacyMissingOperator(std::int64_t storedMode, LB_WorksheetItems_Row& record)
{
    static const char* const types[] = {"a + b - c = d", "a + b = c\xC3\x97 d", "a - b : c = d"};
    if (storedMode < 1 || storedMode > 6) return;
    record.Type = types[(storedMode - 1) / 2];
    record.Mode = (storedMode - 1) % 2 + 1;
}

struct StoredItem {
    RowRecordPtr record = std::make_shared<LB_WorksheetItems_Row>();
    std::optional<std::string> idText;
    // A text of it would be stored longer than a document holds by the next
    // save, which would then not open again.
    bool tooLarge = false;
    // The bytes of its texts as read.
    std::uint64_t textBytes = 0;
};

// Where each field of ItemFields stands in the result of the item query;
// -1 for a column that the result lacks.
using ItemColumns = std::array<int, DocumentFields::ItemFields.size()>;

StoredItem ReadItem(const Query& row, const ItemColumns& columns, std::int64_t version)
{
    using DocumentFields::ItemForm;
    using Row = LB_WorksheetItems_Row;
    StoredItem item;
    Row& r = *item.record;
    for (std::size_t f = 0; f < columns.size(); ++f) {
        const DocumentFields::ItemField& field = DocumentFields::ItemFields[f];
        const int column = columns[f];
        // A column the result lacks leaves the record's own value.
        if (column < 0) continue;
        std::visit(Overloaded{[&](std::int64_t Row::*integer) {
                                  const std::int64_t value = row.Integer(column);
                                  if (field.form == ItemForm::Key) {
                                      r.*integer = value;
                                      item.idText = std::string(row.Text(column));
                                  } else if (field.form == ItemForm::Mode &&
                                             version < FirstVersionWithMissingOperatorTypes &&
                                             Text::EqualsIgnoreCase(r.Item, KindKeys::MissingOperators)) {
                                      ConvertLegacyMissingOperator(value, r);
                                  } else {
                                      r.*integer = std::clamp(value, field.low, field.high);
                                  }
                              },
                              [&](std::string Row::*text) {
                                  std::string& target = r.*text;
                                  target = Stringize(row.Text(column));
                                  item.textBytes += target.size();
                                  // Escaping at most quadruples a text: only a long one needs counting.
                                  if (target.size() > DocumentLimits::MaxValueBytes / 4 &&
                                      M_TextProcessing::SQLizedLength(target) > DocumentLimits::MaxValueBytes)
                                      item.tooLarge = true;
                              },
                              [&](bool Row::*flag) { r.*flag = ReadBoolean(row.Text(column)); },
                              [&](Color Row::*color) { r.*color = ReadColor(row.Text(column)).value_or(0); }},
                   field.slot);
    }
    return item;
}

// Everything an opening takes from the file.
struct StoredDocument {
    DocumentTables::StoredTables tables;
    // The file lacks columns of the current format.
    bool needsColumns = false;
    // The file was checked throughout and found sound.
    bool checked = false;
    bool hasSettings = false;
    SettingsRow settings;
    std::vector<StoredItem> items;
    // What the connection said of a read of the file that failed, if any.
    DocumentConnection::Outcome outcome;
    // SQLite would have written the file to read it: a writer the opening
    // waited for died, leaving it cut off, which a reader may not complete.
    bool cutOff = false;
    // Read from a copy as another program wrote the document.
    bool moved = false;
    // Read from a copy SQLite completed from a journal: the copy's change
    // counter (DocumentFiles::RolledBackCounter).
    std::optional<std::uint32_t> rolledBack;
};

bool LacksColumns(std::span<const ColumnDefinition> format, const std::vector<DocumentTables::StoredColumn>& present)
{
    return std::any_of(format.begin(), format.end(), [&](const ColumnDefinition& column) {
        return !DocumentTables::HasColumn(present, column.name);
    });
}

// Whether an older document's schema is small enough to gain its columns in
// place (DocumentBounds::SmallSchemaEntries), looking at no more entries.
bool SchemaIsSmall(SQLite::Database& db)
{
    const DocumentTables::SchemaSize size = DocumentTables::MeasureSchema(db.getHandle(), "main",
                                                                          DocumentBounds::SmallSchemaEntries + 1);
    return size.entries <= DocumentBounds::SmallSchemaEntries && size.bytes <= DocumentBounds::SmallSchemaBytes;
}

bool PassesQuickCheck(SQLite::Database& db)
{
    SQLite::Statement check(db, "PRAGMA main.quick_check");
    return check.executeStep() && check.getColumn(0).getString() == "ok";
}

// Why SQLite could not read a file as a document, in the program's words:
// refusal as SQLite or the program said it, code SQLite's (0 for a file
// without a document's tables, which ReadTables names in SQLite's words).
std::string CannotRead(const std::string& refusal, int code)
{
    switch (code & 0xFF) {
    case 0:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return String_Constants::LclString_FileIsNotAWorksheet();
    case SQLITE_CORRUPT: return String_Constants::LclString_DocumentIsDamaged();
    case SQLITE_CANTOPEN: return String_Constants::LclString_DocumentCannotBeRead();
    // Another program held it past the opening's one wait, or left it cut
    // off again each time it was taken (WorksheetFile_Open).
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY: return String_Constants::LclString_DocumentHeldByAnotherProgram();
    // SQLite's memory is bounded by what it read (DocumentConnection).
    case SQLITE_NOMEM: return String_Constants::LclString_DocumentNeedsTooMuchMemory();
    default: return refusal;
    }
}

// Reads the whole document at file in the file at path, the document or its
// copy, without writing to it: empty, or the message saying why not.
std::string ReadSource(const std::string& file, const std::string& path, StoredDocument& stored)
{
    const auto documentColumns = DocumentFields::DocumentTableColumnDefinitions();
    const auto dataColumns = DocumentFields::DataTableColumnDefinitions();

    DocumentConnection connection(path, DocumentConnection::Use::Reading, &stored.outcome);
    SQLite::Database& db = connection.Db();
    // One read transaction: the rows come from one state of the file.
    SQLite::Transaction transaction(db);
    int code = 0;
    std::string refusal = DocumentTables::ReadTables(db, stored.tables, &code);
    stored.cutOff = code == SQLITE_READONLY;
    if (!refusal.empty()) return CannotRead(refusal, code);
    // The schema is read: the values of the tables now may be as large as
    // the program writes them.
    connection.TakeValues();

    Taking taking(connection);
    // A document that gains columns afterwards must be sound throughout:
    // nothing is written into a damaged file. SQLite's check reads every page
    // and evaluates no CHECK constraint (the connection ignores them); where
    // it would compute a column, or the schema is too large to be read again
    // for every column added, it is not run, and the document gains its
    // columns at its next save, which writes a new file.
    stored.needsColumns = LacksColumns(documentColumns, stored.tables.document) ||
                          LacksColumns(dataColumns, stored.tables.data);
    if (stored.needsColumns && SchemaIsSmall(db) && !DocumentTables::CheckComputes(db, "main")) {
        try {
            if (!PassesQuickCheck(db)) return String_Constants::LclString_DocumentIsDamaged();
            stored.checked = true;
        } catch (const SQLite::Exception& e) {
            // A check longer than a statement may work (tables of many
            // records and columns): each table is checked as it is read.
            if (e.getErrorCode() != SQLITE_INTERRUPT) throw;
        }
    }
    // Each table is checked by SQLite before it is read: a damaged one may
    // lead back to a page, giving its rows again and again, or hold records
    // that share their pages. Where the check would compute a column, a table
    // whose keys rise is read, and no more taken of it than the file holds.
    if (!stored.checked) {
        for (const auto& [table, definition] : {std::pair{"Document", &stored.tables.documentDefinition},
                                                std::pair{"Data", &stored.tables.dataDefinition}}) {
            const DocumentTables::Tree tree = DocumentTables::CheckTree(db, "main", table, *definition);
            if (tree == DocumentTables::Tree::KeysRise) taking.ByKeys();
            else if (tree != DocumentTables::Tree::Checked) return String_Constants::LclString_DocumentIsDamaged();
        }
    }
    const std::string settingsQuery = DocumentTables::SelectStatement("Document", documentColumns,
                                                                      stored.tables.document) +
                                      " WHERE " + std::string(DocumentFields::SettingsKeyColumn) + " = ? LIMIT 1";
    Debug::Log(settingsQuery);
    Query settings(db, settingsQuery, &taking, stored.tables.document);
    settings.Bind(1, SettingsKey);
    if (settings.Step()) {
        stored.hasSettings = true;
        for (const auto& column : documentColumns) {
            const int i = settings.Column(column.name);
            stored.settings.Add(column.name, i < 0 ? std::nullopt : std::optional(std::string(settings.Text(i))));
        }
    }

    // The version decides only whether the legacy conversion applies: a
    // document without the settings row is older than that.
    std::int64_t version = 1;
    if (stored.hasSettings) version = ReadVersion(stored.settings.Text(DocumentFields::VersionColumn).value_or(""));

    const std::string itemsQuery = DocumentTables::SelectStatement("Data", dataColumns, stored.tables.data);
    Debug::Log(itemsQuery);
    Query data(db, itemsQuery, &taking, stored.tables.data);
    ItemColumns columns{};
    for (std::size_t f = 0; f < columns.size(); ++f) columns[f] = data.Column(DocumentFields::ItemFields[f].column);
    // What a save could not write again is refused: more items than a
    // document holds, a text longer, or texts longer in all (counted as read
    // to stop sooner; TextsFit refuses them as the save would write them).
    std::uint64_t textBytes = 0;
    while (data.Step()) {
        if (static_cast<std::int64_t>(stored.items.size()) >= DocumentLimits::MaxItems)
            return String_Constants::LclString_DocumentHasTooManyItems();
        stored.items.push_back(ReadItem(data, columns, version));
        const StoredItem& item = stored.items.back();
        if (item.tooLarge) return String_Constants::LclString_DocumentValueTooLarge();
        textBytes += item.textBytes;
        if (textBytes > DocumentLimits::MaxTextBytes) return String_Constants::LclString_DocumentHasTooMuchText();
    }
    std::vector<const LB_WorksheetItems_Row*> records;
    records.reserve(stored.items.size());
    for (const StoredItem& item : stored.items) records.push_back(item.record.get());
    if (!DocumentFields::TextsFit(records)) return String_Constants::LclString_DocumentHasTooMuchText();
    // Taken while the copy holds its lock on the document.
    if (path != file) stored.rolledBack = DocumentFiles::RolledBackCounter(file, db.getHandle());
    transaction.commit();
    return {};
}

// Reads the whole document at file without writing to it; empty when it
// holds a worksheet document, otherwise the message saying why not.
std::string ReadDocument(const std::string& file, StoredDocument& stored)
{
    const DocumentSource source(file);
    if (source.Path().empty()) return source.Refusal();
    std::string refusal;
    std::exception_ptr failure;
    try {
        refusal = ReadSource(file, source.Path(), stored);
    } catch (...) {
        failure = std::current_exception();
    }
    // A copy read as another program wrote the document may show a mixture
    // of two of its states, sound or not, or fail: it is taken again.
    if (source.Moved()) {
        stored = StoredDocument();
        stored.moved = true;
        return String_Constants::LclString_DocumentHeldByAnotherProgram();
    }
    if (failure) std::rethrow_exception(failure);
    return refusal;
}

// What a failure of SQLite while reading a document says.
std::string ReadFailure(const SQLite::Exception& e)
{
    switch (e.getErrorCode()) {
    // The connection reads no value larger than a document holds.
    case SQLITE_TOOBIG: return String_Constants::LclString_DocumentValueTooLarge();
    case SQLITE_IOERR: return String_Constants::LclString_DiskError();
    default: return CannotRead(e.what(), e.getErrorCode());
    }
}

// Reads the whole document at file into stored: empty, or why not. One cut
// off as it was read is taken again, completed, as often as it is looked at;
// so is one another program wrote as its copy was read.
std::string ReadWhole(const std::string& file, StoredDocument& stored)
{
    std::string refusal;
    for (int take = 0; take < DocumentSource::Looks; ++take) {
        stored = StoredDocument();
        try {
            refusal = ReadDocument(file, stored);
        } catch (const std::bad_alloc&) {
            // The program's own copies of the values.
            refusal = sqlite3_errstr(SQLITE_NOMEM);
        } catch (const SQLite::Exception& e) {
            refusal = ReadFailure(e);
        } catch (const std::exception& e) {
            refusal = e.what();
        }
        if (!stored.cutOff && !stored.moved) break;
    }
    // SQLite reports a read the disk refused as a damaged file, and a fetch
    // of more pages than a sound file takes as one for want of memory.
    if (!refusal.empty() && stored.outcome.diskError != 0) return String_Constants::LclString_DiskError();
    if (!refusal.empty() && stored.outcome.fetchesPassed) return String_Constants::LclString_DocumentIsDamaged();
    return refusal;
}

// Adds the columns an older document at file lacks, failures to messages;
// identity becomes the file's as they leave it, where they are its only
// change. Only to one found sound, unchanged since, with room for a journal.
void AddColumns(const WorksheetDocument& document, const std::string& file, StoredDocument& stored,
                std::optional<DocumentFiles::DocumentIdentity>& identity, std::vector<std::string>& messages)
{
    if (!stored.needsColumns || !stored.checked || !DocumentFiles::JournalFits(file) ||
        DocumentFiles::DocumentIdentityOf(file) != identity)
        return;
    try {
        DocumentFiles::LogKeptOpen keptOpen(file);
        DocumentConnection connection(file, DocumentConnection::Use::Changing);
        SQLite::Database& db = connection.Db();
        // The file as the columns leave it is the window's only where no
        // other program committed since its reading (data_version counts
        // theirs, not its own); else the next save asks. One read from a
        // copy is completed here first, its own change where that leaves the
        // state the copy showed.
        const std::int64_t before = db.execAndGet("PRAGMA data_version").getInt64();
        if (!DocumentFiles::HoldsState(file, db.getHandle(), identity, stored.rolledBack)) return;
        for (const std::string& column : document.CheckForColumnsDocumentTable(db, messages))
            stored.settings.Added(column);
        document.CheckForColumnsDataTable(db, messages);
        // SQLite takes a log into the file as its last connection to it
        // closes: taken in now, the file stays as it is taken.
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const auto added = DocumentFiles::DocumentIdentityOf(file, db.getHandle());
        if (db.execAndGet("PRAGMA data_version").getInt64() == before) identity = added;
    } catch (const SQLite::Exception& e) {
        // The file changed or went since it was read, memory ran out, or
        // another program holds it past the one wait.
        const std::string held = String_Constants::LclString_DocumentHeldByAnotherProgram();
        const std::string said = DocumentWait::HeldByAnother(e.getErrorCode()) ? held : e.what();
        if (std::find(messages.begin(), messages.end(), said) == messages.end()) messages.push_back(said);
    } catch (const std::exception& e) {
        messages.emplace_back(e.what());
    }
}

// Shows the items read in the worksheet list, a row each with its record.
void ShowItems(ListBox& list, std::vector<StoredItem>& items)
{
    for (auto& item : items) {
        list.AddRow("");
        const std::int64_t r = list.ListCount() - 1;
        // The last cell first: the row's cells are made at once.
        list.SetCell(r, MainWindowModel::ColumnItem, ItemKinds::ShownName(item.record->Item));
        list.SetCell(r, MainWindowModel::ColumnNr, Text::FromInt(r + 1));
        // A row without its key's text keeps the cell empty, as it is made.
        if (item.idText) list.SetCell(r, MainWindowModel::ColumnID, std::move(*item.idText));
        SetRowRecord(list, r, std::move(item.record));
    }
}

}  // namespace

DocumentResult WorksheetDocument::WorksheetFile_Open(const std::string& path, MainWindowModel& window)
{
    Debug::Log("MainWindow.WorksheetFile_Open");
    // Another program holding the document is waited for once.
    const DocumentWait::Operation operation;
    DocumentResult result;
    const std::string file = DocumentFiles::Canonical(path);

    // Taken before the read: where the file changes while it is read, a
    // save asks rather than replace what the window never showed.
    std::optional<DocumentFiles::DocumentIdentity> identity = DocumentFiles::DocumentIdentityOf(file);
    StoredDocument stored;
    if (std::string refusal = ReadWhole(file, stored); !refusal.empty()) {
        result.messages.push_back(std::move(refusal));
        return result;
    }
    AddColumns(*this, file, stored, identity, result.messages);

    std::int64_t version = 1;
    // A document without its settings row reads as one without columns.
    if (stored.hasSettings) version = ReadSettings(stored.settings, window, realPaperSize);

    theWorksheetDBFilePath = file;
    theWorksheetDBFileName = DocumentFiles::FileName(file);
    identity_ = identity;
    CurrentDocumentVersion = version;
    ShowItems(window.LB_WorksheetItems, stored.items);

    result.ok = true;
    result.newerVersion = CheckDocumentVersion();
    return result;
}
