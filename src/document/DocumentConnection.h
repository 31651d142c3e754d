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

// A connection to a document file. Every connection is set up so that
// nothing stored in a file runs (no trigger, no view, no CHECK constraint),
// and SQLite reads a schema whatever functions it names; no statement
// compiled on it may call a function that SQLite deems neither
// deterministic nor harmless, or only for statements of their own (see the
// constructor). A file from outside may come from anywhere, damaged
// or made to do harm: on a connection to one, each statement's work is
// bounded by counting SQLite's steps, no value is read that is larger than
// any the program writes (while SQLite reads the schema, none longer than a
// statement of it may be), and a schema of more entries or longer
// statements than a document holds is refused before SQLite reads it
// (SchemaRefused); what SQLite reads of the file, the pages it fetches of it
// (from the file or from its cache, in every statement, SQLite's own while
// it reads the schema among them), and the memory it takes meanwhile, are
// bounded by the data SQLite has read of it on the connection
// (DocumentBounds::BytesRead, FetchesFor, MemoryFor; DataRead).
// A save writes its new file from the program's own rows, which may take as
// long as the disk takes and hold together more than one value may. A
// connection serves one operation and is closed after it.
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

    // Opens the file at path, which must exist. Throws SQLite::Exception;
    // SchemaRefused for a file from outside whose schema is more than a
    // document holds, FileSystemMissing, PageCacheMissing. When outcome is given, the
    // connection leaves there what it says as it closes.
    DocumentConnection(const std::string& path, Use use, Outcome* outcome = nullptr);
    ~DocumentConnection();
    DocumentConnection(const DocumentConnection&) = delete;
    DocumentConnection& operator=(const DocumentConnection&) = delete;

    SQLite::Database& Db() { return db_; }

    // Writing only: attaches the document at file as the schema `schema`,
    // so that a save copies what it carries over from the old document
    // inside SQLite, without the bound on values of a connection that reads
    // a file from outside (the bound on SQLite's memory holds). SQLite
    // opens it for writing, as it takes in the schema of a file it may
    // write whole (of one it may only read it leaves out the CHECK
    // constraints, and a table that has them would not be moved as
    // stored); yet no statement writes to it: from then on, every statement
    // prepared on the connection is refused whatever it would do to that
    // schema but read it, and so is every pragma but its checks that only
    // read it (CheckingPragmas: quick_check, table_xinfo and the lists of its
    // tables and indexes, of that schema). A save that
    // carries parts of the old document takes twice the memory reading it
    // does: its schema is parsed again in the new file, which holds as much
    // again. One road to the file
    // stays open below the statements: when SQLite first reads it, it
    // rolls back a journal that a writer killed after the save looked at
    // the file left beside it (a file found cut off is read from a
    // completed copy, DocumentSource), as it does for any connection that
    // may write; the save itself completes a log or journal left there
    // before it replaces the file. Either keeps the file's last complete
    // content, the one the save read. Outside a transaction. Throws
    // SQLite::Exception; SchemaRefused for a file whose schema is more than
    // a document holds.
    void AttachToCopyFrom(const std::string& file, std::string_view schema);
    // A rule that each statement prepared on the connection from now on
    // must pass besides the connection's own, in the form of SQLite's
    // authorizer; nullptr takes it away.
    using Rule = int (*)(void* data, int action, const char* first, const char* second, const char* schema,
                         const char* trigger);
    void SetRule(Rule rule, void* data);
    // Bounds the work of each statement from now on to steps
    // (DocumentBounds::MaxWork).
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
    // which used steps count as done: no statement starts the count again.
    // Once it is used up, every statement that goes on past a thousand steps
    // at most ends as one past its work (SQLITE_INTERRUPT).
    void BoundWorkInAll(Work work, std::uint64_t used = 0);
    // Counts steps of work done outside SQLite's machine against the bound
    // of BoundWorkInAll; false, with the work used up, when they are more
    // than is left.
    bool ChargeWork(std::uint64_t steps);
    // Runs run with the work of its statements together bounded to work of
    // their own, of which used steps count as done (as BoundWorkInAll
    // bounds it), apart from the bound set before, which holds again
    // afterwards, as it stood. The steps counted at its end, used among
    // them; throws what run throws (SQLITE_INTERRUPT once the work is used
    // up).
    std::uint64_t WithWorkOfItsOwn(Work work, std::uint64_t used, const std::function<void()>& run);
    // The steps the work of statements may take now (BoundWork,
    // BoundWorkInAll).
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
    // on: as soon as SQLite makes a page (in its cache, written to the file
    // or not yet) that ends past bytes which fits says do not fit then, the
    // running statement ends as one past its work (SQLITE_INTERRUPT), which
    // undoes what it wrote. An empty fits takes the bound away.
    void BoundSize(DocumentPageCache::Account::Fits fits);
    // Has SQLite read again, now, the schemas it let go (as it does after a
    // change to one of them is rolled back), under the bounds of its first
    // reading: with them it reads its statistics, and no value is longer
    // than a statement of a schema may be. Throws SQLite::Exception as the
    // reading fails.
    void ReadSchemasAgain();
    // Reading only: from now on a value may be as large as any the program
    // writes (DocumentLimits::MaxValueBytes), where until then, while the
    // schema is read and looked at, none may be longer than a statement of
    // it (DocumentLimits::MaxSchemaStatementBytes).
    void TakeValues();
    // Whether SQLite's fetches of the pages of a file from outside on the
    // connection passed their bound (DocumentBounds::FetchesFor): each
    // fetch since has failed, which SQLite reports as being out of memory,
    // or, in its check of a table, as a page it could not get. Such a file
    // is damaged: a sound one is read in far fewer.
    bool FetchesPassed() const;

    // Whether SQLite's memory is bounded while the connection lives, as it
    // is while it reads a file from outside (DocumentBounds::MemoryFor).
    bool MemoryBounded() const { return memory_.has_value(); }
    // The size in bytes of the connection's main file as it stands on disk:
    // the new file of a save.
    std::uint64_t FileBytes();
    // The data SQLite has read so far of the file from outside on the
    // connection, with which every bound on it grows
    // (DocumentPageCache::Account::DataRead); 0 for the new file of a save.
    std::uint64_t DataRead() const { return pages_.DataRead(); }
    // The same, of the file attached (AttachToCopyFrom); 0 while none is.
    std::uint64_t AttachedDataRead() const { return attachedPages_ ? attachedPages_->DataRead() : 0; }
    // The text encoding of the connection's main file as SQLite reads it
    // ("UTF-8", "UTF-16le" or "UTF-16be"); empty when SQLite cannot read
    // the file.
    std::string TextEncoding();
    // Flushes the file to disk, through SQLite's file system like every
    // other write of it. Throws SQLite::Exception.
    void Sync();

    // The steps of SQLite's machine that statements on all document
    // connections ran together, counted as their bounds on work count them
    // (in steps of a hundred or a thousand).
    static std::uint64_t StepsRun();

    // The system's error (errno) of the last read or write of one of the
    // connection's files that failed, or of SQLite's last I/O error; 0 when
    // there was none. SQLite reports a read that the disk refused as a
    // damaged file; this tells the two apart.
    int DiskError();

private:
    // Runs read, in which SQLite reads the schema of the file at path, a
    // file from outside, as schema (named as in SQL), and throws
    // SchemaRefused when that schema is more than a document holds. SQLite
    // takes time that grows with the square of the entries to read them,
    // and memory that grows with the length of each statement to parse it:
    // a first look at the file, which parses no long statement, counts
    // the entries and the length of their statements before SQLite reads
    // them, and SQLite then refuses any statement longer than a document's
    // may be. Its work on them is counted, and a read that goes on past
    // what the entries of a document take ends early, before it grows
    // long.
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
    // Counts the work of the statement that ran last against its bound
    // (BoundUse).
    void RecordWork() const;

    // Declared before the connection, which reports to them until closed.
    // The bound on SQLite's memory while the connection reads a file from
    // outside, which ends after the connection is closed.
    std::optional<SqliteHeapBound> memory_;
    // What SQLite fetches of the file from outside (or, for the new file of
    // a save, the pages it makes of it), and of the file attached: the
    // caches that count them are closed with the connection.
    DocumentPageCache::Account pages_;
    std::unique_ptr<DocumentPageCache::Account> attachedPages_;
    // The caches SQLite makes while the connection lives are pages_'s (no
    // other but those of its file: the connection's statements make no
    // table of their own), but for the file attached.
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
    // The schema of the file attached, which is only read; empty while none
    // is.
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
