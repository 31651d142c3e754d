#include "document/DocumentConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentFileSystem.h"
#include "document/DocumentTables.h"
#include "document/DocumentWait.h"
#include "document/SqliteFileFormats.h"
#include "model/DocumentLimits.h"
#include "model/String_Constants.h"

namespace {

// SQLite calls the progress handler after this many steps.
constexpr int StepsPerCall = 1000;

using DocumentBounds::LookStatementBytes;
using DocumentBounds::LookStepsPerEntry;
using DocumentBounds::SchemaSpareSteps;
using DocumentBounds::SchemaStepsPerEntry;

std::atomic<std::uint64_t> stepsRun{0};

// The pragmas that only read an attached file's schema, or check its tables,
// and change nothing.
constexpr const char* CheckingPragmas[] = {"quick_check", "table_xinfo", "table_list", "index_list", "index_xinfo"};

// The functions a statement compiled from a document could call to do harm:
// those SQLite's list marks neither deterministic nor harmless (innocuous),
// or only for statements of their own (direct only: load_extension, the
// two-argument fts3_tokenizer). A name is taken whole: SQLite tells the
// authorizer no number of arguments. Every connection has the same functions
// (the program makes none): the list is read once, of the first.
const std::vector<std::string>& UnsafeFunctions(SQLite::Database& db)
{
    static const std::vector<std::string> unsafe = [&] {
        std::vector<std::string> names;
        SQLite::Statement list(db, "PRAGMA function_list");
        const int name = list.getColumnIndex("name");
        const int flags = list.getColumnIndex("flags");
        while (list.executeStep()) {
            const std::int64_t made = list.getColumn(flags).getInt64();
            const bool harmful = (made & SQLITE_DIRECTONLY) != 0 ||
                                 (made & (SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS)) == 0;
            if (!harmful) continue;
            std::string function = list.getColumn(name).getString();
            if (std::find(names.begin(), names.end(), function) == names.end()) names.push_back(std::move(function));
        }
        return names;
    }();
    return unsafe;
}

void Configure(sqlite3* db, int option, int value)
{
    sqlite3_db_config(db, option, value, nullptr);
}

int OpenFlags(DocumentConnection::Use use)
{
    // Every file's pages are fetched through the program's cache, put in
    // place here at the latest, before the first connection starts SQLite.
    if (!DocumentPageCache::PutInPlace()) throw DocumentConnection::PageCacheMissing();
    // Every file is opened through the program's file system: no journal
    // but the file's own is touched, and what SQLite reads of a file from
    // outside is bounded (BoundReading refuses a file of another).
    DocumentFileSystem::Install();
    // A connection serves one operation on one thread: no lock of its own.
    switch (use) {
    case DocumentConnection::Use::Reading: return SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX;
    case DocumentConnection::Use::Changing: return SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX;
    case DocumentConnection::Use::Writing: break;
    }
    // The old document is attached by a URI that creates nothing; the new
    // file's own path is absolute, so never taken for a URI.
    return SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX | SQLite::OPEN_URI;
}

// A file path as a URI that SQLite opens for reading and writing, but never
// creates: every byte but the plainest is written as %XX, so no path can
// add a parameter of its own.
std::string ExistingFileUri(const std::string& path)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '.' || byte == '_' || byte == '-';
        if (plain) uri += c;
        else uri.append({'%', digits[byte >> 4], digits[byte & 0xF]});
    }
    return uri + "?mode=rw";
}

// The open main file of the database schema on db; nullptr where none is.
sqlite3_file* FileOf(sqlite3* db, const char* schema)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return nullptr;
    return file;
}

// Throws FileSystemMissing where SQLite does not read the main file of the
// database schema on db, a file from outside, bounded by the account of the
// opening that lived as it opened it (DocumentFileSystem::BoundReading).
void BoundReading(sqlite3* db, const char* schema)
{
    if (!DocumentFileSystem::BoundReading(db, schema)) throw DocumentConnection::FileSystemMissing();
}

// The steps of a look at a schema, bounded as a statement's work is.
struct LookSteps {
    std::uint64_t steps = 0;
    std::uint64_t most = 0;
    bool ended = false;
};

int LookProgress(void* data)
{
    auto& look = *static_cast<LookSteps*>(data);
    look.steps += StepsPerCall;
    look.ended = look.steps > look.most;
    return look.ended ? 1 : 0;
}

// Whether the schema of the file of the database schema on db lies whole on
// its first page, read through the connection's own open file, of one that
// keeps its content in itself (not in a write-ahead log).
bool SchemaOnFirstPage(sqlite3* db, const char* schema)
{
    sqlite3_file* file = FileOf(db, schema);
    if (!file) return false;
    // The look is spared only for a page read whole and found whole.
    std::vector<unsigned char> page(SqliteFileFormats::HeaderBytes);
    if (file->pMethods->xRead(file, page.data(), static_cast<int>(page.size()), 0) != SQLITE_OK) return false;
    const SqliteFileFormats::DatabaseHeader header = SqliteFileFormats::HeaderOf(page.data());
    // A file in a write-ahead log may hold its schema in the log beside it
    // (one cut off is read from a completed copy, the log's last pages).
    if (header.pageSize == 0 || header.writeAheadLog) return false;
    page.resize(static_cast<std::size_t>(header.pageSize));
    return file->pMethods->xRead(file, page.data(), static_cast<int>(page.size()), 0) == SQLITE_OK &&
           SqliteFileFormats::SchemaOnFirstPage(page.data(), page.size());
}

// Looks at the schema of the file at path, opened through the file system
// vfs (nullptr for SQLite's default) as the connection that reads it opens
// it, before SQLite parses it there: throws TooManyObjects or SchemaTooLong
// for one that is more than a document holds. The look's SQLite stops
// parsing each statement after its first bytes and passes over those it
// could not parse (as with a writable schema): it parses no long statement,
// and the look sums up what is stored of each.
void LookAtSchema(const std::string& path, bool readOnly, const char* vfs)
{
    // What SQLite fetches of the file on the look's connection, counted in
    // caches that outlive it.
    DocumentPageCache::Account pages(DocumentBounds::ReadingCachePages);
    DocumentPageCache::Opening opening(&pages);
    SQLite::Database look(path.c_str(),
                          (readOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE) | SQLite::OPEN_NOMUTEX, 0, vfs);
    // Waits for another program within the wait of the operation it serves.
    const DocumentWait::Handler wait(look.getHandle());
    sqlite3* db = look.getHandle();
    BoundReading(db, "main");
    Configure(db, SQLITE_DBCONFIG_DEFENSIVE, 1);
    Configure(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
    Configure(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
    Configure(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // No value longer than a statement may be: neither a statement of the
    // schema nor a row of SQLite's statistics, read with it, is copied.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(DocumentLimits::MaxSchemaStatementBytes));
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, LookStatementBytes);
    const auto entries = static_cast<std::uint64_t>(DocumentLimits::MaxObjects);
    LookSteps steps;
    steps.most = SchemaStepsPerEntry * entries + SchemaSpareSteps;
    sqlite3_progress_handler(db, StepsPerCall, &LookProgress, &steps);
    DocumentTables::SchemaSize size;
    try {
        // Short enough for the look's bound: SQLite reads the schema.
        look.exec("SELECT 1 FROM sqlite_schema LIMIT 0");
        if (steps.ended) throw DocumentConnection::TooManyObjects();
        steps = LookSteps{0, LookStepsPerEntry * entries + SchemaSpareSteps, false};
        size = DocumentTables::MeasureSchema(db, "main");
    } catch (const SQLite::Exception& e) {
        if (steps.ended) throw DocumentConnection::TooManyObjects();
        // A statement longer than one of a document may be.
        if (e.getErrorCode() == SQLITE_TOOBIG) throw DocumentConnection::SchemaTooLong();
        throw;
    }
    if (size.entries > DocumentLimits::MaxObjects) throw DocumentConnection::TooManyObjects();
    if (size.longest > DocumentLimits::MaxSchemaStatementBytes || size.bytes > DocumentLimits::MaxSchemaBytes)
        throw DocumentConnection::SchemaTooLong();
}

}  // namespace

DocumentConnection::TooManyObjects::TooManyObjects()
    : SchemaRefused(String_Constants::LclString_DocumentHasTooManyObjects(), SQLITE_ERROR)
{
}

DocumentConnection::SchemaTooLong::SchemaTooLong()
    : SchemaRefused(String_Constants::LclString_DocumentSchemaTooLong(), SQLITE_ERROR)
{
}

DocumentConnection::PageCacheMissing::PageCacheMissing()
    : SQLite::Exception(String_Constants::LclString_PageCacheMissing(), SQLITE_ERROR)
{
}

DocumentConnection::FileSystemMissing::FileSystemMissing()
    : SQLite::Exception(String_Constants::LclString_FileSystemMissing(), SQLITE_ERROR)
{
}

DocumentConnection::DocumentConnection(const std::string& path, Use use, Outcome* outcome)
    : pages_(use == Use::Writing
                 ? DocumentPageCache::Account(DocumentPageCache::Account::Own{})
                 : DocumentPageCache::Account(DocumentBounds::ReadingCachePages, DocumentBounds::ReadingCacheBytes)),
      opening_(&pages_),
      outcome_(outcome),
      db_(path, OpenFlags(use))
{
    sqlite3* db = db_.getHandle();
    // Bounded before SQLite reads anything but the file's header: the
    // memory SQLite may take grows with what it reads of the file.
    if (use != Use::Writing) {
        BoundReading(db, "main");
        memory_.emplace(DocumentBounds::Memory.For(0));
        pages_.OnRead(&DocumentConnection::Read, this);
    }
    // Nothing of the file's schema may run or change what SQLite does:
    // triggers, views and CHECK constraints are off, and the file cannot be
    // damaged through SQL. SQLite refuses to read at all a schema it does not
    // trust that names a function not marked harmless (its own JSON ones
    // among them), so it trusts every schema, and the functions are guarded
    // where SQLite compiles a call (Authorize): in a statement of the
    // program, and in a CHECK, generated column or index a save creates. An
    // opening reads stored values (a table that computes them is refused)
    // and checks a file only where no table has a generated column; a save
    // moves records whole and evaluates only the indexes LaterTables allows.
    Configure(db, SQLITE_DBCONFIG_DEFENSIVE, 1);
    Configure(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1);
    Configure(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
    Configure(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
    Configure(db, SQLITE_DBCONFIG_ENABLE_FKEY, 0);
    Configure(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
    // Only a save attaches a file, its old document, through AttachToCopyFrom.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, use == Use::Writing ? 1 : 0);
    if (use != Use::Writing) {
        // A larger value is refused before it is in memory (TakeValues); a
        // row's values are read one by one. Until then, and on a connection
        // that changes the file, none is longer than a schema's statement may
        // be (as the look at the schema refused, should the file change).
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(DocumentLimits::MaxSchemaStatementBytes));
        ownMaxValue_ = static_cast<int>(DocumentLimits::MaxValueBytes);
        BoundWork(DocumentBounds::MaxWork);
    }
    // A damaged page is found when it is read, not used.
    db_.exec("PRAGMA cell_size_check=ON");
    db_.exec("PRAGMA ignore_check_constraints=ON");
    unsafeFunctions_ = &UnsafeFunctions(db_);
    sqlite3_set_authorizer(db, &DocumentConnection::Authorize, this);
    // SQLite reads the whole schema before the first statement that needs
    // it: here, where its work is counted.
    if (use != Use::Writing) {
        try {
            ReadSchema([] {}, "main", path, use == Use::Reading);
        } catch (const SchemaRefused&) {
            throw;
        } catch (const SQLite::Exception&) {
            // A file that is no database, damaged or held by another
            // program: the statements that read it report the failure.
        }
        // A text stored in UTF-16 takes up to twice the bytes it takes in
        // UTF-8, in which a value is measured where it is read: SQLite may
        // take such a text as it is stored.
        if (const std::string encoding = TextEncoding(); !encoding.empty() && encoding != "UTF-8")
            ownMaxValue_ = static_cast<int>(2 * DocumentLimits::MaxValueBytes);
    }
}

void DocumentConnection::Read(void* connection)
{
    auto& self = *static_cast<DocumentConnection*>(connection);
    self.memory_->Raise(DocumentBounds::Memory.For(self.pages_.DataRead()));
}

void DocumentConnection::AttachedRead(void* connection)
{
    auto& self = *static_cast<DocumentConnection*>(connection);
    self.memory_->Raise(2 * DocumentBounds::Memory.For(self.attachedPages_->DataRead()));
}

void DocumentConnection::ReadSchemasAgain()
{
    sqlite3* db = db_.getHandle();
    const int value = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, std::min(value, static_cast<int>(DocumentLimits::MaxSchemaStatementBytes)));
    try {
        // SQLite reads every schema it lacks before it compiles a statement.
        db_.exec("SELECT 1 FROM sqlite_schema LIMIT 0");
    } catch (...) {
        // The bound is given back after a failure as well.
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, value);
        throw;
    }
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, value);
}

void DocumentConnection::TakeValues()
{
    sqlite3_limit(db_.getHandle(), SQLITE_LIMIT_LENGTH, ownMaxValue_);
}

bool DocumentConnection::FetchesPassed() const
{
    return pages_.Passed() || (attachedPages_ && attachedPages_->Passed());
}

std::string DocumentConnection::TextEncoding()
{
    try {
        const std::string encoding = db_.execAndGet("PRAGMA main.encoding").getString();
        for (const char* known : {"UTF-8", "UTF-16le", "UTF-16be"})
            if (encoding == known) return known;
    } catch (const SQLite::Exception&) {
    }
    return {};
}

void DocumentConnection::RecordWork() const
{
    // The work of one statement, counted in steps of a thousand, on a
    // connection whose statements are each bounded.
    if (!workInAll_ && watching_ && steps_ > 0) BoundUse::Record(BoundUse::Bound::Work, steps_, WorkBound());
}

DocumentConnection::~DocumentConnection()
{
    RecordWork();
    if (outcome_) *outcome_ = {DiskError(), FetchesPassed()};
}

void DocumentConnection::AttachToCopyFrom(const std::string& file, std::string_view schema)
{
    SQLite::Statement attach(db_, "ATTACH DATABASE ? AS " + DocumentTables::QuotedName(schema));
    attach.bind(1, ExistingFileUri(file));
    // The caches SQLite makes for the file as it attaches it count what it
    // fetches; the memory SQLite may take grows with what it reads.
    memory_.emplace(2 * DocumentBounds::Memory.For(0));
    attachedPages_ = std::make_unique<DocumentPageCache::Account>(DocumentBounds::ReadingCachePages,
                                                                  DocumentBounds::ReadingCacheBytes);
    attachedPages_->OnRead(&DocumentConnection::AttachedRead, this);
    DocumentPageCache::Opening opening(attachedPages_.get());
    try {
        // SQLite reads the file's schema as it attaches it, bounded by the
        // look at it and the bound on the work of reading it.
        ReadSchema(
            [&] {
                attach.exec();
                attached_ = std::string(schema);
                BoundReading(db_.getHandle(), attached_.c_str());
            },
            std::string(schema), file, false);
    } catch (const SchemaRefused&) {
        throw;
    } catch (const SQLite::Exception& e) {
        const int code = e.getErrorCode();
        // Only a damaged file or a failed read has a disk's error to ask for.
        if (code != SQLITE_CORRUPT && code != SQLITE_IOERR) throw;
        // SQLite closes a file it could not attach, and with it the error
        // of the read that failed: the file is read again to ask.
        Outcome reading;
        try {
            DocumentConnection again(file, Use::Reading, &reading);
            again.Db().exec("SELECT count(*) FROM sqlite_schema");
        } catch (const SQLite::Exception& failed) {
            // Not even its header could be read.
            if (reading.diskError == 0 && failed.getErrorCode() == SQLITE_IOERR) reading.diskError = EIO;
        }
        attachError_ = reading.diskError;
        // In SQLite's words, without the URI.
        throw SQLite::Exception(sqlite3_errstr(code), code);
    }
}

void DocumentConnection::ReadSchema(const std::function<void()>& read, const std::string& schema,
                                    const std::string& path, bool readOnly)
{
    // The file is opened as the connection opens it: its file system may
    // keep SQLite from acting on what lies beside the file.
    sqlite3_vfs* vfs = nullptr;
    if (sqlite3_file_control(db_.getHandle(), "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK) vfs = nullptr;
    // A schema that lies whole on a file's first page, read so (read only,
    // no journal or log to take in), needs no look: SQLite's reading below
    // holds its bounds should the file change meanwhile. A connection that
    // changes a file keeps its look: it may first roll back a journal, after
    // which the first page it reads is not the one looked at.
    if (!readOnly || !SchemaOnFirstPage(db_.getHandle(), "main"))
        LookAtSchema(path, readOnly, vfs ? vfs->zName : nullptr);

    // The bounds set before, given back afterwards.
    const int statement = sqlite3_limit(db_.getHandle(), SQLITE_LIMIT_SQL_LENGTH, -1);
    const int value = sqlite3_limit(db_.getHandle(), SQLITE_LIMIT_LENGTH, -1);
    const Work work = work_;
    const bool inAll = workInAll_;
    const std::uint64_t steps = steps_;
    const bool watched = watching_;
    const auto giveBack = [&] {
        sqlite3_limit(db_.getHandle(), SQLITE_LIMIT_SQL_LENGTH, statement);
        sqlite3_limit(db_.getHandle(), SQLITE_LIMIT_LENGTH, value);
        readingSchema_ = false;
        work_ = work;
        workInAll_ = inAll;
        steps_ = steps;
        if (watched) {
            WatchProgress();
        } else {
            watching_ = false;
            sqlite3_progress_handler(db_.getHandle(), 0, nullptr, nullptr);
            sqlite3_trace_v2(db_.getHandle(), 0, nullptr, nullptr);
        }
    };
    // SQLite refuses a statement of the schema longer than a document's,
    // should the file have changed since the look, and copies no longer value.
    sqlite3_limit(db_.getHandle(), SQLITE_LIMIT_SQL_LENGTH, static_cast<int>(DocumentLimits::MaxSchemaStatementBytes));
    sqlite3_limit(db_.getHandle(), SQLITE_LIMIT_LENGTH,
                  std::min(value, static_cast<int>(DocumentLimits::MaxSchemaStatementBytes)));
    work_ = {SchemaStepsPerEntry * static_cast<std::uint64_t>(DocumentLimits::MaxObjects) + SchemaSpareSteps, {}};
    workInAll_ = false;
    steps_ = 0;
    readingSchema_ = true;
    schemaReadEnded_ = false;
    WatchProgress();
    std::int64_t entries = 0;
    try {
        read();
        SQLite::Statement count(db_, "SELECT count(*) FROM " + DocumentTables::QuotedName(schema) + ".sqlite_schema");
        if (count.executeStep()) entries = count.getColumn(0).getInt64();
    } catch (const SQLite::Exception&) {
        giveBack();
        // Run out of steps as SQLite read the schema: too many entries.
        if (schemaReadEnded_) throw TooManyObjects();
        throw;
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
    if (entries > DocumentLimits::MaxObjects) throw TooManyObjects();
}

void DocumentConnection::SetRule(Rule rule, void* data)
{
    rule_ = rule;
    ruleData_ = data;
}

void DocumentConnection::BoundWork(std::uint64_t steps)
{
    work_ = {steps, {}};
    workInAll_ = false;
    WatchProgress();
}

void DocumentConnection::BoundWorkInAll(Work work, std::uint64_t used)
{
    work_ = work;
    steps_ = used;
    workInAll_ = true;
    WatchProgress();
}

std::uint64_t DocumentConnection::WithWorkOfItsOwn(Work work, std::uint64_t used, const std::function<void()>& run)
{
    const Work before = work_;
    const std::uint64_t done = steps_;
    const bool inAll = workInAll_;
    const auto giveBack = [&] {
        const std::uint64_t counted = steps_;
        work_ = before;
        steps_ = done;
        workInAll_ = inAll;
        WatchProgress();
        return counted;
    };
    BoundWorkInAll(work, used);
    try {
        run();
    } catch (...) {
        giveBack();
        throw;
    }
    return giveBack();
}

std::uint64_t DocumentConnection::WorkBound() const
{
    return work_.steps + work_.growing.For(AttachedDataRead());
}

bool DocumentConnection::ChargeWork(std::uint64_t steps)
{
    const std::uint64_t bound = WorkBound();
    if (steps > bound - std::min(steps_, bound)) {
        steps_ = bound;
        return false;
    }
    steps_ += steps;
    if (work_.peak) work_.peak->Note(steps_, bound);
    return true;
}

bool DocumentConnection::InTransaction()
{
    return sqlite3_get_autocommit(db_.getHandle()) == 0;
}

void DocumentConnection::BoundSize(DocumentPageCache::Account::Fits fits)
{
    pages_.WatchGrowth(db_.getHandle(), std::move(fits));
}

void DocumentConnection::WatchProgress()
{
    sqlite3* db = db_.getHandle();
    // Counted, never timed: a slow disk makes the work slow, not larger.
    watching_ = true;
    sqlite3_progress_handler(db, StepsPerCall, &DocumentConnection::Progress, this);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &DocumentConnection::StatementStarts, this);
}

std::uint64_t DocumentConnection::FileBytes()
{
    sqlite3_file* file = FileOf(db_.getHandle(), "main");
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < 0) return 0;
    return static_cast<std::uint64_t>(size);
}

void DocumentConnection::Sync()
{
    sqlite3_file* file = FileOf(db_.getHandle(), "main");
    const int result = file ? file->pMethods->xSync(file, SQLITE_SYNC_FULL) : SQLITE_IOERR;
    if (result != SQLITE_OK) throw SQLite::Exception(sqlite3_errstr(result), result & 0xFF);
}

std::uint64_t DocumentConnection::StepsRun()
{
    return stepsRun.load(std::memory_order_relaxed);
}

int DocumentConnection::DiskError()
{
    if (attachError_ != 0) return attachError_;
    sqlite3* db = db_.getHandle();
    // Each file keeps the error of its last failed read or write, which
    // outlasts SQLite's report of the failure as a damaged file.
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        int error = 0;
        if (sqlite3_file_control(db, schema, SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK && error != 0) return error;
    }
    return sqlite3_system_errno(db);
}

int DocumentConnection::Progress(void* connection)
{
    auto& self = *static_cast<DocumentConnection*>(connection);
    self.steps_ += static_cast<std::uint64_t>(StepsPerCall);
    stepsRun.fetch_add(static_cast<std::uint64_t>(StepsPerCall), std::memory_order_relaxed);
    // Non-zero ends the running statement with SQLITE_INTERRUPT. Work
    // counted in all ends at its bound, not a call later: a charge may have
    // used it up exactly.
    const std::uint64_t bound = self.WorkBound();
    if (self.work_.peak) self.work_.peak->Note(std::min(self.steps_, bound), bound);
    if (self.steps_ > bound || (self.workInAll_ && self.steps_ >= bound)) {
        if (self.readingSchema_) self.schemaReadEnded_ = true;
        return 1;
    }
    return 0;
}

int DocumentConnection::Authorize(void* connection, int action, const char* first, const char* second,
                                  const char* schema, const char* trigger)
{
    const auto& self = *static_cast<DocumentConnection*>(connection);
    if (action == SQLITE_FUNCTION && second != nullptr &&
        std::any_of(self.unsafeFunctions_->begin(), self.unsafeFunctions_->end(),
                    [&](const std::string& unsafe) { return sqlite3_stricmp(unsafe.c_str(), second) == 0; }))
        return SQLITE_DENY;
    // The attached file is only read. A pragma that names no schema acts on
    // every file (journal_mode=WAL would rewrite the old one), and VACUUM
    // rewrites a file through one it attaches: once a file is attached, no
    // pragma runs but the checks that read it, nothing is attached or
    // detached, and nothing is done to it but reading.
    if (!self.attached_.empty()) {
        if (action == SQLITE_PRAGMA && first != nullptr && schema != nullptr && self.attached_ == schema &&
            std::any_of(std::begin(CheckingPragmas), std::end(CheckingPragmas),
                        [&](const char* pragma) { return sqlite3_stricmp(first, pragma) == 0; }))
            return self.rule_ ? self.rule_(self.ruleData_, action, first, second, schema, trigger) : SQLITE_OK;
        if (action == SQLITE_PRAGMA || action == SQLITE_ATTACH || action == SQLITE_DETACH) return SQLITE_DENY;
        if (schema != nullptr && self.attached_ == schema && action != SQLITE_READ) return SQLITE_DENY;
    }
    return self.rule_ ? self.rule_(self.ruleData_, action, first, second, schema, trigger) : SQLITE_OK;
}

int DocumentConnection::StatementStarts(unsigned /*type*/, void* connection, void* /*statement*/, void* /*sql*/)
{
    auto& self = *static_cast<DocumentConnection*>(connection);
    if (!self.workInAll_) {
        self.RecordWork();
        self.steps_ = 0;
    }
    return 0;
}
