#pragma once

#include <cstdint>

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
// account's, never what SQLite asks for (the file's header suggests one),
// and once its pages fetched pass the account's bound, every further fetch
// fails, which SQLite reports as being out of memory. Other caches (the new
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

// What SQLite fetches of one file, through every cache it makes for it: at
// most DocumentBounds::FetchesFor the data the file holds, in the size of
// the pages fetched; and the pages it makes for the file as it grows.
class Account {
public:
    // A cache of at least cachePages pages, of cacheBytes where that takes
    // more, for a file that holds heldBytes of data.
    Account(std::uint64_t heldBytes, int cachePages, std::uint64_t cacheBytes = 0);
    // A file of the program's own, that SQLite may fetch as often as it
    // needs, in a cache of the size it sets.
    struct Own {};
    explicit Account(Own);
    // Counts the fetches against their bound (BoundUse).
    ~Account();
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;

    // Watches the file grow from now on: as soon as SQLite makes a page of it
    // that reaches past mostBytes (in its cache, written to the file or not
    // yet), it interrupts what db runs (SQLITE_INTERRUPT). 0 stops watching.
    void WatchGrowth(sqlite3* db, std::uint64_t mostBytes);
    // Counts a page that SQLite makes, numbered page (from 1), of pageSize
    // bytes.
    void Made(std::uint64_t page, int pageSize);

    // Sets the data the file holds, which bounds the fetches counted since
    // the account was made.
    void Hold(std::uint64_t heldBytes) { heldBytes_ = heldBytes; }
    // Sets the data the file holds now that another program changed it:
    // SQLite reads it anew, and what it fetches from now on is bounded by
    // that data alone.
    void HoldAfresh(std::uint64_t heldBytes)
    {
        fetchedBefore_ = fetches_;
        heldBytes_ = heldBytes;
    }
    // The pages fetched.
    std::uint64_t Fetches() const { return fetches_; }
    // Whether a fetch was refused for passing the bound.
    bool Passed() const { return passed_; }
    // The pages a cache of pages of pageSize bytes holds; 0 where SQLite's
    // own size holds (a file of the program's own).
    int CachePages(int pageSize) const;

    // Counts a fetch of a page of pageSize bytes: false, and from then on
    // for every fetch, when it passes the bound.
    bool Fetch(int pageSize);

private:
    bool bounded_ = true;
    std::uint64_t heldBytes_ = 0;
    std::uint64_t fetches_ = 0;
    // The fetches counted before the file was last measured anew.
    std::uint64_t fetchedBefore_ = 0;
    sqlite3* growing_ = nullptr;
    std::uint64_t mostGrowth_ = 0;
    int cachePages_ = 0;
    std::uint64_t cacheBytes_ = 0;
    // The size of the pages fetched last.
    int pageSize_ = 0;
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

// The pages fetched through every account together since the program
// started.
std::uint64_t PagesFetched();

}  // namespace DocumentPageCache
