#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"

struct sqlite3;

// The cache in which SQLite keeps the pages it reads of every file: SQLite's
// own, through which the program counts what SQLite fetches of a document
// file from outside. SQLite serves a page it holds without reading the file
// again, so a count of the bytes read sees none of the work of records that
// share their pages: each fetch is counted here, from the file or the cache,
// by any statement, SQLite's own among them. A cache made for a document's
// file while an Opening lives belongs to that opening's account: its size is
// the account's, never what the file's header suggests; the distinct pages
// fetched are what SQLite has read of the file, with which every bound
// grows; and once its fetches pass the account's bound, every further one
// fails, which SQLite reports as out of memory. Other caches (a save's new
// file, SQLite's temporary files) are SQLite's as they were.
namespace DocumentPageCache {

// Makes this cache SQLite's, which SQLite takes only before it first starts:
// every program calls this first thing in its main (the first connection to
// a document calls it too). Whether SQLite keeps its pages here; without it
// no document is read (DocumentConnection refuses to open one).
bool PutInPlace();
// Whether PutInPlace put it in place.
bool InPlace();

// What SQLite fetches of one file, through every cache it makes for it: the
// distinct pages read, the fetches (at most DocumentBounds::Fetches for the
// pages read), and the pages it makes for the file as it grows.
class Account {
public:
    // A file from outside: a cache of at least cachePages pages, of
    // cacheBytes where that takes more.
    explicit Account(int cachePages, std::uint64_t cacheBytes = 0);
    // A file of the program's own, fetched unbounded, cached as SQLite sets.
    struct Own {};
    explicit Account(Own);
    // Counts the fetches against their bound (BoundUse).
    ~Account();
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;

    // Whether the fetches are bounded: a file from outside.
    bool Bounded() const { return bounded_; }
    // The data SQLite has read of the file, with which every bound grows:
    // each page it fetched, from the file or its log, once, in the size it
    // was fetched in, up to DocumentBounds::LargestFileBytes.
    std::uint64_t DataRead() const { return dataRead_; }
    // Calls read(context) whenever the data read grows.
    void OnRead(void (*read)(void* context), void* context)
    {
        onRead_ = read;
        readContext_ = context;
    }

    // Watches the file grow from now on: as soon as SQLite makes a page of it
    // (written to the file or not yet) ending past bytes that fits refuses,
    // it interrupts what db runs (SQLITE_INTERRUPT). An empty fits stops.
    using Fits = std::function<bool(std::uint64_t bytes)>;
    void WatchGrowth(sqlite3* db, Fits fits);
    // Counts a page SQLite makes, numbered page (from 1), of pageSize bytes.
    void Made(std::uint64_t page, int pageSize);

    // Whether a fetch was refused for passing the bound.
    bool Passed() const { return passed_; }
    // The pages a cache of pages of pageSize bytes holds; 0 where SQLite's
    // own size holds (a file of the program's own).
    int CachePages(int pageSize) const;

    // Counts a fetch of page number page (from 1) of pageSize bytes: false,
    // and from then on for every fetch, when it passes the bound.
    bool Fetch(std::uint64_t page, int pageSize);

private:
    // Notes page as read: whether it was not before.
    bool Note(std::uint64_t page, int pageSize);
    std::uint64_t Bound() const { return DocumentBounds::Fetches.For(pagesRead_); }

    bool bounded_ = true;
    std::uint64_t dataRead_ = 0;
    // The pages read, a bit each by number, while one could lift a bound.
    std::vector<std::uint64_t> read_;
    void (*onRead_)(void*) = nullptr;
    void* readContext_ = nullptr;
    std::uint64_t fetches_ = 0;
    std::uint64_t pagesRead_ = 0;
    BoundUse::Peak peak_;
    sqlite3* growing_ = nullptr;
    Fits fits_;
    int cachePages_ = 0;
    std::uint64_t cacheBytes_ = 0;
    bool passed_ = false;
};

// While it lives, the caches SQLite makes on this thread (as it opens or
// attaches a file, and again as it first reads its page size) are
// account's, none where it is nullptr; the one before comes back as it
// ends. One that ends while a later one lives stops the program.
class Opening {
public:
    explicit Opening(Account* account);
    ~Opening();
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

private:
    Account* before_ = nullptr;
    Account* own_ = nullptr;
};

// The account whose opening lives on this thread, or none: the file SQLite
// opens now is that account's.
Account* Current();

// The pages fetched through every account together since the program started.
std::uint64_t PagesFetched();

}  // namespace DocumentPageCache
