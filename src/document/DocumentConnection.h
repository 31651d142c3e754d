#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"
#include "document/DocumentPageCache.h"
#include "document/DocumentWait.h"
#include "document/SqliteHeapBound.h"

// A connection to a document file, set up so that nothing stored in a file
// runs (no trigger, view or CHECK constraint) and SQLite reads a schema
// whatever functions it names; no statement compiled on it may call a
// function SQLite deems neither deterministic nor harmless, or only for
// statements of their own (see the constructor). A file from outside may be
// damaged or made to do harm: on a connection to one, each statement's steps
// are counted, no value is read larger than any the program writes (while
// SQLite reads the schema, none longer than a statement of it), a schema of
// more entries or longer statements than a document holds is refused before
// SQLite reads it (SchemaRefused), and what SQLite reads of the file, the
// pages it fetches (from the file or its cache, by any statement, SQLite's
// own among them) and the memory it takes are bounded by the data it has
// read of it on the connection (DocumentBounds::BytesRead, Fetches, Memory;
// DataRead). A save writes its new file from the program's own rows, which
// may take as long as the disk takes. A connection serves one operation.
class DocumentConnection {
public:
    enum class Use {
        // A file from outside, read only.
        Reading,
        // A file from outside, changed in place: a cut-off write completed,
        // the columns of the current format added.
        Changing,
        // The new file of a save, written with the program's own rows.
        Writing,
    };

    // No file from outside is read where what SQLite reads of it could not
    // be bounded: SQLite did not take the program's file system, or took
    // another in front of it. In the program's words.
    class FileSystemMissing : public SQLite::Exception {
    public:
        FileSystemMissing();
    };

    // Nor where SQLite started before the program gave it the cache that
    // counts what it fetches (DocumentPageCache::PutInPlace).
    class PageCacheMissing : public SQLite::Exception {
    public:
        PageCacheMissing();
    };

    // A file from outside whose schema is more than a document holds, in
    // the program's words.
    class SchemaRefused : public SQLite::Exception {
    public:
        using SQLite::Exception::Exception;
    };
    // More entries (tables, indexes, triggers, views) than a document may
    // hold (DocumentLimits::MaxObjects).
    class TooManyObjects : public SchemaRefused {
    public:
        TooManyObjects();
    };
    // Statements of the entries longer, each or in all, than a document's
    // may be (DocumentLimits::MaxSchemaStatementBytes, MaxSchemaBytes).
    class SchemaTooLong : public SchemaRefused {
    public:
        SchemaTooLong();
    };

    // What a connection leaves, as it closes, for a failure that is
    // reported only once it is gone.
    struct Outcome {
        // DiskError.
        int diskError = 0;
        // FetchesPassed.
        bool fetchesPassed = false;
    };

    // Opens the file at path, which must exist. Throws SQLite::Exception:
    // SchemaRefused, FileSystemMissing, PageCacheMissing. Where outcome is
    // given, the connection leaves there what it says as it closes.
    DocumentConnection(const std::string& path, Use use, Outcome* outcome = nullptr);
    ~DocumentConnection();
    DocumentConnection(const DocumentConnection&) = delete;
    DocumentConnection& operator=(const DocumentConnection&) = delete;

    SQLite::Database& Db() { return db_; }

    // Writing only, outside a transaction: attaches the document at file as
    // the schema `schema`, so that a save copies what it carries of it inside
    // SQLite, without the bound on values of a connection that reads (memory
    // is bounded to twice a reading's: the schema is parsed again in the new
    // file). SQLite opens it for writing, as it takes in the whole schema only
    // of a file it may write (of one only read it leaves out CHECK
    // constraints, and a table with them would not be moved as stored); yet
    // every statement from then on is refused whatever it would do to that
    // schema but read it, and every pragma but its checks (CheckingPragmas).
    // Below the statements, as SQLite first reads the file it rolls back a
    // journal a writer killed after the save looked left beside it (one found
    // cut off is read from a completed copy, DocumentSource); the save itself
    // completes a log or journal there before it replaces the file: either
    // keeps the content the save read. Throws SQLite::Exception.
    void AttachToCopyFrom(const std::string& file, std::string_view schema);
    // A rule that each statement prepared on the connection from now on
    // must pass besides the connection's own, in the form of SQLite's
    // authorizer; nullptr takes it away.
    using Rule = int (*)(void* data, int action, const char* first, const char* second, const char* schema,
                         const char* trigger);
    void SetRule(Rule rule, void* data);
    // Bounds the work of each statement from now on to steps.
    void BoundWork(std::uint64_t steps);
    // A bound on work: steps, and more as SQLite reads the file attached
    // (AttachToCopyFrom), by what it has read of it; the share of it that
    // the work took at its most is noted in peak, where given.
    struct Work {
        std::uint64_t steps = 0;
        DocumentBounds::ByRead growing;
        BoundUse::Peak* peak = nullptr;
    };
    // Bounds the work of all statements from now on together to work, of
    // which used steps count as done; once it is used up, every statement
    // ends within a thousand steps as one past its work (SQLITE_INTERRUPT).
    void BoundWorkInAll(Work work, std::uint64_t used = 0);
    // Counts steps of work done outside SQLite's machine against the bound
    // of BoundWorkInAll; false, with the work used up, past what is left.
    bool ChargeWork(std::uint64_t steps);
    // Runs run with the work of its statements bounded together to work of
    // their own, of which used steps count as done, apart from the bound set
    // before, which holds again afterwards. The steps counted at its end;
    // throws what run throws (SQLITE_INTERRUPT once the work is used up).
    std::uint64_t WithWorkOfItsOwn(Work work, std::uint64_t used, const std::function<void()>& run);
    // The steps the work of statements may take now.
    std::uint64_t WorkBound() const;
    // Whether the work of BoundWorkInAll is used up.
    bool WorkUsedUp() const { return steps_ >= WorkBound(); }
    // The steps of work that are left of the bound of BoundWorkInAll.
    std::uint64_t WorkLeft() const
    {
        const std::uint64_t bound = WorkBound();
        return steps_ >= bound ? 0 : bound - steps_;
    }
    // Whether a transaction is open on the connection.
    bool InTransaction();
    // Writing only: bounds the size of the connection's main file from now
    // on (DocumentPageCache::Account::WatchGrowth): the running statement
    // ends as one past its work, which undoes what it wrote.
    void BoundSize(DocumentPageCache::Account::Fits fits);
    // Has SQLite read again now the schemas it let go (after a change to
    // one is rolled back), and its statistics with them, no value longer
    // than a schema's statement may be. Throws SQLite::Exception.
    void ReadSchemasAgain();
    // Reading only: from now on a value may be as large as any the program
    // writes (DocumentLimits::MaxValueBytes), not only as a schema's
    // statement (DocumentLimits::MaxSchemaStatementBytes).
    void TakeValues();
    // Whether SQLite's fetches of a file from outside on the connection
    // passed their bound (DocumentBounds::Fetches): each since has failed,
    // which SQLite reports as out of memory, or in its check of a table as a
    // page it could not get. Such a file is damaged.
    bool FetchesPassed() const;

    // Whether SQLite's memory is bounded while the connection lives, as it
    // is while it reads a file from outside (DocumentBounds::Memory).
    bool MemoryBounded() const { return memory_.has_value(); }
    // The size in bytes of the connection's main file as it stands on disk:
    // the new file of a save.
    std::uint64_t FileBytes();
    // What SQLite has read so far of the file from outside, with which every
    // bound grows (DocumentPageCache::Account::DataRead); 0 for a new file.
    std::uint64_t DataRead() const { return pages_.DataRead(); }
    // The same, of the file attached (AttachToCopyFrom); 0 while none is.
    std::uint64_t AttachedDataRead() const { return attachedPages_ ? attachedPages_->DataRead() : 0; }
    // The text encoding of the main file as SQLite reads it ("UTF-8",
    // "UTF-16le" or "UTF-16be"); empty where SQLite cannot read the file.
    std::string TextEncoding();
    // Flushes the file to disk, through SQLite's file system like every
    // other write of it. Throws SQLite::Exception.
    void Sync();

    // The steps of SQLite's machine that statements on all document
    // connections ran together, as their bounds on work count them.
    static std::uint64_t StepsRun();

    // The system's error (errno) of the last failed read or write of one of
    // the connection's files, or of SQLite's last I/O error, 0 for none:
    // SQLite reports a read the disk refused as a damaged file.
    int DiskError();

private:
    // Runs read, in which SQLite reads the schema of the file at path, a file
    // from outside, as schema (named as in SQL); throws SchemaRefused where it
    // is more than a document holds. SQLite's time grows with the square of
    // the entries, its memory with each statement's length: a first look,
    // parsing no long statement, measures them before SQLite reads them, which
    // then refuses any statement longer than a document's, its work counted.
    void ReadSchema(const std::function<void()>& read, const std::string& schema, const std::string& path,
                    bool readOnly);
    // Installs the progress handler that bounds work and size, called as
    // often as the bounds set need.
    void WatchProgress();
    static int Progress(void* connection);
    // Told that SQLite has read more of the file from outside, or of the
    // file attached: the bound on its memory grows with it.
    static void Read(void* connection);
    static void AttachedRead(void* connection);

    static int Authorize(void* connection, int action, const char* first, const char* second, const char* schema,
                         const char* trigger);
    static int StatementStarts(unsigned type, void* connection, void* statement, void* sql);
    // Counts the last statement's work against its bound (BoundUse).
    void RecordWork() const;

    // Declared before the connection, which reports to them until closed:
    // the bound on SQLite's memory while it reads a file from outside; what
    // SQLite fetches of that file (the pages it makes of a save's new file),
    // and of the file attached.
    std::optional<SqliteHeapBound> memory_;
    DocumentPageCache::Account pages_;
    std::unique_ptr<DocumentPageCache::Account> attachedPages_;
    // The caches SQLite makes while the connection lives are pages_'s (its
    // statements make no table of their own), but for the file attached.
    DocumentPageCache::Opening opening_;
    std::uint64_t steps_ = 0;
    Work work_{DocumentBounds::MaxWork, {}};
    // Whether work_ bounds all statements together (BoundWorkInAll).
    bool workInAll_ = false;
    // Whether SQLite reads a schema under the bound of ReadSchema, and
    // whether that bound ended the read.
    bool readingSchema_ = false;
    bool schemaReadEnded_ = false;
    // Whether the progress handler counts the connection's steps.
    bool watching_ = false;
    // The bound on a value that TakeValues sets on a connection that reads.
    int ownMaxValue_ = 0;
    Outcome* outcome_ = nullptr;
    // The system's error of a read that kept a file from being attached.
    int attachError_ = 0;
    // The schema of the file attached, which is only read; empty for none.
    std::string attached_;
    Rule rule_ = nullptr;
    void* ruleData_ = nullptr;
    // The functions that no statement may call, by name.
    const std::vector<std::string>* unsafeFunctions_ = nullptr;
    SQLite::Database db_;
    // Another program that holds the file is waited for within the wait of
    // the operation the connection serves (DocumentWait).
    DocumentWait::Handler wait_{db_.getHandle()};
};
