#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"

struct sqlite3;

// The cache in which SQLite keeps the pages it reads of every file: SQLite's
// own, through which the program counts what SQLite fetches of a document
// file from outside. SQLite serves a page it holds from its cache without
// reading the file again, so that a count of the bytes read sees none of the
// work of records that share their pages, or of a tree that leads back to
// one: each fetch is counted here, from the file or from the cache, by
// whichever statement, SQLite's own (its reading of a schema and of its
// statistics) among them. A cache made for a document's file while an
// Opening lives belongs to that opening's account: its size is the
// account's, never what SQLite asks for (the file's header suggests one);
// the distinct pages fetched through it are what SQLite has read of the
// file, with which every bound on the file grows; and once its pages
// fetched pass the account's bound, every further fetch fails, which SQLite
// reports as being out of memory. Other caches (the new
// file of a save, SQLite's temporary files) are SQLite's as they were.
namespace DocumentPageCache {

// Makes this cache SQLite's: SQLite takes it only before it first starts,
// so every program calls this first thing in its main (the first connection
// to a document calls it too). Whether SQLite keeps its pages in this cache;
// once SQLite has started without it, never. Without it no document may be
// read, since nothing would bound what SQLite fetches of it
// (DocumentConnection refuses to open one).
bool PutInPlace();
// Whether PutInPlace put it in place.
bool InPlace();

// What SQLite fetches of one file, through every cache it makes for it:
// the data it has read of the file (the distinct pages fetched), and the
// fetches, at most DocumentBounds::FetchesFor that data, in the size of the
// pages fetched; and the pages it makes for the file as it grows.
class Account {
public:
    // A file from outside: a cache of at least cachePages pages, of
    // cacheBytes where that takes more.
    explicit Account(int cachePages, std::uint64_t cacheBytes = 0);
    // A file of the program's own, that SQLite may fetch as often as it
    // needs, in a cache of the size it sets.
    struct Own {};
    explicit Account(Own);
    // Counts the fetches against their bound (BoundUse).
    ~Account();
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;

    // Whether the fetches are bounded: a file from outside.
    bool Bounded() const { return bounded_; }
    // The data SQLite has read of the file: each page it fetched, from the
    // file or from its log, once, in the size it was fetched in, whatever
    // it holds, up to DocumentBounds::LargestFileBytes. Every bound on the
    // file grows with it.
    std::uint64_t DataRead() const { return dataRead_; }
    // Calls read(context) whenever the data read grows.
    void OnRead(void (*read)(void* context), void* context)
    {
        onRead_ = read;
        readContext_ = context;
    }

    // Watches the file grow from now on: as soon as SQLite makes a page of it
    // (in its cache, written to the file or not yet) that ends past bytes
    // which fits says do not fit then, it interrupts what db runs
    // (SQLITE_INTERRUPT). An empty fits stops watching.
    using Fits = std::function<bool(std::uint64_t bytes)>;
    void WatchGrowth(sqlite3* db, Fits fits);
    // Counts a page that SQLite makes, numbered page (from 1), of pageSize
    // bytes.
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

    bool bounded_ = true;
    std::uint64_t dataRead_ = 0;
    // The pages read, one bit each, by number, as far as a number reaches
    // whose pages together could still lift a bound.
    std::vector<std::uint64_t> read_;
    void (*onRead_)(void*) = nullptr;
    void* readContext_ = nullptr;
    std::uint64_t fetches_ = 0;
    // DocumentBounds::FetchesFor the pages read, counted as each is read.
    std::uint64_t bound_ = DocumentBounds::SpareFetches;
    BoundUse::Peak peak_;
    sqlite3* growing_ = nullptr;
    Fits fits_;
    int cachePages_ = 0;
    std::uint64_t cacheBytes_ = 0;
    bool passed_ = false;
};

// While it lives, the caches SQLite makes on this thread are account's
// (none where account is nullptr): SQLite makes those of a file as it
// opens or attaches it, and again as it first reads its page size. The
// opening that was before comes back as it ends. Openings end in the
// reverse order of their making: one that ends while a later one lives
// stops the program, as a fault of its own.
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

// The pages fetched through every account together since the program
// started.
std::uint64_t PagesFetched();

}  // namespace DocumentPageCache
